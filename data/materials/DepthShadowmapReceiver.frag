#version 120
uniform sampler2D shadowMap;
uniform sampler2D groundMap;
uniform vec4 lightPosition;
uniform vec4 lightDirection;
uniform vec4 lightDiffuse;
uniform vec4 lightAttenuation;
uniform vec4 spotParams;
uniform float shadowsOn;

varying vec4 shadowUV;
varying vec3 worldPosition;
varying vec3 worldNormal;

#include "LightTerms.glsl"

void main()
{
    float lit = 1.0;
    if (shadowsOn > 0.5 && shadowUV.w > 0.0)
    {
        vec3 projected = shadowUV.xyz / shadowUV.w;
        float depth = projected.z * 0.5 + 0.5;
        bool inside = all(greaterThanEqual(projected.xy, vec2(0.0))) && all(lessThanEqual(projected.xy, vec2(1.0)));
        if (inside && depth > texture2D(shadowMap, projected.xy).r + 0.00005)
            lit = 0.0;
    }
    float term = LightTerm(worldNormal, worldPosition, lightPosition, lightDirection, lightAttenuation, spotParams);
    vec3 ground = texture2D(groundMap, gl_TexCoord[0].xy).rgb;
    gl_FragColor = vec4(ground * lightDiffuse.rgb * term * lit, 1.0);
}
