#pragma once

#include <cstdint>
#include <string>
#include <vector>

// 8-bit RGBA images, top row first, read from and written to PNG files.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4

    const uint8_t* At(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Throws std::runtime_error naming the file when it cannot be written or read.
void WritePng(const std::string& path, const Image& image);
Image ReadPng(const std::string& path);
