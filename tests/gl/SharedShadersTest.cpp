// The shared full-screen shaders drawn with the programs' quad over known inputs.
#include "CapturedOutput.h"
#include "FrameBuffer.h"
#include "GLContext.h"
#include "ShaderProgram.h"
#include "Skeleton.h"
#include "Texture.h"
#include "VertexBuffer.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// The weights mirror around the fifth entry and add up to about 1: twice (0.0677841 + 0.0954044 +
// 0.121786 + 0.140999) plus 0.148054 gives 1.000001, so a blur with them keeps the overall
// brightness.
const float kernelWeights[9] = {0.0677841f, 0.0954044f, 0.121786f, 0.140999f, 0.148054f,
                                0.140999f, 0.121786f, 0.0954044f, 0.0677841f};

// Pairs simple.vert with the given fragment shader. DEMOS_SOURCE_ROOT has to be a string literal,
// since it is joined to the next literal at compile time. The temporary path strings live until
// the constructor has returned, so their c_str() pointers stay valid for the whole build.
std::unique_ptr<ShaderProgram> BuildShipped(const char* fragmentFile)
{
    const std::string root = DEMOS_SOURCE_ROOT "/shaders/";
    CapturedOutput quiet;
    return std::make_unique<ShaderProgram>((root + "simple.vert").c_str(),
                                           (root + fragmentFile).c_str());
}

class SharedShadersTest : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        skeleton::BuildFullScreenQuad(quad);
    }
    // The flip test leaves its matrix on the texture stack, so the reset belongs here, where it
    // also runs after a failed check. glMatrixMode(GL_TEXTURE) addresses the active unit, which
    // Draw has left at unit 0. The modelview mode is selected last, so that later matrix calls do
    // not land on the texture stack.
    void TearDown() override
    {
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        FrameBuffer::Unbind();
        glUseProgram(0);
    }

    // Draws the quad with the program into a fresh target of the given size and format,
    // reading the texture on unit 0, and returns the target's RGBA, bottom row first.
    template <typename Value>
    std::vector<Value> Draw(ShaderProgram& program, Texture& input, int width, int height)
    {
        const bool floats = std::is_same_v<Value, float>;
        FrameBuffer target(width, height);
        target.AttachTexture(floats ? GL_RGBA32F_ARB : GL_RGBA8, GL_NEAREST);
        target.BindOutput();
        // The viewport matches the target, so a quad that fills clip space gives one fragment per
        // target pixel. With an input of the same size, fragment centres fall on texel centres,
        // which the exact comparisons depend on.
        glViewport(0, 0, width, height);
        glActiveTexture(GL_TEXTURE0);
        input.Bind();
        program.Use();
        quad.DrawElements(0);
        glUseProgram(0);
        std::vector<Value> pixels;
        // The two read functions yield vectors of different element types, and only one of them
        // can be assigned to pixels. The other branch has to be discarded at compile time; a plain
        // if would not compile.
        if constexpr (floats)
            pixels = gl_context::ReadPixelsFloat(0, 0, width, height);
        else
            pixels = gl_context::ReadPixels(0, 0, width, height);
        // Unbinding comes after the read, which needs the target bound, and before the local
        // target is destroyed on return.
        FrameBuffer::Unbind();
        return pixels;
    }

    VertexBuffer quad;
};

// --- copy --------------------------------------------------------------------------------

std::vector<uint8_t> CheckerBytes(int width, int height)
{
    // Values wrap at 256: texel 20 becomes (4, 115, 73, 60), from 260, 115, 585 and 60. Red steps
    // by an odd number, so it does not repeat within 256 texels, and a texel copied to the wrong
    // place shows up in the comparison.
    std::vector<uint8_t> bytes;
    for (int i = 0; i < width * height; ++i)
        bytes.insert(bytes.end(), {static_cast<uint8_t>(i * 13), static_cast<uint8_t>(255 - i * 7),
                                   static_cast<uint8_t>(i * 29 + 5), static_cast<uint8_t>(i * 3)});
    return bytes;
}

TEST_F(SharedShadersTest, SimpleCopiesAFloatTextureExactly)
{
    const int width = 8, height = 6;
    std::vector<float> data;
    // The values run from -40 to about 13458 at i = 191, with the first eleven below zero. A clamp
    // to [0, 1] anywhere between texture, shader and target would therefore break the equality.
    for (int i = 0; i < width * height * 4; ++i)
        data.push_back(static_cast<float>(i * i) * 0.37f - 40.0f);  // negative and far above 1
    Texture input(GL_RGBA32F_ARB, width, height, data.data());
    auto program = BuildShipped("simple.frag");

    EXPECT_EQ(Draw<float>(*program, input, width, height), data);
}

TEST_F(SharedShadersTest, SimpleCopiesALinearlyFilteredTextureExactly)
{
    // Byte textures filter linearly, as the programs leave them; texel centres still copy.
    const int width = 8, height = 6;
    const std::vector<uint8_t> bytes = CheckerBytes(width, height);
    Texture input(GL_RGBA8, width, height, bytes.data());
    auto program = BuildShipped("simple.frag");

    // Fragment x samples at (x + 0.5) / 8, the centre of texel x, where the linear filter gives
    // that texel the full weight and its neighbours none.
    EXPECT_EQ(Draw<uint8_t>(*program, input, width, height), bytes);
}

TEST_F(SharedShadersTest, SimplePassesTheTextureMatrixOfUnitZero)
{
    const int width = 4, height = 4;
    const std::vector<uint8_t> bytes = CheckerBytes(width, height);
    Texture input(GL_RGBA8, width, height, bytes.data());
    auto program = BuildShipped("simple.frag");
    // The flip the bloom program applies to its probe.
    glActiveTexture(GL_TEXTURE0);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    // The matrix calls act on a coordinate in reverse order: the scale negates t, then the
    // translation adds 1, giving 1 - t. The bottom row's centre at 0.125 moves to 0.875, the
    // centre of the top row.
    glTranslatef(0, 1, 0);
    glScalef(1, -1, 1);
    glMatrixMode(GL_MODELVIEW);

    const std::vector<uint8_t> drawn = Draw<uint8_t>(*program, input, width, height);

    std::vector<uint8_t> flipped;
    // Whole rows of width * 4 bytes are taken from last to first, so the order within a row stays
    // as it was.
    for (int row = height - 1; row >= 0; --row)
        flipped.insert(flipped.end(), bytes.begin() + row * width * 4,
                       bytes.begin() + (row + 1) * width * 4);
    EXPECT_EQ(drawn, flipped);
}

TEST_F(SharedShadersTest, SimpleTransformsByTheModelviewAndProjection)
{
    const uint8_t white[4] = {255, 255, 255, 255};
    Texture input(GL_RGBA8, 1, 1, white);
    auto program = BuildShipped("simple.frag");
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The projection applies after the modelview: x = -1 is halved to -0.5 and then shifted to 0,
    // and x = 1 ends at 1. Multiplied the other way round, the quad would span -0.25 to 0.75 and
    // the test would fail.
    glTranslatef(0.5f, 0, 0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glScalef(0.5f, 0.5f, 1);

    const int size = 8;
    const std::vector<float> drawn = Draw<float>(*program, input, size, size);
    // TearDown resets only the texture matrix, so both of these are put back here, before any
    // check.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    // The quad shrinks to x in [0, 1], y in [-0.5, 0.5]: pixels 4..7 by 2..5.
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const bool inside = x >= 4 && y >= 2 && y <= 5;
            EXPECT_EQ(drawn[(y * size + x) * 4], inside ? 1.0f : 0.0f) << x << ", " << y;
        }
    }
}

// --- blur --------------------------------------------------------------------------------

struct Direction {
    const char* fragmentFile;
    // Chooses the axis along which ExpectSpread looks for the weights, so it must agree with the
    // direction that fragmentFile blurs in.
    bool horizontal;
};

class GaussianTest : public SharedShadersTest, public testing::WithParamInterface<Direction> {};

// Output texel p reads p + tap: the bright texel reaches p = centre - tap with its weight.
void ExpectSpread(const std::vector<float>& drawn, int size, bool horizontal, const int taps[9],
                  const float weights[9])
{
    const int centre = size / 2;
    std::vector<float> expected(static_cast<size_t>(size * size * 4), 0.0f);
    for (int i = 0; i < 9; ++i) {
        // With size 17 the centre is 8, so tap -4 puts its weight at 12 and tap 4 at 4. Every
        // position stays inside the picture and no edge handling comes into play.
        const int along = centre - taps[i];
        const int x = horizontal ? along : centre;
        const int y = horizontal ? centre : along;
        for (int c = 0; c < 4; ++c)
            expected[static_cast<size_t>((y * size + x) * 4 + c)] = weights[i];
    }
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            for (int c = 0; c < 4; ++c) {
                const size_t index = static_cast<size_t>((y * size + x) * 4 + c);
                // The tolerance is far below the 0.01 step between the distinct weights, so
                // swapped weights cannot pass. The assertion leaves only this function, and the
                // caller still goes on to its next set of weights.
                ASSERT_NEAR(drawn[index], expected[index], 1e-6)
                    << "pixel " << x << ", " << y << ", channel " << c;
            }
        }
    }
}

TEST_P(GaussianTest, OneBrightPixelSpreadsIntoTheNineWeights)
{
    const Direction direction = GetParam();
    const int size = 17, centre = 8;
    std::vector<float> data(size * size * 4, 0.0f);
    for (int c = 0; c < 4; ++c)
        data[(centre * size + centre) * 4 + c] = 1.0f;
    Texture input(GL_RGBA32F_ARB, size, size, data.data());
    auto program = BuildShipped(direction.fragmentFile);

    // The offsets visit the texels out of order, and the second set of weights is not
    // symmetric, so a weight paired with the wrong offset lands on the wrong pixel.
    const int taps[9] = {-4, 1, -2, 3, 0, -3, 2, -1, 4};
    float offsets[9];
    for (int i = 0; i < 9; ++i)
        offsets[i] = static_cast<float>(taps[i]) / size;
    // The taps are antisymmetric, so offsets with the wrong sign would merely mirror the picture,
    // which the symmetric kernel cannot reveal. Here the 0.01 of tap -4 would move from pixel 12
    // to pixel 4, where 0.09 is expected.
    const float distinctWeights[9] = {0.01f, 0.02f, 0.03f, 0.04f, 0.05f, 0.06f, 0.07f, 0.08f, 0.09f};
    for (const float* weights : {kernelWeights, distinctWeights}) {
        SCOPED_TRACE(weights == kernelWeights ? "the programs' kernel" : "distinct weights");
        program->SetUniform1fv("Weights", 9, weights);
        program->SetUniform1fv("Offsets", 9, offsets);
        ExpectSpread(Draw<float>(*program, input, size, size), size, direction.horizontal, taps,
                     weights);
    }
}

INSTANTIATE_TEST_SUITE_P(Shared, GaussianTest,
                         testing::Values(Direction{"gaussianH.frag", true},
                                         Direction{"gaussianV.frag", false}),
                         [](const testing::TestParamInfo<Direction>& info) {
                             return info.param.horizontal ? "Horizontal" : "Vertical";
                         });

}  // namespace
