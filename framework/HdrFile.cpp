/*
 * Decodes a Radiance or OpenEXR image into one heap array of three floats per pixel. Load picks
 * the reader from the name and resolves the path through DataFolders, while the public LoadRgbe
 * and LoadExr wrap the name unresolved and join the same private readers. Each reader releases the
 * old image first, decodes into a local owner and fills the members only once decoding has
 * succeeded, so a refused file leaves the object empty.
 */
#include "HdrFile.h"

#include "DataFolders.h"
#include "Rgbe.h"

// The browser's build has no OpenEXR: its programs read Radiance probes only.
#ifndef __EMSCRIPTEN__
#include <ImfChannelList.h>
#include <ImfFrameBuffer.h>
#include <ImfHeader.h>
#include <ImfInputFile.h>
#endif
#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <iostream>
#include <memory>
#include <stdexcept>

namespace {

// unique_ptr calls its deleter only for a non-null pointer, so a failed fopen never reaches
// fclose.
struct FileCloser {
    void operator()(FILE* file) const { fclose(file); }
};
using FilePointer = std::unique_ptr<FILE, FileCloser>;

// The fewest bytes that can hold the pixels: every encoded scanline has a 4-byte header and
// four planes of at least one 2-byte packet per 127 bytes; flat pixels take 4 bytes each.
long long MinimumPixelBytes(int width, int height)
{
    if (width < 8 || width > 0x7FFF)
        return 4LL * width * height;
    // For width 128 and height 2: 254 / 127 = 2 packets per plane, 4 + 4 * 2 * 2 = 20 bytes per
    // scanline, 40 in all. From width 8 up this is less than flat pixels take, so it is a lower
    // bound for both layouts.
    return height * (4 + 4 * 2 * ((width + 126) / 127LL));
}

// Bytes left from the current position, or -1 when the file's size is unknown (a pipe).
long long RemainingBytes(FILE* file)
{
    struct stat status;
    const long position = ftell(file);
    if (position < 0 || fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode))
        return -1;
    return static_cast<long long>(status.st_size) - position;
}

// Names what stopped the codec, from the stream's state after its failure.
std::invalid_argument ReadFailure(FILE* file, const char* truncated, const char* malformed)
{
    // The error flag is tested first because a failed read is not a short file. With neither flag
    // set, the bytes were there but the codec rejected them.
    if (ferror(file))
        return std::invalid_argument("HdrFile::LoadRgbe - cannot read the file");
    return std::invalid_argument(feof(file) ? truncated : malformed);
}

}  // namespace

HdrFile::HdrFile()
    : width(0), height(0), data(nullptr), valid(0), gamma(1.0f), exposure(1.0f)
{
}

HdrFile::~HdrFile()
{
    Release();
}

// Safe to repeat, since delete[] accepts null: Load calls it and the chosen reader calls it again.
// The values must match the constructor's, as they define the empty object.
void HdrFile::Release()
{
    delete[] data;
    data = nullptr;
    width = 0;
    height = 0;
    valid = 0;
    programType.clear();
    gamma = 1.0f;
    exposure = 1.0f;
}

void HdrFile::CheckSize(const char* operation, long long width, long long height)
{
    // Tested before the product, because two negative sides would multiply to a positive count.
    if (width <= 0 || height <= 0)
        throw std::invalid_argument(std::string("HdrFile::") + operation + " - invalid image size");
    // 50000 x 50000 gives 2,500,000,000, above INT_MAX, and is refused. The limit is on pixels,
    // not floats, so callers compute the array length in size_t.
    if (width * height > INT_MAX)
        throw std::invalid_argument(std::string("HdrFile::") + operation + " - image too large");
}

HdrFile::Format HdrFile::FormatOf(const std::string& fileName)
{
    // Without this guard size() - 4 would wrap around for a shorter name and substr would throw.
    if (fileName.size() < 4)
        return Format::Unknown;
    const std::string extension = fileName.substr(fileName.size() - 4);
    if (extension == ".hdr")
        return Format::Radiance;
    if (extension == ".exr")
        return Format::OpenExr;
    return Format::Unknown;
}

void HdrFile::Load(const std::string& fileName)
{
    // Released here as well as in the readers, so that a name refused before any reader runs also
    // leaves the object empty.
    Release();
    if (fileName.size() < 4)
        throw std::out_of_range("HdrFile::Load - file name too short");
    const DataFile found = DataFolders::Find(fileName);
    switch (FormatOf(fileName)) {
    case Format::Radiance:
        LoadRgbe(found, fileName);
        break;
    case Format::OpenExr:
        LoadExr(found, fileName);
        break;
    case Format::Unknown:
        throw std::invalid_argument("HdrFile::Load - unrecognized format");
    }
}

void HdrFile::LoadRgbe(const std::string& fileName)
{
    // The empty notFound means that a failed open names no folders.
    LoadRgbe(DataFile{fileName, ""}, fileName);
}

void HdrFile::LoadRgbe(const DataFile& found, const std::string& fileName)
{
    Release();
    FilePointer file(fopen(found.path.c_str(), "rb"));
    if (!file)
        throw std::invalid_argument("HdrFile::LoadRgbe - cannot open the file" + found.notFound);
    // A large buffer keeps the decoder's byte reads from waiting on small refills.
    setvbuf(file.get(), nullptr, _IOFBF, 1 << 16);

    rgbe::HeaderInfo info;
    int fileWidth = 0;
    int fileHeight = 0;
    if (rgbe::ReadHeader(file.get(), &fileWidth, &fileHeight, &info) != 0)
        throw ReadFailure(file.get(), "HdrFile::LoadRgbe - truncated header",
                          "HdrFile::LoadRgbe - bad header");
    CheckSize("LoadRgbe", fileWidth, fileHeight);
    // A 20000 x 20000 header asks for 4.8 GB of floats, so it is refused before the allocation
    // unless at least 25,360,000 bytes follow. With an unknown size (-1) the decoder has to find
    // the end itself.
    const long long remaining = RemainingBytes(file.get());
    if (remaining >= 0 && remaining < MinimumPixelBytes(fileWidth, fileHeight))
        throw std::invalid_argument("HdrFile::LoadRgbe - truncated pixel data");

    std::unique_ptr<float[]> pixels(new float[static_cast<size_t>(fileWidth) * fileHeight * 3]);
    if (rgbe::ReadPixelsRle(file.get(), pixels.get(), fileWidth, fileHeight) != 0)
        throw ReadFailure(file.get(), "HdrFile::LoadRgbe - truncated pixel data",
                          "HdrFile::LoadRgbe - bad pixel data");
    file.reset();

    // Release frees this with delete[], so the array must come from new[].
    data = pixels.release();
    width = fileWidth;
    height = fileHeight;
    valid = info.valid;
    programType = info.programType;
    gamma = info.gamma;
    exposure = info.exposure;

    std::cout << "Name: " << fileName << std::endl;
    std::cout << "Dimensions: " << width << "x" << height << std::endl;
    std::cout << "Valid: " << valid << std::endl;
    std::cout << "Program type: " << programType << std::endl;
    std::cout << "Gamma: " << gamma << std::endl;
    std::cout << "Exposure: " << exposure << std::endl;
}

void HdrFile::LoadExr(const std::string& fileName)
{
    LoadExr(DataFile{fileName, ""}, fileName);
}

void HdrFile::LoadExr(const DataFile& found, const std::string& fileName)
{
    Release();
    // Opened only as a probe and closed at once, so that a missing file gets the message with the
    // folders tried; InputFile opens the path again.
    if (!FilePointer(fopen(found.path.c_str(), "rb")))
        throw std::invalid_argument("HdrFile::LoadExr - cannot open the file" + found.notFound);

#ifdef __EMSCRIPTEN__
    static_cast<void>(fileName);
    throw std::invalid_argument("HdrFile::LoadExr - OpenEXR is not read in the browser");
#else
    std::unique_ptr<float[]> pixels;
    int fileWidth = 0;
    int fileHeight = 0;
    try {
        Imf::InputFile file(found.path.c_str());
        const Imath::Box2i window = file.header().dataWindow();
        // The window includes both corners: 0 to 639 is 640 pixels. 1LL widens the subtraction,
        // and the int versions below rely on this check having passed.
        CheckSize("LoadExr", 1LL + window.max.x - window.min.x, 1LL + window.max.y - window.min.y);
        fileWidth = window.max.x - window.min.x + 1;
        fileHeight = window.max.y - window.min.y + 1;

        // Colour images give R, G and B; a luminance-only image gives Y to all three.
        const Imf::ChannelList& channels = file.header().channels();
        const bool hasColour = channels.findChannel("R") || channels.findChannel("G") ||
                               channels.findChannel("B");
        if (!hasColour && !channels.findChannel("Y"))
            throw std::invalid_argument("HdrFile::LoadExr - no colour channels");
        pixels.reset(new float[static_cast<size_t>(fileWidth) * fileHeight * 3]);
        const size_t xStride = 3 * sizeof(float);
        const size_t yStride = xStride * fileWidth;
        Imf::FrameBuffer frameBuffer;
        const char* const names[3] = {"R", "G", "B"};
        // Component 0, 1 or 2 offsets the slice to its float within the 12-byte pixel. Luminance
        // fills only the first float, and the loop after readPixels copies it to the other two.
        for (int component = 0; component < (hasColour ? 3 : 1); ++component)
            frameBuffer.insert(hasColour ? names[component] : "Y",
                               Imf::Slice::Make(Imf::FLOAT, pixels.get() + component, window,
                                                xStride, yStride));
        file.setFrameBuffer(frameBuffer);
        file.readPixels(window.min.y, window.max.y);
        if (!hasColour) {
            float* const end = pixels.get() + static_cast<size_t>(fileWidth) * fileHeight * 3;
            for (float* pixel = pixels.get(); pixel < end; pixel += 3)
                pixel[1] = pixel[2] = pixel[0];
        }
    } catch (const std::invalid_argument&) {
        // Keeps this class's own messages from being wrapped by the next handler, so it must stay
        // ahead of it.
        throw;
    } catch (const std::exception& error) {
        throw std::invalid_argument(std::string("HdrFile::LoadExr - cannot read the file: ") +
                                    error.what());
    }

    // The Radiance header fields keep the values Release gave them.
    data = pixels.release();
    width = fileWidth;
    height = fileHeight;

    std::cout << "Name: " << fileName << std::endl;
    std::cout << "Dimensions: " << width << "x" << height << std::endl;
#endif
}
