#version 110
// The parts of the scene (Tex0) that are bright against its average: the scene scaled as the
// tone map scales it, less Threshold, rolled off towards one half. The roll-off is slow, so
// that the sun and the brightest clouds glow while the bright sky keeps its blue. Tex1 holds
// the mean log luminance.

uniform sampler2D Tex0;
uniform sampler2D Tex1;
uniform float Exposure;
uniform float Threshold;

// The brightness the average is shown at, times Exposure.
const float middleGrey = 0.18;

void main()
{
    float average = exp(texture2D(Tex1, vec2(0.5)).r);
    vec3 colour = texture2D(Tex0, gl_TexCoord[0].st).rgb * (middleGrey * Exposure / average);
    vec3 bright = max(colour - Threshold, 0.0);
    gl_FragColor = vec4(0.5 * bright / (8.0 + bright), 1.0);
}
