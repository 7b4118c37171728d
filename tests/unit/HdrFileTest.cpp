/*
 * Checks HdrFile by writing real image files to a scratch folder, loading them and comparing size,
 * pixels, header values, printed output and exception messages. The Radiance images come from
 * TestImage and pass through the codec in WriteRadiance, the OpenEXR ones are built by WriteExr,
 * and the malformed Radiance files are written as raw bytes. The shared checks ExpectPixels,
 * ExpectEmpty and FailureOf then judge the loaded object or its failure. Load prints a
 * description, so stdout is captured around the successful loads, and a capture has to be ended
 * before the next one of the same stream starts.
 */
#include "CaseName.h"
#include "HdrFile.h"
#include "HdrTestFiles.h"
#include "Rgbe.h"
#include "TextFiles.h"

#include <ImfChannelList.h>
#include <ImfFrameBuffer.h>
#include <ImfHeader.h>
#include <ImfOutputFile.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <utility>

using hdr_test::Bytes;
using hdr_test::Concat;
using hdr_test::OutputPath;
using hdr_test::ToBytes;
using hdr_test::WriteFile;

namespace {

// Pixel i of the test images: values RGBE holds exactly, different in every pixel.
std::vector<float> TestImage(int width, int height)
{
    std::vector<float> pixels;
    for (int i = 0; i < width * height; ++i) {
        // The first byte stays at 128 or more, so the largest mantissa is already normalised and
        // encoding the floats again gives the same bytes. The four remainders together repeat only
        // after 2064384 pixels, more than the 524288 of the largest image here. Pixel 300, for
        // example, gets 172, 6, 2 and 128.
        const unsigned char rgbe[4] = {static_cast<unsigned char>(128 + i % 128),
                                       static_cast<unsigned char>(i % 7),
                                       static_cast<unsigned char>(i / 128 % 256),
                                       static_cast<unsigned char>(125 + i % 9)};
        float rgb[3];
        rgbe::RgbeToFloat(&rgb[0], &rgb[1], &rgb[2], rgbe);
        pixels.insert(pixels.end(), rgb, rgb + 3);
    }
    return pixels;
}

// Writes a Radiance file through the codec, encoded or flat.
std::string WriteRadiance(const std::string& name, const std::vector<float>& pixels, int width,
                          int height, const rgbe::HeaderInfo* info, bool encoded = true)
{
    const std::string path = OutputPath(name);
    FILE* file = fopen(path.c_str(), "wb");
    // A null info is allowed: the header then gets the codec's defaults, which the 5x2 case below
    // expects to be the program type RGBE alone.
    EXPECT_EQ(rgbe::WriteHeader(file, width, height, info), 0);
    if (encoded)
        EXPECT_EQ(rgbe::WritePixelsRle(file, pixels.data(), width, height), 0);
    else
        EXPECT_EQ(rgbe::WritePixels(file, pixels.data(), width * height), 0);
    // Closing flushes the stream, so the loader that opens the returned path finds the whole file.
    fclose(file);
    return path;
}

// The state of a new object and also the one a failed load must leave behind: no size and no pixel
// pointer.
void ExpectEmpty(const HdrFile& image)
{
    EXPECT_EQ(image.GetWidth(), 0);
    EXPECT_EQ(image.GetHeight(), 0);
    EXPECT_EQ(image.GetData(), nullptr);
}

void ExpectPixels(const HdrFile& image, const std::vector<float>& expected)
{
    // These two checks are fatal because the comparison below reads expected.size() floats
    // straight from the pointer. A null pointer or a smaller image would make it read memory that
    // isn't there. They leave only this helper, so the calling test goes on.
    ASSERT_NE(image.GetData(), nullptr);
    ASSERT_EQ(static_cast<size_t>(image.GetWidth()) * image.GetHeight() * 3, expected.size());
    // Compared without a tolerance: the test values are chosen so that storing them loses nothing.
    EXPECT_EQ(std::vector<float>(image.GetData(), image.GetData() + expected.size()), expected);
}

// Runs load and returns the message of the exception it throws, of type Error.
template <typename Error, typename Load>
std::string FailureOf(Load load)
{
    // An exception of another type isn't caught here and reaches the test framework, which fails
    // the test. std::out_of_range and std::invalid_argument are siblings, so neither passes for
    // the other.
    try {
        load();
    } catch (const Error& error) {
        return error.what();
    }
    // Not fatal, so the caller still runs its remaining checks and ends its captures.
    ADD_FAILURE() << "no exception of the expected type";
    return "";
}

}  // namespace

// --- names -----------------------------------------------------------------------------------

TEST(HdrFileLoad, RejectsNamesWithoutAKnownExtension)
{
    // The extension is matched by case and only at the end of the name, so probe.HDR and
    // probe.hdr.bak are refused like probe.png. The last name has three characters, too few for a
    // dot and an extension.
    for (const char* name : {"probe.HDR", "probe.hdr.bak", "probe.png", "probe.EXR", "hdr"}) {
        HdrFile image;
        testing::internal::CaptureStderr();
        // The short name fails with a different exception type, and its message isn't compared.
        if (std::string(name).size() < 4)
            FailureOf<std::out_of_range>([&] { image.Load(name); });
        else
            EXPECT_EQ(FailureOf<std::invalid_argument>([&] { image.Load(name); }),
                      "HdrFile::Load - unrecognized format")
                << name;
        // Reading the captured text also ends the capture, which the next pass needs before it can
        // start its own.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << name;
        ExpectEmpty(image);
    }
}

TEST(HdrFileLoad, MissingFilesCannotBeOpened)
{
    // One object serves all the failing loads, so the check at the end shows that none of them
    // left anything in it.
    HdrFile image;
    // Looked for in the folders of the data, the working folder last.
    const std::string last = std::filesystem::current_path().string() + "/";
    for (const auto& nameAndReader : {std::pair<std::string, std::string>{"data/no such probe.hdr", "LoadRgbe"},
                                      {"data/no such probe.exr", "LoadExr"}}) {
        // A lambda may not capture a structured binding before C++20.
        const std::string& name = nameAndReader.first;
        const std::string& reader = nameAndReader.second;
        const std::string message = FailureOf<std::invalid_argument>([&] { image.Load(name); });
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix without scanning the rest.
        EXPECT_EQ(message.rfind("HdrFile::" + reader + " - cannot open the file: " + name + " is in none of ", 0), 0u)
            << message;
        // Tests for a suffix. The min keeps the start position from wrapping below zero: a message
        // shorter than the folder gives position 0, and the comparison fails instead of substr
        // throwing.
        EXPECT_EQ(message.substr(message.size() - std::min(message.size(), last.size())), last) << message;
    }
    // The readers themselves open the name as it is.
    EXPECT_EQ(FailureOf<std::invalid_argument>([&] { image.LoadRgbe("data/no such probe.hdr"); }),
              "HdrFile::LoadRgbe - cannot open the file");
    EXPECT_EQ(FailureOf<std::invalid_argument>([&] { image.LoadExr("data/no such probe.exr"); }),
              "HdrFile::LoadExr - cannot open the file");
    ExpectEmpty(image);
}

// --- Radiance files --------------------------------------------------------------------------

TEST(HdrFileLoadRgbe, DescribesTheHeaderAndKeepsThePixels)
{
    // When withInfo is false, info is left value-initialised and isn't read; the file is written
    // with a null header info instead.
    struct Case {
        int width, height;
        bool withInfo;
        rgbe::HeaderInfo info;
        std::vector<std::string> description;  // after the "Name: " line
    };
    // The three flags combine to the 7 that the description prints, while the program type alone
    // gives 1.
    rgbe::HeaderInfo all = {rgbe::ValidProgramType | rgbe::ValidGamma | rgbe::ValidExposure,
                            "RADIANCE", 2.2f, 0.5f};
    rgbe::HeaderInfo programOnly = {rgbe::ValidProgramType, "RADIANCE", 1.0f, 1.0f};
    // The width of 5 is below 8, the least that Radiance's run-length scanlines allow, so that
    // case covers pixels stored flat even though the encoding writer is called.
    const Case cases[] = {
        {1024, 512, true, programOnly,
         {"Dimensions: 1024x512", "Valid: 1", "Program type: RADIANCE", "Gamma: 1",
          "Exposure: 1"}},
        {16, 3, true, all,
         {"Dimensions: 16x3", "Valid: 7", "Program type: RADIANCE", "Gamma: 2.2",
          "Exposure: 0.5"}},
        {5, 2, false, {},
         {"Dimensions: 5x2", "Valid: 1", "Program type: RGBE", "Gamma: 1", "Exposure: 1"}},
    };
    for (const Case& c : cases) {
        const std::vector<float> pixels = TestImage(c.width, c.height);
        // Every case writes to the same name; opening for writing truncates the file, so nothing
        // of the larger image before it remains.
        const std::string path = WriteRadiance("described.hdr", pixels, c.width, c.height,
                                               c.withInfo ? &c.info : nullptr);
        HdrFile image;
        testing::internal::CaptureStdout();
        image.Load(path);
        std::vector<std::string> expected = {"Name: " + path};
        expected.insert(expected.end(), c.description.begin(), c.description.end());
        EXPECT_EQ(SplitLines(testing::internal::GetCapturedStdout()), expected);

        EXPECT_EQ(image.GetWidth(), c.width);
        EXPECT_EQ(image.GetHeight(), c.height);
        ExpectPixels(image, pixels);
        // Without info the expected gamma and exposure are 1, which programOnly supplies. Its
        // program type would be wrong for that case, so the valid flags and the type are chosen
        // separately below.
        const rgbe::HeaderInfo& info = c.withInfo ? c.info : programOnly;
        EXPECT_EQ(image.GetValid(), c.withInfo ? info.valid : rgbe::ValidProgramType);
        EXPECT_EQ(image.GetProgramType(), c.withInfo ? info.programType : "RGBE");
        // The header holds these values as text, so 2.2 has to be parsed back to the very same
        // float.
        EXPECT_EQ(image.GetGamma(), info.gamma);
        EXPECT_EQ(image.GetExposure(), info.exposure);
    }
}

TEST(HdrFileLoadRgbe, FlatFileLoadsLikeItsEncodedTwin)
{
    // At a width of 40 the encoded writer can use run-length scanlines, so the two files differ in
    // form and must still give equal pixels.
    const std::vector<float> pixels = TestImage(40, 6);
    const std::string encoded = WriteRadiance("twin.hdr", pixels, 40, 6, nullptr, true);
    const std::string flat = WriteRadiance("twin-flat.hdr", pixels, 40, 6, nullptr, false);
    HdrFile fromEncoded, fromFlat;
    testing::internal::CaptureStdout();
    fromEncoded.Load(encoded);
    fromFlat.Load(flat);
    testing::internal::GetCapturedStdout();
    ExpectPixels(fromEncoded, pixels);
    ExpectPixels(fromFlat, pixels);
}

TEST(HdrFileLoadRgbe, LoadingAgainReplacesTheImage)
{
    // The second image is smaller, 54 floats after 384, so a size or buffer kept from the first
    // load would show.
    const std::vector<float> first = TestImage(16, 8);
    const std::vector<float> second = TestImage(9, 2);
    const std::string firstPath = WriteRadiance("first.hdr", first, 16, 8, nullptr);
    const std::string secondPath = WriteRadiance("second.hdr", second, 9, 2, nullptr);
    HdrFile image;
    testing::internal::CaptureStdout();
    image.Load(firstPath);
    image.Load(secondPath);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(image.GetWidth(), 9);
    EXPECT_EQ(image.GetHeight(), 2);
    ExpectPixels(image, second);
}

// One malformed file: name becomes its file name, contents are its exact bytes, and message is the
// whole text the exception must carry.
struct BadRadiance {
    const char* name;
    Bytes contents;
    std::string message;
};

class HdrFileBadRadiance : public testing::TestWithParam<BadRadiance> {};

// A good image is loaded first: a failed load must leave the object empty all the same.
TEST_P(HdrFileBadRadiance, ThrowsAndLeavesTheObjectEmpty)
{
    const BadRadiance& bad = GetParam();
    const std::vector<float> pixels = TestImage(8, 2);
    const std::string goodPath = WriteRadiance("good.hdr", pixels, 8, 2, nullptr);
    const std::string path = OutputPath(std::string(bad.name) + ".hdr");
    // Written as plain bytes, not through the codec, so that the file can break the format's
    // rules.
    WriteFile(path, bad.contents);

    HdrFile image;
    testing::internal::CaptureStdout();
    image.Load(goodPath);
    testing::internal::GetCapturedStdout();
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    const std::string message = FailureOf<std::invalid_argument>([&] { image.Load(path); });
    const std::string description = testing::internal::GetCapturedStdout();
    // Ends the capture and drops the text: what the reader reports on stderr isn't part of this
    // check.
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(message, bad.message);
    // Several cases have a good header and fail only in the pixels, so this requires that nothing
    // is described until the pixels have been read too.
    EXPECT_EQ(description, "");
    ExpectEmpty(image);
}

// The empty line ends the header's variables and the size line follows it, so whatever is appended
// to the result is read as pixel data.
Bytes Header(const std::string& size)
{
    return ToBytes("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n" + size + "\n");
}

// A complete scanline for a width of 8. Placed first in a two-row file, it moves the failure to
// the second row, after some pixels have been decoded.
const Bytes uniformScanline = {2, 2, 0, 8, 136, 200, 136, 100, 136, 50, 136, 130};

// The sizes aim at separate limits: 65536 x 65536 is 2^32, which wraps to 0 in 32 bits, and
// 99999999999 doesn't fit an int at all. The flat case needs 2 x 4 pixels of 4 bytes, 32 in all,
// and has 28, so just the last pixel is missing.
INSTANTIATE_TEST_SUITE_P(
    Files, HdrFileBadRadiance,
    testing::Values(
        BadRadiance{"Empty", {}, "HdrFile::LoadRgbe - truncated header"},
        BadRadiance{"TruncatedHeader", ToBytes("#?RADIANCE\nGAMMA=2.2\n"),
                    "HdrFile::LoadRgbe - truncated header"},
        BadRadiance{"OtherFormat", ToBytes("#?RADIANCE\nFORMAT=32-bit_rle_xyze\n\n-Y 1 +X 8\n"),
                    "HdrFile::LoadRgbe - bad header"},
        BadRadiance{"NoSize", ToBytes("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n+X 8 -Y 1\n"),
                    "HdrFile::LoadRgbe - bad header"},
        BadRadiance{"ZeroWidth", Header("-Y 4 +X 0"), "HdrFile::LoadRgbe - invalid image size"},
        BadRadiance{"NegativeHeight", Header("-Y -4 +X 8"),
                    "HdrFile::LoadRgbe - invalid image size"},
        BadRadiance{"PixelCountOverflows", Header("-Y 65536 +X 65536"),
                    "HdrFile::LoadRgbe - image too large"},
        BadRadiance{"SizeBeyondAnInt", Header("-Y 99999999999 +X 99999999999"),
                    "HdrFile::LoadRgbe - image too large"},
        // 1.6 billion pixels would be 19 GB of floats: refused before allocating.
        BadRadiance{"HugeSizeInATinyFile", Concat(Header("-Y 40000 +X 40000"), uniformScanline),
                    "HdrFile::LoadRgbe - truncated pixel data"},
        BadRadiance{"TruncatedScanline", Concat(Header("-Y 2 +X 8"), Concat(uniformScanline,
                                                                           {2, 2, 0, 8, 136})),
                    "HdrFile::LoadRgbe - truncated pixel data"},
        BadRadiance{"TruncatedFlatPixels", Concat(Header("-Y 2 +X 4"), Bytes(28, 129)),
                    "HdrFile::LoadRgbe - truncated pixel data"},
        BadRadiance{"BadRunCount", Concat(Header("-Y 1 +X 8"), {2, 2, 0, 8, 137, 1, 136, 1, 136, 1, 136, 1}),
                    "HdrFile::LoadRgbe - bad pixel data"},
        BadRadiance{"WrongScanlineWidth",
                    Concat(Header("-Y 2 +X 8"), Concat(uniformScanline, {2, 2, 1, 8, 136, 1, 136,
                                                                         1, 136, 1, 136, 1})),
                    "HdrFile::LoadRgbe - bad pixel data"}),
    CaseName());

TEST(HdrFileLoadRgbe, ADirectoryCannotBeRead)
{
    // The folder carries the .hdr extension so that Load picks the Radiance reader. On Linux a
    // directory can be opened for reading and fails only at the first read, hence a read error and
    // not an open error.
    const std::string folder = OutputPath("folder.hdr");
    std::filesystem::create_directories(folder);
    HdrFile image;
    testing::internal::CaptureStderr();
    EXPECT_EQ(FailureOf<std::invalid_argument>([&] { image.Load(folder); }),
              "HdrFile::LoadRgbe - cannot read the file");
    // The prefix is 17 characters long; the text after it isn't compared.
    EXPECT_EQ(testing::internal::GetCapturedStderr().substr(0, 17), "RGBE read error: ");
    ExpectEmpty(image);
}

// --- OpenEXR files ---------------------------------------------------------------------------

namespace {

// Writes float channels named in channelNames, each holding value(x, y, channel) over the
// data window (minX, minY) to (minX + width - 1, minY + height - 1).
template <typename Value>
std::string WriteExr(const std::string& name, const std::vector<const char*>& channelNames,
                     int minX, int minY, int width, int height, Value value)
{
    const std::string path = OutputPath(name);
    // Both corners belong to the window, hence the minus 1: a width of 5 from -3 covers -3 to 1,
    // and a height of 4 from 7 covers 7 to 10.
    const Imath::Box2i window(Imath::V2i(minX, minY), Imath::V2i(minX + width - 1, minY + height - 1));
    Imf::Header header(window, window);
    for (const char* channel : channelNames)
        header.channels().insert(channel, Imf::Channel(Imf::FLOAT));
    // Sized once and never resized, so the plane pointers given to the frame buffer stay valid
    // until the pixels are written.
    std::vector<std::vector<float>> planes(channelNames.size());
    Imf::FrameBuffer frameBuffer;
    for (size_t c = 0; c < channelNames.size(); ++c) {
        // The plane is filled before its address is taken, since push_back may move the buffer.
        // The callback gets x and y counted from 0, not window coordinates; Slice::Make accounts
        // for the window's origin.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                planes[c].push_back(value(x, y, static_cast<int>(c)));
        frameBuffer.insert(channelNames[c], Imf::Slice::Make(Imf::FLOAT, planes[c].data(), window,
                                                             sizeof(float), sizeof(float) * width));
    }
    // The channels have to be in the header by now, because the constructor writes it. The file is
    // completed when this object is destroyed on return, so callers always get the path of a
    // finished file.
    Imf::OutputFile file(path.c_str(), header);
    file.setFrameBuffer(frameBuffer);
    file.writePixels(height);
    return path;
}

// Position and channel can be read off the value: x 3, y 2, channel 1 gives 2031.25. Swapped axes,
// flipped rows or exchanged channels therefore change the pixels, and the quarter would be lost by
// any rounding to integers.
float ColourValue(int x, int y, int channel)
{
    return 1000.0f * y + 10.0f * x + channel + 0.25f;
}

}  // namespace

TEST(HdrFileLoadExr, ReadsColourChannelsTopRowFirst)
{
    // A data window away from the origin, channels stored in another order.
    const std::string path = WriteExr("colour.exr", {"B", "G", "R"}, -3, 7, 5, 4,
                                      [](int x, int y, int c) { return ColourValue(x, y, 2 - c); });
    HdrFile image;
    testing::internal::CaptureStdout();
    image.Load(path);
    EXPECT_EQ(SplitLines(testing::internal::GetCapturedStdout()),
              (std::vector<std::string>{"Name: " + path, "Dimensions: 5x4"}));
    // Interleaved as red, green, blue from the top row. The writer's 2 - c gives B the value of
    // component 2 and R that of component 0, so this order holds only if channels are matched by
    // name.
    std::vector<float> expected;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            for (int c = 0; c < 3; ++c)
                expected.push_back(ColourValue(x, y, c));
    ExpectPixels(image, expected);
    // The flags describe fields of a Radiance header, so an OpenEXR image has none set.
    EXPECT_EQ(image.GetValid(), 0);
}

TEST(HdrFileLoadExr, LuminanceGoesToAllThreeComponents)
{
    const std::string path =
        WriteExr("luminance.exr", {"Y"}, 0, 0, 3, 2, [](int x, int y, int) { return 1.5f * x + y; });
    HdrFile image;
    testing::internal::CaptureStdout();
    image.Load(path);
    testing::internal::GetCapturedStdout();
    std::vector<float> expected;
    // The single value is repeated three times per pixel: x 2, y 1 gives 4, 4, 4.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            expected.insert(expected.end(), 3, 1.5f * x + y);
    ExpectPixels(image, expected);
}

TEST(HdrFileLoadExr, FailuresThrowAndLeaveTheObjectEmpty)
{
    // The object is first filled from a Radiance file, so the OpenEXR reader must also clear what
    // the other reader stored.
    const std::string radiance = WriteRadiance("good.hdr", TestImage(8, 2), 8, 2, nullptr);
    const std::string noColour =
        WriteExr("depth.exr", {"Z"}, 0, 0, 2, 2, [](int, int, int) { return 1.0f; });
    const std::string garbage = OutputPath("garbage.exr");
    // The .exr extension alone picks the reader; the Radiance-like first line must not redirect
    // the load.
    WriteFile(garbage, ToBytes("#?RADIANCE\nnot an OpenEXR file\n"));
    const std::string truncated = OutputPath("truncated.exr");
    {
        std::ifstream in(WriteExr("whole.exr", {"R", "G", "B"}, 0, 0, 64, 64, ColourValue),
                         std::ios::binary);
        // The parentheses around the first iterator keep this from being parsed as a function
        // declaration.
        const Bytes whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        WriteFile(truncated, Bytes(whole.begin(), whole.begin() + whole.size() / 2));
    }
    struct Case {
        std::string path;
        std::string message;  // what the exception's message starts with
    };
    const Case cases[] = {
        {noColour, "HdrFile::LoadExr - no colour channels"},
        {garbage, "HdrFile::LoadExr - cannot read the file: "},
        {truncated, "HdrFile::LoadExr - cannot read the file: "},
    };
    for (const Case& c : cases) {
        HdrFile image;
        testing::internal::CaptureStdout();
        image.Load(radiance);
        testing::internal::GetCapturedStdout();
        const std::string message =
            FailureOf<std::invalid_argument>([&] { image.Load(c.path); });
        // Only the start is compared, as the text after the colon varies with the cause. substr
        // stops at the end of a shorter message, which then simply doesn't match.
        EXPECT_EQ(message.substr(0, c.message.size()), c.message) << c.path;
        ExpectEmpty(image);
    }
}
