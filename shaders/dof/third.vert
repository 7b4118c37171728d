#version 110
// Full-screen passes drawn with identity matrices: position and coordinates unchanged.

void main()
{
    gl_Position = gl_Vertex;
    gl_TexCoord[0] = gl_MultiTexCoord0;
}
