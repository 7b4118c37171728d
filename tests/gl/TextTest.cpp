/*
 * Renders short strings into the window and examines the pixels read back. Most checks need no
 * stored picture: they compare one string's output with simpler prints placed by explicit
 * translations, or reduce the pixels to the rectangle that is lit. Each drawing starts from reset
 * state, sets up a projection with y pointing down, runs a callback and returns the pixels. One
 * small font is built before the first test of the suite and shared by the drawing tests, while
 * the two construction tests create their own to inspect the printed lines and the exception.
 */
#include "CapturedOutput.h"
#include "GLContext.h"
#include "Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>

namespace {

// The shipped font; until it is in the tree, the Debian package it comes from.
std::string FontFile()
{
    const std::string shipped = "data/fonts/blaklitn.ttf";
    if (std::filesystem::exists(shipped))
        return shipped;
    return "/usr/share/fonts/truetype/blankenburg/Blankenburg_UNZ1A.ttf";
}

using Pixels = std::vector<uint8_t>;
// Serves as both width and height of the area drawn and read, so the window must be at least as
// high as it is wide.
constexpr int size = gl_context::windowWidth;

struct Box {
    // The box starts inside out, so the first lit pixel replaces all four edges through min and
    // max.
    int left = size, top = size, right = -1, bottom = -1;  // inclusive, rows from the top
    // The four edges are updated together, so a right edge still at -1 means that no pixel was
    // lit.
    bool Empty() const { return right < 0; }
};

// The rectangle of lit pixels, in window coordinates with y pointing down.
Box LitBox(const Pixels& pixels)
{
    Box box;
    for (int row = 0; row < size; ++row) {
        for (int x = 0; x < size; ++x) {
            const uint8_t* pixel = &pixels[4 * (row * size + x)];
            if (pixel[0] || pixel[1] || pixel[2]) {
                // Rows are read from the bottom up, while the text is laid out from the top down:
                // row 0 becomes y = size - 1. Alpha is ignored when deciding whether a pixel is
                // lit.
                const int y = size - 1 - row;
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
        }
    }
    return box;
}

int StackDepth()
{
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    return depth;
}

std::vector<GLfloat> Modelview()
{
    std::vector<GLfloat> matrix(16);
    glGetFloatv(GL_MODELVIEW_MATRIX, matrix.data());
    return matrix;
}

class TextTest : public GLTest {
protected:
    // 12 points, so that three lines fit in the window.
    static void SetUpTestSuite()
    {
        // Building a Text prints to standard output, which is kept out of the test log. The
        // capture has to be ended by fetching it, since GoogleTest allows only one at a time.
        testing::internal::CaptureStdout();
        small = std::make_unique<Text>(FontFile(), 12);
        testing::internal::GetCapturedStdout();
    }
    // Releases the font at the end of the suite rather than during static destruction at program
    // exit.
    static void TearDownTestSuite() { small.reset(); }

    // Draws as the HDR programs do: pixel projection with y down, fixed-function texturing,
    // additive blending; the pen starts at (penX, penY).
    static Pixels Draw(float penX, float penY, const std::function<void()>& draw)
    {
        gl_context::ResetState();
        glMatrixMode(GL_PROJECTION);
        // Passing size as the bottom and 0 as the top turns y downwards, with one unit per pixel.
        // glOrtho multiplies the current matrix, so it counts on the reset having left an identity
        // there.
        glOrtho(0, size, size, 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glTranslatef(penX, penY, 0);
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        draw();
        // An expectation, because an assertion cannot be used in a function that returns a value.
        EXPECT_EQ(gl_context::TakeError(), static_cast<GLenum>(GL_NO_ERROR));
        return gl_context::ReadPixels(0, 0, size, size);
    }
    static Pixels Print(float penX, float penY, const std::string& text)
    {
        return Draw(penX, penY, [&] { small->Print(text); });
    }

    static std::unique_ptr<Text> small;
};

std::unique_ptr<Text> TextTest::small;

}  // namespace

TEST_F(TextTest, BuildsFromTheFontAt24PointsAndReportsTheTime)
{
    testing::internal::CaptureStdout();
    Text text(FontFile(), 24);
    const std::string output = testing::internal::GetCapturedStdout();
    const std::string loading = "Loading " + FontFile() + "\n";
    // This must be an assertion: the substr below starts at loading.size() and would throw on
    // shorter output. A match also proves the output is not empty, which back() requires.
    ASSERT_EQ(output.compare(0, loading.size(), loading), 0) << output;
    ASSERT_EQ(output.back(), '\n') << output;
    EXPECT_TRUE(IsTimingLine(output.substr(loading.size(), output.size() - loading.size() - 1),
                             "Character textures creation: "))
        << output;
    EXPECT_GT(text.GetLineSkip(), 20);
    EXPECT_GT(text.GetGlyphWidth('W'), text.GetGlyphWidth('i'));
    EXPECT_GT(text.GetGlyphWidth(' '), 0);
}

TEST_F(TextTest, MissingFontThrowsAfterTheLoadingLine)
{
    testing::internal::CaptureStdout();
    try {
        Text text("data/fonts/no such font.ttf", 24);
        ADD_FAILURE() << "no exception";
    } catch (const std::invalid_argument& error) {
        // Not in the test's folders, the working folder last.
        const std::string message = error.what();
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        EXPECT_EQ(message.rfind("Text::Text - Cannot open the font: data/fonts/no such font.ttf is in none of ", 0), 0u)
            << message;
        const std::string last = std::filesystem::current_path().string() + "/";
        // The min keeps the subtraction from wrapping when the message is shorter than the folder
        // name; the whole message is then compared and the check fails normally.
        EXPECT_EQ(message.substr(message.size() - std::min(message.size(), last.size())), last) << message;
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Loading data/fonts/no such font.ttf\n");
}

TEST_F(TextTest, GlyphLightsPixelsInsideItsQuadOnly)
{
    const Box box = LitBox(Print(10, 12, "A"));
    ASSERT_FALSE(box.Empty());
    EXPECT_GE(box.left, 10);
    EXPECT_GE(box.top, 12);
    // The box edges are inclusive, so a glyph of width w drawn at 10 may light columns 10 to 10 +
    // w - 1.
    EXPECT_LT(box.right, 10 + small->GetGlyphWidth('A'));
    EXPECT_LT(box.bottom, 12 + small->GetGlyphHeight('A'));
}

TEST_F(TextTest, GlyphsStandUpright)
{
    // Surface row 0 is drawn at the pen's y: a caret sits above an underscore.
    const Box caret = LitBox(Print(10, 12, "^"));
    const Box underscore = LitBox(Print(10, 12, "_"));
    ASSERT_FALSE(caret.Empty() || underscore.Empty());
    EXPECT_LT(caret.bottom, underscore.top);
}

TEST_F(TextTest, CharactersAdvanceByTheirWidth)
{
    const int widthA = small->GetGlyphWidth('A');
    const int widthSpace = small->GetGlyphWidth(' ');
    // The translation starts from the original pen, so the pictures match only if Print advances
    // by the glyph width within a string and puts the pen back afterwards.
    EXPECT_EQ(Print(2, 2, "AB"), Draw(2, 2, [&] {
                  small->Print("A");
                  glTranslatef(static_cast<float>(widthA), 0, 0);
                  small->Print("B");
              }));
    EXPECT_EQ(Print(2, 2, " A"), Print(2.0f + widthSpace, 2, "A"));
    EXPECT_TRUE(LitBox(Print(2, 2, " ")).Empty());
}

TEST_F(TextTest, NewlineReturnsToTheLeftEdgeOneLineLower)
{
    const float lineSkip = static_cast<float>(small->GetLineSkip());
    EXPECT_EQ(Print(3, 1, "A\nB"), Draw(3, 1, [&] {
                  small->Print("A");
                  glTranslatef(0, lineSkip, 0);
                  small->Print("B");
              }));
    // A first line of two characters shows that the newline goes back to where the string began,
    // not just one character to the left.
    EXPECT_EQ(Print(3, 1, "WA\nB"), Draw(3, 1, [&] {
                  small->Print("WA");
                  glTranslatef(0, lineSkip, 0);
                  small->Print("B");
              }));
    EXPECT_EQ(Print(3, 1, "A\n\nB"), Draw(3, 1, [&] {
                  small->Print("A");
                  glTranslatef(0, 2 * lineSkip, 0);
                  small->Print("B");
              }));
    EXPECT_EQ(Print(3, 1, "A\n"), Print(3, 1, "A"));
}

TEST_F(TextTest, CharactersWithoutAGlyphAreSkipped)
{
    // The literal is split because a hex escape takes in every hex digit that follows, and "\x01A"
    // would be read as one character. The leading \x01 must not move the pen either, or the A
    // would shift.
    EXPECT_EQ(Print(4, 4, std::string("\x01" "A\x1f\x7f\x80\xff\t", 7)), Print(4, 4, "A"));
    // The explicit length is needed because the leading zero byte would otherwise end the string
    // at once.
    EXPECT_TRUE(LitBox(Print(4, 4, std::string("\0\x7f\xff", 3))).Empty());
}

TEST_F(TextTest, PenAndMatrixStackEndWhereTheyBegan)
{
    for (const std::string text : {"", "A", "AB\nC\n", "\n\n", "~}|"}) {
        Draw(5, 6, [&] {
            // Read inside the callback, since Draw resets and then moves the matrix before calling
            // it.
            const std::vector<GLfloat> before = Modelview();
            const int depth = StackDepth();
            small->Print(text);
            EXPECT_EQ(Modelview(), before) << '"' << text << '"';
            // The depth is checked separately, because a push without its pop could leave an equal
            // matrix on top of a deeper stack.
            EXPECT_EQ(StackDepth(), depth);
        });
    }
    EXPECT_TRUE(LitBox(Print(5, 6, "")).Empty());
}
