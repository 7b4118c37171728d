#version 110
// Full-screen passes and the text overlay: fixed-function transforms, unit-0 coordinates.

void main()
{
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
    gl_TexCoord[0] = gl_TextureMatrix[0] * gl_MultiTexCoord0;
}
