// Diffuse light of one Ogre light at a world point (shared by the receiver and cookie programs).
float LightTerm(vec3 normal, vec3 position, vec4 lightPosition, vec4 lightDirection, vec4 attenuation,
                vec4 spotParams)
{
    vec3 toLight = lightPosition.xyz - position * lightPosition.w;
    float distance = length(toLight);
    vec3 direction = toLight / max(distance, 0.0001);
    float term = max(dot(normalize(normal), direction), 0.0);
    if (lightPosition.w > 0.0)
        term /= attenuation.y + attenuation.z * distance + attenuation.w * distance * distance;
    // Ogre gives every light that is no spot the parameters (1, 0, 0, 1).
    if (!(spotParams.x == 1.0 && spotParams.y == 0.0 && spotParams.z == 0.0))
    {
        float rho = dot(-direction, normalize(lightDirection.xyz));
        float cone = clamp((rho - spotParams.y) / (spotParams.x - spotParams.y), 0.0, 1.0);
        term *= spotParams.z > 0.0 ? pow(cone, spotParams.z) : step(spotParams.y, rho);
    }
    return term;
}
