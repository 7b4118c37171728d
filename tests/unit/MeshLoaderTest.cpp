// The PLY parse and the tangent frames, without OpenGL: LoadPly, then the loader's arrays.
#include "CapturedOutput.h"
#include "CaseName.h"
#include "LoaderChecks.h"
#include "MeshLoader.h"
#include "ScratchFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const char* const propertyNames[] = {"x", "y", "z", "nx", "ny", "nz", "s", "t", "red", "green"};

// A header count as it is spelled in the file.
struct Count {
    Count(int number) : text(std::to_string(number)) {}
    Count(const char* spelling) : text(spelling) {}
    std::string text;
};

// A PLY text: the header with propertyCount vertex properties, then the data lines. The first
// data line is file line 7 + propertyCount.
std::string Ply(Count vertexCount, int propertyCount, Count faceCount,
                const std::vector<std::string>& lines, const char* lineEnd = "\n")
{
    std::string text = std::string("ply") + lineEnd + "format ascii 1.0" + lineEnd +
                       "element vertex " + vertexCount.text + lineEnd;
    for (int i = 0; i < propertyCount; ++i)
        text += std::string("property float ") + propertyNames[i] + lineEnd;
    text += "element face " + faceCount.text + lineEnd;
    text += std::string("property list uchar int vertex_indices") + lineEnd;
    text += std::string("end_header") + lineEnd;
    for (const std::string& line : lines)
        text += line + lineEnd;
    return text;
}

// In a folder of the current test's own, since ctest runs tests side by side.
std::string WriteMesh(const std::string& name, const std::string& text)
{
    return scratch_files::Write("mesh/" + scratch_files::TestFolder() + "/" + name + ".ply", text);
}

// Parses quietly; the progress lines are checked on their own.
void Parse(MeshLoader& loader, const std::string& path)
{
    CapturedOutput quiet;
    loader.LoadPly(path.c_str());
}

std::vector<float> Floats(const float* data, int count)
{
    return data ? std::vector<float>(data, data + count) : std::vector<float>();
}

// One triangle whose every stream differs, so a value read into the wrong place shows.
const std::vector<std::string> texturedTriangle = {
    "0 0 0 0 0 1 0 0",
    "1 0 0 0 0 1 1 0",
    "0 1 0 0 0 1 0 1",
    "3 0 1 2",
};

TEST(MeshLoaderParse, PrintsCountsInOrder)
{
    MeshLoader loader;
    const std::string path = WriteMesh("counts", Ply(3, 8, 1, texturedTriangle));
    CapturedOutput output;
    loader.LoadPly(path.c_str());
    EXPECT_EQ(output.Take(), "Vertices: 3\nProperties: 8\nTriangles: 1\n");
}

// What the property count decides: which streams exist and which values of a line are read.
struct StreamCase {
    const char* name;
    int propertyCount;
    std::vector<std::string> vertexLines;
    std::vector<float> positions, normals, texCoords;
};

class MeshLoaderStreams : public testing::TestWithParam<StreamCase> {};

TEST_P(MeshLoaderStreams, ReadsTheValuesThePropertiesName)
{
    const StreamCase& c = GetParam();
    std::vector<std::string> lines = c.vertexLines;
    lines.push_back("3 0 1 0");
    MeshLoader loader;
    Parse(loader, WriteMesh(std::string("streams_") + c.name, Ply(2, c.propertyCount, 1, lines)));
    ASSERT_EQ(loader.GetNumVertices(), 2);
    ASSERT_EQ(loader.GetNumTriangles(), 1);
    EXPECT_EQ(Floats(loader.GetVertices(), 6), c.positions);
    EXPECT_EQ(Floats(loader.GetNormals(), c.normals.empty() ? 0 : 6), c.normals);
    EXPECT_EQ(Floats(loader.GetTexCoords(), c.texCoords.empty() ? 0 : 4), c.texCoords);
    EXPECT_EQ(loader.GetTangents(), nullptr);
    EXPECT_EQ(std::vector<GLuint>(loader.GetIndices(), loader.GetIndices() + 3),
              (std::vector<GLuint>{0, 1, 0}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MeshLoaderStreams,
    testing::Values(
        StreamCase{"positions", 3, {"1 2 3 99", "4 5 6 99"}, {1, 2, 3, 4, 5, 6}, {}, {}},
        StreamCase{"normals", 6, {"1 2 3 .1 .2 .3 9", "4 5 6 .4 .5 .6 9"},
                   {1, 2, 3, 4, 5, 6}, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}, {}},
        // A seventh property is not a texture coordinate pair: its value is ignored.
        StreamCase{"seven", 7, {"1 2 3 .1 .2 .3 .7", "4 5 6 .4 .5 .6 .7"},
                   {1, 2, 3, 4, 5, 6}, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}, {}},
        StreamCase{"textured", 8, {"1 2 3 .1 .2 .3 .7 .8", "4 5 6 .4 .5 .6 .9 1"},
                   {1, 2, 3, 4, 5, 6}, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f},
                   {0.7f, 0.8f, 0.9f, 1.0f}},
        StreamCase{"extra", 10, {"1 2 3 .1 .2 .3 .7 .8 255 0", "4 5 6 .4 .5 .6 .9 1 0 255"},
                   {1, 2, 3, 4, 5, 6}, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f},
                   {0.7f, 0.8f, 0.9f, 1.0f}}),
    CaseName());

TEST(MeshLoaderParse, CrlfFileReadsAsLf)
{
    MeshLoader lf, crlf;
    Parse(lf, WriteMesh("lf", Ply(3, 8, 1, texturedTriangle)));
    Parse(crlf, WriteMesh("crlf", Ply(3, 8, 1, texturedTriangle, "\r\n")));
    ASSERT_EQ(crlf.GetNumVertices(), 3);
    EXPECT_EQ(Floats(crlf.GetVertices(), 9), Floats(lf.GetVertices(), 9));
    EXPECT_EQ(Floats(crlf.GetTexCoords(), 6), Floats(lf.GetTexCoords(), 6));
}

TEST(MeshLoaderParse, HeaderLinesBeforeEachElementAreSkipped)
{
    const std::string text =
        "ply\nformat ascii 1.0\ncomment made by hand\nobj_info nothing\nelement vertex 3\n"
        "property float x\nproperty float y\nproperty float z\ncomment between\n"
        "element face 1\nproperty list uchar int vertex_indices\ncomment late\nend_header\n"
        "0 0 0\n1 0 0\n0 1 0\n3 2 1 0";  // no line end after the last face
    MeshLoader loader;
    CapturedOutput output;
    loader.LoadPly(WriteMesh("skipped", text).c_str());
    EXPECT_EQ(output.Take(), "Vertices: 3\nProperties: 3\nTriangles: 1\n");
    EXPECT_EQ(std::vector<GLuint>(loader.GetIndices(), loader.GetIndices() + 3),
              (std::vector<GLuint>{2, 1, 0}));
}

// Spellings a stream's >> accepts, and what it leaves.
struct NumberCase {
    const char* name;
    const char* line;
    float x, y, z;
};

class MeshLoaderNumbers : public testing::TestWithParam<NumberCase> {};

TEST_P(MeshLoaderNumbers, ReadLikeAStream)
{
    const NumberCase& c = GetParam();
    MeshLoader loader;
    Parse(loader, WriteMesh("number", Ply(1, 3, 0, {c.line})));
    ASSERT_NE(loader.GetVertices(), nullptr);
    EXPECT_EQ(Floats(loader.GetVertices(), 3), (std::vector<float>{c.x, c.y, c.z}));
}

INSTANTIATE_TEST_SUITE_P(Cases, MeshLoaderNumbers,
                         testing::Values(NumberCase{"SignsAndBareDots", "+1.5 -.5 5.", 1.5f, -0.5f, 5.0f},
                                         NumberCase{"Exponents", "1e3 1E-3 2.5e+2", 1000.0f, 0.001f, 250.0f},
                                         NumberCase{"TabsAndTrailingWords", "\t1\t 2 \v3 ignored words", 1, 2, 3},
                                         // One number ends where its spelling does.
                                         NumberCase{"SignStartsTheNext", "0.5-0.25+1", 0.5f, -0.25f, 1.0f},
                                         NumberCase{"SecondDotEnds", "1 2 3.5.5", 1, 2, 3.5f},
                                         NumberCase{"HexReadsAsZero", "1 2 0x10", 1, 2, 0},
                                         NumberCase{"NegativeZeroAndUnderflow", "-0 0 1e-50", -0.0f, 0, 0},
                                         NumberCase{"SubnormalsAndTheirUnderflow", "-1e-40 7e-46 1e-45",
                                                    -1e-40f, 0, 1e-45f},
                                         NumberCase{"LetterAfterAWholeExponent", "1 2 3e1e", 1, 2, 30},
                                         NumberCase{"PlusSignsOnLongAndTinyNumbers",
                                                    "+1.000000059604644775390626 +3.4028235e38 +1e-50",
                                                    1.00000012f, 3.4028235e38f, 0},
                                         NumberCase{"LeadingZerosAndFloatLimits",
                                                    "007 1.40129846e-45 3.4028235e38", 7,
                                                    1.40129846e-45f, 3.4028235e38f}),
                         CaseName());

// Every value is the float nearest the decimal (as strtof gives), including values within a
// hair of halfway between two floats, long mantissas, subnormals and the edges of the range.
TEST(MeshLoaderParse, FloatsAreCorrectlyRounded)
{
    std::vector<std::string> numbers = {
        "1.000000059604644775390625",  // exactly halfway: ties to even, 1
        "1.000000059604644775390626",  "1.0000000596046448", "1.000000059604644",
        "1.000000178813934326171875",  // halfway, ties up to even
        "0.1", "0.2", "0.3", "16777217", "16777219", "33554435", "9007199254740993",
        "3.4028235677973366e38", "1.1754943508222875e-38", "1.1754942e-38", "7e-46",
        "123456789012345678901234567890", "0.000000000000000000000000000000123456789",
        "4.4501477170144023e-308", "2.5e-7", "8.589973e9", "-1.17549435e-38",
        // Products that a double rounds onto a halfway point the exact value is not on.
        "4571075925822669e1", "6492179449742623e2", "6964282735955280e3", "4559435246754542e4"};
    std::mt19937_64 random(20260101);
    std::uniform_int_distribution<int> digitCount(1, 21), exponent(-45, 38), digit(0, 9);
    for (int i = 0; i < 30000; ++i) {
        std::string mantissa;
        int length = digitCount(random);
        for (int d = 0; d < length; ++d)
            mantissa += char('0' + digit(random));
        const int point = std::uniform_int_distribution<int>(0, length)(random);
        std::string text = (i % 3 == 0 ? "-" : "") + mantissa.substr(0, point) + "." +
                           mantissa.substr(point);
        if (i % 2 == 0)
            text += "e" + std::to_string(exponent(random));
        if (std::isinf(std::strtof(text.c_str(), nullptr)))
            continue;
        numbers.push_back(text);
    }
    // Short mantissas with small exponents, the way meshes are written, on both sides of the
    // largest mantissa and power of ten that a float holds exactly.
    std::uniform_int_distribution<uint32_t> shortMantissa(0, 1u << 26);
    std::uniform_int_distribution<int> smallExponent(-13, 13);
    for (int i = 0; i < 30000; ++i)
        numbers.push_back((i % 2 ? "-" : "") + std::to_string(shortMantissa(random)) + "e" +
                          std::to_string(smallExponent(random)));
    // Decimals printed from floats, and the neighbours of halfway points printed with 17
    // significant digits, which is where a double-then-float rounding goes wrong.
    std::uniform_int_distribution<uint32_t> bits(0, 0x7f7fffff);
    for (int i = 0; i < 30000; ++i) {
        uint32_t word = bits(random);
        float number;
        std::memcpy(&number, &word, sizeof number);
        double halfway = (double(number) + double(std::nextafter(number, 1e38f))) / 2.0;
        char text[64];
        std::snprintf(text, sizeof text, "%.9g", double(number));
        numbers.push_back(text);
        std::snprintf(text, sizeof text, "%.17g", std::nextafter(halfway, 0.0));
        numbers.push_back(text);
        std::snprintf(text, sizeof text, "%.17g", std::nextafter(halfway, 1e300));
        numbers.push_back(text);
    }
    while (numbers.size() % 3 != 0)
        numbers.push_back("0");

    std::vector<std::string> lines;
    for (size_t i = 0; i < numbers.size(); i += 3)
        lines.push_back(numbers[i] + " " + numbers[i + 1] + " " + numbers[i + 2]);
    MeshLoader loader;
    Parse(loader, WriteMesh("rounding", Ply(int(lines.size()), 3, 0, lines)));
    ASSERT_EQ(size_t(loader.GetNumVertices()), lines.size());
    int wrong = 0;
    for (size_t i = 0; i < numbers.size(); ++i) {
        const float expected = std::strtof(numbers[i].c_str(), nullptr);
        const float actual = loader.GetVertices()[i];
        if (std::memcmp(&expected, &actual, sizeof expected) != 0 && ++wrong <= 10)
            ADD_FAILURE() << numbers[i] << " read as " << actual << ", strtof gives " << expected;
    }
    EXPECT_EQ(wrong, 0);
}

enum class Thrown { domainError, outOfRange };

// Files the loader refuses: the type and the whole message, then the loader is idle again and
// loads a good file.
struct RefusedCase {
    const char* name;
    std::string text;
    Thrown type;
    std::string message;
};

class MeshLoaderRefuses : public testing::TestWithParam<RefusedCase> {};

TEST_P(MeshLoaderRefuses, WithTypeAndMessageThenLoadsAgain)
{
    const RefusedCase& c = GetParam();
    MeshLoader loader;
    Parse(loader, WriteMesh("good", Ply(3, 8, 1, texturedTriangle)));
    try {
        Parse(loader, WriteMesh(std::string("refused_") + c.name, c.text));
        ADD_FAILURE() << "no exception";
    } catch (const std::out_of_range& error) {
        EXPECT_EQ(c.type, Thrown::outOfRange) << error.what();
        EXPECT_EQ(error.what(), c.message);
    } catch (const std::domain_error& error) {
        EXPECT_EQ(c.type, Thrown::domainError) << error.what();
        EXPECT_EQ(error.what(), c.message);
    }
    ExpectIdle(loader);

    Parse(loader, WriteMesh("good", Ply(3, 8, 1, texturedTriangle)));
    EXPECT_EQ(loader.GetNumVertices(), 3);
    EXPECT_EQ(loader.GetNumTriangles(), 1);
    EXPECT_EQ(loader.GetTexCoords()[5], 1.0f);
}

const std::string prefix = "MeshLoader::LoadPly - ";

// A file whose one vertex line holds a spelling that a stream does not read as a float.
RefusedCase NotAFloat(const char* name, const char* line)
{
    return RefusedCase{name, Ply(1, 3, 0, {line}), Thrown::domainError,
                       prefix + "Not a number in vertex 0 (line 10)"};
}

// Vertex line 0 of a file with 3 properties is line 10; with 8 properties, line 15.
INSTANTIATE_TEST_SUITE_P(
    Header, MeshLoaderRefuses,
    testing::Values(
        RefusedCase{"empty", "", Thrown::domainError, prefix + "Not a PLY file"},
        RefusedCase{"obj", "# an OBJ file\nv 0 0 0\n", Thrown::domainError,
                    prefix + "Not a PLY file"},
        RefusedCase{"binary", "ply\nformat binary_little_endian 1.0\n", Thrown::domainError,
                    prefix + "Not an ASCII PLY file"},
        RefusedCase{"quad", Ply(4, 3, 1, {"0 0 0", "1 0 0", "1 1 0", "0 1 0", "4 0 1 2 3"}),
                    Thrown::domainError, prefix + "Not a triangular face"},
        RefusedCase{"face_count_word", Ply(3, 3, 1, {"0 0 0", "1 0 0", "0 1 0", "three 0 1 2"}),
                    Thrown::domainError, prefix + "Not a triangular face"}),
    CaseName());

INSTANTIATE_TEST_SUITE_P(
    Counts, MeshLoaderRefuses,
    testing::Values(
        RefusedCase{"negative_vertices", Ply(-1, 3, 0, {}), Thrown::outOfRange,
                    prefix + "Vertex count out of range"},
        RefusedCase{"vertices_past_int", Ply("2147483648", 3, 0, {}),
                    Thrown::outOfRange, prefix + "Vertex count out of range"},
        // 4 tangent floats per vertex must stay a 32-bit count.
        RefusedCase{"vertices_past_floats", Ply(536870912, 3, 0, {}), Thrown::outOfRange,
                    prefix + "Vertex count out of range"},
        RefusedCase{"negative_faces", Ply(3, 3, -2, {"0 0 0", "1 0 0", "0 1 0"}),
                    Thrown::outOfRange, prefix + "Triangle count out of range"},
        RefusedCase{"faces_past_indices", Ply(3, 3, 715827883, {}), Thrown::outOfRange,
                    prefix + "Triangle count out of range"},
        RefusedCase{"vertex_count_word", "ply\nformat ascii 1.0\nelement vertex many\n",
                    Thrown::domainError, prefix + "Vertex count is not a number"},
        RefusedCase{"face_count_word", Ply(0, 3, "few", {}),
                    Thrown::domainError, prefix + "Triangle count is not a number"},
        // Counts the rest of the file cannot hold are refused before any allocation.
        RefusedCase{"vertices_past_file", Ply(100000000, 8, 1, texturedTriangle),
                    Thrown::domainError,
                    prefix + "File too short for 100000000 vertices and 1 faces"},
        RefusedCase{"faces_past_file", Ply(3, 8, 500000000, texturedTriangle),
                    Thrown::domainError,
                    prefix + "File too short for 3 vertices and 500000000 faces"}),
    CaseName());

INSTANTIATE_TEST_SUITE_P(
    Data, MeshLoaderRefuses,
    testing::Values(
        RefusedCase{"index_at_vertex_count",
                    Ply(3, 3, 2, {"0 0 0", "1 0 0", "0 1 0", "3 0 1 2", "3 0 3 2"}),
                    Thrown::outOfRange,
                    prefix + "Vertex index out of range in face 1 (line 14)"},
        RefusedCase{"negative_index", Ply(3, 3, 1, {"0 0 0", "1 0 0", "0 1 0", "3 0 -1 2"}),
                    Thrown::outOfRange,
                    prefix + "Vertex index out of range in face 0 (line 13)"},
        RefusedCase{"huge_index",
                    Ply(3, 3, 1, {"0 0 0", "1 0 0", "0 1 0", "3 0 1 99999999999999999999"}),
                    Thrown::outOfRange,
                    prefix + "Vertex index out of range in face 0 (line 13)"},
        RefusedCase{"index_word", Ply(3, 3, 1, {"0 0 0", "1 0 0", "0 1 0", "3 0 one 2"}),
                    Thrown::domainError, prefix + "Not a number in face 0 (line 13)"},
        RefusedCase{"missing_index", Ply(3, 3, 1, {"0 0 0 padding", "1 0 0", "0 1 0", "3 0 1"}),
                    Thrown::domainError, prefix + "Missing value in face 0 (line 13)"},
        RefusedCase{"coordinate_word", Ply(3, 3, 0, {"0 0 0", "1 zero 0", "0 1 0"}),
                    Thrown::domainError, prefix + "Not a number in vertex 1 (line 11)"},
        RefusedCase{"missing_texcoord",
                    Ply(2, 8, 0, {"0 0 0 0 0 1 0 0 padding", "1 0 0 0 0 1 1"}), Thrown::domainError,
                    prefix + "Missing value in vertex 1 (line 16)"},
        RefusedCase{"blank_vertex_line", Ply(3, 3, 0, {"0 0 0 padding", "", "0 1 0"}),
                    Thrown::domainError, prefix + "Missing value in vertex 1 (line 11)"},
        NotAFloat("float_overflow", "0 1e39 0"),
        NotAFloat("exponent_without_digits", "0 1e 0"),
        NotAFloat("infinity", "0 inf 0"),
        NotAFloat("nan", "nan 0 0"),
        NotAFloat("lone_sign", "0 - 0"),
        NotAFloat("two_signs", "0 +-1 0"),
        NotAFloat("signed_infinity", "0 0 -INF"),
        NotAFloat("signed_nan", "+nan 0 0"),
        NotAFloat("exponent_sign_without_digits", "0 -2.5E+ 0"),
        NotAFloat("dot_and_exponent", "0 .e5 0"),
        // Long lines pass the size check; the lines themselves run out.
        RefusedCase{"ends_in_vertices",
                    Ply(3, 3, 0, {"0 0 0 a long comment that the reader ignores",
                                  "1 0 0 a long comment that the reader ignores"}),
                    Thrown::domainError, prefix + "File ends before vertex 2 of 3"},
        RefusedCase{"ends_in_faces",
                    Ply(3, 3, 2, {"0 0 0", "1 0 0", "0 1 0",
                                  "3 0 1 2 with a long comment that is ignored"}),
                    Thrown::domainError, prefix + "File ends before face 1 of 2"},
        RefusedCase{"no_end_header", "ply\nformat ascii 1.0\nelement vertex 1\n"
                                     "property float x\nproperty float y\n"
                                     "property float z\n",
                    Thrown::domainError, prefix + "File too short for 1 vertices and 0 faces"}),
    CaseName());

TEST(MeshLoaderParse, MissingFileIsNotAPlyFile)
{
    MeshLoader loader;
    EXPECT_THROW(
        {
            try {
                loader.LoadPly("no/such/model.ply");
            } catch (const std::domain_error& error) {
                EXPECT_STREQ(error.what(), "MeshLoader::LoadPly - Not a PLY file");
                throw;
            }
        },
        std::domain_error);
    ExpectIdle(loader);
}

TEST(MeshLoaderParse, LinesLongerThanAReadBlockAreWhole)
{
    // A vertex line of 1 MB (ignored text after the values) straddles the reader's blocks.
    std::vector<std::string> lines = {"0 0 0 " + std::string(1 << 20, 'x'), "1 2 3", "4 5 6",
                                      "3 0 1 2"};
    MeshLoader loader;
    Parse(loader, WriteMesh("long_line", Ply(3, 3, 1, lines)));
    EXPECT_EQ(Floats(loader.GetVertices(), 9), (std::vector<float>{0, 0, 0, 1, 2, 3, 4, 5, 6}));
}

// --- tangents ----------------------------------------------------------------------------

struct Tangent {
    float x, y, z, w;
};

std::vector<Tangent> TangentsOf(const std::vector<std::string>& lines, int vertexCount,
                                int faceCount)
{
    MeshLoader loader;
    Parse(loader, WriteMesh("tangents", Ply(vertexCount, 8, faceCount, lines)));
    loader.CalcTangents();
    const float* t = loader.GetTangents();
    std::vector<Tangent> tangents;
    for (int v = 0; v < vertexCount; ++v)
        tangents.push_back({t[4 * v], t[4 * v + 1], t[4 * v + 2], t[4 * v + 3]});
    return tangents;
}

void ExpectTangent(const Tangent& actual, const Tangent& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-6f);
    EXPECT_NEAR(actual.y, expected.y, 1e-6f);
    EXPECT_NEAR(actual.z, expected.z, 1e-6f);
    EXPECT_EQ(actual.w, expected.w);
}

// Unit length, at right angles to the normal, finite, and a handedness of exactly +1 or -1.
void ExpectDefinedFrame(const Tangent& t, float nx, float ny, float nz)
{
    ASSERT_TRUE(std::isfinite(t.x) && std::isfinite(t.y) && std::isfinite(t.z));
    EXPECT_NEAR(std::sqrt(t.x * t.x + t.y * t.y + t.z * t.z), 1.0f, 1e-6f);
    EXPECT_NEAR(t.x * nx + t.y * ny + t.z * nz, 0.0f, 1e-6f);
    EXPECT_TRUE(t.w == 1.0f || t.w == -1.0f);
}

TEST(MeshLoaderTangents, FollowTheTextureDirectionsWithHandedness)
{
    // s grows along x and t along y: tangent +x, bitangent +y = N x T, right-handed.
    auto straight = TangentsOf({"0 0 0 0 0 1 0 0", "1 0 0 0 0 1 1 0", "0 1 0 0 0 1 0 1",
                                "3 0 1 2"},
                               3, 1);
    for (const Tangent& t : straight)
        ExpectTangent(t, {1, 0, 0, 1});

    // s mirrored: tangent -x, while the bitangent stays +y, opposite N x T: left-handed.
    auto mirrored = TangentsOf({"0 0 0 0 0 1 0 0", "1 0 0 0 0 1 -1 0", "0 1 0 0 0 1 0 1",
                                "3 0 1 2"},
                               3, 1);
    for (const Tangent& t : mirrored)
        ExpectTangent(t, {-1, 0, 0, -1});

    // Texture turned a quarter: s grows along y, t along -x; T = +y, B = -x, N x T = -x.
    auto turned = TangentsOf({"0 0 0 0 0 1 0 0", "0 1 0 0 0 1 1 0", "-1 0 0 0 0 1 0 1",
                              "3 0 1 2"},
                             3, 1);
    for (const Tangent& t : turned)
        ExpectTangent(t, {0, 1, 0, 1});
}

TEST(MeshLoaderTangents, AreMadeOrthogonalToTheNormal)
{
    // T = +x against N = (0.6, 0, 0.8): T - (N.T) N = (0.64, 0, -0.48), normalised (0.8, 0, -0.6).
    auto tilted = TangentsOf({"0 0 0 0.6 0 0.8 0 0", "1 0 0 0.6 0 0.8 1 0",
                              "0 1 0 0.6 0 0.8 0 1", "3 0 1 2"},
                             3, 1);
    for (const Tangent& t : tilted)
        ExpectTangent(t, {0.8f, 0, -0.6f, 1});
}

TEST(MeshLoaderTangents, SharedVertexKeepsTheLastTriangles)
{
    // Vertex 0 is in both triangles; the second maps s the other way round.
    auto tangents = TangentsOf({"0 0 0 0 0 1 0 0", "1 0 0 0 0 1 1 0", "0 1 0 0 0 1 0 1",
                                "-1 0 0 0 0 1 1 0", "3 0 1 2", "3 0 3 2"},
                               4, 2);
    ExpectTangent(tangents[0], {-1, 0, 0, -1});
    ExpectTangent(tangents[1], {1, 0, 0, 1});
    ExpectTangent(tangents[2], {-1, 0, 0, -1});
    ExpectTangent(tangents[3], {-1, 0, 0, -1});
}

TEST(MeshLoaderTangents, UndefinedCasesGetADefinedFrame)
{
    auto tangents = TangentsOf(
        {
            // 0-2: a triangle whose three texture coordinates are equal.
            "0 0 0 0 0 1 0.5 0.5", "1 0 0 0 0 1 0.5 0.5", "0 1 0 0 0 1 0.5 0.5",
            // 3: used by no triangle, a tilted normal.
            "5 5 5 0 0.6 0.8 0 0",
            // 4-6: texture coordinates on a line (a zero divisor).
            "2 0 0 1 0 0 0 0", "3 0 0 1 0 0 1 1", "2 1 0 1 0 0 2 2",
            // 7-8: with 4, a good triangle before the degenerate one. By hand: e1 = p4 - p7 =
            // (0, 0, -1), e2 = p8 - p7 = (1, 0, 0), d1 = (-1, 0), d2 = (-1, 1), r = -1:
            // T = (0, 0, 1), which lies along the normal of 7 and 8 but not of 4 (+x);
            // B = (1, 0, 1), and B . (N4 x T) = 0, so 4 is right-handed.
            "2 0 1 0 0 1 1 0", "3 0 1 0 0 1 0 1",
            // 9: used by no triangle, a zero normal.
            "9 9 9 0 0 0 0 0",
            "3 0 1 2", "3 7 4 8", "3 4 5 6",
        },
        10, 3);
    for (int v : {0, 1, 2})
        ExpectDefinedFrame(tangents[v], 0, 0, 1);
    ExpectDefinedFrame(tangents[3], 0, 0.6f, 0.8f);
    // The degenerate triangle comes last but does not overwrite the good frame.
    ExpectTangent(tangents[4], {0, 0, 1, 1});
    ExpectDefinedFrame(tangents[5], 1, 0, 0);
    ExpectDefinedFrame(tangents[6], 1, 0, 0);
    ExpectDefinedFrame(tangents[7], 0, 0, 1);
    ExpectDefinedFrame(tangents[8], 0, 0, 1);
    ExpectTangent(tangents[9], {1, 0, 0, 1});
}

TEST(MeshLoaderTangents, NothingWithoutTextureCoordinates)
{
    MeshLoader loader;
    Parse(loader, WriteMesh("no_uv", Ply(3, 6, 1, {"0 0 0 0 0 1", "1 0 0 0 0 1", "0 1 0 0 0 1",
                                                   "3 0 1 2"})));
    loader.CalcTangents();
    EXPECT_EQ(loader.GetTangents(), nullptr);
}

}  // namespace
