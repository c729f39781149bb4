#version 120
// Light where nothing nearer to the light stands, shaped by the shaft texture.
uniform sampler2D uDepthMap;
uniform sampler2D uShaftTexture;
uniform vec3 uLightPosition;
uniform float uLightFarClipDistance;
uniform float uLightNearClipDistance;
varying vec4 vLightSpace;
varying vec3 vWorldPosition;

void main()
{
    if (vLightSpace.w <= 0.0)
        discard;
    vec2 uv = vLightSpace.xy / vLightSpace.w;
    if (uv.x < 0.0 || uv.x > 1.0 || uv.y < 0.0 || uv.y > 1.0)
        discard;
    float range = max(uLightFarClipDistance - uLightNearClipDistance, 0.001);
    float depth = (length(vWorldPosition - uLightPosition) - uLightNearClipDistance) / range;
    float occluder = texture2D(uDepthMap, uv).r;
    float lit = depth <= occluder + 0.02 ? 1.0 : 0.0;
    vec3 shaft = texture2D(uShaftTexture, uv).rgb;
    gl_FragColor = vec4(shaft * lit * 0.06, 1.0);
}
