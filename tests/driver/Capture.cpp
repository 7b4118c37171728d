// Reading frames back from the framebuffer and from the screen, and writing them as PNG files.
#include "Capture.h"

#include "DriverReport.h"
#include "ProgramWindow.h"

#include <GL/glx.h>
#include <SDL/SDL.h>

#include <cstring>
#include <exception>
#include <vector>

namespace demo_driver __attribute__((visibility("hidden"))) {

namespace {

// The 8-bit value of the channel that mask selects in an X pixel.
uint8_t Channel(unsigned long pixel, unsigned long mask)
{
    // An empty mask has no set bit for the loop below to stop at.
    if (mask == 0)
        return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0)
        ++shift;
    unsigned long top = mask >> shift;
    // Scales the field so that its largest value becomes 255. With the mask 0x07E0, shift is 5 and
    // top is 63, so a field of 32 gives 32 * 255 / 63 = 129.
    return static_cast<uint8_t>(((pixel & mask) >> shift) * 255 / top);
}

}  // namespace

PFNGLBINDFRAMEBUFFEREXTPROC ProgramsFramebufferBinding()
{
    // Looked up through SDL and not GLX, so that a layer of SDL's that redirects framebuffer 0
    // gets to see the binding; ReadFramebuffer then asks what was really bound.
    return reinterpret_cast<PFNGLBINDFRAMEBUFFEREXTPROC>(SDL_GL_GetProcAddress("glBindFramebufferEXT"));
}

Image ReadFramebuffer()
{
    SDL_Surface* screen = SDL_GetVideoSurface();
    if (screen == nullptr)
        Fail("capture without a window");
    auto bindFramebuffer = ProgramsFramebufferBinding();
    auto bindBuffer = reinterpret_cast<PFNGLBINDBUFFERPROC>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glBindBuffer")));

    // Taken before the calls below change them and written back after the read, since the
    // program's own pixel reads depend on the same settings.
    GLint readFramebuffer = 0, readBuffer = 0, packBuffer = 0, alignment = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING_EXT, &readFramebuffer);
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &packBuffer);
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    bindFramebuffer(GL_READ_FRAMEBUFFER_EXT, 0);
    // With a pack buffer bound, glReadPixels would take the address of rows as an offset into that
    // buffer.
    bindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    // The window, or the framebuffer object that SDL's layer draws it into.
    GLint windowFramebuffer = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING_EXT, &windowFramebuffer);
    // GL_BACK is a valid read buffer only for the window itself, and a colour attachment only for
    // a framebuffer object.
    glReadBuffer(windowFramebuffer == 0 ? GL_BACK : GL_COLOR_ATTACHMENT0_EXT);
    // The copy below expects rows without padding. An alignment of 8 would stretch a 5-pixel row
    // from 20 bytes to 24 and overrun the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);

    Image image;
    image.width = screen->w;
    image.height = screen->h;
    std::vector<uint8_t> rows(static_cast<size_t>(image.width) * image.height * 4);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    image.pixels.resize(rows.size());
    size_t rowBytes = static_cast<size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y) {
        // OpenGL returns the bottom row first, while the image starts at the top: at height 480,
        // row 0 goes to row 479.
        memcpy(&image.pixels[static_cast<size_t>(image.height - 1 - y) * rowBytes],
               &rows[static_cast<size_t>(y) * rowBytes], rowBytes);
    }
    // The window's alpha channel is not what a person sees.
    for (size_t i = 3; i < image.pixels.size(); i += 4)
        image.pixels[i] = 255;

    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    glReadBuffer(static_cast<GLenum>(readBuffer));
    bindBuffer(GL_PIXEL_PACK_BUFFER, static_cast<GLuint>(packBuffer));
    bindFramebuffer(GL_READ_FRAMEBUFFER_EXT, static_cast<GLuint>(readFramebuffer));
    return image;
}

Image ReadWindowFromTheScreen()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        Fail("window capture: cannot open the display");
    XWindowAttributes attributes;
    int x = 0, y = 0;
    ProgramWindowOnTheScreen(display, "window capture", 0, 0, x, y, &attributes);
    int screenWidth = DisplayWidth(display, DefaultScreen(display));
    int screenHeight = DisplayHeight(display, DefaultScreen(display));
    // XGetImage raises a protocol error for a rectangle reaching off the root window, and Xlib's
    // default handler ends the process on that. On a screen 1680 wide, x = 1000 with a width of
    // 800 reaches 1800 and is refused here.
    if (x < 0 || y < 0 || x + attributes.width > screenWidth || y + attributes.height > screenHeight)
        Fail("window capture: the window is not all on the screen");
    // Read from the root window at the window's position, so the picture holds what the screen
    // shows there, including another window lying on top.
    XImage* shot = XGetImage(display, attributes.root, x, y, attributes.width, attributes.height,
                             AllPlanes, ZPixmap);
    if (shot == nullptr)
        Fail("window capture: the X server gave no image");
    Image image;
    image.width = attributes.width;
    image.height = attributes.height;
    image.pixels.resize(static_cast<size_t>(image.width) * image.height * 4);
    for (int row = 0; row < image.height; ++row) {
        for (int column = 0; column < image.width; ++column) {
            // XGetPixel deals with the image's depth and byte order; the masks then tell where
            // each colour lies in the value.
            unsigned long pixel = XGetPixel(shot, column, row);
            // Rows run from the top in both images, so nothing is flipped here. At width 640, row
            // 2 and column 3 start at byte (1280 + 3) * 4 = 5132.
            uint8_t* out = &image.pixels[(static_cast<size_t>(row) * image.width + column) * 4];
            out[0] = Channel(pixel, shot->red_mask);
            out[1] = Channel(pixel, shot->green_mask);
            out[2] = Channel(pixel, shot->blue_mask);
            out[3] = 255;
        }
    }
    // Frees the pixel data along with the structure, so it has to follow the last XGetPixel.
    XDestroyImage(shot);
    XCloseDisplay(display);
    return image;
}

void WriteImage(const std::string& file, const Image& image)
{
    try {
        WritePng(file, image);
    } catch (const std::exception& error) {
        // Turns a failed write into the same kind of report as the other capture failures, with
        // the writer's message kept.
        Fail(error.what());
    }
}

}  // namespace demo_driver
