// Frames read back: from the framebuffer before a swap, from the screen after it.
#pragma once

#include "Png.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <string>

namespace demo_driver __attribute__((visibility("hidden"))) {

// The framebuffer binding the program uses, from SDL as the program takes it (another look-up
// through GLX would hand the program GLX's, past the SDL layer's).
PFNGLBINDFRAMEBUFFEREXTPROC ProgramsFramebufferBinding();

// The window's picture as drawn so far, its alpha made opaque; the program's GL state is left as
// it was.
Image ReadFramebuffer();

// The window's place on the screen, read from the root window through a connection of the
// driver's own: what a person sees there, another window over it included.
Image ReadWindowFromTheScreen();

// A PNG file; a failure ends the run (Fail).
void WriteImage(const std::string& file, const Image& image);

}  // namespace demo_driver
