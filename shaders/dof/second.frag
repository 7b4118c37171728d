#version 110
// Half-size copy: drawn at half the size with linear filtering, each pixel averages the 2x2
// pixels under it. Alpha (the blur amount) comes along.

uniform sampler2D Tex0;

void main()
{
    gl_FragColor = texture2D(Tex0, gl_TexCoord[0].st);
}
