// Ogre's hardware skinning: the bones' world matrices (3x4, row by row) in
// the order of the vertex's blend indices. Ogre normalises a vertex's weights,
// so the last one is what the first three leave; a mesh with fewer weights a
// vertex gets the GL default w of 1 in blendWeights, which is never read.
uniform vec4 worldMatrix3x4Array[72];

attribute vec4 blendIndices;
attribute vec4 blendWeights;

vec3 SkinnedPoint(vec4 point, out vec3 normal, vec3 objectNormal)
{
    vec4 weights = vec4(blendWeights.xyz, max(1.0 - blendWeights.x - blendWeights.y - blendWeights.z, 0.0));
    vec3 result = vec3(0.0);
    normal = vec3(0.0);
    for (int i = 0; i < 4; ++i)
    {
        int bone = int(blendIndices[i]) * 3;
        vec4 row0 = worldMatrix3x4Array[bone];
        vec4 row1 = worldMatrix3x4Array[bone + 1];
        vec4 row2 = worldMatrix3x4Array[bone + 2];
        result += weights[i] * vec3(dot(row0, point), dot(row1, point), dot(row2, point));
        normal += weights[i] * vec3(dot(row0.xyz, objectNormal), dot(row1.xyz, objectNormal), dot(row2.xyz, objectNormal));
    }
    normal = normalize(normal);
    return result;
}
