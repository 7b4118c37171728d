/*
 * Converts float RGB pixels to and from four bytes, three mantissas sharing one exponent, and
 * moves images in that form through a stdio FILE. A file is handled in stream order, header first
 * and pixels after, because each call continues from the position the last one left. Writing packs
 * every pixel with FloatToRgbe, then stores it flat or splits a scanline into four component
 * planes that are run-length coded one by one. Reading rebuilds the planes and decodes them
 * through a constant table of scales. Failures are printed by ReportError, whose -1 is passed up
 * to the caller, while success is 0.
 */
#include "Rgbe.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace rgbe {

namespace {

constexpr int minEncodedWidth = 8;
// A width of at most 0x7FFF keeps the top bit of its high byte clear, and ReadPixelsRle relies on
// that bit to tell a scanline header from a pixel.
constexpr int maxEncodedWidth = 0x7FFF;
constexpr int headerLineSize = 128;
// Leaves out the terminator: ReadHeader may store 15 characters and a '\0', so programType must
// hold 16.
constexpr int programTypeLength = 15;
// The newline is part of the text because ReadHeader compares it with a whole line as fgets
// returns it.
constexpr const char* formatLine = "FORMAT=32-bit_rle_rgbe\n";

// 2^(exponent - 136) for every exponent byte, 0 for byte 0: the factor that turns a
// mantissa byte into its value. Halving a double from 1 is exact and every entry is a
// float (the smallest, 2^-135, is a denormal), so the table holds the same bits as
// float(ldexp(1.0, exponent - 136)).
struct ExponentTable {
    float scale[256];
};

// The 136 is the exponent bias of 128 plus 8 for the mantissa bits. Byte 129 halves 1 seven times
// and gives 1/128, so mantissa 128 with exponent 129 decodes to 1.0.
constexpr ExponentTable MakeExponentTable()
{
    ExponentTable table{};
    table.scale[0] = 0.0f;
    for (int exponent = 1; exponent < 256; ++exponent) {
        double value = 1.0;
        for (int step = exponent; step < 136; ++step)
            value *= 0.5;
        for (int step = 136; step < exponent; ++step)
            value *= 2.0;
        table.scale[exponent] = static_cast<float>(value);
    }
    return table;
}

constexpr ExponentTable exponentTable = MakeExponentTable();

inline void DecodePixel(float* rgb, unsigned char red, unsigned char green, unsigned char blue,
                        unsigned char exponent)
{
    const float scale = exponentTable.scale[exponent];
    rgb[0] = red * scale;
    rgb[1] = green * scale;
    rgb[2] = blue * scale;
}

// Recombines the four planes of one scanline into width pixels of 3 floats.
void DecodePlanes(float* __restrict rgb, const unsigned char* __restrict planes, int width)
{
    // Plane c starts at c * width, the layout that ReadPixelsRle fills. The __restrict promise
    // means rgb must not overlap planes.
    const unsigned char* red = planes;
    const unsigned char* green = planes + width;
    const unsigned char* blue = planes + 2 * width;
    const unsigned char* exponent = planes + 3 * width;
    for (int i = 0; i < width; ++i) {
        const float scale = exponentTable.scale[exponent[i]];
        rgb[3 * i] = static_cast<float>(red[i]) * scale;
        rgb[3 * i + 1] = static_cast<float>(green[i]) * scale;
        rgb[3 * i + 2] = static_cast<float>(blue[i]) * scale;
    }
}

// Negative and NaN components have no RGBE form; they are stored as 0 rather than being
// converted out of range.
inline unsigned char Mantissa(float scaled)
{
    // The cast truncates. It stays in a byte because FloatToRgbe scales the largest component to
    // below 256.
    return scaled > 0.0f ? static_cast<unsigned char>(scaled) : 0;
}

// Holds the FILE's lock for the duration of a read so that the unlocked byte reads below
// skip stdio's per-call locking.
class FileLock {
public:
    explicit FileLock(FILE* file) : file(file) { flockfile(file); }
    ~FileLock() { funlockfile(file); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    FILE* file;
};

// Reads count bytes; false on a short read.
inline bool ReadBytes(FILE* file, unsigned char* bytes, size_t count)
{
    return fread_unlocked(bytes, 1, count, file) == count;
}

// The caller must already hold the FILE's lock. A pixelCount of 0 or less reads nothing and
// succeeds.
int ReadPixelsUnlocked(FILE* file, float* data, int pixelCount)
{
    // Whole blocks of pixels per fread; on a short read the complete pixels read are kept.
    constexpr int blockPixels = 1024;
    unsigned char block[4 * blockPixels];
    while (pixelCount > 0) {
        const int wanted = pixelCount < blockPixels ? pixelCount : blockPixels;
        // With an item size of 4, got counts complete pixels, so a partial pixel at the end of the
        // file is not decoded.
        const int got = static_cast<int>(fread_unlocked(block, 4, wanted, file));
        for (int i = 0; i < got; ++i, data += 3)
            DecodePixel(data, block[4 * i], block[4 * i + 1], block[4 * i + 2], block[4 * i + 3]);
        if (got < wanted)
            return ReportError(ReadError, nullptr);
        pixelCount -= got;
    }
    return 0;
}

// Fills one component plane of a scanline from its packets.
int ReadPlane(FILE* file, unsigned char* plane, int width)
{
    unsigned char* position = plane;
    unsigned char* const end = plane + width;
    while (position < end) {
        // A packet starts with a count byte. Above 128 it is a run: 131, 7 stands for 7 7 7.
        // Otherwise that many literal bytes follow: 3, 7, 8, 9 stands for 7 8 9.
        const int countByte = getc_unlocked(file);
        const int valueByte = countByte == EOF ? EOF : getc_unlocked(file);
        if (valueByte == EOF)
            return ReportError(ReadError, nullptr);
        int count = countByte > 128 ? countByte - 128 : countByte;
        // Checked before anything is stored: a packet may not cross the end of its plane, and a
        // zero count is rejected because it describes no bytes.
        if (count == 0 || count > end - position)
            return ReportError(FormatError, "bad scanline data");
        if (countByte > 128) {
            std::memset(position, valueByte, count);
            position += count;
        } else {
            *position++ = static_cast<unsigned char>(valueByte);
            // The first literal was already consumed as valueByte, so only the remaining count - 1
            // bytes are read.
            if (--count > 0) {
                if (!ReadBytes(file, position, count))
                    return ReportError(ReadError, nullptr);
                position += count;
            }
        }
    }
    return 0;
}

}  // namespace

// The message is used only for format errors and other codes; read and write errors print errno's
// text through perror, so callers pass null there. The result is always -1, which lets callers
// return it directly.
int ReportError(int code, const char* message)
{
    switch (code) {
    case ReadError:
        perror("RGBE read error");
        break;
    case WriteError:
        perror("RGBE write error");
        break;
    case FormatError:
        fprintf(stderr, "RGBE bad file format: %s\n", message);
        break;
    default:
        fprintf(stderr, "RGBE error: %s\n", message);
        break;
    }
    return -1;
}

void FloatToRgbe(unsigned char rgbe[4], float red, float green, float blue)
{
    float largest = red;
    if (green > largest)
        largest = green;
    if (blue > largest)
        largest = blue;
    // Pixels this dark, and those with no positive component, become four zero bytes. This also
    // keeps zero out of the division below.
    if (static_cast<double>(largest) < 1e-32) {
        rgbe[0] = rgbe[1] = rgbe[2] = rgbe[3] = 0;
        return;
    }
    int exponent = 0;
    // frexp gives a fraction from 0.5 to below 1, so the scale is a power of two that brings the
    // largest component to 128 or more but below 256. For (1, 0.5, 0.25) the fraction is 0.5, the
    // exponent 1 and the scale 128, giving the bytes 128, 64, 32, 129.
    const float scale = static_cast<float>(std::frexp(largest, &exponent) * 256.0 / largest);
    rgbe[0] = Mantissa(red * scale);
    rgbe[1] = Mantissa(green * scale);
    rgbe[2] = Mantissa(blue * scale);
    rgbe[3] = static_cast<unsigned char>(exponent + 128);
}

void RgbeToFloat(float* red, float* green, float* blue, const unsigned char rgbe[4])
{
    const float scale = exponentTable.scale[rgbe[3]];
    *red = rgbe[0] * scale;
    *green = rgbe[1] * scale;
    *blue = rgbe[2] * scale;
}

// A null info, or a clear bit in valid, leaves out the optional line; only the program type then
// falls back to a default.
int WriteHeader(FILE* file, int width, int height, const HeaderInfo* info)
{
    const char* programType = "RGBE";
    if (info && (info->valid & ValidProgramType))
        programType = info->programType;
    if (fprintf(file, "#?%s\n", programType) < 0)
        return ReportError(WriteError, nullptr);
    if (info && (info->valid & ValidGamma) && fprintf(file, "GAMMA=%g\n", info->gamma) < 0)
        return ReportError(WriteError, nullptr);
    if (info && (info->valid & ValidExposure) &&
        fprintf(file, "EXPOSURE=%g\n", info->exposure) < 0)
        return ReportError(WriteError, nullptr);
    // formatLine already ends in a newline, so the one added here makes the blank line that
    // ReadHeader requires next.
    if (fprintf(file, "%s\n", formatLine) < 0)
        return ReportError(WriteError, nullptr);
    if (fprintf(file, "-Y %d +X %d\n", height, width) < 0)
        return ReportError(WriteError, nullptr);
    return 0;
}

// Passing a null info skips the parsing of program type, gamma and exposure, but the layout is
// still checked. Width and height are set only on success.
int ReadHeader(FILE* file, int* width, int* height, HeaderInfo* info)
{
    char line[headerLineSize];
    if (info) {
        info->valid = 0;
        info->programType[0] = '\0';
        info->gamma = 1.0f;
        info->exposure = 1.0f;
    }
    if (!fgets(line, sizeof line, file))
        return ReportError(ReadError, nullptr);
    if (info && line[0] == '#' && line[1] == '?') {
        info->valid |= ValidProgramType;
        int length = 0;
        // The name ends at the first whitespace or after 15 characters; the rest of the line is
        // dropped.
        for (const char* source = line + 2; length < programTypeLength; ++source, ++length) {
            const char c = *source;
            if (c == '\0' || c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
                c == '\r')
                break;
            info->programType[length] = c;
        }
        info->programType[length] = '\0';
        if (!fgets(line, sizeof line, file))
            return ReportError(ReadError, nullptr);
    }
    for (;;) {
        // The FORMAT line must come before the first blank line. Unknown lines ahead of it are
        // skipped, and a repeated GAMMA or EXPOSURE keeps the last value.
        if (line[0] == '\0' || line[0] == '\n')
            return ReportError(FormatError, "no FORMAT specifier found");
        if (std::strcmp(line, formatLine) == 0)
            break;
        float value = 0.0f;
        if (info && sscanf(line, "GAMMA=%g", &value) == 1) {
            info->gamma = value;
            info->valid |= ValidGamma;
        } else if (info && sscanf(line, "EXPOSURE=%g", &value) == 1) {
            info->exposure = value;
            info->valid |= ValidExposure;
        }
        if (!fgets(line, sizeof line, file))
            return ReportError(ReadError, nullptr);
    }
    if (!fgets(line, sizeof line, file))
        return ReportError(ReadError, nullptr);
    if (std::strcmp(line, "\n") != 0)
        return ReportError(FormatError, "missing blank line after FORMAT specifier");
    if (!fgets(line, sizeof line, file))
        return ReportError(ReadError, nullptr);
    // Scanned wide and saturated, so that sizes beyond an int stay huge instead of wrapping.
    long scannedHeight = 0;
    long scannedWidth = 0;
    // Only this axis order and these signs are accepted; any other orientation fails to match and
    // is a format error.
    if (sscanf(line, "-Y %ld +X %ld", &scannedHeight, &scannedWidth) < 2)
        return ReportError(FormatError, "missing image size specifier");
    auto saturate = [](long value) {
        return static_cast<int>(value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : value);
    };
    *height = saturate(scannedHeight);
    *width = saturate(scannedWidth);
    return 0;
}

int WritePixels(FILE* file, const float* data, int pixelCount)
{
    unsigned char rgbe[4];
    for (int i = 0; i < pixelCount; ++i, data += 3) {
        FloatToRgbe(rgbe, data[0], data[1], data[2]);
        if (fwrite(rgbe, sizeof rgbe, 1, file) < 1)
            return ReportError(WriteError, nullptr);
    }
    return 0;
}

int ReadPixels(FILE* file, float* data, int pixelCount)
{
    FileLock lock(file);
    return ReadPixelsUnlocked(file, data, pixelCount);
}

// Finds the next run of at least 4 equal bytes, writes what precedes it as literals or one short
// run, then writes the run. The bytes 5 5 5 1 2 9 9 9 9 9 become 5, 5 5 5 1 2 and then 133, 9.
int WriteBytesRle(FILE* file, const unsigned char* bytes, int count)
{
    constexpr int minRunLength = 4;
    // A run's count byte is 128 plus its length, so 127 is the most a byte can hold. A literal
    // count of 128 is still free, since runs start at 129.
    constexpr int maxRunLength = 127;
    constexpr int maxLiteralLength = 128;
    int current = 0;
    while (current < count) {
        int runStart = current;
        int runCount = 0;
        int oldRunCount = 0;
        while (runCount < minRunLength && runStart < count) {
            // Steps over the run just measured, which was too short; the first pass adds 0. At the
            // end of the input this moves runStart to count, so a short tail is written with the
            // preceding bytes.
            runStart += runCount;
            oldRunCount = runCount;
            runCount = 1;
            while (runStart + runCount < count && runCount < maxRunLength &&
                   bytes[runStart + runCount] == bytes[runStart])
                ++runCount;
        }
        // A repeat of 2 or 3 that reaches the long run (or the end) on its own is a short run.
        if (oldRunCount > 1 && oldRunCount == runStart - current) {
            const unsigned char packet[2] = {static_cast<unsigned char>(128 + oldRunCount),
                                             bytes[current]};
            if (fwrite(packet, sizeof packet, 1, file) < 1)
                return ReportError(WriteError, nullptr);
            // Leaves nothing for the literal loop below. With 5 5 5 9 9 9 9 the output is 131, 5
            // and then 132, 9.
            current = runStart;
        }
        while (current < runStart) {
            int literalCount = runStart - current;
            if (literalCount > maxLiteralLength)
                literalCount = maxLiteralLength;
            const unsigned char countByte = static_cast<unsigned char>(literalCount);
            if (fwrite(&countByte, 1, 1, file) < 1 ||
                fwrite(bytes + current, literalCount, 1, file) < 1)
                return ReportError(WriteError, nullptr);
            current += literalCount;
        }
        // False only when the input ended before a long run was found.
        if (runCount >= minRunLength) {
            const unsigned char packet[2] = {static_cast<unsigned char>(128 + runCount),
                                             bytes[runStart]};
            if (fwrite(packet, sizeof packet, 1, file) < 1)
                return ReportError(WriteError, nullptr);
            current += runCount;
        }
    }
    return 0;
}

// Widths outside the encodable range, or a failed allocation, fall back to flat pixels, which
// ReadPixelsRle also accepts.
int WritePixelsRle(FILE* file, const float* data, int scanlineWidth, int scanlineCount)
{
    if (scanlineWidth < minEncodedWidth || scanlineWidth > maxEncodedWidth)
        return WritePixels(file, data, scanlineWidth * scanlineCount);
    unsigned char* planes = static_cast<unsigned char*>(std::malloc(4 * scanlineWidth));
    if (!planes)
        return WritePixels(file, data, scanlineWidth * scanlineCount);
    for (int line = 0; line < scanlineCount; ++line) {
        // Two marker bytes, then the width with its high byte first: 1000 is stored as 3, 232.
        const unsigned char scanlineHeader[4] = {2, 2,
                                                 static_cast<unsigned char>(scanlineWidth >> 8),
                                                 static_cast<unsigned char>(scanlineWidth & 0xFF)};
        if (fwrite(scanlineHeader, sizeof scanlineHeader, 1, file) < 1) {
            std::free(planes);
            return ReportError(WriteError, nullptr);
        }
        for (int i = 0; i < scanlineWidth; ++i, data += 3) {
            unsigned char rgbe[4];
            FloatToRgbe(rgbe, data[0], data[1], data[2]);
            for (int component = 0; component < 4; ++component)
                planes[component * scanlineWidth + i] = rgbe[component];
        }
        for (int component = 0; component < 4; ++component) {
            // WriteBytesRle has already reported the error, so only the buffer is released here.
            if (WriteBytesRle(file, planes + component * scanlineWidth, scanlineWidth) != 0) {
                std::free(planes);
                return -1;
            }
        }
    }
    std::free(planes);
    return 0;
}

// Each scanline is decoded into data only after all four of its planes have been read, so a failed
// scanline leaves its part of data untouched.
int ReadPixelsRle(FILE* file, float* data, int scanlineWidth, int scanlineCount)
{
    if (scanlineWidth < minEncodedWidth || scanlineWidth > maxEncodedWidth)
        return ReadPixels(file, data, scanlineWidth * scanlineCount);
    FileLock lock(file);
    unsigned char* planes = nullptr;
    int result = 0;
    for (int remaining = scanlineCount; remaining > 0 && result == 0; --remaining) {
        unsigned char scanlineHeader[4];
        if (!ReadBytes(file, scanlineHeader, sizeof scanlineHeader)) {
            result = ReportError(ReadError, nullptr);
            break;
        }
        // A pixel from FloatToRgbe cannot pass for a header: unless it is all zero, its largest
        // mantissa is at least 128, while a header has 2, 2 and a third byte below 128.
        if (scanlineHeader[0] != 2 || scanlineHeader[1] != 2 || (scanlineHeader[2] & 0x80)) {
            // Not encoded from here on: these 4 bytes are the next pixel.
            RgbeToFloat(&data[0], &data[1], &data[2], scanlineHeader);
            // remaining still includes the current scanline, and one of its pixels is already
            // decoded: with width 100 and 3 scanlines left, 299 pixels follow.
            result = ReadPixelsUnlocked(file, data + 3, scanlineWidth * remaining - 1);
            break;
        }
        if ((scanlineHeader[2] << 8 | scanlineHeader[3]) != scanlineWidth) {
            result = ReportError(FormatError, "wrong scanline width");
            break;
        }
        // Allocated at the first encoded scanline and reused for the rest; a flat image never
        // needs it, and free accepts the null.
        if (!planes) {
            planes = static_cast<unsigned char*>(std::malloc(4 * scanlineWidth));
            if (!planes) {
                result = ReportError(MemoryError, "unable to allocate buffer space");
                break;
            }
        }
        for (int component = 0; component < 4 && result == 0; ++component)
            result = ReadPlane(file, planes + component * scanlineWidth, scanlineWidth);
        if (result != 0)
            break;
        DecodePlanes(data, planes, scanlineWidth);
        data += 3 * scanlineWidth;
    }
    std::free(planes);
    return result;
}

}  // namespace rgbe
