// The reference comparison's two-part tolerance, and the tolerance lines beside the references.
#include "ReferenceImage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// All four bytes of a pixel get the level, alpha included.
Image Grey(int width, int height, uint8_t level)
{
    Image image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<size_t>(width * height * 4), level);
    return image;
}

// Raises the second byte of each of the first pixels in row order, so one channel alone makes a
// pixel differ. The sum wraps past 255, and the image must hold at least that many pixels; the
// callers reach 190 at most.
void Lift(Image& image, int pixels, int levels)
{
    for (int i = 0; i < pixels; ++i)
        image.pixels[static_cast<size_t>(i * 4 + 1)] += static_cast<uint8_t>(levels);
}

TEST(ReferenceTolerance, AWholeFrameOffByOneLevelFailsACountOfAFewPixels)
{
    // The tolerance pair is levels, then a count of pixels: 30 pixels off by one level just fit
    // {1, 30}, and 10000 do not.
    const Image expected = Grey(100, 100, 100);
    Image scattered = expected, whole = expected;
    Lift(scattered, 30, 1);
    Lift(whole, 100 * 100, 1);

    EXPECT_TRUE(CompareWithTolerance(scattered, expected, {1, 30}).matches);
    const Comparison comparison = CompareWithTolerance(whole, expected, {1, 30});
    EXPECT_FALSE(comparison.matches) << comparison.message;
    EXPECT_EQ(comparison.pixelsOff, 100 * 100);
    // No pixel is more than one level off, so this count stays at 0 and only pixelsOff tells that
    // the whole frame moved.
    EXPECT_EQ(comparison.differingPixels, 0);
    EXPECT_FALSE(CompareWithTolerance(scattered, expected, {1, 29}).matches) << "one pixel too many";
}

TEST(ReferenceTolerance, APixelBeyondTheLevelsFailsWhateverTheCount)
{
    // One pixel is off by 3 levels. With 2 levels allowed, even a count of 100, the whole image,
    // does not let it pass; with 3 levels a count of 1 is enough.
    const Image expected = Grey(10, 10, 100);
    Image actual = expected;
    Lift(actual, 1, 3);

    EXPECT_FALSE(CompareWithTolerance(actual, expected, {2, 100}).matches);
    EXPECT_TRUE(CompareWithTolerance(actual, expected, {3, 1}).matches);
}

TEST(ReferenceTolerance, ScatteredTiesMayBeOffByAnyAmountUpToTheirFraction)
{
    // 15 of 10000 pixels is a fraction of 0.0015, so the limit itself still passes and 0.0014,
    // which is 14 pixels, does not. Left out, the fraction excuses none of them.
    const Image expected = Grey(100, 100, 100);
    Image actual = expected;
    Lift(actual, 15, 90);

    EXPECT_TRUE(CompareWithTolerance(actual, expected, {1, 0}, 0.0015).matches);
    EXPECT_FALSE(CompareWithTolerance(actual, expected, {1, 0}, 0.0014).matches);
    EXPECT_FALSE(CompareWithTolerance(actual, expected, {1, 0}).matches);
}

// Every reference has a line for llvmpipe and for zink, which CI runs, and every line names a
// reference that exists and a renderer the test command knows, once.
TEST(ReferenceTolerance, EveryReferenceHasItsLinesOnTheRenderersCIRuns)
{
    const fs::path references = fs::path(DEMOS_SOURCE_ROOT) / "tests/references";
    const std::set<std::string> renderers = {"llvmpipe", "zink", "softpipe"};
    int checked = 0;
    for (const auto& program : fs::directory_iterator(references)) {
        if (!program.is_directory())
            continue;
        const std::string name = program.path().filename().string();
        // Begun afresh for each program, since two programs may each have a reference of the same
        // name.
        std::set<std::string> seen;
        std::ifstream in(program.path() / "tolerances.txt");
        ASSERT_TRUE(in) << name << " has no tolerances.txt";
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string reference, renderer;
            // A blank line gives no first word and is skipped like a comment. Only the first two
            // words of a line are looked at here; the numbers after them are left to ToleranceFor.
            if (!(fields >> reference) || reference[0] == '#')
                continue;
            fields >> renderer;
            EXPECT_TRUE(fs::exists(program.path() / (reference + ".png"))) << name << ": " << line;
            EXPECT_EQ(renderers.count(renderer), 1u) << name << ": " << line;
            EXPECT_TRUE(seen.insert(reference + " " + renderer).second) << name << ": twice: " << line;
        }
        for (const auto& file : fs::directory_iterator(program.path())) {
            if (file.path().extension() != ".png")
                continue;
            // ToleranceFor takes the folder and the file's stem, as in "nuvaro/default" for
            // nuvaro/default.png.
            const std::string reference = name + "/" + file.path().stem().string();
            for (const char* renderer : {"llvmpipe", "zink"}) {
                EXPECT_NO_THROW(ToleranceFor(reference, renderer)) << reference << " on " << renderer;
                ++checked;
            }
        }
    }
    // Without this, a references folder with no images would pass with nothing compared.
    EXPECT_GT(checked, 0);
    // A renderer without a line must throw, not fall back on some default tolerance.
    EXPECT_THROW(ToleranceFor("nuvaro/default", "swiftshader"), std::runtime_error);
}

}  // namespace
