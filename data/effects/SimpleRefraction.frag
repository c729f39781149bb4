#version 120
uniform sampler2D uRipples;
uniform sampler2D uRefraction;
uniform vec4 tintColour;
uniform vec4 specColour;
uniform float distortion;
varying vec4 vProjected;
varying vec3 vEye;
varying vec2 vRipple;

void main()
{
    vec2 offset = (texture2D(uRipples, vRipple).rg - 0.5) * distortion;
    vec2 screen = vec2(0.5 + 0.5 * vProjected.x / vProjected.w, 0.5 - 0.5 * vProjected.y / vProjected.w);
    vec3 below = texture2D(uRefraction, screen + offset).rgb;
    gl_FragColor = vec4(mix(below, tintColour.rgb, 0.35 * tintColour.a) * specColour.rgb, 1.0);
}
