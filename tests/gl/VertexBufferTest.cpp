#include "GLContext.h"
#include "VertexBuffer.h"

TEST_F(GLTest, ContextIsOpenGL2)
{
    EXPECT_TRUE(GLEW_VERSION_2_0);
}
