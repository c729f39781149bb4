#version 120
uniform mat4 world;
uniform mat4 worldViewProj;
uniform mat4 spotViewProj;

varying vec4 cookieUV;
varying vec3 worldPosition;
varying vec3 worldNormal;

void main()
{
    vec4 position = world * gl_Vertex;
    gl_Position = worldViewProj * gl_Vertex;
    cookieUV = spotViewProj * position;
    worldPosition = position.xyz;
    worldNormal = mat3(world) * gl_Normal;
}
