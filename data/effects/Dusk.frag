#version 120
// Warm and dim: blue fades most, red least.
uniform sampler2D uScene;

void main()
{
    vec3 colour = texture2D(uScene, gl_TexCoord[0].xy).rgb;
    gl_FragColor = vec4(colour * vec3(1.0, 0.55, 0.3), 1.0);
}
