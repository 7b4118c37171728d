#pragma once

#include <GL/glew.h>

#include <cstdint>
#include <vector>

// The window and OpenGL context that every GL test in a process shares.
namespace gl_context {

constexpr int windowWidth = 64;
constexpr int windowHeight = 64;

// Returns the current GL error and clears the error flags.
GLenum TakeError();

// RGBA bytes of a rectangle of the current read framebuffer, bottom row first.
std::vector<uint8_t> ReadPixels(int x, int y, int width, int height);
// One pixel's RGBA bytes.
std::vector<uint8_t> ReadPixel(int x, int y);
// RGBA floats of a rectangle of the current read framebuffer, bottom row first.
std::vector<float> ReadPixelsFloat(int x, int y, int width, int height);

// Puts the state that tests touch back to OpenGL's defaults: no program, no framebuffer,
// identity matrices, unit 0 active, viewport over the window.
void ResetState();

}  // namespace gl_context

#include <gtest/gtest.h>

// Base of every GL test: starts each test from the default state.
class GLTest : public testing::Test {
protected:
    void SetUp() override { gl_context::ResetState(); }
};
