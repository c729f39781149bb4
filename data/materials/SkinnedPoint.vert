#version 120
// One point light on a skinned mesh that Ogre skins in hardware, lit at the
// vertices as the fixed pipeline lights them.
uniform mat4 viewProj;
uniform vec4 lightPosition;
uniform vec4 lightDirection;
uniform vec4 lightDiffuse;
uniform vec4 lightAttenuation;
uniform vec4 spotParams;
uniform vec4 surfaceDiffuse;

#include "Skinning.glsl"
#include "LightTerms.glsl"

void main()
{
    vec3 normal;
    vec3 position = SkinnedPoint(gl_Vertex, normal, gl_Normal);
    gl_Position = viewProj * vec4(position, 1.0);
    float term = LightTerm(normal, position, lightPosition, lightDirection, lightAttenuation, spotParams);
    gl_FrontColor = vec4(clamp(surfaceDiffuse.rgb * lightDiffuse.rgb * term, 0.0, 1.0), 1.0);
}
