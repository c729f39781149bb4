#version 120
// Draws only a shadow, to be multiplied into what lies beneath: white where the
// shadow light reaches the point unhindered or not at all, darker where a caster
// stands between them, as strongly as the ground texture's alpha says.
uniform sampler2D shadowMap;
uniform sampler2D groundMap;
uniform vec4 lightPosition;
uniform vec4 lightDirection;
uniform vec4 lightAttenuation;
uniform vec4 spotParams;
uniform float shadowsOn;

varying vec4 shadowUV;
varying vec3 worldPosition;
varying vec3 worldNormal;

#include "LightTerms.glsl"

// How much light a full shadow leaves.
const float SHADE = 0.55;

void main()
{
    float shadowed = 0.0;
    if (shadowsOn > 0.5 && shadowUV.w > 0.0)
    {
        vec3 projected = shadowUV.xyz / shadowUV.w;
        float depth = projected.z * 0.5 + 0.5;
        bool inside = all(greaterThanEqual(projected.xy, vec2(0.0))) && all(lessThanEqual(projected.xy, vec2(1.0)));
        if (inside && depth > texture2D(shadowMap, projected.xy).r + 0.00005)
            shadowed = 1.0;
    }
    float term = LightTerm(worldNormal, worldPosition, lightPosition, lightDirection, lightAttenuation, spotParams);
    float reached = term > 0.0 ? 1.0 : 0.0;
    float strength = shadowed * reached * texture2D(groundMap, gl_TexCoord[0].xy).a;
    gl_FragColor = vec4(vec3(1.0 - strength * (1.0 - SHADE)), 1.0);
}
