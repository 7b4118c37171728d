#version 110
// Covers the target whatever the matrices are, and passes on what the arrays fed.

varying vec3 normal;
varying vec4 coordinate1;

void main()
{
    gl_Position = gl_Vertex;
    normal = gl_Normal;
    coordinate1 = gl_MultiTexCoord1;
    gl_FrontColor = gl_Color;
}
