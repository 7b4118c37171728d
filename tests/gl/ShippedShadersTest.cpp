// Every vertex and fragment shader pair the programs load compiles and links.
#include "GLContext.h"
#include "ShaderProgram.h"

#include <filesystem>
#include <set>
#include <string>

namespace {

// Both paths are relative to the source root and use forward slashes. They are prefixed with the
// root for loading, compared as text with the files on disk, and turned into test names, so the
// spelling must match the tree exactly.
struct ShaderPair {
    const char* vertexFile;
    const char* fragmentFile;
};

// One row per program object that a demonstration builds.
const ShaderPair shippedPairs[] = {
    {"shaders/simple.vert", "shaders/simple.frag"},
    {"shaders/simple.vert", "shaders/gaussianH.frag"},
    {"shaders/simple.vert", "shaders/gaussianV.frag"},
    {"shaders/toon/toon.vert", "shaders/toon/toon.frag"},
    {"shaders/simple.vert", "shaders/toon/sobel.frag"},
    {"shaders/dof/first.vert", "shaders/dof/first.frag"},
    {"shaders/dof/second.vert", "shaders/dof/second.frag"},
    {"shaders/dof/third.vert", "shaders/dof/third.frag"},
    {"shaders/dof/fourth.vert", "shaders/dof/fourth.frag"},
    {"shaders/dof/second.vert", "shaders/dof/fifth.frag"},
    {"shaders/water/normalclip.vert", "shaders/water/parallaxclip.frag"},
    {"shaders/water/water.vert", "shaders/water/water.frag"},
    {"shaders/simple.vert", "shaders/hdr1/hipass.frag"},
    {"shaders/simple.vert", "shaders/hdr1/tonemap.frag"},
    {"shaders/deferred/gbuffer.vert", "shaders/deferred/gbuffer.frag"},
    {"shaders/deferred/gbuffer_parallax.vert", "shaders/deferred/gbuffer_normal.frag"},
    {"shaders/deferred/gbuffer_parallax.vert", "shaders/deferred/gbuffer_parallax.frag"},
    {"shaders/deferred/gbuffer_parallax.vert", "shaders/deferred/gbuffer_iparallax.frag"},
    {"shaders/simple.vert", "shaders/deferred/ssao.frag"},
    {"shaders/simple.vert", "shaders/deferred/ambient.frag"},
    {"shaders/simple.vert", "shaders/deferred/directional.frag"},
    {"shaders/deferred/pointlight.vert", "shaders/deferred/pointlight.frag"},
    {"shaders/deferred/pointlight.vert", "shaders/deferred/spotlight.frag"},
    {"shaders/simple.vert", "shaders/deferred/texmix.frag"},
    {"shaders/simple.vert", "shaders/hdr2/luminance2x2.frag"},
    {"shaders/simple.vert", "shaders/hdr2/luminance3x3.frag"},
    {"shaders/simple.vert", "shaders/hdr2/brightpass.frag"},
    {"shaders/simple.vert", "shaders/hdr2/tonemap.frag"},
    {"shaders/simple.vert", "shaders/hdr2/addrgb.frag"},
};

class ShippedShadersTest : public GLTest, public testing::WithParamInterface<ShaderPair> {};

TEST_P(ShippedShadersTest, CompilesAndLinks)
{
    const ShaderPair& pair = GetParam();
    const std::string root = DEMOS_SOURCE_ROOT "/";
    // An exception from the build becomes a failure that carries its message, so the log shows the
    // reason beside the name of the pair.
    try {
        ShaderProgram program((root + pair.vertexFile).c_str(), (root + pair.fragmentFile).c_str());
        EXPECT_TRUE(program.IsLinked());
    } catch (const std::exception& error) {
        ADD_FAILURE() << error.what();
    }
}

// A shader file that no row names would go untested.
TEST(ShippedShaderTable, NamesEveryShaderFile)
{
    // Several rows share a file such as simple.vert; the set folds these repeats together, so the
    // count below is either 0 or 1.
    std::set<std::string> named;
    for (const ShaderPair& pair : shippedPairs) {
        named.insert(pair.vertexFile);
        named.insert(pair.fragmentFile);
    }
    const std::filesystem::path root = DEMOS_SOURCE_ROOT;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "shaders")) {
        const std::string extension = entry.path().extension().string();
        // The extension includes its dot. Directories and files of other kinds are passed over,
        // while the recursive walk still enters the subfolders.
        if (!entry.is_regular_file() || (extension != ".vert" && extension != ".frag"))
            continue;
        // Taking the path relative to the root, not to the shaders folder, keeps the leading
        // "shaders/" that the rows have. generic_string gives forward slashes on every platform,
        // as in "shaders/dof/first.vert".
        const std::string file = entry.path().lexically_relative(root).generic_string();
        // An expectation rather than an assertion, so one run lists every file that lacks a row.
        EXPECT_EQ(named.count(file), 1u) << file << " is in no row of the shipped-shader table";
    }
}

// GoogleTest accepts only letters, digits and underscores in a parameter name, and names must be
// unique. The first row becomes "shaders_simple_vert_shaders_simple_frag". Repeating a row would
// repeat its name, as would two pairs that differ only in punctuation.
std::string PairName(const testing::TestParamInfo<ShaderPair>& info)
{
    std::string name = std::string(info.param.vertexFile) + "_" + info.param.fragmentFile;
    for (char& c : name) {
        // The cast matters because isalnum is undefined for negative values other than EOF, and a
        // plain char may be signed.
        if (!isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedShadersTest, testing::ValuesIn(shippedPairs), PairName);

}  // namespace
