#version 110
// One step of the reduction: the mean of the 3 x 3 neighbourhood, one texel apart, of the level
// read (Width x Height pixels). Repeated down to one pixel it gives the image's mean log
// luminance, whose exponential is its geometric mean luminance.

uniform sampler2D Tex0;
uniform int Width;
uniform int Height;

void main()
{
    vec2 texel = vec2(1.0 / float(Width), 1.0 / float(Height));
    vec2 at = gl_TexCoord[0].st;
    float sum = 0.0;
    for (int y = -1; y <= 1; y++) {
        for (int x = -1; x <= 1; x++)
            sum += texture2D(Tex0, at + vec2(float(x), float(y)) * texel).r;
    }
    gl_FragColor = vec4(sum / 9.0);
}
