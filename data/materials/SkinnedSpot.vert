#version 120
// One spot light through its cookie on a skinned mesh that Ogre skins in
// hardware (the varyings of CookieSpot.frag).
uniform mat4 viewProj;
uniform mat4 spotViewProj;

varying vec4 cookieUV;
varying vec3 worldPosition;
varying vec3 worldNormal;

#include "Skinning.glsl"

void main()
{
    vec3 normal;
    vec3 position = SkinnedPoint(gl_Vertex, normal, gl_Normal);
    gl_Position = viewProj * vec4(position, 1.0);
    cookieUV = spotViewProj * vec4(position, 1.0);
    worldPosition = position;
    worldNormal = normal;
}
