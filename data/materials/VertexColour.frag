#version 120
// The colour the vertex program lit.
void main()
{
    gl_FragColor = gl_Color;
}
