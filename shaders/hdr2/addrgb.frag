#version 110
// The tone-mapped picture (Tex0) with the bloom (Tex1) added.

uniform sampler2D Tex0;
uniform sampler2D Tex1;

void main()
{
    gl_FragColor = vec4(texture2D(Tex0, gl_TexCoord[0].st).rgb + texture2D(Tex1, gl_TexCoord[0].st).rgb, 1.0);
}
