/*
 * Exercises the rgbe functions from the smallest unit upwards: single pixels, the packets of one
 * byte plane, the text header, whole images written and read back, and damaged streams that must
 * be refused. Most checks are tables of cases run through a parameterised fixture, with the
 * expected bytes, values or stderr text beside the input. Streams come from MemoryOutput and
 * MemoryInput, so what a writer produced can be compared byte by byte and fed straight to a
 * reader. Decoded floats are compared by their bits, which works because the test images hold only
 * values RGBE can store without loss.
 */
#include "CaseName.h"
#include "HdrTestFiles.h"
#include "Rgbe.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <random>

using hdr_test::Bytes;
using hdr_test::Concat;
using hdr_test::MemoryInput;
using hdr_test::MemoryOutput;
using hdr_test::ToBytes;

namespace {

// Returns the four bytes as a Bytes value so that one EXPECT_EQ compares the whole pixel.
Bytes EncodePixel(float red, float green, float blue)
{
    unsigned char rgbe[4];
    rgbe::FloatToRgbe(rgbe, red, green, blue);
    return Bytes(rgbe, rgbe + 4);
}

// Stricter than ==, which would accept -0.0 for 0.0 and would refuse a NaN compared with itself.
bool SameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Floats that RGBE holds exactly: decoded from normalised quadruples (largest mantissa at
// least 128) with exponents high enough to stay above the encoder's 1e-32 floor.
std::vector<float> RepresentableImage(int width, int height, unsigned seed, bool withRuns)
{
    // The standard fixes the output sequence of mt19937, and the code takes remainders of it
    // directly instead of using a distribution, whose results may differ between libraries. A seed
    // therefore gives the same image everywhere.
    std::mt19937 random(seed);
    std::vector<float> pixels;
    // Declared outside the loop because a run is made by keeping the previous quadruple. Until the
    // first draw the repeated pixel is black.
    unsigned char rgbe[4] = {0, 0, 0, 0};
    for (int i = 0; i < width * height; ++i) {
        // With runs, a new pixel is drawn about one time in four and the last one is repeated
        // otherwise. Without runs every pixel is drawn, though two neighbours may still come out
        // equal.
        if (!withRuns || random() % 4 == 0) {
            for (int c = 0; c < 3; ++c)
                rgbe[c] = static_cast<unsigned char>(random() % 256);
            // Lifts one mantissa to at least 128, the normalised form. It also keeps a flat pixel
            // from looking like the start of an encoded scanline, which is 2, 2 and a byte below
            // 128: if red and green are both 2, blue must be 128 or more.
            rgbe[random() % 3] |= 0x80;
            // Exponents 120 to 139 scale the mantissas by 2^-16 to 2^3, so the largest possible
            // value is 255 * 8 = 2040.
            rgbe[3] = static_cast<unsigned char>(120 + random() % 20);
            // About one drawn pixel in ten is black, stored as four zeros because that is how the
            // encoder writes black.
            if (random() % 10 == 0)
                rgbe[0] = rgbe[1] = rgbe[2] = rgbe[3] = 0;
        }
        float rgb[3];
        rgbe::RgbeToFloat(&rgb[0], &rgb[1], &rgb[2], rgbe);
        pixels.insert(pixels.end(), rgb, rgb + 3);
    }
    return pixels;
}

// The sizes are asserted first because the loop indexes both vectors. A failed ASSERT leaves only
// this helper; the calling test carries on after it.
void ExpectSameBits(const std::vector<float>& expected, const std::vector<float>& actual)
{
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_TRUE(SameBits(expected[i], actual[i]))
            << "float " << i << ": " << expected[i] << " != " << actual[i];
}

}  // namespace

// --- one pixel -------------------------------------------------------------------------------

struct PixelEncoding {
    const char* name;
    float red, green, blue;
    Bytes expected;
};

class RgbeFloatToRgbe : public testing::TestWithParam<PixelEncoding> {};

TEST_P(RgbeFloatToRgbe, EncodesPixel)
{
    const PixelEncoding& encoding = GetParam();
    EXPECT_EQ(EncodePixel(encoding.red, encoding.green, encoding.blue), encoding.expected);
}

// The largest component sets the shared exponent. For 1000, 1000 / 1024 * 256 = 250 with exponent
// 10 + 128 = 138; on that scale 1.0 becomes 0.25 and is truncated to 0, so a small component
// beside a large one is lost.
INSTANTIATE_TEST_SUITE_P(
    Pixels, RgbeFloatToRgbe,
    testing::Values(PixelEncoding{"Black", 0.0f, 0.0f, 0.0f, {0, 0, 0, 0}},
                    PixelEncoding{"BelowTheSmallestExponent", 1e-33f, 5e-33f, 9e-33f, {0, 0, 0, 0}},
                    PixelEncoding{"ExactPowersOfTwo", 1.0f, 0.5f, 0.25f, {128, 64, 32, 129}},
                    PixelEncoding{"ExactPowersOfTwoReversed", 0.25f, 0.5f, 1.0f, {32, 64, 128, 129}},
                    PixelEncoding{"AboveOne", 3.0f, 2.0f, 1.0f, {192, 128, 64, 130}},
                    // truncated, not rounded: 0.999 * 256 = 255.7
                    PixelEncoding{"TruncatedNotRounded", 0.999f, 0.0f, 0.0f, {255, 0, 0, 128}},
                    PixelEncoding{"LargeAndZero", 1000.0f, 1.0f, 0.0f, {250, 0, 0, 138}},
                    PixelEncoding{"NegativeAsZero", -1.0f, 1.0f, 0.0f, {0, 128, 0, 129}},
                    PixelEncoding{"NotANumberAsZero", 1.0f, NAN, 0.0f, {128, 0, 0, 129}}), CaseName());

TEST(RgbeRgbeToFloat, ZeroExponentGivesBlackWhateverTheMantissas)
{
    const unsigned char rgbe[4] = {255, 17, 128, 0};
    // Starts from a value the decoder cannot produce, so an output left unwritten fails the check.
    float red = -1, green = -1, blue = -1;
    rgbe::RgbeToFloat(&red, &green, &blue, rgbe);
    EXPECT_TRUE(SameBits(red, 0.0f) && SameBits(green, 0.0f) && SameBits(blue, 0.0f));
}

TEST(RgbeRgbeToFloat, EveryExponentGivesMantissaTimesPowerOfTwo)
{
    for (int exponent = 1; exponent < 256; ++exponent) {
        const unsigned char rgbe[4] = {255, 128, 1, static_cast<unsigned char>(exponent)};
        float rgb[3];
        rgbe::RgbeToFloat(&rgb[0], &rgb[1], &rgb[2], rgbe);
        // 136 is the exponent bias of 128 plus 8 for mantissas counted in 256ths. The factor runs
        // from 2^-135, a subnormal float, to 2^119; both are exact and 255 * 2^119 is still
        // finite, so comparing bits is fair at either end.
        const float factor = static_cast<float>(std::ldexp(1.0, exponent - 136));
        for (int c = 0; c < 3; ++c)
            ASSERT_TRUE(SameBits(rgb[c], rgbe[c] * factor)) << "exponent " << exponent;
    }
}

TEST(RgbeRgbeToFloat, NormalisedPixelsSurviveDecodeAndEncode)
{
    // Starts at 30 to stay clear of the encoder's floor of 1e-32: a mantissa of 128 there is 2^7 *
    // 2^-106 = 2^-99, about 1.6e-30. Each triple below has a largest mantissa of at least 128,
    // since an unnormalised one would come back with different bytes.
    for (int exponent = 30; exponent < 256; ++exponent) {
        for (const Bytes& mantissas : {Bytes{128, 64, 32}, Bytes{1, 255, 0}, Bytes{200, 200, 129}}) {
            const Bytes original = {mantissas[0], mantissas[1], mantissas[2],
                                    static_cast<unsigned char>(exponent)};
            float rgb[3];
            rgbe::RgbeToFloat(&rgb[0], &rgb[1], &rgb[2], original.data());
            ASSERT_EQ(EncodePixel(rgb[0], rgb[1], rgb[2]), original) << "exponent " << exponent;
        }
    }
}

// --- encoder packets -------------------------------------------------------------------------

struct PlaneEncoding {
    const char* name;
    Bytes plane;
    // A packet starting with a byte above 128 is a run: that byte less 128 is the number of copies
    // of the byte after it. A first byte of 1 to 128 is the number of literal bytes that follow.
    Bytes packets;
};

Bytes Repeat(int count, unsigned char value)
{
    // Parentheses select the constructor taking a count and a value; braces would make a list of
    // two bytes.
    return Bytes(count, value);
}

// Neighbouring bytes always differ, so the result holds no run and must be written as literals.
Bytes Counting(int count)
{
    Bytes bytes;
    for (int i = 0; i < count; ++i)
        bytes.push_back(static_cast<unsigned char>(i));
    return bytes;
}

class RgbeWriteBytesRle : public testing::TestWithParam<PlaneEncoding> {};

TEST_P(RgbeWriteBytesRle, WritesPackets)
{
    const PlaneEncoding& encoding = GetParam();
    MemoryOutput output;
    ASSERT_EQ(rgbe::WriteBytesRle(output.File(), encoding.plane.data(),
                                  static_cast<int>(encoding.plane.size())),
              0);
    EXPECT_EQ(output.Contents(), encoding.packets);
}

// 200 nines become 127 (255) and 73 (201) copies; 128 nines leave one over, written as the literal
// {1, 9}. Runs shorter than four are not worth a packet of their own after a literal, so 1, 2, 2
// stays one literal of three. With no literal before them they do become a run, as 5, 5 does with
// 130 = 128 + 2.
INSTANTIATE_TEST_SUITE_P(
    Planes, RgbeWriteBytesRle,
    testing::Values(
        PlaneEncoding{"Empty", {}, {}},
        PlaneEncoding{"LongRunSplitsAt127", Repeat(200, 9), {255, 9, 201, 9}},
        PlaneEncoding{"RunOf128LeavesOneLiteral", Repeat(128, 9), {255, 9, 1, 9}},
        PlaneEncoding{"LiteralThenRun", {1, 2, 2, 3, 3, 3, 3}, {3, 1, 2, 2, 132, 3}},
        PlaneEncoding{"ShortRunBeforeRun", {5, 5, 7, 7, 7, 7}, {130, 5, 132, 7}},
        PlaneEncoding{"ShortRunToTheEnd", {4, 4, 4}, {131, 4}},
        PlaneEncoding{"ShortRunAfterLiteralStaysLiteral", {1, 2, 2}, {3, 1, 2, 2}},
        PlaneEncoding{"Literal", {1, 2, 3}, {3, 1, 2, 3}},
        PlaneEncoding{"RunOfFour", {6, 6, 6, 6}, {132, 6}},
        PlaneEncoding{"LiteralSplitsAt128", Counting(130),
                      Concat(Concat({128}, Bytes(Counting(128))), {2, 128, 129})}),
    CaseName());

// --- header ----------------------------------------------------------------------------------

rgbe::HeaderInfo MakeInfo(int valid, const char* programType, float gamma, float exposure)
{
    rgbe::HeaderInfo info;
    // The mask alone decides which fields are written. The others are filled in regardless, so a
    // case with mask 0 shows that their values are ignored.
    info.valid = valid;
    std::snprintf(info.programType, sizeof info.programType, "%s", programType);
    info.gamma = gamma;
    info.exposure = exposure;
    return info;
}

TEST(RgbeWriteHeader, WritesOnlyTheValidFields)
{
    struct Case {
        bool withInfo;
        rgbe::HeaderInfo info;
        std::string expected;
    };
    const Case cases[] = {
        {false, {}, "#?RGBE\nFORMAT=32-bit_rle_rgbe\n\n-Y 2 +X 3\n"},
        {true, MakeInfo(0, "RADIANCE", 2.2f, 0.5f), "#?RGBE\nFORMAT=32-bit_rle_rgbe\n\n-Y 2 +X 3\n"},
        {true, MakeInfo(rgbe::ValidProgramType | rgbe::ValidGamma | rgbe::ValidExposure,
                        "RADIANCE", 2.2f, 0.5f),
         "#?RADIANCE\nGAMMA=2.2\nEXPOSURE=0.5\nFORMAT=32-bit_rle_rgbe\n\n-Y 2 +X 3\n"},
        {true, MakeInfo(rgbe::ValidExposure, "", 1.0f, 4.0f),
         "#?RGBE\nEXPOSURE=4\nFORMAT=32-bit_rle_rgbe\n\n-Y 2 +X 3\n"},
    };
    for (const Case& c : cases) {
        MemoryOutput output;
        // Width is passed before height, while the size line puts height first: 3, 2 is written as
        // "-Y 2 +X 3".
        ASSERT_EQ(rgbe::WriteHeader(output.File(), 3, 2, c.withInfo ? &c.info : nullptr), 0);
        EXPECT_EQ(output.Contents(), ToBytes(c.expected));
    }
}

// One header text and what reading it must give. Width and height count only when the result is 0;
// the info fields are compared after a failure too, so fields read before the error must still be
// reported.
struct HeaderCase {
    const char* name;
    std::string text;
    int result;
    std::string message;  // what stderr starts with
    int width, height;
    // Bits as the rows use them: 1 for the program type, 2 for gamma, 4 for exposure. A field that
    // is absent is expected as an empty program type, gamma 1 or exposure 1.
    int valid;
    std::string programType;
    float gamma, exposure;
};

class RgbeReadHeader : public testing::TestWithParam<HeaderCase> {};

TEST_P(RgbeReadHeader, ReadsFieldsAndReportsErrors)
{
    const HeaderCase& header = GetParam();
    // What follows the header must be left for the pixel reader.
    MemoryInput input(Concat(ToBytes(header.text), {0xAB, 0xCD}));
    int width = -7, height = -7;
    rgbe::HeaderInfo info;
    testing::internal::CaptureStderr();
    const int result = rgbe::ReadHeader(input.File(), &width, &height, &info);
    const std::string errors = testing::internal::GetCapturedStderr();

    EXPECT_EQ(result, header.result);
    EXPECT_EQ(errors.substr(0, header.message.size()), header.message);
    // An empty prefix matches any text, so a case without a message needs this check that nothing
    // was printed.
    if (header.message.empty()) {
        EXPECT_EQ(errors, "");
    }
    EXPECT_EQ(info.valid, header.valid);
    EXPECT_EQ(info.programType, header.programType);
    EXPECT_EQ(info.gamma, header.gamma);
    EXPECT_EQ(info.exposure, header.exposure);
    if (result == 0) {
        EXPECT_EQ(width, header.width);
        EXPECT_EQ(height, header.height);
        // The two bytes appended to the text must still be unread, which shows that the reader
        // stops right after the size line's newline.
        EXPECT_EQ(input.Rest(), (Bytes{0xAB, 0xCD}));
    }
}

const std::string formatAndSize = "FORMAT=32-bit_rle_rgbe\n\n-Y 512 +X 768\n";
const std::string noFormat = "RGBE bad file format: no FORMAT specifier found\n";

// A FORMAT line counts only if it matches exactly: another pixel format or a trailing carriage
// return makes it an unknown variable, and the blank line then ends the header without a format.
// In the last row the two appended bytes are what the reader finds in place of a size line.
INSTANTIATE_TEST_SUITE_P(
    Headers, RgbeReadHeader,
    testing::Values(
        HeaderCase{"AllFields", "#?RADIANCE\nGAMMA=2.2\nEXPOSURE=0.5\n" + formatAndSize, 0, "",
                   768, 512, 7, "RADIANCE", 2.2f, 0.5f},
        HeaderCase{"ProgramTypeOnly", "#?RADIANCE\n" + formatAndSize, 0, "", 768, 512, 1,
                   "RADIANCE", 1.0f, 1.0f},
        HeaderCase{"FirstLineWithoutMarkIsSkipped", "made by hand\n" + formatAndSize, 0, "",
                   768, 512, 0, "", 1.0f, 1.0f},
        HeaderCase{"ProgramTypeEndsAtBlank", "#?RADIANCE 5.0\n" + formatAndSize, 0, "", 768,
                   512, 1, "RADIANCE", 1.0f, 1.0f},
        HeaderCase{"ProgramTypeKeeps15Characters", "#?ABCDEFGHIJKLMNOPQRST\n" + formatAndSize,
                   0, "", 768, 512, 1, "ABCDEFGHIJKLMNO", 1.0f, 1.0f},
        HeaderCase{"OtherVariablesSkipped",
                   "#?RADIANCE\nSOFTWARE=hand\nPRIMARIES=0 0 0 0 0 0 0 0\nEXPOSURE=2\n" +
                       formatAndSize,
                   0, "", 768, 512, 5, "RADIANCE", 1.0f, 2.0f},
        HeaderCase{"LongLineArrivesInPieces",
                   "#?RADIANCE\n# " + std::string(300, 'x') + "\n" + formatAndSize, 0, "", 768,
                   512, 1, "RADIANCE", 1.0f, 1.0f},
        HeaderCase{"HugeSizeSaturates",
                   "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 99999999999 +X 8\n", 0, "", 8,
                   INT_MAX, 1, "RADIANCE", 1.0f, 1.0f},
        HeaderCase{"OtherPixelFormat", "#?RADIANCE\nGAMMA=2\nFORMAT=32-bit_rle_xyze\n\n-Y 1 +X 8\n",
                   -1, noFormat, 0, 0, 3, "RADIANCE", 2.0f, 1.0f},
        HeaderCase{"FormatLineEndingInCarriageReturn",
                   "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\r\n\n-Y 1 +X 8\n", -1, noFormat, 0, 0, 1,
                   "RADIANCE", 1.0f, 1.0f},
        HeaderCase{"MissingBlankLine", "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n-Y 1 +X 8\n", -1,
                   "RGBE bad file format: missing blank line after FORMAT specifier\n", 0, 0, 1,
                   "RADIANCE", 1.0f, 1.0f},
        HeaderCase{"OtherOrientation", "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n+Y 1 +X 8\n", -1,
                   "RGBE bad file format: missing image size specifier\n", 0, 0, 1, "RADIANCE",
                   1.0f, 1.0f},
        HeaderCase{"SizeWithoutWidth", "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 1\n", -1,
                   "RGBE bad file format: missing image size specifier\n", 0, 0, 1, "RADIANCE",
                   1.0f, 1.0f},
        HeaderCase{"EndsBeforeFormat", "#?RADIANCE\nGAMMA=2\n", -1, "RGBE read error: ", 0, 0, 3,
                   "RADIANCE", 2.0f, 1.0f},
        HeaderCase{"PixelsWhereTheSizeBelongs", "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n", -1,
                   "RGBE bad file format: missing image size specifier\n", 0, 0, 1, "RADIANCE",
                   1.0f, 1.0f}),
    CaseName());

TEST(RgbeReadHeader, WithoutInfoTheMarkLineIsSkippedAndVariablesIgnored)
{
    MemoryInput input(ToBytes("#?RADIANCE\nGAMMA=2.2\n" + formatAndSize));
    int width = 0, height = 0;
    ASSERT_EQ(rgbe::ReadHeader(input.File(), &width, &height, nullptr), 0);
    EXPECT_EQ(width, 768);
    EXPECT_EQ(height, 512);
}

TEST(RgbeReadHeader, WithoutInfoAnEmptyMarkLineIsNotSpecial)
{
    // "#?" alone followed by the blank line: handled as a plain line, the blank line then ends
    // the header without a format.
    MemoryInput input(ToBytes("#?\n\nFORMAT=32-bit_rle_rgbe\n\n-Y 1 +X 8\n"));
    int width = 0, height = 0;
    testing::internal::CaptureStderr();
    EXPECT_EQ(rgbe::ReadHeader(input.File(), &width, &height, nullptr), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), noFormat);
}

TEST(RgbeReportError, PrintsOneLinePerCode)
{
    struct Case {
        int code;
        std::string expected;
    };
    errno = ENOENT;
    // Copied into a string because a later strerror call may overwrite the buffer it returned.
    const std::string noEntry = std::strerror(ENOENT);
    const Case cases[] = {
        {rgbe::ReadError, "RGBE read error: " + noEntry + "\n"},
        {rgbe::WriteError, "RGBE write error: " + noEntry + "\n"},
        {rgbe::FormatError, "RGBE bad file format: the message\n"},
        {rgbe::MemoryError, "RGBE error: the message\n"},
        {42, "RGBE error: the message\n"},
    };
    for (const Case& c : cases) {
        // Set again for each case, since capturing and comparing in the previous round may have
        // changed errno, and the read and write messages are built from it.
        errno = ENOENT;
        testing::internal::CaptureStderr();
        EXPECT_EQ(rgbe::ReportError(c.code, "the message"), -1);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.expected);
    }
}

// --- whole images ----------------------------------------------------------------------------

struct RoundTrip {
    const char* name;
    int width, height;
    bool encoded;   // written with WritePixelsRle
    bool withRuns;  // an image with long repeats
};

class RgbeRoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(RgbeRoundTrip, ReadsBackTheSameBits)
{
    const RoundTrip& trip = GetParam();
    // The seed depends only on the size, so EncodedNoise and FlatNoise, both 37 x 5, store the
    // same image in two ways, as do EncodedRuns and FlatRuns.
    const std::vector<float> image =
        RepresentableImage(trip.width, trip.height, trip.width * 131 + trip.height, trip.withRuns);
    MemoryOutput output;
    ASSERT_EQ(rgbe::WriteHeader(output.File(), trip.width, trip.height, nullptr), 0);
    const size_t headerSize = output.Contents().size();
    // WritePixelsRle takes width and height because it works by scanline; WritePixels takes a
    // number of pixels, not of floats.
    const int written =
        trip.encoded ? rgbe::WritePixelsRle(output.File(), image.data(), trip.width, trip.height)
                     : rgbe::WritePixels(output.File(), image.data(), trip.width * trip.height);
    ASSERT_EQ(written, 0);
    const Bytes file = output.Contents();

    // Outside widths 8 to 0x7FFF the encoder is expected to fall back to flat pixels although
    // encoding was asked for. The widths 7, 8, 0x7FFF and 0x8000 in the table sit on both sides of
    // these limits.
    const bool expectEncoded = trip.encoded && trip.width >= 8 && trip.width <= 0x7FFF;
    const size_t flatSize = headerSize + 4 * static_cast<size_t>(trip.width) * trip.height;
    if (expectEncoded) {
        // An encoded scanline opens with 2, 2 and the width, high byte first: a width of 300 gives
        // {2, 2, 1, 44}.
        EXPECT_EQ(Bytes(file.begin() + headerSize, file.begin() + headerSize + 4),
                  (Bytes{2, 2, static_cast<unsigned char>(trip.width >> 8),
                         static_cast<unsigned char>(trip.width & 0xFF)}));
        // Only images with runs must shrink. Noise is stored mostly as literals, whose count bytes
        // can make the file larger than flat pixels.
        if (trip.withRuns) {
            EXPECT_LT(file.size(), flatSize);
        }
    } else {
        EXPECT_EQ(file.size(), flatSize);
    }

    MemoryInput input(file);
    int width = 0, height = 0;
    ASSERT_EQ(rgbe::ReadHeader(input.File(), &width, &height, nullptr), 0);
    ASSERT_EQ(width, trip.width);
    ASSERT_EQ(height, trip.height);
    // RGBE has no negative values, so any float the reader skips keeps its -1 and fails the
    // comparison.
    std::vector<float> decoded(image.size(), -1.0f);
    ASSERT_EQ(rgbe::ReadPixelsRle(input.File(), decoded.data(), width, height), 0);
    ExpectSameBits(image, decoded);
    EXPECT_TRUE(input.Rest().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Images, RgbeRoundTrip,
    testing::Values(RoundTrip{"EncodedNoise", 37, 5, true, false},
                    RoundTrip{"EncodedRuns", 300, 4, true, true},
                    RoundTrip{"EncodedNarrowest", 8, 3, true, true},
                    RoundTrip{"EncodedWidest", 0x7FFF, 1, true, true},
                    RoundTrip{"FlatNoise", 37, 5, false, false},
                    RoundTrip{"FlatRuns", 300, 4, false, true},
                    RoundTrip{"TooNarrowIsFlat", 7, 3, true, true},
                    RoundTrip{"TooWideIsFlat", 0x8000, 1, true, true}),
    CaseName());

TEST(RgbeReadPixelsRle, SwitchesToFlatWhereTheFileStopsEncoding)
{
    const int width = 10;
    const std::vector<float> image = RepresentableImage(width, 3, 7, false);
    MemoryOutput output;
    ASSERT_EQ(rgbe::WritePixelsRle(output.File(), image.data(), width, 1), 0);
    // Skips the first scanline, 3 * 10 floats, and writes the other two as 20 flat pixels. The
    // reader must notice that the second scanline has no encoded start and take all that remains
    // as flat.
    ASSERT_EQ(rgbe::WritePixels(output.File(), image.data() + 3 * width, 2 * width), 0);

    MemoryInput input(output.Contents());
    std::vector<float> decoded(image.size(), -1.0f);
    ASSERT_EQ(rgbe::ReadPixelsRle(input.File(), decoded.data(), width, 3), 0);
    ExpectSameBits(image, decoded);
}

// --- hostile pixel streams -------------------------------------------------------------------

struct HostileStream {
    const char* name;
    int width, height;
    Bytes bytes;
    std::string message;      // what stderr starts with
    int completeScanlines;    // decoded before the failure
};

class RgbeHostileStream : public testing::TestWithParam<HostileStream> {};

// An encoded scanline of width 8: every plane a run of 8 copies of value.
Bytes UniformScanline(unsigned char value)
{
    // 136 is 128 + 8, one run filling a plane of eight. Exponent 129 scales by 2^-7, so a value of
    // 77 decodes to 77 / 128, the number the test expects in scanlines finished before the
    // failure.
    return {2, 2, 0, 8, 136, value, 136, value, 136, value, 136, 129};
}

TEST_P(RgbeHostileStream, FailsWithoutWritingOutsideTheArray)
{
    const HostileStream& stream = GetParam();
    constexpr float guard = -12345.0f;
    constexpr size_t guardFloats = 64;
    const size_t imageFloats = static_cast<size_t>(stream.width) * stream.height * 3;
    // The guard floats lie behind the image in the same vector, so a write just past the image
    // lands in them and is seen as a changed value.
    std::vector<float> pixels(imageFloats + guardFloats, guard);

    MemoryInput input(stream.bytes);
    testing::internal::CaptureStderr();
    const int result =
        rgbe::ReadPixelsRle(input.File(), pixels.data(), stream.width, stream.height);
    const std::string errors = testing::internal::GetCapturedStderr();

    EXPECT_EQ(result, -1);
    EXPECT_EQ(errors.substr(0, stream.message.size()), stream.message);
    for (size_t i = imageFloats; i < pixels.size(); ++i)
        ASSERT_EQ(pixels[i], guard) << "float " << i << " past the array";
    // Scanlines finished before the error must keep their pixels. The contents of the scanline
    // that failed are left open.
    for (int i = 0; i < stream.completeScanlines * stream.width * 3; ++i)
        ASSERT_EQ(pixels[i], 77.0f / 256.0f * 2.0f) << "float " << i;
}

// Only the start of the line, because the system's text for errno follows it.
const std::string readError = "RGBE read error: ";
const std::string badData = "RGBE bad file format: bad scanline data\n";

// Packets must fit what is left of their plane: 137 asks for 9 copies where 8 fit, and in the last
// plane 133 and 132 ask for 5 + 4 = 9. A count of 0 is bad data as well, and an encoded scanline
// must state exactly the width asked for, neither wider nor narrower.
INSTANTIATE_TEST_SUITE_P(
    Streams, RgbeHostileStream,
    testing::Values(
        HostileStream{"Empty", 8, 1, {}, readError, 0},
        HostileStream{"TruncatedScanlineHeader", 8, 1, {2, 2, 0}, readError, 0},
        HostileStream{"TruncatedPacket", 8, 1, {2, 2, 0, 8, 136}, readError, 0},
        HostileStream{"TruncatedLiteral", 8, 1, {2, 2, 0, 8, 8, 1, 2, 3}, readError, 0},
        HostileStream{"TruncatedLaterScanline", 8, 3,
                      Concat(UniformScanline(77), {2, 2, 0, 8, 136, 1, 136}), readError, 1},
        HostileStream{"TruncatedFlatRest", 8, 2, Concat(UniformScanline(77), {1, 2, 3, 129, 4}),
                      readError, 1},
        HostileStream{"RunPastThePlane", 8, 1, {2, 2, 0, 8, 137, 1}, badData, 0},
        HostileStream{"LiteralPastThePlane", 8, 1, Concat({2, 2, 0, 8, 9}, Bytes(9, 1)), badData,
                      0},
        HostileStream{"RunPastTheEndOfTheLastPlane", 8, 1,
                      {2, 2, 0, 8, 136, 1, 136, 1, 136, 1, 133, 129, 132, 129}, badData, 0},
        HostileStream{"ZeroCount", 8, 1, {2, 2, 0, 8, 0, 5}, badData, 0},
        HostileStream{"WiderScanline", 8, 2, Concat(UniformScanline(77), {2, 2, 0, 9}),
                      "RGBE bad file format: wrong scanline width\n", 1},
        HostileStream{"NarrowerScanline", 9, 1, {2, 2, 0, 8},
                      "RGBE bad file format: wrong scanline width\n", 0}),
    CaseName());
