#version 110
// Composite: the sharp scene where it is in focus, the blurred copy where it is not, by the
// blur amount the scene pass left in alpha.

uniform sampler2D Tex0;  // sharp, full size
uniform sampler2D Tex1;  // blurred, half size

void main()
{
    vec4 sharp = texture2D(Tex0, gl_TexCoord[0].st);
    vec3 blurred = texture2D(Tex1, gl_TexCoord[0].st).rgb;
    gl_FragColor = vec4(mix(sharp.rgb, blurred, sharp.a), 1.0);
}
