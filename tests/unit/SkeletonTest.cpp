// What the shared entry wrapper does with an entry function's result and with an exception
// that escapes it.
#include "Skeleton.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

int QuitsNormally() { return 0; }
int FailsToLoad() { throw std::invalid_argument("Shader::Load - cannot load the file"); }
int FindsTooMany() { throw std::out_of_range("VertexBuffer::DrawElements - number of indices exceeded"); }

TEST(Run, PassesOnTheEntryFunctionsStatus)
{
    EXPECT_EQ(skeleton::Run(QuitsNormally), 0);
}

TEST(Run, AnEscapedExceptionPrintsItsMessageAndGivesMinusOne)
{
    struct Case { int (*entry)(); const char* message; };
    for (const Case& c : {Case{FailsToLoad, "Shader::Load - cannot load the file\n"},
                          Case{FindsTooMany, "VertexBuffer::DrawElements - number of indices exceeded\n"}}) {
        testing::internal::CaptureStderr();
        int status = skeleton::Run(c.entry);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
        EXPECT_EQ(status, -1);
    }
}

// The library the program runs on, by its version alone: the classic library refuses Wayland
// in one line, the layer starts there.
TEST(ClassicLibrary, IsTheSdl12BelowPatchLevel50)
{
    struct Case { SDL_version version; bool classic; };
    for (const Case& c : {Case{{1, 2, 15}, true}, Case{{1, 2, 50}, false}, Case{{1, 2, 60}, false},
                          Case{{1, 2, 68}, false}, Case{{2, 0, 15}, false}}) {
        EXPECT_EQ(skeleton::ClassicLibrary(c.version), c.classic)
            << int(c.version.major) << "." << int(c.version.minor) << "." << int(c.version.patch);
    }
}

}  // namespace
