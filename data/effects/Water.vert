#version 120
// Screen position for the projective look-ups, the eye ray and the ripple coordinates.
// Drawn into a render texture, the projection turns the picture upside down
// ("flipping" -1): the look-ups want the position as the picture shows it.
uniform mat4 worldViewProj;
uniform mat4 world;
uniform vec3 eyePosition;
uniform float time;
uniform float waveScale;
uniform float flipping;
varying vec4 vProjected;
varying vec3 vEye;
varying vec2 vRipple;

void main()
{
    gl_Position = worldViewProj * gl_Vertex;
    vProjected = vec4(gl_Position.x, gl_Position.y * flipping, gl_Position.zw);
    vec4 worldPosition = world * gl_Vertex;
    vEye = worldPosition.xyz - eyePosition;
    vRipple = worldPosition.xz * waveScale + vec2(time * 0.02, time * 0.013);
}
