#pragma once

#include <cstdio>

// Reader and writer of Radiance HDR pictures (".hdr"): a text header, then RGBE pixels
// (three 8-bit mantissas sharing one 8-bit exponent), flat or run-length encoded per scanline.
// Free functions on caller-owned FILEs and arrays; they keep no state between calls. Each
// returns 0 on success, or reports the failure on stderr and returns -1.
namespace rgbe {

struct HeaderInfo {
    int valid;             // which of the fields below hold values: Valid* bits
    char programType[16];  // the word after "#?" on the first line
    float gamma;           // 1.0 when the header has no GAMMA line
    float exposure;        // 1.0 when the header has no EXPOSURE line
};

enum : int {
    ValidProgramType = 0x01,
    ValidGamma = 0x02,
    ValidExposure = 0x04,
};

enum ErrorCode : int {
    ReadError = 0,
    WriteError = 1,
    FormatError = 2,
    MemoryError = 3,
};

// Prints the report for code (the message is ignored for read and write errors); returns -1.
int ReportError(int code, const char* message);

void FloatToRgbe(unsigned char rgbe[4], float red, float green, float blue);
void RgbeToFloat(float* red, float* green, float* blue, const unsigned char rgbe[4]);

// info may be null everywhere.
int WriteHeader(FILE* file, int width, int height, const HeaderInfo* info);
// Leaves the file at the first pixel byte.
int ReadHeader(FILE* file, int* width, int* height, HeaderInfo* info);

// Flat 4-byte pixels; data holds 3 floats (red, green, blue) per pixel.
int WritePixels(FILE* file, const float* data, int pixelCount);
int ReadPixels(FILE* file, float* data, int pixelCount);

// Run-length encodes one component plane of one scanline.
int WriteBytesRle(FILE* file, const unsigned char* bytes, int count);
// Widths of 8 to 32767 are run-length encoded, others written flat.
int WritePixelsRle(FILE* file, const float* data, int scanlineWidth, int scanlineCount);
// Reads encoded scanlines, switching to flat pixels where the file stops encoding them.
int ReadPixelsRle(FILE* file, float* data, int scanlineWidth, int scanlineCount);

}  // namespace rgbe
