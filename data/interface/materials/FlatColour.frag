#version 120
// One colour over the whole element: nothing is sampled, lit or fogged per pixel.
uniform vec4 colour;

void main()
{
    gl_FragColor = colour;
}
