// libFuzzer target for the Radiance reader: every input is read twice, by the codec straight
// into an array of exactly the size its header claims, and by HdrFile from a file.
#include "HdrFile.h"
#include "Rgbe.h"
#include "ScratchFile.h"

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

std::string scratchFile;

// The codec's own path: header, then pixels into a heap array with nothing to spare, so that
// the address sanitizer sees any write past it.
void ReadWithCodec(const uint8_t* bytes, size_t size)
{
    FILE* file = fmemopen(const_cast<uint8_t*>(bytes), size, "rb");
    if (!file)
        return;
    int width = 0, height = 0;
    rgbe::HeaderInfo info;
    if (rgbe::ReadHeader(file, &width, &height, &info) == 0 && width > 0 && height > 0 &&
        static_cast<long long>(width) * height <= (1 << 20)) {
        std::unique_ptr<float[]> pixels(new float[static_cast<size_t>(width) * height * 3]);
        rgbe::ReadPixelsRle(file, pixels.get(), width, height);
    }
    fclose(file);
}

void ReadWithHdrFile(const uint8_t* bytes, size_t size)
{
    FILE* file = fopen(scratchFile.c_str(), "wb");
    if (!file)
        return;
    fwrite(bytes, 1, size, file);
    fclose(file);
    HdrFile image;
    try {
        image.LoadRgbe(scratchFile);
    } catch (const std::invalid_argument&) {
        if (image.GetData() || image.GetWidth() || image.GetHeight())
            __builtin_trap();  // a failed load must leave the object empty
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    scratchFile = FuzzScratchFile("rgbe_fuzz", "hdr");
    // Rejected inputs are reported on stderr and accepted ones described on stdout: keep both
    // out of the fuzzer's log. Sanitizer reports write to the descriptor, not to these streams.
    std::cout.setstate(std::ios::failbit);
    if (FILE* quiet = fopen("/dev/null", "w"))
        stderr = quiet;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    ReadWithCodec(bytes, size);
    ReadWithHdrFile(bytes, size);
    return 0;
}
