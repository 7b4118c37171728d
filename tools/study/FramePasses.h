#pragma once

#include <istream>
#include <map>
#include <string>
#include <vector>

// The passes of one frame, read from a text dump of an apitrace trace (apitrace dump
// --multiline=no). A pass is cut where the frame-time benchmark's profile cuts one (the
// driver's PassProfile): at a change of the drawn-to framebuffer, or of the program once the
// pass has drawn, so that each pass here is one row of `frame_time --profile`.

// An image a pass wrote: a colour attachment, or the depth of its framebuffer.
struct PassImage {
    std::string slot;    // "colour 0", "colour 1", ...; "colour" for the window's; "depth"
    std::string format;  // "RGBA8", "RGBA16F", "DEPTH_COMPONENT24"; "window" for the window's
    int width = 0;
    int height = 0;
    int attachment = -1;  // colour attachment index (the replayer's MRT number); -1 for depth

    bool IsDepth() const { return attachment < 0; }
    // Formats whose values the replayer's PNG snapshots would clamp.
    bool IsFloat() const;
};

// An image of an earlier pass of the same frame that a pass samples or copies.
struct PassRead {
    unsigned pass = 0;
    std::string slot;
};

struct Pass {
    unsigned number = 0;    // from 1, in frame order
    unsigned lastCall = 0;  // its last clear, draw or copy: where its images are complete
    std::string program;    // the fragment shader below shaders/, or "blit", "clear"
    std::string target;     // "FBO 3 1280x800 RGBA8 + depth", "window": as the profile names it
    bool window = false;
    std::vector<PassImage> written;
    std::vector<PassRead> reads;
    unsigned otherTextures = 0;  // textures it samples that this frame did not draw (data)
    unsigned drawnOver = 0;      // the earlier pass whose colour it draws onto, uncleared
    bool blended = false;        // ... adding to it
    unsigned depthFrom = 0;      // the earlier pass whose depth it tests against, uncleared

    // The name of its row in the frame-time benchmark's profile.
    std::string ProfileName() const { return target + ": " + program; }
    // Whether a replayed state dump is needed for its images: float colour or depth.
    bool NeedsStateDump() const;
};

struct FramePasses {
    std::vector<Pass> passes;
};

// frame counts from 0, the first pass through the frame loop; window is the window's size.
// No passes when the trace ends before the frame does. Passes are named by the files below
// shadersFolder that their shaders came from.
FramePasses FindPasses(std::istream& dump, unsigned frame, int windowWidth, int windowHeight,
                       const std::string& shadersFolder);

// A string argument as the dump writes it ("..." with C escapes), unquoted.
std::string UnescapeDumpString(const std::string& quoted);
