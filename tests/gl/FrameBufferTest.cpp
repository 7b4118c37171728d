// Framebuffer objects: attachment tables, draw buffers, passes drawn and read back, blits,
// and the refusals.
#include "CapturedOutput.h"
#include "FrameBuffer.h"
#include "GLContext.h"
#include "ScratchFiles.h"
#include "ShaderProgram.h"
#include "Skeleton.h"
#include "VertexBuffer.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Drives FrameBuffer through its public calls in a live GL context, then asks GL itself what is
// bound, attached, selected for drawing or still alive. The names of textures and renderbuffers
// are learnt from the bindings an attach leaves behind, so each name has to be read before the
// next attach overwrites it. Small helpers turn those GL queries, and the text of thrown
// exceptions, into values that can be compared. The binding state is shared by all the objects in
// a test, which is why many tests unbind first and check that a call binds for itself. The common
// size is not square, so swapped dimensions would show.
const int fboWidth = 8, fboHeight = 4;

GLint Integer(GLenum name)
{
    // GL leaves the variable alone when it rejects a query, so the zero is what comes back then
    // instead of an indeterminate value.
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

// Reads the texture bound to the active unit, so a caller that has switched units gets the state
// of that unit's texture.
GLint BoundParameter(GLenum name)
{
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    return value;
}

// Asks about mipmap level 0 of the texture on the active unit.
GLint BoundLevelParameter(GLenum name)
{
    GLint value = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, name, &value);
    return value;
}

struct Attachment {
    GLint type;  // GL_NONE, GL_TEXTURE or GL_RENDERBUFFER_EXT
    GLint name;
};

// Of the framebuffer bound to GL_FRAMEBUFFER_EXT.
Attachment AttachmentAt(GLenum point)
{
    // An empty point keeps the name 0. The name is asked for only when something is attached,
    // because the EXT extension makes that query an error on an empty point, and the error would
    // stay pending for a later check.
    Attachment attachment{GL_NONE, 0};
    glGetFramebufferAttachmentParameterivEXT(GL_FRAMEBUFFER_EXT, point,
                                             GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE_EXT, &attachment.type);
    if (attachment.type != GL_NONE)
        glGetFramebufferAttachmentParameterivEXT(GL_FRAMEBUFFER_EXT, point,
                                                 GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME_EXT, &attachment.name);
    return attachment;
}

// Reads the first draw buffers of the framebuffer bound for drawing, relying on the
// GL_DRAW_BUFFERi values being consecutive. Callers often ask for one more than they expect to be
// set, so that the final GL_NONE proves the list ends there.
std::vector<GLint> DrawBuffers(int count)
{
    std::vector<GLint> buffers;
    for (int i = 0; i < count; ++i)
        buffers.push_back(Integer(GL_DRAW_BUFFER0 + i));
    return buffers;
}

// Runs the action and folds the three outcomes into one string, so a single comparison checks both
// the exception type and its text. The expected type is caught first; another standard exception
// gets a prefix that cannot equal an expected message. The types used here, domain_error,
// invalid_argument and out_of_range, are siblings under logic_error, so one is never taken for
// another.
template <typename Exception, typename Action>
std::string MessageOf(Action action)
{
    try {
        action();
    } catch (const Exception& error) {
        return error.what();
    } catch (const std::exception& error) {
        return std::string("wrong exception type: ") + error.what();
    }
    return "no exception";
}

class FrameBufferTest : public GLTest {
protected:
    // Runs after the test body's own framebuffers have been destroyed, also when an ASSERT ended
    // the body early. It returns drawing to the window for whatever runs next.
    void TearDown() override { FrameBuffer::Unbind(); }
};

// --- attachments -------------------------------------------------------------------------

TEST_F(FrameBufferTest, AttachTextureFollowsTheFormatTable)
{
    // Each row is tried on a new FrameBuffer. A packed depth-stencil format lists two points, and
    // the same texture must be found at both.
    struct Case {
        GLint internalFormat;
        std::vector<GLenum> points;  // where the texture must be attached
        GLint filter;                // what it ends up with, given GL_LINEAR
    };
    const std::vector<GLenum> colour = {GL_COLOR_ATTACHMENT0_EXT};
    // The plain numbers 1 to 4 are the old component counts that glTexImage2D still takes as
    // internal formats. Every row is attached with GL_LINEAR, so the depth rows show that the
    // requested filter gives way to GL_NEAREST.
    const Case cases[] = {
        {GL_RGBA16F_ARB, colour, GL_LINEAR},
        {GL_RGBA32F_ARB, colour, GL_LINEAR},
        {GL_RGB16F_ARB, colour, GL_LINEAR},
        {GL_RGB32F_ARB, colour, GL_LINEAR},
        {GL_LUMINANCE_ALPHA16F_ARB, colour, GL_LINEAR},
        {GL_LUMINANCE_ALPHA32F_ARB, colour, GL_LINEAR},
        {GL_LUMINANCE16F_ARB, colour, GL_LINEAR},
        {GL_LUMINANCE32F_ARB, colour, GL_LINEAR},
        {GL_RGBA8, colour, GL_LINEAR},
        {GL_RGBA, colour, GL_LINEAR},
        {4, colour, GL_LINEAR},
        {GL_RGB8, colour, GL_LINEAR},
        {GL_RGB, colour, GL_LINEAR},
        {3, colour, GL_LINEAR},
        {GL_LUMINANCE8_ALPHA8, colour, GL_LINEAR},
        {GL_LUMINANCE_ALPHA, colour, GL_LINEAR},
        {2, colour, GL_LINEAR},
        {GL_LUMINANCE8, colour, GL_LINEAR},
        {GL_LUMINANCE16, colour, GL_LINEAR},
        {GL_LUMINANCE, colour, GL_LINEAR},
        {1, colour, GL_LINEAR},
        {GL_DEPTH_COMPONENT24, {GL_DEPTH_ATTACHMENT_EXT}, GL_NEAREST},
        {GL_DEPTH_COMPONENT, {GL_DEPTH_ATTACHMENT_EXT}, GL_NEAREST},
        {GL_DEPTH24_STENCIL8_EXT, {GL_DEPTH_ATTACHMENT_EXT, GL_STENCIL_ATTACHMENT_EXT}, GL_NEAREST},
        {GL_DEPTH_STENCIL_EXT, {GL_DEPTH_ATTACHMENT_EXT, GL_STENCIL_ATTACHMENT_EXT}, GL_NEAREST},
    };
    for (const Case& format : cases) {
        SCOPED_TRACE(testing::Message() << "internal format 0x" << std::hex << format.internalFormat);
        // A new object for each format restarts the colour numbering, which is why all the colour
        // rows can expect attachment 0.
        FrameBuffer framebuffer(fboWidth, fboHeight);
        framebuffer.AttachTexture(format.internalFormat, GL_LINEAR);
        // Stops the test here, since the queries below would say nothing useful about an attach
        // that GL refused.
        ASSERT_EQ(gl_context::TakeError(), static_cast<GLenum>(GL_NO_ERROR));

        // The attach leaves its texture bound, which is how the test gets the name to compare with
        // the attachment points.
        const GLint texture = Integer(GL_TEXTURE_BINDING_2D);
        EXPECT_NE(texture, 0) << "the new texture stays bound";
        EXPECT_NE(Integer(GL_FRAMEBUFFER_BINDING_EXT), 0) << "the framebuffer stays bound";
        for (GLenum point : format.points) {
            const Attachment attachment = AttachmentAt(point);
            EXPECT_EQ(attachment.type, GL_TEXTURE) << "at 0x" << std::hex << point;
            EXPECT_EQ(attachment.name, texture);
        }
        EXPECT_EQ(BoundLevelParameter(GL_TEXTURE_WIDTH), fboWidth);
        EXPECT_EQ(BoundLevelParameter(GL_TEXTURE_HEIGHT), fboHeight);
        EXPECT_EQ(BoundParameter(GL_TEXTURE_MAG_FILTER), format.filter);
        EXPECT_EQ(BoundParameter(GL_TEXTURE_MIN_FILTER), format.filter);
        // BindInput throws for an index outside the list, so getting past this call also shows
        // that the texture was recorded, whatever its format.
        framebuffer.BindInput(0);
        EXPECT_EQ(Integer(GL_TEXTURE_BINDING_2D), texture) << "it is texture 0 of the list";
    }
}

TEST_F(FrameBufferTest, AttachRenderFollowsTheFormatTable)
{
    // Renderbuffers serve depth and stencil only. The stencil-only formats appear here and not in
    // the texture table, and a colour format such as GL_RGBA8 is refused by AttachRender, as a
    // later test checks.
    struct Case {
        GLenum internalFormat;
        std::vector<GLenum> points;
    };
    const Case cases[] = {
        {GL_DEPTH_COMPONENT24, {GL_DEPTH_ATTACHMENT_EXT}},
        {GL_DEPTH_COMPONENT, {GL_DEPTH_ATTACHMENT_EXT}},
        {GL_STENCIL_INDEX8_EXT, {GL_STENCIL_ATTACHMENT_EXT}},
        {GL_STENCIL_INDEX, {GL_STENCIL_ATTACHMENT_EXT}},
        {GL_DEPTH24_STENCIL8_EXT, {GL_DEPTH_ATTACHMENT_EXT, GL_STENCIL_ATTACHMENT_EXT}},
        {GL_DEPTH_STENCIL_EXT, {GL_DEPTH_ATTACHMENT_EXT, GL_STENCIL_ATTACHMENT_EXT}},
    };
    for (const Case& format : cases) {
        SCOPED_TRACE(testing::Message() << "internal format 0x" << std::hex << format.internalFormat);
        FrameBuffer framebuffer(fboWidth, fboHeight);
        framebuffer.AttachRender(format.internalFormat);
        ASSERT_EQ(gl_context::TakeError(), static_cast<GLenum>(GL_NO_ERROR));

        // The renderbuffer binding is separate from the texture binding, and it too is left on the
        // new object.
        const GLint renderbuffer = Integer(GL_RENDERBUFFER_BINDING_EXT);
        EXPECT_NE(renderbuffer, 0) << "the new renderbuffer stays bound";
        for (GLenum point : format.points) {
            const Attachment attachment = AttachmentAt(point);
            EXPECT_EQ(attachment.type, GL_RENDERBUFFER_EXT) << "at 0x" << std::hex << point;
            EXPECT_EQ(attachment.name, renderbuffer);
        }
        GLint width = 0, height = 0;
        glGetRenderbufferParameterivEXT(GL_RENDERBUFFER_EXT, GL_RENDERBUFFER_WIDTH_EXT, &width);
        glGetRenderbufferParameterivEXT(GL_RENDERBUFFER_EXT, GL_RENDERBUFFER_HEIGHT_EXT, &height);
        EXPECT_EQ(width, fboWidth);
        EXPECT_EQ(height, fboHeight);
        // BindOutput looks at the texture list, so a framebuffer holding nothing but renderbuffers
        // counts as having nothing to draw into.
        EXPECT_EQ(MessageOf<std::domain_error>([&] { framebuffer.BindOutput(); }),
                  "FrameBuffer::BindOutput - no textures to bind")
            << "renderbuffers take no place in the texture list";
    }
}

TEST_F(FrameBufferTest, ColourNumberingCountsColourTexturesOnly)
{
    // Two numberings run side by side. The texture list becomes colour, depth, colour at indices
    // 0, 1 and 2, while the colour attachments count 0 and 1, so list index 2 is colour attachment
    // 1. The renderbuffer enters neither.
    FrameBuffer framebuffer(fboWidth, fboHeight);
    framebuffer.AttachRender(GL_DEPTH_COMPONENT24);
    framebuffer.AttachTexture(GL_RGBA8, GL_NEAREST);
    const GLint first = Integer(GL_TEXTURE_BINDING_2D);
    framebuffer.AttachTexture(GL_DEPTH_COMPONENT24, GL_NEAREST);  // replaces the renderbuffer
    framebuffer.AttachTexture(GL_RGBA8, GL_NEAREST);
    const GLint second = Integer(GL_TEXTURE_BINDING_2D);

    EXPECT_EQ(AttachmentAt(GL_COLOR_ATTACHMENT0_EXT).name, first);
    EXPECT_EQ(AttachmentAt(GL_COLOR_ATTACHMENT1_EXT).name, second);
    EXPECT_EQ(AttachmentAt(GL_COLOR_ATTACHMENT2_EXT).type, GL_NONE);

    framebuffer.BindOutput();
    // With no index, the draw buffers are the colour textures in order; the depth texture between
    // them leaves no gap.
    EXPECT_EQ(DrawBuffers(3), (std::vector<GLint>{GL_COLOR_ATTACHMENT0_EXT, GL_COLOR_ATTACHMENT1_EXT, GL_NONE}));
    EXPECT_EQ(glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT),
              static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE_EXT));
    // The argument is a position in the texture list, not an attachment number. Index 1 is the
    // depth texture and so selects GL_NONE, while index 2 selects colour attachment 1.
    framebuffer.BindOutput(1);
    EXPECT_EQ(DrawBuffers(1), (std::vector<GLint>{GL_NONE})) << "the depth texture is no colour target";
    framebuffer.BindOutput(2);
    EXPECT_EQ(DrawBuffers(1), (std::vector<GLint>{GL_COLOR_ATTACHMENT1_EXT}));
}

// Attaching into an occupied depth or stencil point: each point holds what was attached to it
// last, a renderbuffer stays alive while it is attached anywhere (a depth-stencil one replaced
// at the depth point still serves the stencil point), and one attached nowhere is deleted at
// once, not kept until the framebuffer goes.
TEST_F(FrameBufferTest, ReplacedDepthAndStencilAttachmentsStayConsistent)
{
    struct Attach {
        bool renderbuffer;  // false: a texture
        GLenum format;
    };
    // The two numbers index the attaches of the same row. In "depth over stencil over
    // depth-stencil" the depth point holds attach 2 and the stencil point attach 1, so attach 0 is
    // held nowhere and its renderbuffer must already be gone.
    struct Case {
        const char* name;
        std::vector<Attach> attaches;
        int depthFrom, stencilFrom;  // the attach whose object each point holds, -1 none
    };
    const Attach depth = {true, GL_DEPTH_COMPONENT24}, stencil = {true, GL_STENCIL_INDEX8_EXT},
                 depthStencil = {true, GL_DEPTH24_STENCIL8_EXT},
                 depthTexture = {false, GL_DEPTH_COMPONENT24},
                 depthStencilTexture = {false, GL_DEPTH24_STENCIL8_EXT};
    const Case cases[] = {
        {"depth over depth", {depth, depth}, 1, -1},
        {"depth over depth-stencil", {depthStencil, depth}, 1, 0},
        {"stencil over depth-stencil", {depthStencil, stencil}, 0, 1},
        {"depth-stencil over stencil", {stencil, depthStencil}, 1, 1},
        {"depth-stencil over depth and stencil", {depth, stencil, depthStencil}, 2, 2},
        {"depth-stencil over depth-stencil", {depthStencil, depthStencil}, 1, 1},
        {"depth over stencil over depth-stencil", {depthStencil, stencil, depth}, 2, 1},
        {"depth texture over depth", {depth, depthTexture}, 1, -1},
        {"depth texture over depth-stencil", {depthStencil, depthTexture}, 1, 0},
        {"depth-stencil texture over both", {depthStencil, stencil, depthStencilTexture}, 2, 2},
        {"depth over depth-stencil texture", {depthStencilTexture, depth}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Runs parallel to the attaches of the case: names[i] is the GL name that attach i
        // produced.
        std::vector<GLint> names;
        // Declared outside the inner block because it is checked again once the framebuffer has
        // been destroyed.
        GLuint framebufferName = 0;
        {
            FrameBuffer framebuffer(fboWidth, fboHeight);
            for (const Attach& attach : c.attaches) {
                if (attach.renderbuffer) {
                    framebuffer.AttachRender(attach.format);
                    // Must be read straight after the attach, as the next one moves the binding
                    // on.
                    names.push_back(Integer(GL_RENDERBUFFER_BINDING_EXT));
                } else {
                    framebuffer.AttachTexture(static_cast<GLint>(attach.format), GL_NEAREST);
                    names.push_back(Integer(GL_TEXTURE_BINDING_2D));
                }
            }
            ASSERT_EQ(gl_context::TakeError(), static_cast<GLenum>(GL_NO_ERROR));
            framebufferName = static_cast<GLuint>(Integer(GL_FRAMEBUFFER_BINDING_EXT));

            const std::pair<GLenum, int> points[] = {{GL_DEPTH_ATTACHMENT_EXT, c.depthFrom},
                                                     {GL_STENCIL_ATTACHMENT_EXT, c.stencilFrom}};
            for (const auto& [point, from] : points) {
                const Attachment attachment = AttachmentAt(point);
                // Here -1 means that nothing was ever attached at this point; replacing a depth
                // attachment must not fill the stencil point as a side effect.
                if (from < 0) {
                    EXPECT_EQ(attachment.type, GL_NONE) << "at 0x" << std::hex << point;
                    continue;
                }
                const bool renderbuffer = c.attaches[static_cast<size_t>(from)].renderbuffer;
                EXPECT_EQ(attachment.type, renderbuffer ? GL_RENDERBUFFER_EXT : GL_TEXTURE)
                    << "at 0x" << std::hex << point;
                EXPECT_EQ(attachment.name, names[static_cast<size_t>(from)]) << "at 0x" << std::hex << point;
            }
            for (size_t i = 0; i < c.attaches.size(); ++i) {
                // A renderbuffer has to live exactly as long as one of the two points refers to
                // it. In "depth over depth-stencil" attach 0 still serves the stencil point and
                // must exist; in "depth over depth" it serves neither and must not.
                const bool attached = static_cast<int>(i) == c.depthFrom || static_cast<int>(i) == c.stencilFrom;
                // Only renderbuffers are held to immediate deletion. Textures are checked after
                // the block, once the framebuffer has gone.
                if (c.attaches[i].renderbuffer) {
                    EXPECT_EQ(glIsRenderbufferEXT(static_cast<GLuint>(names[i])) == GL_TRUE, attached)
                        << "renderbuffer of attach " << i;
                }
            }
            // Moves the binding to the window before the destructor runs at the end of this block.
            FrameBuffer::Unbind();
        }
        EXPECT_FALSE(glIsFramebufferEXT(framebufferName));
        // Goes through all the attaches, including those replaced earlier, so an object dropped
        // from its point but never deleted would be found here.
        for (size_t i = 0; i < c.attaches.size(); ++i) {
            if (c.attaches[i].renderbuffer) {
                EXPECT_FALSE(glIsRenderbufferEXT(static_cast<GLuint>(names[i])))
                    << "renderbuffer of attach " << i << " after the framebuffer";
            } else {
                EXPECT_FALSE(glIsTexture(static_cast<GLuint>(names[i]))) << "texture of attach " << i;
            }
        }
    }
}

TEST_F(FrameBufferTest, BindOutputSelectsTheDrawBuffersAndUnbindReturnsToTheWindow)
{
    // Draw buffers are state of each framebuffer object, so switching between one with a single
    // texture and one with three shows that each selection belongs to its own object.
    FrameBuffer single(fboWidth, fboHeight);
    single.AttachTexture(GL_RGBA8, GL_NEAREST);
    FrameBuffer triple(fboWidth, fboHeight);
    for (int i = 0; i < 3; ++i)
        triple.AttachTexture(GL_RGBA8, GL_NEAREST);
    // The attaches leave a framebuffer bound. Starting from the window means the BindOutput calls
    // have to do the binding themselves.
    FrameBuffer::Unbind();

    single.BindOutput();
    EXPECT_NE(Integer(GL_FRAMEBUFFER_BINDING_EXT), 0);
    EXPECT_EQ(DrawBuffers(2), (std::vector<GLint>{GL_COLOR_ATTACHMENT0_EXT, GL_NONE}));

    triple.BindOutput();
    EXPECT_NE(Integer(GL_FRAMEBUFFER_BINDING_EXT), 0);
    EXPECT_EQ(DrawBuffers(4), (std::vector<GLint>{GL_COLOR_ATTACHMENT0_EXT, GL_COLOR_ATTACHMENT1_EXT,
                                                   GL_COLOR_ATTACHMENT2_EXT, GL_NONE}));
    // The chosen texture's attachment moves into draw buffer 0, so a shader that writes one colour
    // reaches texture 2 without knowing its number.
    triple.BindOutput(2);
    EXPECT_EQ(DrawBuffers(2), (std::vector<GLint>{GL_COLOR_ATTACHMENT2_EXT, GL_NONE}));

    FrameBuffer::Unbind();
    EXPECT_EQ(Integer(GL_FRAMEBUFFER_BINDING_EXT), 0);
    // The window has its own draw buffer setting, and it must be the back buffer again after the
    // framebuffer selections.
    EXPECT_EQ(Integer(GL_DRAW_BUFFER), GL_BACK);
}

// --- passes ------------------------------------------------------------------------------

TEST_F(FrameBufferTest, PassDrawnIntoTwoTexturesReadsBackAsInputs)
{
    // The two outputs differ in colour and alpha, so swapped targets would show. The alpha of 0.5
    // is stored in eight bits as 0.5 * 255 = 127.5, read back as 128.
    auto program = scratch_files::BuildProgram(
        scratch_files::TestFolder(), "two_targets", "void main() { gl_Position = ftransform(); }\n",
        "void main() { gl_FragData[0] = vec4(1.0, 0.0, 0.0, 1.0);"
        " gl_FragData[1] = vec4(0.0, 0.0, 1.0, 0.5); }\n");
    VertexBuffer quad;
    skeleton::BuildFullScreenQuad(quad);

    FrameBuffer framebuffer(fboWidth, fboHeight);
    framebuffer.AttachRender(GL_DEPTH_COMPONENT24);
    framebuffer.AttachTexture(GL_RGBA8, GL_NEAREST);
    framebuffer.AttachTexture(GL_RGBA8, GL_NEAREST);
    FrameBuffer::Unbind();

    framebuffer.BindOutput();
    // The viewport is set to the size of the target so that the full-screen quad covers all 32
    // pixels.
    glViewport(0, 0, fboWidth, fboHeight);
    // Green appears in neither expected image, so a pixel the quad missed would stand out in the
    // comparison.
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    program->Use();
    quad.DrawElements(0);
    glUseProgram(0);
    // Only texture 0 is cleared again.
    framebuffer.BindOutput(0);
    glClearColor(1, 1, 1, 1);
    // glClear ignores the viewport but obeys the scissor box, so this one-pixel box limits the
    // white clear to the lower left corner. The test is switched off right after, or later clears
    // would be cut down too.
    glScissor(0, 0, 1, 1);
    glEnable(GL_SCISSOR_TEST);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    // Both textures are read below, so the framebuffer they belong to is unbound first.
    FrameBuffer::Unbind();

    // Unit 5 is one that BindInput has no reason to use. Called without an index, it puts texture
    // i on unit i, so two textures end with unit 1 active.
    glActiveTexture(GL_TEXTURE5);
    framebuffer.BindInput();
    EXPECT_EQ(Integer(GL_ACTIVE_TEXTURE), GL_TEXTURE1) << "the last unit used stays active";
    std::vector<std::vector<uint8_t>> contents;
    for (int unit = 0; unit < 2; ++unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        std::vector<uint8_t> pixels(fboWidth * fboHeight * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        contents.push_back(pixels);
    }
    std::vector<uint8_t> expectedRed, expectedBlue;
    for (int i = 0; i < fboWidth * fboHeight; ++i) {
        // GL returns texture rows from the bottom up, so element 0 is the lower left pixel, the
        // one the scissored clear turned white.
        const bool corner = i == 0;
        expectedRed.insert(expectedRed.end(), {255, static_cast<uint8_t>(corner ? 255 : 0),
                                               static_cast<uint8_t>(corner ? 255 : 0), 255});
        // Texture 1 keeps its blue even at the corner, which shows that BindOutput(0) took it out
        // of the draw buffers before the second clear.
        expectedBlue.insert(expectedBlue.end(), {0, 0, 255, 128});
    }
    EXPECT_EQ(contents[0], expectedRed);
    EXPECT_EQ(contents[1], expectedBlue);
}

TEST_F(FrameBufferTest, BindTexBindsTheIndexedTextureOnTheActiveUnit)
{
    FrameBuffer framebuffer(fboWidth, fboHeight);
    std::vector<GLint> names;
    for (int i = 0; i < 3; ++i) {
        framebuffer.AttachTexture(GL_RGBA8, GL_NEAREST);
        names.push_back(Integer(GL_TEXTURE_BINDING_2D));
    }
    // BindTex, unlike BindInput without an index, leaves the choice of unit to the caller. Unit 4
    // has none of these textures yet, since the attaches were made on another unit.
    glActiveTexture(GL_TEXTURE4);
    // Goes backwards so that the expected texture differs from the order in which they were
    // attached.
    for (int i = 2; i >= 0; --i) {
        framebuffer.BindTex(i);
        EXPECT_EQ(Integer(GL_TEXTURE_BINDING_2D), names[static_cast<size_t>(i)]);
    }
    EXPECT_EQ(Integer(GL_ACTIVE_TEXTURE), GL_TEXTURE4);
}

// --- blits -------------------------------------------------------------------------------

TEST_F(FrameBufferTest, BlitCopiesDepthAndRestoresTheBindings)
{
    const int size = 16;
    FrameBuffer source(size, size);
    source.AttachRender(GL_DEPTH_COMPONENT24);
    source.AttachTexture(GL_RGBA8, GL_NEAREST);
    FrameBuffer destination(size, size);
    destination.AttachRender(GL_DEPTH_COMPONENT24);
    destination.AttachTexture(GL_RGBA8, GL_NEAREST);
    // A third framebuffer gives the read binding a value that belongs to neither side of the copy,
    // so a leftover binding cannot pass for a restored one.
    FrameBuffer readBinding(size, size);
    readBinding.AttachTexture(GL_RGBA8, GL_NEAREST);

    source.BindOutput();
    // Source and destination are cleared to different depths, 0.25 and 1.0, so finding 0.25 in the
    // destination can only come from the copy. The second value is also GL's default and leaves
    // the clear depth as usual.
    glClearDepth(0.25);
    glClear(GL_DEPTH_BUFFER_BIT);
    destination.BindOutput();
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);

    // Unrelated read and draw bindings that the copy must put back.
    readBinding.BindOutput();
    // Must be read before the next line: this query reports the draw binding, which is about to
    // become 0.
    const GLint readBefore = Integer(GL_FRAMEBUFFER_BINDING_EXT);
    // Read and draw are made to differ, so restoring one saved value to both would fail the checks
    // below.
    glBindFramebufferEXT(GL_DRAW_FRAMEBUFFER_EXT, 0);
    glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, static_cast<GLuint>(readBefore));

    // GL_LINEAR is an error for depth; the copy must use GL_NEAREST instead.
    source.Blit(&destination, GL_DEPTH_BUFFER_BIT, GL_LINEAR);
    EXPECT_EQ(gl_context::TakeError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(Integer(GL_READ_FRAMEBUFFER_BINDING_EXT), readBefore);
    EXPECT_EQ(Integer(GL_DRAW_FRAMEBUFFER_BINDING_EXT), 0);

    // Binds the destination for reading as well, which glReadPixels needs.
    destination.BindOutput();
    std::vector<float> depth(size * size);
    glReadPixels(0, 0, size, size, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
    // A 24-bit depth buffer holds 0.25 to within about 6e-8, well inside the tolerance.
    for (float value : depth)
        ASSERT_NEAR(value, 0.25f, 1e-6);
}

TEST_F(FrameBufferTest, BlitToTheWindowCopiesTheUnscaledRectangle)
{
    const int size = 16;
    FrameBuffer source(size, size);
    source.AttachTexture(GL_RGBA8, GL_NEAREST);
    source.BindOutput();
    // The half green is stored as 128, and the three channels differ, so a channel mix-up would
    // show.
    glClearColor(1, 0.5f, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    FrameBuffer::Unbind();

    // A null destination stands for the window. GL_LINEAR is allowed here because only colour is
    // copied.
    source.Blit(nullptr, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    EXPECT_EQ(gl_context::TakeError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(Integer(GL_READ_FRAMEBUFFER_BINDING_EXT), 0);
    EXPECT_EQ(Integer(GL_DRAW_FRAMEBUFFER_BINDING_EXT), 0);

    // The window may have no alpha channel: colours only.
    auto colourAt = [](int x, int y) {
        std::vector<uint8_t> pixel = gl_context::ReadPixel(x, y);
        return std::vector<uint8_t>(pixel.begin(), pixel.begin() + 3);
    };
    const std::vector<uint8_t> copied = {255, 128, 0}, untouched = {0, 0, 0};
    // The copied square covers pixels 0 to 15 in both directions. The first pixels beyond it, at x
    // = 16 and at y = 16, must still be black; a copy stretched to a larger window would have
    // coloured them.
    EXPECT_EQ(colourAt(0, 0), copied);
    EXPECT_EQ(colourAt(size - 1, size - 1), copied);
    EXPECT_EQ(colourAt(size, size - 1), untouched);
    EXPECT_EQ(colourAt(size - 1, size), untouched);
}

// --- completeness and release ------------------------------------------------------------

TEST_F(FrameBufferTest, CheckPassesACompleteFramebufferSilently)
{
    FrameBuffer framebuffer(fboWidth, fboHeight);
    framebuffer.AttachRender(GL_DEPTH_COMPONENT24);
    framebuffer.AttachTexture(GL_RGBA8, GL_LINEAR);
    // Makes Check bind the framebuffer for itself, which the last expectation then confirms.
    FrameBuffer::Unbind();
    CapturedOutput output;
    EXPECT_NO_THROW(framebuffer.Check());
    EXPECT_EQ(output.Take(), "");
    EXPECT_NE(Integer(GL_FRAMEBUFFER_BINDING_EXT), 0) << "Check leaves the framebuffer bound";
}

TEST_F(FrameBufferTest, CheckReportsAnIncompleteFramebuffer)
{
    // With nothing attached, GL reports a missing attachment. Check prints the status as a decimal
    // number and then throws, and it leaves the framebuffer bound on this path too.
    FrameBuffer framebuffer(fboWidth, fboHeight);
    CapturedOutput captured;
    const std::string message =
        MessageOf<std::invalid_argument>([&] { framebuffer.Check(); });
    const std::string output = captured.Take();
    EXPECT_EQ(message, "FrameBuffer::Check - status error");
    EXPECT_EQ(output, "FBO Status error: " +
                          std::to_string(GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT_EXT) + "\n");
    EXPECT_NE(Integer(GL_FRAMEBUFFER_BINDING_EXT), 0);
}

TEST_F(FrameBufferTest, DestructorReleasesEveryName)
{
    // The names are kept outside the block so that GL can be asked about them after the destructor
    // has run.
    GLuint framebufferName = 0, textureName = 0, depthName = 0, stencilName = 0;
    {
        FrameBuffer framebuffer(fboWidth, fboHeight);
        framebuffer.AttachRender(GL_DEPTH_COMPONENT24);
        depthName = static_cast<GLuint>(Integer(GL_RENDERBUFFER_BINDING_EXT));
        // Depth and stencil get separate renderbuffers here, so the destructor has two to release
        // besides the texture.
        framebuffer.AttachRender(GL_STENCIL_INDEX8_EXT);
        stencilName = static_cast<GLuint>(Integer(GL_RENDERBUFFER_BINDING_EXT));
        framebuffer.AttachTexture(GL_RGBA8, GL_LINEAR);
        textureName = static_cast<GLuint>(Integer(GL_TEXTURE_BINDING_2D));
        framebufferName = static_cast<GLuint>(Integer(GL_FRAMEBUFFER_BINDING_EXT));
        FrameBuffer::Unbind();
        // glIsFramebufferEXT is also false for a name that was never bound, so this establishes
        // that the later false comes from the destruction.
        ASSERT_TRUE(glIsFramebufferEXT(framebufferName));
    }
    EXPECT_FALSE(glIsFramebufferEXT(framebufferName));
    EXPECT_FALSE(glIsTexture(textureName));
    EXPECT_FALSE(glIsRenderbufferEXT(depthName));
    EXPECT_FALSE(glIsRenderbufferEXT(stencilName));
}

// --- refusals ----------------------------------------------------------------------------

TEST_F(FrameBufferTest, ZeroSizeRefusesAttachmentsUntilSetSize)
{
    // A default-constructed object has no size yet, and both kinds of attach refuse it by
    // exception.
    FrameBuffer empty;
    EXPECT_EQ(MessageOf<std::domain_error>([&] { empty.AttachTexture(GL_RGBA8, GL_LINEAR); }),
              "FrameBuffer::AttachTexture - one of the dimensions is zero");
    EXPECT_EQ(MessageOf<std::domain_error>([&] { empty.AttachRender(GL_DEPTH_COMPONENT24); }),
              "FrameBuffer::AttachRender - one of the dimensions is zero");
    // One zero dimension is enough for the refusal.
    FrameBuffer flat(fboWidth, 0);
    EXPECT_EQ(MessageOf<std::domain_error>([&] { flat.AttachTexture(GL_RGBA8, GL_LINEAR); }),
              "FrameBuffer::AttachTexture - one of the dimensions is zero");
    EXPECT_EQ(Integer(GL_FRAMEBUFFER_BINDING_EXT), 0) << "a refused attach binds nothing";

    // The earlier refusals leave the object usable: once it has a size, the same calls succeed and
    // the texture takes that size.
    empty.SetSize(fboWidth, fboHeight);
    EXPECT_NO_THROW(empty.AttachRender(GL_DEPTH_COMPONENT24));
    EXPECT_NO_THROW(empty.AttachTexture(GL_RGBA8, GL_LINEAR));
    EXPECT_EQ(BoundLevelParameter(GL_TEXTURE_WIDTH), fboWidth);
}

TEST_F(FrameBufferTest, UnrecognisedFormatsAreRefusedWithoutBinding)
{
    FrameBuffer framebuffer(fboWidth, fboHeight);
    // These are genuine GL formats that lie outside the accepted table, so the refusal comes from
    // FrameBuffer's own list and not from a GL error.
    for (GLint format : {GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT32, GL_ALPHA16F_ARB, GL_RGBA16}) {
        SCOPED_TRACE(format);
        EXPECT_EQ(MessageOf<std::invalid_argument>([&] { framebuffer.AttachTexture(format, GL_LINEAR); }),
                  "FrameBuffer::AttachTexture - unrecognized internal format");
    }
    // GL_RGBA8 and GL_RGBA16F_ARB are good texture formats, which shows that the two attach calls
    // keep different lists.
    for (GLenum format : {GL_RGBA8, GL_DEPTH_COMPONENT16, GL_RGBA16F_ARB}) {
        SCOPED_TRACE(format);
        EXPECT_EQ(MessageOf<std::invalid_argument>([&] { framebuffer.AttachRender(format); }),
                  "FrameBuffer::AttachRender - unrecognized internal format");
    }
    // All three bindings are still 0, so the format is checked before anything is bound, and
    // constructing the object binds nothing either.
    EXPECT_EQ(Integer(GL_FRAMEBUFFER_BINDING_EXT), 0);
    EXPECT_EQ(Integer(GL_TEXTURE_BINDING_2D), 0);
    EXPECT_EQ(Integer(GL_RENDERBUFFER_BINDING_EXT), 0);
}

TEST_F(FrameBufferTest, AttachingBeyondTheColourAttachmentsThrowsBeforeCreatingATexture)
{
    // The limit depends on the driver, so the test asks for it and fills exactly that many
    // attachments. The textures are kept at 4 by 4 because there may be many.
    const GLint maximum = Integer(GL_MAX_COLOR_ATTACHMENTS_EXT);
    FrameBuffer framebuffer(4, 4);
    for (int i = 0; i < maximum; ++i)
        framebuffer.AttachTexture(GL_RGBA8, GL_NEAREST);
    const GLint last = Integer(GL_TEXTURE_BINDING_2D);
    // The last permitted attachment is number maximum - 1, and it must hold the newest texture
    // before the one-too-many attach is tried.
    EXPECT_EQ(AttachmentAt(GL_COLOR_ATTACHMENT0_EXT + maximum - 1).name, last);

    EXPECT_EQ(MessageOf<std::out_of_range>([&] { framebuffer.AttachTexture(GL_RGBA8, GL_NEAREST); }),
              "FrameBuffer::AttachTexture - GL_MAX_COLOR_ATTACHMENTS exceeded");
    EXPECT_EQ(Integer(GL_TEXTURE_BINDING_2D), last) << "no texture was made for the refusal";
}

TEST_F(FrameBufferTest, IndicesBeyondTheTextureListAreRefused)
{
    // An empty list is reported as a domain_error, while a bad index into a filled list is an
    // out_of_range.
    FrameBuffer empty(fboWidth, fboHeight);
    EXPECT_EQ(MessageOf<std::domain_error>([&] { empty.BindOutput(); }),
              "FrameBuffer::BindOutput - no textures to bind");

    FrameBuffer framebuffer(fboWidth, fboHeight);
    framebuffer.AttachTexture(GL_RGBA8, GL_NEAREST);
    framebuffer.AttachTexture(GL_RGBA8, GL_NEAREST);
    // With two textures the valid indices are 0 and 1, so 2 is the first one past the end. -1 is
    // refused as well and is not a way of asking for all textures; that is the call without an
    // argument.
    for (int index : {2, 3, -1}) {
        SCOPED_TRACE(index);
        // BindTex reports under BindInput's name, so both calls are expected to give the same
        // text.
        EXPECT_EQ(MessageOf<std::out_of_range>([&] { framebuffer.BindTex(index); }),
                  "FrameBuffer::BindInput - texture vector size exceeded");
        EXPECT_EQ(MessageOf<std::out_of_range>([&] { framebuffer.BindInput(index); }),
                  "FrameBuffer::BindInput - texture vector size exceeded");
        EXPECT_EQ(MessageOf<std::out_of_range>([&] { framebuffer.BindOutput(index); }),
                  "FrameBuffer::BindOutput - texture vector size exceeded");
    }
    // The last valid index still works after the refusals, which pins the limit from the other
    // side.
    EXPECT_NO_THROW(framebuffer.BindTex(1));
    EXPECT_NO_THROW(framebuffer.BindOutput(1));
}

}  // namespace
