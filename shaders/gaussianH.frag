#version 110
// One horizontal pass of a separable blur: nine taps along s, weighted and summed.

uniform sampler2D Tex0;
uniform float Weights[9];
uniform float Offsets[9];

void main()
{
    vec4 sum = vec4(0.0);
    for (int i = 0; i < 9; i++)
        sum += Weights[i] * texture2D(Tex0, gl_TexCoord[0].st + vec2(Offsets[i], 0.0));
    gl_FragColor = sum;
}
