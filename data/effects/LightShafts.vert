#version 120
// The slices, and where each point lies in the light's texture space.
uniform mat4 worldViewProj;
uniform mat4 world;
uniform mat4 uTexViewProj;
varying vec4 vLightSpace;
varying vec3 vWorldPosition;

void main()
{
    vec4 worldPosition = world * gl_Vertex;
    vWorldPosition = worldPosition.xyz;
    vLightSpace = uTexViewProj * worldPosition;
    gl_Position = worldViewProj * gl_Vertex;
}
