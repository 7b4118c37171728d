#pragma once

#include "DisplayMapping.h"

#include <map>
#include <string>

// The framebuffer images of a state dump the replayer wrote at a call (glretrace -D CALL):
// the bound draw framebuffer's attachments by name ("GL_COLOR_ATTACHMENT2",
// "GL_DEPTH_ATTACHMENT"; the window's "GL_BACK", "GL_DEPTH_COMPONENT"). Float and depth images
// come as floats; 8-bit ones (which the dump holds as PNG) are left out: the snapshots have them.
// Throws std::runtime_error naming the file when it is not such a dump.
std::map<std::string, FloatImage> ReadFramebufferFloats(const std::string& path);

// A float image in the replayer's PFM forms ("Pf" one channel, "PF" three, "PX" four), rows
// from the top, in the machine's byte order. Throws std::runtime_error when it is not one.
FloatImage DecodePfm(const std::string& bytes);

std::string DecodeBase64(const std::string& text);
