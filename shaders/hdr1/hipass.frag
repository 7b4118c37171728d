#version 110
// The scene's bright parts at half size. Each output pixel falls between four scene pixels,
// so the linear filter averages them in one tap. What lies above 1 is kept, rolled off towards
// 4 so that the sun glows softly instead of swamping its surroundings.

uniform sampler2D Tex0;

void main()
{
    vec3 bright = max(texture2D(Tex0, gl_TexCoord[0].st).rgb - 1.0, 0.0);
    gl_FragColor = vec4(bright / (1.0 + 0.25 * bright), 1.0);
}
