#version 110
// The unit-0 texture as it is sampled.

uniform sampler2D Tex0;

void main()
{
    gl_FragColor = texture2D(Tex0, gl_TexCoord[0].st);
}
