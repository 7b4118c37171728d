#version 110
// A spot light at "lightPos" (eye space) shining along "spotDir", shading the geometry buffer
// under its pyramid: as the point light, limited to the cone whose half-angle has the cosine
// "spotCosCutoff". The cone's edge is soft and ends where the pyramid's side faces cut the cone
// (their half-angle has a tangent twice that of half the cone's), so it shows no seam.
// With "Debug" 1 the volume itself shows, tinted with the light's colour.

uniform sampler2D Tex0;  // colour, glossiness in alpha
uniform sampler2D Tex1;  // normal
uniform sampler2D Tex2;  // eye-space position, alpha 0 where nothing was drawn
uniform vec4 lightPos;
uniform vec4 lightColor;
uniform float lightIntensity;
uniform float lightRadius;
uniform vec3 spotDir;
uniform float spotCosCutoff;
uniform int Debug;

varying vec4 clipPosition;

// 1 well inside the cone, falling to 0 at its edge. A cone of no width lights nothing.
float Cone(float cosine)
{
    if (cosine <= 0.0)
        return 0.0;
    float cutoff = max(spotCosCutoff, -0.999);
    float edgeTangent = 2.0 * sqrt(max(1.0 - cutoff, 0.0) / (1.0 + cutoff));
    float tangent = sqrt(max(1.0 - cosine * cosine, 0.0)) / cosine;
    if (tangent >= edgeTangent)
        return 0.0;
    return 1.0 - smoothstep(0.7 * edgeTangent, edgeTangent, tangent);
}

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
    float cone = Cone(dot(-toLight, spotDir));
    float diffuse = max(dot(normal, toLight), 0.0);
    vec3 halfway = normalize(toLight - normalize(position.xyz));
    float specular = diffuse > 0.0 ? Power24(max(dot(normal, halfway), 0.0)) * surface.a : 0.0;
    vec3 light = lightColor.rgb * lightIntensity * reach * cone * position.w * (surface.rgb * diffuse + specular);
    if (Debug == 1)
        light = 0.35 * lightColor.rgb + light;
    gl_FragColor = vec4(light, 1.0);
}
