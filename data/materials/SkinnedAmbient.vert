#version 120
// The ambient pass of a skinned mesh that Ogre skins in hardware: the scene's
// ambient light times the surface's ambient colour, as the fixed pipeline draws it.
uniform mat4 viewProj;
uniform vec4 ambient;

#include "Skinning.glsl"

void main()
{
    vec3 normal;
    vec3 position = SkinnedPoint(gl_Vertex, normal, gl_Normal);
    gl_Position = viewProj * vec4(position, 1.0);
    gl_FrontColor = vec4(clamp(ambient.rgb, 0.0, 1.0), 1.0);
}
