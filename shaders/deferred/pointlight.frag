#version 110
// A point light at "lightPos" (eye space), shading the geometry buffer under its volume. The
// light falls off as 1 - (distance / "lightRadius")^2, so it reaches nothing at
// "lightRadius", inside the cube around it. With "Debug" 1 the volume itself shows, tinted with
// the light's colour, over what the light adds.

uniform sampler2D Tex0;  // colour, glossiness in alpha
uniform sampler2D Tex1;  // normal
uniform sampler2D Tex2;  // eye-space position, alpha 0 where nothing was drawn
uniform vec4 lightPos;
uniform vec4 lightColor;
uniform float lightIntensity;
uniform float lightRadius;
uniform int Debug;

varying vec4 clipPosition;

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
    vec2 uv = clipPosition.xy / clipPosition.w * 0.5 + 0.5;
    vec4 position = texture2D(Tex2, uv);
    vec4 surface = texture2D(Tex0, uv);
    vec3 normal = normalize(texture2D(Tex1, uv).rgb * 2.0 - 1.0);

    vec3 toLight = lightPos.xyz - position.xyz;
    float distance = length(toLight);
    toLight /= distance;
    float reach = max(1.0 - distance * distance / (lightRadius * lightRadius), 0.0);
    float diffuse = max(dot(normal, toLight), 0.0);
    vec3 halfway = normalize(toLight - normalize(position.xyz));
    float specular = diffuse > 0.0 ? Power24(max(dot(normal, halfway), 0.0)) * surface.a : 0.0;
    vec3 light = lightColor.rgb * lightIntensity * reach * position.w * (surface.rgb * diffuse + specular);
    if (Debug == 1)
        light = 0.35 * lightColor.rgb + light;
    gl_FragColor = vec4(light, 1.0);
}
