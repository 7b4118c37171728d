// Frames read back: the picture from the framebuffer before a swap, and the window's place on
// the screen after it, as a screenshot reads it.
#pragma once

#include "Png.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <string>

namespace __attribute__((visibility("hidden"))) demo_driver {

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
