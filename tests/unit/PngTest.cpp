// PNG files as the driver, the study and the reference checks write and read them: every value
// of every channel back as it was written, transparent pixels' colours included.
#include "Png.h"
#include "ScratchFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

TEST(Png, GivesBackEveryValueOfEveryChannel)
{
    // 256 x 3 pixels: each row runs one channel through 0..255 against the others' reverse, the
    // alpha among them, so that a swapped channel, a premultiplied or dropped alpha or a wrong
    // row length shows.
    Image written;
    written.width = 256;
    written.height = 3;
    for (int y = 0; y < written.height; ++y) {
        for (int x = 0; x < written.width; ++x) {
            for (int c = 0; c < 4; ++c)
                written.pixels.push_back(static_cast<uint8_t>(c == y || (y == 2 && c == 3) ? x : 255 - x));
        }
    }
    const std::string path = scratch_files::Path("png/" + scratch_files::TestFolder() + "/values.png");
    WritePng(path, written);
    const Image read = ReadPng(path);
    EXPECT_EQ(read.width, written.width);
    EXPECT_EQ(read.height, written.height);
    EXPECT_EQ(read.pixels, written.pixels);
}

TEST(Png, NamesTheFileItCannotReadOrDecode)
{
    const std::string text = scratch_files::Write("png/" + scratch_files::TestFolder() + "/text.png", "not a PNG file\n");
    const std::string folder = std::filesystem::path(text).parent_path().string();
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {folder + "/missing.png", "cannot read " + folder + "/missing.png"},
        {text, "cannot decode " + text},
    };
    for (const auto& test : cases) {
        try {
            ReadPng(test.path);
            ADD_FAILURE() << test.path;
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()).substr(0, test.message.size()), test.message);
        }
    }
    EXPECT_THROW(WritePng(folder + "/no/such/folder.png", Image{}), std::runtime_error);
}

}  // namespace
