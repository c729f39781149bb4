#version 120
uniform mat4 world;
uniform mat4 worldViewProj;
uniform mat4 texViewProj;

varying vec4 shadowUV;
varying vec3 worldPosition;
varying vec3 worldNormal;

void main()
{
    vec4 position = world * gl_Vertex;
    gl_Position = worldViewProj * gl_Vertex;
    shadowUV = texViewProj * position;
    worldPosition = position.xyz;
    worldNormal = mat3(world) * gl_Normal;
    gl_TexCoord[0] = gl_MultiTexCoord0;
}
