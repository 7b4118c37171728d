// mirrabel's light volumes: the spot light's pyramid (or cube) against the cone its shader
// lights, the camera-inside tests, and the spot axis the keypad and the animation may not lose.
#include "FreeLookCamera.h"
#include "LightVolumes.h"
#include "VectorMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using Vector = std::array<float, 3>;

const double pi = 3.14159265358979;

Vector Normalised(Vector v)
{
    NormalizeVec3(v.data());
    return v;
}

// --- the frame -------------------------------------------------------------------------------

struct FrameCase {
    const char* name;
    Vector axis;
    Vector right, up;
};

// right = d x t, up = right x d with t = (d1, -d0, d2); along z, t = (0, 1, 0).
const FrameCase frameCases[] = {
    {"straight down", {0, -1, 0}, {0, 0, -1}, {-1, 0, 0}},
    {"along +x", {1, 0, 0}, {0, 0, -1}, {0, -1, 0}},
    {"along -z", {0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    {"along +z", {0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
};

TEST(SpotVolume, FrameOfTheMainAxes)
{
    for (const FrameCase& c : frameCases) {
        const SpotVolume volume = MakeSpotVolume(0.2f, 3.0f, c.axis.data());
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(volume.right[i], c.right[i]) << c.name << " right " << i;
            EXPECT_FLOAT_EQ(volume.up[i], c.up[i]) << c.name << " up " << i;
            EXPECT_FLOAT_EQ(volume.axis[i], c.axis[i]) << c.name << " axis " << i;
        }
    }
}

// Axes in every direction, the main ones and those near them among them.
std::vector<Vector> TestAxes()
{
    std::vector<Vector> axes = {{0, -1, 0}, {0, 1, 0}, {1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
    const std::vector<Vector> others = {{1, 1, 1},       {0.2f, 0, -1},   {0.3f, -0.2f, -0.93f}, {-0.7f, 0.1f, 0.7f},
                                        {1e-3f, 0, -1},  {0, 1e-3f, 1},   {1e-7f, 0, 1},         {1, -1, 0},
                                        {0.05f, -1, 0}, {-0.6f, -0.8f, 0}};
    for (const Vector& v : others)
        axes.push_back(Normalised(v));
    return axes;
}

std::string Describe(const Vector& v)
{
    return "(" + std::to_string(v[0]) + ", " + std::to_string(v[1]) + ", " + std::to_string(v[2]) + ")";
}

TEST(SpotVolume, FrameIsOrthonormalAndKeepsTheWinding)
{
    for (const Vector& axis : TestAxes()) {
        const SpotVolume volume = MakeSpotVolume(0.2f, 3.0f, axis.data());
        EXPECT_NEAR(LengthVec3(volume.right), 1.0f, 1e-6f) << Describe(axis);
        EXPECT_NEAR(LengthVec3(volume.up), 1.0f, 1e-6f) << Describe(axis);
        EXPECT_NEAR(DotVec3(volume.right, volume.up), 0.0f, 1e-6f) << Describe(axis);
        EXPECT_NEAR(DotVec3(volume.right, axis.data()), 0.0f, 1e-6f) << Describe(axis);
        EXPECT_NEAR(DotVec3(volume.up, axis.data()), 0.0f, 1e-6f) << Describe(axis);
        // right x up = -axis: the basis turns the mesh's local -z onto the axis without a mirror.
        Vector cross;
        CrossVec3(volume.right, volume.up, cross.data());
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(cross[i], -axis[i], 1e-6f) << Describe(axis);
    }
}

// --- the drawn volume against the lit cone ------------------------------------------------------

struct Mesh {
    std::vector<Vector> positions;
    std::vector<std::array<int, 3>> triangles;  // counter-clockwise seen from outside
};

// The two volume meshes as the program builds them.
const Mesh pyramidMesh = {{{0, 0, 0}, {-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}},
                          {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 1}, {1, 4, 3}, {1, 3, 2}}};
const Mesh cubeMesh = {{{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}, {-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}},
                       {{0, 1, 2}, {0, 2, 3}, {3, 2, 6}, {3, 6, 7}, {7, 6, 5}, {7, 5, 4},
                        {4, 5, 1}, {4, 1, 0}, {1, 5, 6}, {1, 6, 2}, {4, 0, 3}, {4, 3, 7}}};

// The mesh turned by the volume's matrix, relative to the light, as its face planes: a point is
// inside when it lies on the inner side of every one.
struct Faces {
    std::vector<Vector> points, normals;  // a point of each face, its outward normal (not unit)
    Vector centre;
};

Faces DrawnFaces(const SpotVolume& volume)
{
    float m[16];
    SpotVolumeMatrix(volume, m);
    const Mesh& mesh = volume.pyramid ? pyramidMesh : cubeMesh;
    std::vector<Vector> corners;
    Vector centre = {0, 0, 0};
    for (const Vector& local : mesh.positions) {
        Vector corner;
        MatMulVec3(m, local.data(), corner.data());
        corners.push_back(corner);
        for (int i = 0; i < 3; ++i)
            centre[i] += corner[i] / mesh.positions.size();
    }
    Faces faces;
    faces.centre = centre;
    for (const auto& t : mesh.triangles) {
        Vector edge1, edge2, normal;
        for (int i = 0; i < 3; ++i) {
            edge1[i] = corners[t[1]][i] - corners[t[0]][i];
            edge2[i] = corners[t[2]][i] - corners[t[0]][i];
        }
        CrossVec3(edge1.data(), edge2.data(), normal.data());
        faces.points.push_back(corners[t[0]]);
        faces.normals.push_back(normal);
    }
    return faces;
}

bool Inside(const Faces& faces, const Vector& point)
{
    for (size_t f = 0; f < faces.points.size(); ++f) {
        Vector offset;
        for (int i = 0; i < 3; ++i)
            offset[i] = point[i] - faces.points[f][i];
        if (DotVec3(offset.data(), faces.normals[f].data()) > 1e-5f * LengthVec3(faces.normals[f].data()))
            return false;
    }
    return true;
}

// What the spot shader lights, for a half-angle of angle * pi: within radius of the light and
// within the cone whose tangent is twice that of half the angle (where its soft edge ends),
// never beyond 90 degrees.
double LitEdgeAngle(double angle)
{
    const double cutoff = std::cos(angle * pi);
    if (cutoff <= -0.999)
        return pi / 2;
    return std::min(std::atan(2.0 * std::sqrt((1.0 - cutoff) / (1.0 + cutoff))), pi / 2);
}

// A point at distance and at the angle from the axis, towards the azimuth about it.
Vector ConePoint(const Vector& axis, double distance, double angle, double azimuth)
{
    Vector side = std::fabs(axis[1]) < 0.9f ? Vector{0, 1, 0} : Vector{1, 0, 0};
    Vector u, v;
    CrossVec3(axis.data(), side.data(), u.data());
    NormalizeVec3(u.data());
    CrossVec3(axis.data(), u.data(), v.data());
    Vector point;
    for (int i = 0; i < 3; ++i) {
        point[i] = static_cast<float>(distance * (std::cos(angle) * axis[i] +
                                                  std::sin(angle) * (std::cos(azimuth) * u[i] + std::sin(azimuth) * v[i])));
    }
    return point;
}

const float angles[] = {0.02f, 0.1f, 0.2f, 0.3f, 0.45f, 0.5f, 0.6f, 0.8f, 0.95f, 1.2f, -0.2f, -0.7f, 2.2f};

// The lit region's outermost points: its rim where the cone meets the reach, the cap of the
// reach between, and the cone's edge on the way out. All must lie in the drawn volume, which
// must also not be mirrored (its faces still wound counter-clockwise from outside).
TEST(SpotVolume, HoldsTheLitConeForEveryAxisAndAngle)
{
    const float radius = 3.0f;
    for (const Vector& axis : TestAxes()) {
        for (float angle : angles) {
            const SpotVolume volume = MakeSpotVolume(angle, radius, axis.data());
            const Faces faces = DrawnFaces(volume);
            ASSERT_TRUE(Inside(faces, faces.centre)) << "mirrored at " << angle << " along " << Describe(axis);
            const double edge = LitEdgeAngle(angle);
            int outside = 0;
            for (int a = 0; a < 48; ++a) {
                const double azimuth = a * 2 * pi / 48;
                for (double fraction : {0.0, 0.25, 0.5, 0.75, 1.0}) {
                    outside += !Inside(faces, ConePoint(axis, radius * 0.999, edge * 0.999 * fraction, azimuth));
                    outside += !Inside(faces, ConePoint(axis, radius * 0.999 * fraction, edge * 0.999, azimuth));
                }
            }
            EXPECT_EQ(outside, 0) << "points of the lit cone outside the volume at an angle of " << angle
                                  << " along " << Describe(axis);
        }
    }
}

// The pyramid hugs the cone: its side faces touch the cone's edge, so it shades no pixel more
// than it must. Just beyond the edge, across the middle of a side face, is outside.
TEST(SpotVolume, PyramidSidesTouchTheConesEdge)
{
    for (const Vector& axis : TestAxes()) {
        for (float angle : {0.1f, 0.2f, 0.3f, 0.5f}) {
            const SpotVolume volume = MakeSpotVolume(angle, 3.0f, axis.data());
            ASSERT_TRUE(volume.pyramid) << angle;
            const Faces faces = DrawnFaces(volume);
            const double tangent = std::tan(LitEdgeAngle(angle));
            for (const float* side : {volume.right, volume.up}) {
                for (float sign : {1.0f, -1.0f}) {
                    Vector point;
                    for (int i = 0; i < 3; ++i)
                        point[i] = static_cast<float>(2.0 * (axis[i] + sign * 1.02 * tangent * side[i]));
                    EXPECT_FALSE(Inside(faces, point)) << angle << " along " << Describe(axis);
                }
            }
        }
    }
}

// Wider than a hemisphere, the cone gets the cube around the light's reach; only the cosine of
// the angle counts, so 1.2 is as wide as 0.8 and -0.2 as 0.2.
TEST(SpotVolume, ShapeFollowsTheFoldedAngle)
{
    const Vector down = {0, -1, 0};
    struct ShapeCase {
        float angle;
        bool pyramid;
        float halfWidth;  // for a radius of 3
    };
    const ShapeCase cases[] = {
        {0.2f, true, static_cast<float>(6 * std::tan(0.1 * pi))},
        {-0.2f, true, static_cast<float>(6 * std::tan(0.1 * pi))},
        {2.2f, true, static_cast<float>(6 * std::tan(0.1 * pi))},
        {0.5f, true, 6.0f},
        {0.0f, true, 0.0f},  // the cone and the shader's light shrink to nothing together
        {0.6f, false, 3.0f},
        {1.2f, false, 3.0f},
        {-0.8f, false, 3.0f},
    };
    for (const ShapeCase& c : cases) {
        const SpotVolume volume = MakeSpotVolume(c.angle, 3.0f, down.data());
        EXPECT_EQ(volume.pyramid, c.pyramid) << c.angle;
        EXPECT_NEAR(volume.halfWidth, c.halfWidth, 1e-5f) << c.angle;
        EXPECT_FLOAT_EQ(volume.depth, 3.0f) << c.angle;
    }
}

// --- the camera inside ------------------------------------------------------------------------

TEST(SpotVolume, CameraFromLightUndoesTheView)
{
    // The view turned 90 degrees about y (world +x onto eye -z), the light at world (1, 2, 3)
    // from a camera at world (4, 0, -1): the modelview at the light is view * translate.
    const float view[16] = {0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1};
    float atCamera[16];
    for (int i = 0; i < 16; ++i)
        atCamera[i] = view[i];
    const Vector camera = {4, 0, -1}, light = {1, 2, 3};
    const Vector offset = {light[0] - camera[0], light[1] - camera[1], light[2] - camera[2]};
    Vector eye;
    MatMulVec3(view, offset.data(), eye.data());
    for (int i = 0; i < 3; ++i)
        atCamera[12 + i] = eye[i];
    Vector fromLight;
    CameraFromLight(atCamera, fromLight.data());
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(fromLight[i], camera[i] - light[i]) << i;
}

struct InsideCase {
    const char* name;
    float angle;
    Vector axis;
    Vector fromLight;  // the camera, from the light, in world axes
    bool inside;
};

// The default spot: radius 3, angle 0.2 (the pyramid 3 deep, its sides at a slope of 0.65),
// straight down unless said otherwise. m is the near plane's reach, 0.127 for the window.
const float m = FreeLookCamera::NearPlaneReach(1280, 800);
const float slope = static_cast<float>(2 * std::tan(0.1 * pi));
const Vector down = {0, -1, 0};
const Vector tilted = Normalised({0.3f, -0.2f, -0.93f});

Vector Along(const Vector& axis, float distance)
{
    return {axis[0] * distance, axis[1] * distance, axis[2] * distance};
}

// Out from the default pyramid's side face x = slope * depth, at a depth of 2, along the face's
// normal (1, slope, 0) / |(1, slope, 0)|.
Vector OffSide(float distance)
{
    const float length = std::sqrt(1 + slope * slope);
    return {2 * slope + distance / length, -2 + distance * slope / length, 0};
}

const InsideCase insideCases[] = {
    {"1.5 across and 2.7 down: beyond the reach, inside the pyramid", 0.2f, down, {1.5f, -2.7f, 0}, true},
    {"the same across the other side", 0.2f, down, {0, -2.7f, -1.5f}, true},
    {"on the axis", 0.2f, down, {0, -1.5f, 0}, true},
    {"on a tilted axis", 0.2f, tilted, Along(tilted, 1.5f), true},
    {"at the apex", 0.2f, down, {0, 0, 0}, true},
    {"just above the apex, within the near plane's reach", 0.2f, down, {0, 0.5f * m, 0}, true},
    {"above the apex, beyond it", 0.2f, down, {0, 1.5f * m, 0}, false},
    {"just below the base", 0.2f, down, {0, -3 - 0.5f * m, 0}, true},
    {"below the base, beyond the reach", 0.2f, down, {0, -3 - 1.5f * m, 0}, false},
    {"0.9 m out from a side face", 0.2f, down, OffSide(0.9f * m), true},
    {"1.1 m out from a side face", 0.2f, down, OffSide(1.1f * m), false},
    {"beside the light", 0.2f, down, {2, 0, 0}, false},
    {"on the axis, beyond the base", 0.2f, down, {0, -4, 0}, false},
    {"the negative angle as the positive", -0.2f, down, {1.5f, -2.7f, 0}, true},
    {"the negative angle, outside", -0.2f, down, {2, 0, 0}, false},
    {"a wide cone's cube, near its corner", 0.7f, down, {2.9f, 2.9f, -2.9f}, true},
    {"a wide cone's cube, above the light", 0.7f, down, {0, 2.5f, 0}, true},
    {"a wide cone's cube, just outside a face", 0.7f, down, {0, 0, 3 + 0.5f * m}, true},
    {"a wide cone's cube, outside", 0.7f, down, {0, 0, 3 + 1.5f * m}, false},
};

TEST(SpotVolume, CameraInsideUsesTheVolumesRealExtent)
{
    for (const InsideCase& c : insideCases) {
        const SpotVolume volume = MakeSpotVolume(c.angle, 3.0f, c.axis.data());
        EXPECT_EQ(CameraInsideSpotVolume(volume, c.fromLight.data(), m), c.inside) << c.name;
    }
}

// The unit vector to a camera on the axis and the axis itself, both rounded to floats, can
// have a dot product just above 1, where an angle from acos would be NaN.
TEST(SpotVolume, CameraOnTheAxisCountsAsInsideWhateverTheRounding)
{
    int aboveOne = 0;
    for (const Vector& axis : TestAxes()) {
        for (float distance : {0.3f, 0.7f, 1.1f, 1.5f, 1.9f, 2.3f, 2.9f}) {
            Vector fromLight = Along(axis, distance);
            Vector toCamera = fromLight;
            NormalizeVec3(toCamera.data());
            aboveOne += DotVec3(toCamera.data(), axis.data()) > 1.0f;
            const SpotVolume volume = MakeSpotVolume(0.2f, 3.0f, axis.data());
            EXPECT_TRUE(CameraInsideSpotVolume(volume, fromLight.data(), m)) << distance << " along " << Describe(axis);
        }
    }
    EXPECT_GT(aboveOne, 0) << "no case where the rounding matters";
}

struct PointCase {
    Vector eye;  // the light's eye-space position
    float radius;
    bool inside;
};

// Each coordinate truncated toward zero, against 1.2 radii, any one of the three: the margin
// shows only where 1.2 radii and the radius lie on either side of a whole number.
const PointCase pointCases[] = {
    {{0.5f, 0.5f, -0.5f}, 1.5f, true},     // in the cube
    {{30, 30, 1.99f}, 1.5f, true},         // 1 < 1.8
    {{30, 30, 2.0f}, 1.5f, false},         // 2 > 1.8
    {{2.9f, 30, 30}, 2.0f, true},          // 2 < 2.4, outside the cube by 0.9
    {{30, -2.99f, 30}, 2.0f, true},        // toward zero: -2
    {{30, 30, -3.0f}, 2.0f, false},        // 3 > 2.4
    {{3.9f, 30, 30}, 3.0f, true},          // 3 < 3.6
    {{30, 4.0f, 30}, 3.0f, false},         // 4 > 3.6
    {{30, 30, 4.9f}, 4.0f, true},          // 4 < 4.8
    {{30, 30, 5.0f}, 4.0f, false},
    {{0.99f, 30, 30}, 0.5f, true},         // 0 < 0.6
    {{30, 1.0f, 30}, 0.5f, false},         // 1 > 0.6
    {{30, 30, -20}, 2.0f, false},
};

TEST(PointVolume, CameraInsideWithinTwelveTenthsOfTheRadiusAlongAnyEyeAxis)
{
    for (const PointCase& c : pointCases) {
        EXPECT_EQ(CameraInsidePointVolume(c.eye.data(), c.radius), c.inside)
            << Describe(c.eye) << " radius " << c.radius;
    }
}

// --- the spot axis -------------------------------------------------------------------------

TEST(SpotAxis, OnlyAFiniteNonZeroAxisIsUsable)
{
    const float infinity = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(UsableSpotAxis(Vector{0, -1, 0}.data()));
    EXPECT_TRUE(UsableSpotAxis(Vector{0, 1e-7f, 0}.data()));
    EXPECT_FALSE(UsableSpotAxis(Vector{0, 0, 0}.data()));
    EXPECT_FALSE(UsableSpotAxis(Vector{1e-30f, 0, 0}.data())) << "its length rounds to 0";
    EXPECT_FALSE(UsableSpotAxis(Vector{nan, 0, 0}.data()));
    EXPECT_FALSE(UsableSpotAxis(Vector{0, infinity, 0}.data()));
}

TEST(SpotAxis, AnimationTurnsItsXUnlessNothingWouldBeLeft)
{
    Vector axis = {0, -1, 0};
    AnimateSpotAxis(axis.data(), 0.5f);
    EXPECT_EQ(axis, (Vector{std::sin(0.5f), -1, 0}));
    axis = {1, 0, 0};  // along x, at the phase where the sine is 0
    AnimateSpotAxis(axis.data(), 0.0f);
    EXPECT_EQ(axis, (Vector{1, 0, 0}));
    AnimateSpotAxis(axis.data(), 1.0f);
    EXPECT_EQ(axis, (Vector{std::sin(1.0f), 0, 0}));
}

}  // namespace
