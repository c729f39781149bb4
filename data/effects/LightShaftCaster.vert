#version 120
uniform mat4 worldViewProj;
uniform mat4 world;
varying vec3 vWorldPosition;

void main()
{
    vWorldPosition = (world * gl_Vertex).xyz;
    gl_Position = worldViewProj * gl_Vertex;
}
