#version 110
// The scene (Tex0) with its bloom (Tex1) added by Factor, scaled by Exposure, rolled off
// towards white and raised to Gamma for the display.

uniform sampler2D Tex0;
uniform sampler2D Tex1;
uniform float Exposure;
uniform float Factor;
uniform float Gamma;

void main()
{
    vec3 scene = texture2D(Tex0, gl_TexCoord[0].st).rgb;
    vec3 bloom = texture2D(Tex1, gl_TexCoord[0].st).rgb;
    vec3 colour = 1.0 - exp(-Exposure * (scene + Factor * bloom));
    gl_FragColor = vec4(pow(colour, vec3(Gamma)), 1.0);
}
