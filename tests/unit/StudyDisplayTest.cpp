// How the frame study shows float images (tools/study/DisplayMapping): small images of known
// values, their grey levels and what is said under them.
#include "CaseName.h"
#include "DisplayMapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// channels x width x height values, row by row from the top.
FloatImage Floats(int width, int height, int channels, const std::vector<float>& values)
{
    FloatImage image;
    image.width = width;
    image.height = height;
    image.channels = channels;
    image.values = values;
    EXPECT_EQ(values.size(), static_cast<size_t>(width * height * channels));
    return image;
}

// The same value in three channels for each pixel given.
FloatImage Grey(int width, int height, const std::vector<float>& pixels)
{
    std::vector<float> values;
    for (float value : pixels)
        values.insert(values.end(), {value, value, value});
    return Floats(width, height, 3, values);
}

int Red(const DisplayedImage& shown, int x, int y)
{
    return shown.picture.At(x, y)[0];
}

struct Expected {
    int x, y;
    int red, green, blue;
};

struct MappingCase {
    const char* name;
    FloatImage image;
    bool depth;
    std::vector<Expected> pixels;
    std::string mapping;  // what is said under the picture
    bool constant;
};

std::vector<MappingCase> Cases()
{
    // Values above 1: 0.01 to 1.99 in 199 pixels and a sun of 500. The 99th percentile of the
    // 200 lit pixels is 1.98: it shows white, 1.99 and the sun saturate, 0.5 is a quarter grey.
    std::vector<float> hdr;
    for (int i = 0; i < 199; ++i)
        hdr.push_back(0.01f * static_cast<float>(i + 1));
    hdr.push_back(500.0f);
    // With one of them black, the percentile of the 199 lit ones is 1.99: black is left out.
    std::vector<float> withBlack = hdr;
    withBlack[0] = 0.0f;

    return {
        {"AboveOne", Grey(20, 10, hdr), false,
         {{17, 9, 255, 255, 255}, {18, 9, 255, 255, 255}, {19, 9, 255, 255, 255}, {9, 2, 64, 64, 64}, {0, 0, 1, 1, 1}},
         "R = G = B, values 0.01 to 500; black 0, white 1.98 (99th percentile)", false},
        {"BlackLeftOutOfThePercentile", Grey(20, 10, withBlack), false,
         {{0, 0, 0, 0, 0}, {17, 9, 254, 254, 254}, {18, 9, 255, 255, 255}},
         "R = G = B, values 0 to 500; black 0, white 1.99 (99th percentile)", false},
        // All at or under the 99th percentile: the largest value is white.
        // Large values without an exponent.
        {"Thousands", Grey(2, 1, {0.0f, 1012.5f}), false, {{1, 0, 255, 255, 255}},
         "R = G = B, values 0 to 1012; black 0, white 1012 (max)", false},
        {"LargestIsWhite", Grey(2, 1, {0.5f, 4.0f}), false, {{0, 0, 32, 32, 32}, {1, 0, 255, 255, 255}},
         "R = G = B, values 0.5 to 4; black 0, white 4 (max)", false},
        // Negative values: each channel from its own range, a constant channel as it is.
        {"Negative",
         Floats(2, 2, 3, {-2.0f, 0.0f, -30.0f, 0.0f, 0.0f, -20.0f, 2.0f, 0.0f, -10.0f, 4.0f, 0.0f, -10.0f}), false,
         {{0, 0, 0, 0, 0}, {1, 0, 85, 0, 128}, {0, 1, 170, 0, 255}, {1, 1, 255, 0, 255}},
         "R -2 to 4, G all 0, B -30 to -10: each black to white", false},
        // A logarithm in every channel reads as one grey range.
        {"NegativeGrey", Grey(3, 1, {-5.0f, 0.0f, 5.0f}), false,
         {{0, 0, 0, 0, 0}, {1, 0, 128, 128, 128}, {2, 0, 255, 255, 255}},
         "R = G = B, -5 to 5: black to white", false},
        // Constant images: the value as it is, clamped, and said.
        {"ConstantAboveOne", Grey(3, 3, std::vector<float>(9, 2.5f)), false, {{1, 1, 255, 255, 255}},
         "constant 2.5", true},
        {"ConstantNegative", Grey(1, 1, {-1.89f}), false, {{0, 0, 0, 0, 0}}, "constant -1.89", true},
        {"ConstantColour", Floats(2, 1, 3, {0.25f, 0.5f, 0.75f, 0.25f, 0.5f, 0.75f}), false,
         {{1, 0, 64, 128, 191}}, "constant (0.25, 0.5, 0.75)", true},
        // A value that is not finite shows magenta and is counted; the rest keep their mapping.
        {"NotFinite", Grey(3, 1, {1.0f, NAN, 2.0f}), false,
         {{0, 0, 128, 128, 128}, {1, 0, 255, 0, 255}, {2, 0, 255, 255, 255}},
         "values 1 to 2; black 0, white 2 (max); 1 not finite (magenta)", false},
        // Depth from its own range: nearest white, farthest dark grey (51), cleared black.
        {"Depth", Floats(2, 2, 1, {1.0f, 0.96f, 0.97f, 0.98f}), true,
         {{0, 0, 0, 0, 0}, {1, 0, 255, 255, 255}, {0, 1, 153, 153, 153}, {1, 1, 51, 51, 51}},
         "0.96 (white) to 0.98 (dark grey); 1 (cleared) black", false},
        {"DepthCleared", Floats(2, 1, 1, {1.0f, 1.0f}), true, {{0, 0, 255, 255, 255}}, "all 1 (cleared)", true},
        {"DepthConstant", Floats(2, 1, 1, {0.5f, 0.5f}), true, {{0, 0, 128, 128, 128}}, "constant 0.5", true},
    };
}

class StudyMapping : public testing::TestWithParam<MappingCase> {};

TEST_P(StudyMapping, ShowsWhatTheImageHoldsAndSaysHow)
{
    const MappingCase& row = GetParam();
    const DisplayedImage shown = row.depth ? ShowDepth(row.image) : ShowColour(row.image);
    ASSERT_EQ(shown.picture.width, row.image.width);
    ASSERT_EQ(shown.picture.height, row.image.height);
    for (const Expected& pixel : row.pixels) {
        const uint8_t* got = shown.picture.At(pixel.x, pixel.y);
        EXPECT_EQ(got[0], pixel.red) << "at " << pixel.x << ", " << pixel.y;
        EXPECT_EQ(got[1], pixel.green) << "at " << pixel.x << ", " << pixel.y;
        EXPECT_EQ(got[2], pixel.blue) << "at " << pixel.x << ", " << pixel.y;
        EXPECT_EQ(got[3], 255);
    }
    EXPECT_EQ(shown.mapping, row.mapping);
    EXPECT_EQ(shown.constant, row.constant);
}

INSTANTIATE_TEST_SUITE_P(Study, StudyMapping, testing::ValuesIn(Cases()), CaseName());

// One channel alone, as the study shows an alpha that holds data.
TEST(StudyMappingChannel, ShowsOneChannelAsGrey)
{
    const FloatImage image = Floats(2, 1, 4, {9.0f, 9.0f, 9.0f, 0.25f, -9.0f, 9.0f, 9.0f, 1.0f});
    const DisplayedImage alpha = ShowChannel(image, 3);
    EXPECT_EQ(Red(alpha, 0, 0), 64);
    EXPECT_EQ(alpha.picture.At(0, 0)[2], 64);
    EXPECT_EQ(Red(alpha, 1, 0), 255);
    EXPECT_EQ(alpha.mapping, "values 0.25 to 1; black 0, white 1 (max)");
}

struct AlphaCase {
    const char* name;
    std::vector<float> alphas;  // with red 0.5 unless sameAsRed
    bool sameAsRed;
    bool worthAPicture;
    std::string note;
};

std::vector<float> Repeated(float value, size_t count, std::vector<float> others)
{
    others.insert(others.end(), count, value);
    return others;
}

class StudyAlpha : public testing::TestWithParam<AlphaCase> {};

TEST_P(StudyAlpha, GetsAPictureOnlyWhenItHoldsData)
{
    const AlphaCase& row = GetParam();
    std::vector<float> values;
    for (float alpha : row.alphas)
        values.insert(values.end(), {row.sameAsRed ? alpha : 0.5f, 0.5f, 0.5f, alpha});
    const AlphaSummary summary = SummariseAlpha(Floats(static_cast<int>(row.alphas.size()), 1, 4, values));
    EXPECT_EQ(summary.worthAPicture, row.worthAPicture);
    EXPECT_EQ(summary.note, row.note);
}

const AlphaCase alphaCases[] = {
    {"BlurAmount", {0.0f, 0.3f, 0.7f, 1.0f}, false, true, ""},
    {"Opaque", {1.0f, 1.0f}, false, false, ""},
    {"Constant", {0.5f, 0.5f}, false, false, "alpha constant 0.5"},
    {"WhereDrawn", {0.0f, 1.0f, 1.0f}, false, false, "alpha 0 or 1 only"},
    {"SameAsRed", {0.2f, 0.4f}, true, false, "alpha the same as red"},
    {"Rounding", {254.0f / 255.0f, 1.0f}, false, false, "alpha 0.996 to 1"},
    // 1 but in one pixel of 25, where a blur reads past its target's edge: no data.
    {"RareOtherValues", Repeated(1.0f, 24, {0.5f}), false, false, "alpha 1 but in 4 % of the pixels (0.5 to 1)"},
    // ... in one of 19 it is.
    {"OtherValuesNotRare", Repeated(1.0f, 18, {0.5f}), false, true, ""},
};

INSTANTIATE_TEST_SUITE_P(Study, StudyAlpha, testing::ValuesIn(alphaCases), CaseName());

}  // namespace
