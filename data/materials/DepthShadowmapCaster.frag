#version 120
// The window depth from the shadow light; the cleared map stays 1 (nothing near).
void main()
{
    gl_FragColor = vec4(gl_FragCoord.z, 0.0, 0.0, 1.0);
}
