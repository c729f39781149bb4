#version 120
// The distance from the light, 0 at the near and 1 at the far end of the shafts.
uniform vec3 uLightPosition;
uniform float uLightFarClipDistance;
uniform float uLightNearClipDistance;
varying vec3 vWorldPosition;

void main()
{
    float range = max(uLightFarClipDistance - uLightNearClipDistance, 0.001);
    float depth = clamp((length(vWorldPosition - uLightPosition) - uLightNearClipDistance) / range, 0.0, 1.0);
    gl_FragColor = vec4(depth, depth, depth, 1.0);
}
