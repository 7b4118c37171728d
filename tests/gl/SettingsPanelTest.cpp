// The settings panel's drawing: it reaches the window whatever framebuffer a pass left bound,
// and leaves every piece of state the passes rely on as it found it.
#include "FrameBuffer.h"
#include "GLContext.h"
#include "SettingsPanel.h"
#include "ShaderProgram.h"
#include "VertexBuffer.h"

#include <array>
#include <vector>

namespace {

// The state a pass relies on, as OpenGL reports it.
struct PassState {
    // Values lie in the order ReadPassState reads them, so two snapshots compare element by
    // element.
    std::vector<GLint> integers;
    std::vector<GLfloat> matrices;

    bool operator==(const PassState& other) const
    {
        return integers == other.integers && matrices == other.matrices;
    }
};

PassState ReadPassState()
{
    PassState state;
    const GLenum integerNames[] = {
        GL_CURRENT_PROGRAM,      GL_FRAMEBUFFER_BINDING_EXT, GL_ACTIVE_TEXTURE,
        GL_ARRAY_BUFFER_BINDING, GL_ELEMENT_ARRAY_BUFFER_BINDING, GL_BLEND_SRC,
        GL_BLEND_DST,            GL_DEPTH_FUNC,              GL_DEPTH_WRITEMASK,
        GL_MATRIX_MODE,          GL_CULL_FACE_MODE,          GL_UNPACK_ALIGNMENT,
        GL_DRAW_BUFFER,          GL_CLIENT_ACTIVE_TEXTURE,   GL_POLYGON_MODE,
    };
    for (GLenum name : integerNames) {
        // Zeroed because most of these names write one value and the second is stored as well;
        // GL_POLYGON_MODE writes two, front and back.
        GLint value[4] = {};
        glGetIntegerv(name, value);
        state.integers.insert(state.integers.end(), value, value + 2);
    }
    for (GLenum capability : {GL_BLEND, GL_DEPTH_TEST, GL_CULL_FACE, GL_SCISSOR_TEST,
                              GL_TEXTURE_2D, GL_LIGHTING, GL_ALPHA_TEST})
        state.integers.push_back(glIsEnabled(capability));
    // Read apart from the loop above, which keeps two values of each name, while the viewport has
    // four.
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    state.integers.insert(state.integers.end(), viewport, viewport + 4);
    // The loop below changes the active unit, so it is saved here and put back afterwards: taking
    // a snapshot must not itself alter the state being compared.
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    for (GLenum unit = GL_TEXTURE0; unit < GL_TEXTURE0 + 3; ++unit) {
        glActiveTexture(unit);
        GLint texture = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        state.integers.push_back(texture);
        GLint arrayOn = 0;
        // The unit's number doubles as an attribute index: GL_TEXTURE2 gives 2, so vertex
        // attribute arrays 0 to 2 are covered along with texture units 0 to 2.
        glGetVertexAttribiv(unit - GL_TEXTURE0, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &arrayOn);
        state.integers.push_back(arrayOn);
    }
    // This has to come before the matrices are read, since GL_TEXTURE_MATRIX reports the matrix of
    // the active unit.
    glActiveTexture(active);
    for (GLenum matrix : {GL_MODELVIEW_MATRIX, GL_PROJECTION_MATRIX, GL_TEXTURE_MATRIX}) {
        GLfloat values[16];
        glGetFloatv(matrix, values);
        state.matrices.insert(state.matrices.end(), values, values + 16);
    }
    return state;
}

SDL_Event KeyPress(SDLKey key)
{
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    return event;
}

class SettingsPanelTest : public GLTest {
protected:
    skeleton::SettingTable table;
    bool flag = true;

    // The switch is tied to flag, which is initialised before this body runs.
    SettingsPanelTest() { table.Add(skeleton::SettingTable::Switch("A switch", flag).Key(SDLK_e)); }
};

TEST_F(SettingsPanelTest, DrawsIntoTheWindowAndLeavesThePassStateAsItWas)
{
    skeleton::SettingsPanel panel("Test", table);
    // F2 opens the panel, and a true result means that the panel took the event.
    ASSERT_TRUE(panel.HandleEvent(KeyPress(SDLK_F2)));
    ASSERT_TRUE(panel.IsOpen());

    // The window is cleared to black before the target is bound, so pixels found lit in it later
    // were drawn after this point.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    // A pass in the middle of its work: its target, program, textures, arrays and matrices.
    FrameBuffer target(16, 16);
    target.AttachTexture(GL_RGBA8, GL_NEAREST);
    target.BindOutput();
    // A colour that is exact in bytes: 0.2, 0.4 and 0.6 times 255 are 51, 102 and 153, the values
    // checked at the end.
    glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ShaderProgram program("shaders/simple.vert", "shaders/simple.frag");
    program.Use();
    VertexBuffer quad;
    skeleton::BuildFullScreenQuad(quad);
    quad.Bind();
    GLuint textures[3];
    glGenTextures(3, textures);
    // Ends with unit 2 active, so a panel that simply went back to unit 0 would fail the
    // comparison.
    for (int unit = 0; unit < 3; ++unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, textures[unit]);
    }
    // Depth function, culled face and unpack alignment are moved off OpenGL's defaults (GL_LESS,
    // GL_BACK, 4), so resetting to defaults instead of restoring shows up as a difference.
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glViewport(3, 4, 5, 6);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // This scales the texture matrix of unit 2, the active one. Each of the three matrices gets a
    // change of its own, and the matrix mode is left at projection.
    glMatrixMode(GL_TEXTURE);
    glScalef(1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(1, 2, 3);
    glMatrixMode(GL_PROJECTION);
    glOrtho(0, 5, 0, 7, -1, 1);
    // Taken once all the state is set, with nothing but the panel's two frames between it and the
    // second snapshot.
    const PassState before = ReadPassState();

    // An auto-sized window shows from its second frame on.
    for (int frame = 0; frame < 2; ++frame) {
        panel.Update();
        panel.Draw();
    }
    const PassState after = ReadPassState();
    EXPECT_EQ(gl_context::TakeError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_TRUE(after == before);

    // The target keeps its clear colour; the window shows the panel (its title bar at the top
    // left, rows counted from the bottom).
    const std::vector<uint8_t> targetPixel = gl_context::ReadPixel(12, 12);
    // Read while the target is still bound, which holds only if the panel restored the framebuffer
    // binding.
    EXPECT_EQ(targetPixel, (std::vector<uint8_t>{51, 102, 153, 255}));
    FrameBuffer::Unbind();
    std::vector<uint8_t> window = gl_context::ReadPixels(0, 0, gl_context::windowWidth,
                                                         gl_context::windowHeight);
    long lit = 0;
    // Four bytes a pixel, alpha left out: (0, 0, 0, 255) adds 0 and (0, 0, 1, 0) adds 1.
    for (size_t i = 0; i < window.size(); i += 4)
        lit += window[i] + window[i + 1] + window[i + 2] > 0;
    EXPECT_GT(lit, gl_context::windowWidth * gl_context::windowHeight / 4);
    glDeleteTextures(3, textures);
}

TEST_F(SettingsPanelTest, ClosedItDrawsNothingAndTakesNoEvent)
{
    skeleton::SettingsPanel panel("Test", table);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    // The cleared window is the picture that every later frame must reproduce byte for byte.
    const std::vector<uint8_t> window = gl_context::ReadPixels(0, 0, gl_context::windowWidth,
                                                               gl_context::windowHeight);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    auto expectClosed = [&] {
        EXPECT_FALSE(panel.IsOpen());
        EXPECT_FALSE(panel.HandleEvent(motion));
        // Two frames, because a window that wrongly appeared would show only from its second one.
        for (int frame = 0; frame < 2; ++frame) {
            panel.Update();
            panel.Draw();
        }
        EXPECT_EQ(gl_context::ReadPixels(0, 0, gl_context::windowWidth, gl_context::windowHeight),
                  window);
    };
    expectClosed();
    // Opened and closed again, it is as closed.
    panel.HandleEvent(KeyPress(SDLK_F2));
    // F2 toggles: the first press opens the panel and this one closes it.
    panel.HandleEvent(KeyPress(SDLK_F2));
    expectClosed();
}

}  // namespace
