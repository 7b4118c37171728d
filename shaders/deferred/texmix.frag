#version 110
// Depth of field: the lit image (unit 0) mixed with its blurred copy (unit 1) by the blur
// amount that the geometry pass stored in the alpha of the normal target (unit 2).

uniform sampler2D Tex0;
uniform sampler2D Tex1;
uniform sampler2D Tex2;

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    gl_FragColor = mix(texture2D(Tex0, uv), texture2D(Tex1, uv), texture2D(Tex2, uv).a);
}
