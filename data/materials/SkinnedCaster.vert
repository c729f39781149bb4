#version 120
// The shadow caster of a skinned mesh that Ogre skins in hardware.
uniform mat4 viewProj;

#include "Skinning.glsl"

void main()
{
    vec3 normal;
    vec3 position = SkinnedPoint(gl_Vertex, normal, vec3(0.0, 1.0, 0.0));
    gl_Position = viewProj * vec4(position, 1.0);
}
