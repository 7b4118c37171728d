#version 110
// Brick room: parallax occlusion mapping of the relief map, lit per pixel by light 0 with its
// attenuation, and cut at the water's clip plane.

uniform sampler2D Tex0;  // brick colour
uniform sampler2D Tex1;  // relief: tangent-space normal in rgb, height in alpha
uniform vec4 ClipPlane;  // keeps nx*x + ny*y + nz*z + d >= 0 in model space

varying vec3 modelPosition;
varying vec3 lightTangent;
varying vec3 viewTangent;
varying float lightDistance;
varying vec2 texCoord;

const float reliefDepth = 0.04;  // in texture-coordinate units
const int minSearchSteps = 2;
const int maxSearchSteps = 6;  // as many look-ups as ParallaxOffset makes

// x to the 24th by squaring: pow() costs a logarithm and an exponential per pixel.
float Power24(float x)
{
    float x2 = x * x;
    float x4 = x2 * x2;
    float x8 = x4 * x4;
    return x8 * x8 * x8;
}

// How far below the top of the relief the surface lies at uv, 0 to 1.
float SurfaceDepth(vec2 uv)
{
    return 1.0 - texture2D(Tex1, uv).a;
}

// One step of the march, taken only while the ray is still above the surface and steps
// remain; nextDepth is the surface depth one step further on.
void Step(float index, float steps, float nextDepth, vec2 stepUV, float stepDepth,
          inout vec2 uv, inout float rayDepth, inout float surfaceDepth, inout float previousGap)
{
    float go = float(rayDepth < surfaceDepth && index < steps);
    previousGap = mix(previousGap, surfaceDepth - rayDepth, go);
    uv -= stepUV * go;
    rayDepth += stepDepth * go;
    surfaceDepth = mix(surfaceDepth, nextDepth, go);
}

// Marches the view ray down through the height field and returns where it first goes under.
// A steep view needs few steps, a grazing one more. The six look-ups along the ray come first,
// independent of each other, and the march then picks from them: on the CPU renderer that is
// faster than a loop that looks up as it goes and leaves early (about 8% of the frame), though
// the steep views use fewer than six.
vec2 ParallaxOffset(vec2 uv, vec3 view)
{
    float steps = floor(mix(float(maxSearchSteps), float(minSearchSteps), view.z));
    vec2 travel = view.xy / max(view.z, 0.2) * reliefDepth;
    float stepDepth = 1.0 / steps;
    vec2 stepUV = travel * stepDepth;
    float depth1 = SurfaceDepth(uv - stepUV);
    float depth2 = SurfaceDepth(uv - 2.0 * stepUV);
    float depth3 = SurfaceDepth(uv - 3.0 * stepUV);
    float depth4 = SurfaceDepth(uv - 4.0 * stepUV);
    float depth5 = SurfaceDepth(uv - 5.0 * stepUV);
    float depth6 = SurfaceDepth(uv - 6.0 * stepUV);

    float rayDepth = 0.0;
    float surfaceDepth = SurfaceDepth(uv);
    float previousGap = surfaceDepth;
    Step(0.0, steps, depth1, stepUV, stepDepth, uv, rayDepth, surfaceDepth, previousGap);
    Step(1.0, steps, depth2, stepUV, stepDepth, uv, rayDepth, surfaceDepth, previousGap);
    Step(2.0, steps, depth3, stepUV, stepDepth, uv, rayDepth, surfaceDepth, previousGap);
    Step(3.0, steps, depth4, stepUV, stepDepth, uv, rayDepth, surfaceDepth, previousGap);
    Step(4.0, steps, depth5, stepUV, stepDepth, uv, rayDepth, surfaceDepth, previousGap);
    Step(5.0, steps, depth6, stepUV, stepDepth, uv, rayDepth, surfaceDepth, previousGap);
    // Between the last two samples the ray crosses the surface; interpolate the crossing.
    float gapAfter = rayDepth - surfaceDepth;
    float weight = gapAfter / max(gapAfter + previousGap, 0.0001);
    // One more look-up at that estimate narrows the crossing down within the step, so that
    // few steps find the joints' edges about where many would.
    vec2 estimate = uv + stepUV * weight;
    float estimateDepth = rayDepth - stepDepth * weight;
    float gapAtEstimate = SurfaceDepth(estimate) - estimateDepth;
    if (gapAtEstimate > 0.0) {
        // Still above the surface there: the crossing lies between it and the last sample.
        float share = gapAfter / max(gapAfter + gapAtEstimate, 0.0001);
        return uv + stepUV * weight * share;
    }
    float share = -gapAtEstimate / max(previousGap - gapAtEstimate, 0.0001);
    return estimate + stepUV * (1.0 - weight) * share;
}

void main()
{
    if (dot(ClipPlane.xyz, modelPosition) + ClipPlane.w < 0.0)
        discard;

    vec3 view = normalize(viewTangent);
    vec2 uv = ParallaxOffset(texCoord, view);
    vec3 albedo = texture2D(Tex0, uv).rgb;
    vec3 normal = normalize(texture2D(Tex1, uv).rgb * 2.0 - 1.0);
    vec3 light = normalize(lightTangent);

    float attenuation = 1.0 / max(gl_LightSource[0].constantAttenuation +
                                  gl_LightSource[0].linearAttenuation * lightDistance +
                                  gl_LightSource[0].quadraticAttenuation * lightDistance * lightDistance,
                                  0.001);
    float diffuse = max(dot(normal, light), 0.0);
    float specular = 0.0;
    if (diffuse > 0.0)
        specular = Power24(max(dot(reflect(-light, normal), view), 0.0)) * 0.35;

    vec3 ambient = (gl_LightModel.ambient.rgb + gl_LightSource[0].ambient.rgb) * albedo;
    vec3 lit = (gl_LightSource[0].diffuse.rgb * diffuse * albedo +
                gl_LightSource[0].specular.rgb * specular) * attenuation;
    gl_FragColor = vec4(ambient + lit, 1.0);
}
