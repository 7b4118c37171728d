#version 110
// The scene (Tex0) scaled so that its average luminance (Tex1 holds its log) shows as middle
// grey times Exposure, compressed into [0, 1) and encoded for the display (a square root,
// close to the display's gamma and much cheaper than a power).

uniform sampler2D Tex0;
uniform sampler2D Tex1;
uniform float Exposure;

const float middleGrey = 0.18;

void main()
{
    float average = exp(texture2D(Tex1, vec2(0.5)).r);
    vec3 colour = texture2D(Tex0, gl_TexCoord[0].st).rgb * (middleGrey * Exposure / average);
    colour = colour / (1.0 + colour);
    gl_FragColor = vec4(sqrt(colour), 1.0);
}
