// Entry point of the GL test binary: one SDL window with an OpenGL context for the process.
#include "GLContext.h"
#include "Skeleton.h"

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

class GLEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        // The tests read the window's framebuffer back through GLEW's own entry points: the
        // SDL 1.2 layer over SDL 2 must not draw it into a framebuffer object of its own.
        setenv("SDL12COMPAT_OPENGL_SCALING", "0", 0);
        skeleton::ChooseVideoDriver();
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        ASSERT_NE(SDL_SetVideoMode(gl_context::windowWidth, gl_context::windowHeight, 0, SDL_OPENGL),
                  nullptr)
            << SDL_GetError();
        ASSERT_EQ(glewInit(), static_cast<GLenum>(GLEW_OK));
        ASSERT_TRUE(GLEW_VERSION_2_0);
        gl_context::ResetState();
    }
    void TearDown() override { SDL_Quit(); }
};

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new GLEnvironment);
    return RUN_ALL_TESTS();
}
