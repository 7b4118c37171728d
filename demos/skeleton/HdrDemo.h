#pragma once

#include "SettingTable.h"
#include "SettingsPanel.h"
#include "Skeleton.h"

#include <GL/glew.h>
#include <SDL/SDL.h>

#include <initializer_list>
#include <sstream>
#include <string>

class FrameBuffer;
class ShaderProgram;
class Text;
class Texture;
class VertexBuffer;

// What the two light-probe programs share: the probe and its window, the upright scene pass,
// the blur uniforms, the exposure and read-out keys and the on-screen read-out.
namespace hdr_demo {

extern const char* const probeFile;
extern const char* const fontFile;
const int fontPoints = 24;
const float defaultExposure = 1.0f;
// The probe's sun and its bloom are in the upper middle, the read-out at the lower left.
const skeleton::PanelCorner panelCorner = skeleton::PanelCorner::BottomRight;

// A window of the probe's size at the display's depth, double-buffered, swaps not waiting for
// the retrace.
skeleton::WindowSettings ProbeWindow(const char* caption, int width, int height);

// Clear colour black, no depth test, additive blending (enabled for the read-out only).
void SetInitialState();

// Both matrices at identity: every pass covers the viewport.
void ResetMatrices();

// A GL_RGBA16F_ARB colour texture, linearly filtered, that clamps at its edges.
void AttachClampedTexture(FrameBuffer& target);

// The probe into the scene target through a flipped texture matrix: the probe's first row (its
// top scanline) lands at the top, and waits for it (FinishPass). Uses the viewport as it is.
void DrawProbe(FrameBuffer& scene, Texture& probe, ShaderProgram& simple, VertexBuffer& quad);

// Waits until the pass just drawn is finished. On the CPU renderer a chain of floating-point
// passes, each reading the one before, runs faster when every pass is drawn to the end before
// the next is set up than when they queue up (measured with the frame-time benchmark: orsinek
// about 8% and parvissa about 10% more frames a second; no gain for the programs that draw
// meshes, whose passes overlap with the next mesh's transform).
void FinishPass();

// Clears target (null: the window) and draws the quad into it with the program, reading the
// first texture of each input on units 0, 1, ... in turn, and waits for it (FinishPass). Uses
// the viewport as it is.
void DrawPass(FrameBuffer* target, std::initializer_list<FrameBuffer*> inputs,
              ShaderProgram& program, VertexBuffer& quad);

// The read-out on or off (Space) and the exposure: keypad 7 / 8 / 9 down, default, up, left shift
// for steps of 0.1 instead of 1.
void AddSharedSettings(skeleton::SettingTable& table, float& exposure, bool& showText);

// The read-out text, rebuilt every frame: one "label value" line per entry.
class ReadOut {
public:
    struct Line {
        const char* label;
        float value;
    };

    // Numbers as the stream writes them by default: 6 significant digits, no trailing zeros.
    void Build(std::initializer_list<Line> lines);
    const std::string& GetText() const { return text; }

    // Adds the text onto the window's picture, its first line's top-left corner 10 pixels from
    // the left and `above` pixels above the bottom; the pass runs shown or not.
    void Draw(Text& font, ShaderProgram& simple, int width, int height, int above, bool shown);

private:
    std::ostringstream stream;
    std::string text;
};

}  // namespace hdr_demo
