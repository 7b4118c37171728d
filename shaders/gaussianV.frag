#version 110
// One vertical pass of a separable blur: nine taps along t, weighted and summed.

uniform sampler2D Tex0;
uniform float Weights[9];
uniform float Offsets[9];

void main()
{
    vec4 sum = vec4(0.0);
    for (int i = 0; i < 9; i++)
        sum += Weights[i] * texture2D(Tex0, gl_TexCoord[0].st + vec2(0.0, Offsets[i]));
    gl_FragColor = sum;
}
