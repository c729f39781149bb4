#version 120
uniform sampler2D cookieMap;
uniform vec4 lightPosition;
uniform vec4 lightDirection;
uniform vec4 lightDiffuse;
uniform vec4 lightAttenuation;
uniform vec4 spotParams;
uniform vec4 surfaceDiffuse;

varying vec4 cookieUV;
varying vec3 worldPosition;
varying vec3 worldNormal;

#include "LightTerms.glsl"

void main()
{
    vec3 cookie = cookieUV.w > 0.0 ? texture2DProj(cookieMap, cookieUV).rgb : vec3(0.0);
    float term = LightTerm(worldNormal, worldPosition, lightPosition, lightDirection, lightAttenuation, spotParams);
    gl_FragColor = vec4(surfaceDiffuse.rgb * lightDiffuse.rgb * cookie * term, 1.0);
}
