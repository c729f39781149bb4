#version 120
uniform sampler2D uRipples;
uniform sampler2D uReflection;
uniform sampler2D uRefraction;
uniform vec4 tintColour;
uniform vec4 specColour;
uniform float distortion;
uniform float fresnelBias;
uniform float fresnelScale;
uniform float fresnelPower;
varying vec4 vProjected;
varying vec3 vEye;
varying vec2 vRipple;

void main()
{
    vec2 offset = (texture2D(uRipples, vRipple).rg - 0.5) * distortion;
    vec2 screen = vec2(0.5 + 0.5 * vProjected.x / vProjected.w, 0.5 - 0.5 * vProjected.y / vProjected.w);
    vec3 mirrored = texture2D(uReflection, screen + offset).rgb;
    vec3 below = texture2D(uRefraction, screen + offset).rgb;
    float facing = abs(dot(normalize(vEye), vec3(0.0, 1.0, 0.0)));
    float fresnel = clamp(fresnelBias + fresnelScale * pow(1.0 - facing, fresnelPower), 0.0, 1.0);
    vec3 colour = mix(mix(below, tintColour.rgb, 0.35 * tintColour.a), mirrored, fresnel);
    gl_FragColor = vec4(colour * specColour.rgb, 1.0);
}
