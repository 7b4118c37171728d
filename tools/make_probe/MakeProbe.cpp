// make_probe INPUT OUTPUT.hdr [FACTOR]: reads a high-dynamic-range image (OpenEXR or Radiance)
// and writes it as a run-length encoded Radiance picture, optionally shrunk by an integer
// factor with a box filter.
#include "HdrFile.h"
#include "Rgbe.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Each output pixel is the mean of a factor x factor block; partial blocks at the right and
// bottom edges are dropped.
std::vector<float> BoxDownscale(const float* pixels, int width, int height, int factor,
                                int& outWidth, int& outHeight)
{
    outWidth = width / factor;
    outHeight = height / factor;
    std::vector<float> result(static_cast<size_t>(outWidth) * outHeight * 3, 0.0f);
    const double weight = 1.0 / (static_cast<double>(factor) * factor);
    for (int y = 0; y < outHeight; ++y) {
        for (int x = 0; x < outWidth; ++x) {
            double sum[3] = {0.0, 0.0, 0.0};
            for (int dy = 0; dy < factor; ++dy) {
                const float* row = pixels + (static_cast<size_t>(y * factor + dy) * width + x * factor) * 3;
                for (int dx = 0; dx < factor * 3; ++dx)
                    sum[dx % 3] += row[dx];
            }
            float* out = &result[(static_cast<size_t>(y) * outWidth + x) * 3];
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<float>(sum[c] * weight);
        }
    }
    return result;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4) {
        std::cerr << "usage: make_probe INPUT.exr|INPUT.hdr OUTPUT.hdr [FACTOR]" << std::endl;
        return 2;
    }
    const std::string output = argv[2];
    const int factor = argc == 4 ? std::atoi(argv[3]) : 1;
    if (factor < 1) {
        std::cerr << "make_probe: the factor must be a positive integer" << std::endl;
        return 2;
    }

    HdrFile image;
    try {
        image.Load(argv[1]);
    } catch (const std::exception& error) {
        std::cerr << "make_probe: " << error.what() << std::endl;
        return 1;
    }
    int width = image.GetWidth();
    int height = image.GetHeight();
    std::vector<float> pixels(image.GetData(), image.GetData() + static_cast<size_t>(width) * height * 3);
    if (factor > 1)
        pixels = BoxDownscale(image.GetData(), width, height, factor, width, height);
    if (width < 1 || height < 1) {
        std::cerr << "make_probe: the factor leaves no pixels" << std::endl;
        return 1;
    }

    FILE* file = fopen(output.c_str(), "wb");
    if (!file) {
        perror(output.c_str());
        return 1;
    }
    // Linear radiance, as the source stores it.
    rgbe::HeaderInfo info = {rgbe::ValidProgramType | rgbe::ValidGamma | rgbe::ValidExposure,
                             "RADIANCE", 1.0f, 1.0f};
    const bool written = rgbe::WriteHeader(file, width, height, &info) == 0 &&
                         rgbe::WritePixelsRle(file, pixels.data(), width, height) == 0;
    if (fclose(file) != 0 || !written) {
        std::cerr << "make_probe: cannot write " << output << std::endl;
        return 1;
    }
    std::cout << "Wrote " << output << ": " << width << "x" << height << std::endl;
    return 0;
}
