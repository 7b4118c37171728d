#version 110
// Ambient occlusion from the geometry buffer, one value per pixel of the half-size target.
// Eight samples around the pixel, on a disc of "SampleRad" world units seen at the pixel's
// depth and turned by a random vector per pixel (the tiled texture on unit 0), each read back
// as an eye-space position. A sample occludes by how much it lies above the surface's plane
// (the cosine between the normal and the way to it, less "Bias") and by how near it is
// (1 / (1 + "Scale" * distance)); the sum times "Intensity" darkens the result.
// Grey in RGB: 1 open, 0 fully occluded.

uniform sampler2D Tex0;  // random unit vectors, v * 0.5 + 0.5
uniform sampler2D Tex1;  // normal and blur amount
uniform sampler2D Tex2;  // eye-space position, alpha 0 where nothing was drawn
uniform vec2 screenSize;
uniform float zFar;
uniform float SampleRad;
uniform float Scale;
uniform float Bias;
uniform float Intensity;

const float randomSize = 64.0;   // texels of the random texture
const float focalLength = 2.414; // cot(22.5 degrees), the projection's vertical scale
const float flatTolerance = 0.1; // keeps the rounding of stored normals off open walls

float Occlusion(vec2 uv, vec3 position, vec3 normal)
{
    vec4 sample = texture2D(Tex2, uv);
    vec3 toSample = sample.xyz - position;
    float distance = length(toSample);
    float facing = dot(normal, toSample) / max(distance, 1e-4) - Bias - flatTolerance;
    return sample.w * max(facing, 0.0) / (1.0 + Scale * distance);
}

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    vec4 position = texture2D(Tex2, uv);
    float depth = -position.z;
    if (position.w == 0.0 || depth >= zFar) {
        gl_FragColor = vec4(1.0);
        return;
    }
    vec3 normal = texture2D(Tex1, uv).rgb * 2.0 - 1.0;
    vec2 random = normalize(texture2D(Tex0, uv * screenSize / randomSize).xy * 2.0 - 1.0 + 1e-3);

    // The disc's radius in texture coordinates: half the screen height spans depth / focalLength.
    float radius = SampleRad * focalLength * 0.5 / depth;
    vec2 aspect = vec2(screenSize.y / screenSize.x, 1.0);
    const float diagonal = 0.707107;
    vec2 kernel[4];
    kernel[0] = vec2(1.0, 0.0);
    kernel[1] = vec2(-1.0, 0.0);
    kernel[2] = vec2(0.0, 1.0);
    kernel[3] = vec2(0.0, -1.0);

    float occlusion = 0.0;
    for (int i = 0; i < 4; ++i) {
        vec2 near = reflect(kernel[i], random) * radius * 0.3;
        vec2 far = vec2(near.x * diagonal - near.y * diagonal, near.x * diagonal + near.y * diagonal) / 0.3;
        occlusion += Occlusion(uv + near * aspect, position.xyz, normal);
        occlusion += Occlusion(uv + far * aspect, position.xyz, normal);
    }
    float open = clamp(1.0 - occlusion * Intensity / 8.0 * 2.0, 0.0, 1.0);
    gl_FragColor = vec4(open, open, open, 1.0);
}
