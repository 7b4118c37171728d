// Decoding the light probe: the run-length encoded file as shipped, and a flat copy of it.
// Bytes per second count the file's pixel data; items per second count pixels.
#include "HdrFile.h"
#include "Rgbe.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <vector>

namespace {

// Goes up twice from this source file, past bench to the root, so the probe is found from any
// working directory if the compiler was given an absolute path. It must be defined before
// probePath, which is built from it.
const std::filesystem::path sourceRoot = std::filesystem::path(__FILE__).parent_path().parent_path();
const std::string probePath = (sourceRoot / "data/probes/velmora_probe.hdr").string();

struct Probe {
    int width = 0;
    int height = 0;
    std::vector<float> pixels;
};

// Decodes the probe once through HdrFile and keeps a copy of the pixels, three floats each, as the
// reference for Decode and the source of the flat file. It also clears the state of std::cout, so
// calling it while output is silenced would turn output back on.
const Probe& LoadProbe()
{
    static const Probe probe = [] {
        HdrFile image;
        std::cout.setstate(std::ios::failbit);  // keep the description out of the report
        image.Load(probePath);
        std::cout.clear();
        Probe loaded;
        loaded.width = image.GetWidth();
        loaded.height = image.GetHeight();
        loaded.pixels.assign(image.GetData(),
                             image.GetData() + static_cast<size_t>(loaded.width) * loaded.height * 3);
        return loaded;
    }();
    return probe;
}

// Written on first use from the reference pixels, replacing any file left by an earlier run. A
// failure aborts, as there is no benchmark state here to report it to.
const std::string& FlatProbePath()
{
    static const std::string path = [] {
        const Probe& probe = LoadProbe();
        const std::string flat =
            (std::filesystem::temp_directory_path() / "velmora_probe_flat.hdr").string();
        FILE* file = fopen(flat.c_str(), "wb");
        if (!file || rgbe::WriteHeader(file, probe.width, probe.height, nullptr) != 0 ||
            rgbe::WritePixels(file, probe.pixels.data(), probe.width * probe.height) != 0)
            std::abort();
        fclose(file);
        return flat;
    }();
    return path;
}

// Times opening, header and pixels together, but counts only the bytes after the header. The
// reference is loaded before the loop, so its decoding is not timed.
void Decode(benchmark::State& state, const std::string& path)
{
    const Probe& probe = LoadProbe();
    std::vector<float> pixels(probe.pixels.size());
    long pixelBytes = 0;
    for (auto _ : state) {
        FILE* file = fopen(path.c_str(), "rb");
        // The buffer has to be set before the first read from the stream. It holds 65,536 bytes.
        setvbuf(file, nullptr, _IOFBF, 1 << 16);
        int width = 0, height = 0;
        if (rgbe::ReadHeader(file, &width, &height, nullptr) != 0 || width != probe.width ||
            height != probe.height) {
            state.SkipWithError("bad header");
            break;
        }
        const long start = ftell(file);
        if (rgbe::ReadPixelsRle(file, pixels.data(), width, height) != 0) {
            state.SkipWithError("bad pixels");
            break;
        }
        pixelBytes = ftell(file) - start;
        fclose(file);
        benchmark::DoNotOptimize(pixels.data());
    }
    // Compares exactly, without a tolerance, so the flat copy must give back the very same floats.
    // Done once after the loop, on the last decoded pixels.
    if (pixels != probe.pixels)
        state.SkipWithError("decoded pixels differ from HdrFile's");
    state.SetBytesProcessed(state.iterations() * pixelBytes);
    state.SetItemsProcessed(state.iterations() * probe.width * probe.height);
}

void BM_DecodeEncodedProbe(benchmark::State& state)
{
    Decode(state, probePath);
}
BENCHMARK(BM_DecodeEncodedProbe)->Unit(benchmark::kMillisecond);

void BM_DecodeFlatProbe(benchmark::State& state)
{
    Decode(state, FlatProbePath());
}
BENCHMARK(BM_DecodeFlatProbe)->Unit(benchmark::kMillisecond);

// The whole start-up load: open, header, checks, one allocation, decode.
void BM_HdrFileLoadProbe(benchmark::State& state)
{
    std::cout.setstate(std::ios::failbit);
    for (auto _ : state) {
        HdrFile image;
        image.Load(probePath);
        benchmark::DoNotOptimize(image.GetData());
    }
    std::cout.clear();
    // LoadProbe may do its first decode here if no other benchmark ran before, which is harmless
    // to the timing because the loop is over.
    state.SetItemsProcessed(state.iterations() * LoadProbe().width * LoadProbe().height);
}
BENCHMARK(BM_HdrFileLoadProbe)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
