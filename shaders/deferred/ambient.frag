#version 110
// Ambient light: the surface colour times "lightColor", times the ambient occlusion on unit 1
// when "withSSAO" is 1.

uniform sampler2D Tex0;  // surface colour
uniform sampler2D Tex1;  // ambient occlusion, 1 open
uniform vec4 lightColor;
uniform int withSSAO;

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    vec3 colour = texture2D(Tex0, uv).rgb * lightColor.rgb;
    if (withSSAO == 1)
        colour *= texture2D(Tex1, uv).r;
    gl_FragColor = vec4(colour, 1.0);
}
