// reference_diff FRAMES REFERENCES [RENDERER]: how far each frame kept by the reference checks
// with REFERENCE_FRAMES_DIR=FRAMES (FRAMES/REFERENCE/TEST.png) lies from REFERENCES/REFERENCE.png.
// Prints one row per frame that differs at all: the pixels off by more than 0, 1, 2, 4 and 8
// levels in their largest channel, and the largest difference; then a summary line; then, per
// reference, the spread measured as a tolerance line of REFERENCES/PROGRAM/tolerances.txt for
// RENDERER (default llvmpipe): the largest difference and the most pixels off in any of its frames.
#include "ReferenceImage.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: reference_diff FRAMES REFERENCES [RENDERER]" << std::endl;
        return 2;
    }
    try {
        std::vector<fs::path> frames;
        for (const auto& entry : fs::recursive_directory_iterator(argv[1])) {
            if (entry.is_regular_file() && entry.path().extension() == ".png")
                frames.push_back(fs::relative(entry.path(), argv[1]));
        }
        std::sort(frames.begin(), frames.end());
        const int levels[] = {0, 1, 2, 4, 8};
        std::map<std::string, RendererTolerance> spread;
        long identical = 0;
        int largest = 0;
        std::cout << std::left << std::setw(48) << "frame (test)" << std::right;
        for (int level : levels)
            std::cout << std::setw(9) << (">" + std::to_string(level));
        std::cout << std::setw(9) << "largest" << "\n";
        for (const fs::path& frame : frames) {
            const std::string name = frame.parent_path().string();
            const std::string row = name + " (" + frame.stem().string() + ")";
            const fs::path reference = fs::path(argv[2]) / (name + ".png");
            if (!fs::exists(reference)) {
                std::cout << row << ": no reference\n";
                continue;
            }
            const Image actual = ReadPng((fs::path(argv[1]) / frame).string());
            const Image expected = ReadPng(reference.string());
            if (actual.width != expected.width || actual.height != expected.height) {
                std::cout << row << ": " << actual.width << "x" << actual.height << " instead of "
                          << expected.width << "x" << expected.height << "\n";
                continue;
            }
            std::vector<Comparison> counts;
            for (int level : levels)
                counts.push_back(CompareImages(actual, expected, {level, 0.0}));
            largest = std::max(largest, counts[0].largestDifference);
            RendererTolerance& measured = spread[name];
            measured.levels = std::max(measured.levels, counts[0].largestDifference);
            measured.pixels = std::max(measured.pixels, counts[0].pixelsOff);
            if (counts[0].matches) {
                ++identical;
                continue;
            }
            std::cout << row << "\n" << std::setw(48) << "" << std::right;
            for (const Comparison& count : counts)
                std::cout << std::setw(9) << count.differingPixels;
            std::cout << std::setw(9) << counts[0].largestDifference << "\n";
        }
        std::cout << frames.size() << " frames, " << identical << " identical to their references, largest difference "
                  << largest << std::endl;
        const std::string renderer = argc == 4 ? argv[3] : "llvmpipe";
        std::cout << "Spread per reference (REFERENCE RENDERER LEVELS PIXELS):\n";
        for (const auto& [name, measured] : spread)
            std::cout << "  " << name << " " << renderer << " " << measured.levels << " " << measured.pixels << "\n";
        return 0;
    } catch (const std::exception& error) {
        std::cerr << error.what() << std::endl;
        return 1;
    }
}
