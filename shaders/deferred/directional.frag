#version 110
// A directional light over the whole screen: diffuse on the surface colour and a highlight as
// strong as the surface's glossiness. "lightDir" points from the surfaces towards the light, in
// eye space.

uniform sampler2D Tex0;  // colour, glossiness in alpha
uniform sampler2D Tex1;  // normal
uniform sampler2D Tex2;  // eye-space position, alpha 0 where nothing was drawn
uniform vec4 lightColor;
uniform vec3 lightDir;

// x to the 24th, the surfaces' shininess, by squaring: pow() costs a logarithm and an
// exponential per pixel.
float Power24(float x)
{
    float x2 = x * x;
    float x4 = x2 * x2;
    float x8 = x4 * x4;
    return x8 * x8 * x8;
}

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    vec4 position = texture2D(Tex2, uv);
    vec4 surface = texture2D(Tex0, uv);
    vec3 normal = normalize(texture2D(Tex1, uv).rgb * 2.0 - 1.0);
    vec3 toLight = normalize(lightDir);
    float diffuse = max(dot(normal, toLight), 0.0);
    vec3 halfway = normalize(toLight - normalize(position.xyz));
    float specular = diffuse > 0.0 ? Power24(max(dot(normal, halfway), 0.0)) * surface.a : 0.0;
    gl_FragColor = vec4(lightColor.rgb * (surface.rgb * diffuse + specular) * position.w, 1.0);
}
