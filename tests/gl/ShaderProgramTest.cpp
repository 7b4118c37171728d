// Shaders and programs from files: loading, logs, failures, and the uniform setters.
#include "CapturedOutput.h"
#include "GLContext.h"
#include "ScratchFiles.h"
#include "Shader.h"
#include "ShaderProgram.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A file of the running test's own folder.
std::string WriteFile(const std::string& name, const std::string& contents)
{
    return scratch_files::Write(scratch_files::TestFolder() + "/" + name, contents);
}

// ftransform applies the fixed-function matrices, so with identity matrices a vertex keeps its
// coordinates.
const char* const passVertex = "void main() { gl_Position = ftransform(); }\n";
const char* const redFragment = "void main() { gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0); }\n";
const char* const brokenVertex = "void main() { gl_Position = undeclaredPosition; }\n";
// Breaks two rules at once: a vec3 is assigned to a vec4, and the semicolon is missing.
const char* const brokenFragment = "void main() { gl_FragColor = vec3(1.0) }\n";
// Compiles, but a program needs a main in each stage.
const char* const fragmentWithoutMain = "vec4 Red() { return vec4(1.0, 0.0, 0.0, 1.0); }\n";

std::string ShaderLog(GLuint shader)
{
    // The length OpenGL reports includes the terminating zero, and is 0 when there is no log.
    // Returning c_str() cuts the string at that zero, so a log of 10 characters, reported as 11,
    // compares equal to the printed text.
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(length), '\0');
    if (length > 0)
        glGetShaderInfoLog(shader, length, nullptr, log.data());
    return log.c_str();
}

std::string ProgramLog(GLuint program)
{
    // Program objects keep a log of their own, read by separate calls, with the same rule for the
    // terminating zero.
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(length), '\0');
    if (length > 0)
        glGetProgramInfoLog(program, length, nullptr, log.data());
    return log.c_str();
}

// What OpenGL itself says when compiling the source, for comparison with what was printed.
std::string CompileLogOf(GLenum type, const char* source)
{
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    // The log goes away with the shader, so it is copied before the delete.
    std::string log = ShaderLog(shader);
    glDeleteShader(shader);
    return log;
}

// Builds the program with plain OpenGL calls, because the wording of a log depends on the driver
// and cannot be written into a test. The compile results are not checked: a broken stage makes the
// link fail, and the log then tells of that.
std::string LinkLogOf(const char* vertexSource, const char* fragmentSource)
{
    GLuint program = glCreateProgram();
    for (auto [type, source] : {std::pair{GL_VERTEX_SHADER, vertexSource},
                                std::pair{GL_FRAGMENT_SHADER, fragmentSource}}) {
        GLuint shader = glCreateShader(static_cast<GLenum>(type));
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        // An attached shader is only marked for deletion here; it lives on until the program is
        // deleted below.
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    std::string log = ProgramLog(program);
    glDeleteProgram(program);
    return log;
}

GLint CurrentProgram()
{
    // OpenGL returns the name as a signed integer, so the tests cast GetId() before comparing.
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    return program;
}

struct Construction {
    std::string output;
    std::string errorMessage;  // empty when it succeeded
    // Stays false when the constructor throws, since the assignment from IsLinked is then never
    // reached.
    bool linked = false;
};

// Turns a construction into plain values to compare. Only std::invalid_argument becomes a message;
// another exception type leaves the function and fails the test. The output is taken after the
// program is destroyed, so text printed by its destructor counts too.
Construction Construct(const std::string& vertexFile, const std::string& fragmentFile)
{
    Construction result;
    CapturedOutput output;
    try {
        ShaderProgram program(vertexFile.c_str(), fragmentFile.c_str());
        result.linked = program.IsLinked();
    } catch (const std::invalid_argument& error) {
        result.errorMessage = error.what();
    }
    result.output = output.Take();
    return result;
}

std::string LoadingLines(const std::string& vertexFile, const std::string& fragmentFile)
{
    return "Loading " + vertexFile + "\nLoading " + fragmentFile + "\n";
}

class ShaderProgramTest : public GLTest {};

TEST_F(ShaderProgramTest, LinksFromTwoFilesAndPrintsOnlyTheLoadingLines)
{
    const std::string vertexFile = WriteFile("pass.vert", passVertex);
    const std::string fragmentFile = WriteFile("red.frag", redFragment);
    // A condition of the test: if the driver had remarks on a good link, the exact comparison of
    // the output below could fail for a reason outside ShaderProgram.
    ASSERT_EQ(LinkLogOf(passVertex, redFragment), "") << "the driver logs a clean link here";

    Construction result = Construct(vertexFile, fragmentFile);

    EXPECT_EQ(result.errorMessage, "");
    EXPECT_TRUE(result.linked);
    EXPECT_EQ(result.output, LoadingLines(vertexFile, fragmentFile));
}

TEST_F(ShaderProgramTest, LinkedProgramDrawsWithUse)
{
    auto program = scratch_files::BuildProgram(scratch_files::TestFolder(), "draw", passVertex, redFragment);
    program->Use();
    EXPECT_EQ(CurrentProgram(), static_cast<GLint>(program->GetId()));
    // Runs from -1 to 1 in both directions, which fills the viewport as long as the matrices are
    // the identity.
    glRectf(-1, -1, 1, 1);
    EXPECT_EQ(gl_context::ReadPixel(32, 32), (std::vector<uint8_t>{255, 0, 0, 255}));
}

TEST_F(ShaderProgramTest, MissingFileThrowsAfterItsLoadingLine)
{
    const std::string present = WriteFile("present.frag", redFragment);
    // Only the path is made; no file is written there.
    const std::string missing = scratch_files::Path(scratch_files::TestFolder() + "/missing.vert");

    // The fragment file is never read when the vertex file is missing.
    Construction vertexMissing = Construct(missing, present);
    EXPECT_EQ(vertexMissing.errorMessage, "Shader::Load - cannot load the file");
    // A single Loading line shows that the constructor stopped before it turned to the fragment
    // file, although that file exists.
    EXPECT_EQ(vertexMissing.output, "Loading " + missing + "\n");

    const std::string vertexFile = WriteFile("present.vert", passVertex);
    // With the vertex file present, both Loading lines appear before the exception.
    Construction fragmentMissing = Construct(vertexFile, missing);
    EXPECT_EQ(fragmentMissing.errorMessage, "Shader::Load - cannot load the file");
    EXPECT_EQ(fragmentMissing.output, LoadingLines(vertexFile, missing));
}

// The two flags must agree with the sources: they decide which compile logs and which file names
// the test expects.
struct CompileFailure {
    const char* name;
    const char* vertexSource;
    const char* fragmentSource;
    bool vertexBroken;
    bool fragmentBroken;
};

TEST_F(ShaderProgramTest, CompileErrorPrintsTheShaderLogThenThrowsNamingTheFile)
{
    const CompileFailure cases[] = {
        {"vertex", brokenVertex, redFragment, true, false},
        {"fragment", passVertex, brokenFragment, false, true},
        {"both", brokenVertex, brokenFragment, true, true},
    };
    for (const CompileFailure& failure : cases) {
        SCOPED_TRACE(failure.name);
        // The case name becomes part of the file names, so each case has its own pair of files.
        const std::string base = std::string("broken_") + failure.name;
        const std::string vertexFile = WriteFile(base + ".vert", failure.vertexSource);
        const std::string fragmentFile = WriteFile(base + ".frag", failure.fragmentSource);
        std::string expectedLogs;
        std::string expectedFiles;
        if (failure.vertexBroken) {
            // The logs are joined in the order vertex, then fragment, which is also the order
            // expected in the output.
            expectedLogs += CompileLogOf(GL_VERTEX_SHADER, failure.vertexSource);
            expectedFiles = vertexFile;
        }
        if (failure.fragmentBroken) {
            expectedLogs += CompileLogOf(GL_FRAGMENT_SHADER, failure.fragmentSource);
            // Puts " and " between the names only if the vertex file is already listed. The "both"
            // case expects broken_both.vert and broken_both.frag joined that way, the "fragment"
            // case broken_fragment.frag alone.
            expectedFiles += (expectedFiles.empty() ? "" : " and ") + fragmentFile;
        }
        // With an empty expected log, the comparison of the output's end would hold for whatever
        // was printed.
        ASSERT_NE(expectedLogs, "");

        Construction result = Construct(vertexFile, fragmentFile);

        EXPECT_EQ(result.errorMessage, "ShaderProgram::ShaderProgram - cannot compile " + expectedFiles);
        // The Loading lines, the link log as the driver wrote it, and last the compile logs.
        const std::string loading = LoadingLines(vertexFile, fragmentFile);
        EXPECT_EQ(result.output.substr(0, loading.size()), loading);
        // Fatal, because the subtraction in the next line would wrap around if the output were
        // shorter than the logs. Text between the two parts is allowed, as a driver may add a link
        // log there.
        ASSERT_GE(result.output.size(), loading.size() + expectedLogs.size());
        EXPECT_EQ(result.output.substr(result.output.size() - expectedLogs.size()), expectedLogs);
    }
}

TEST_F(ShaderProgramTest, LinkErrorPrintsTheLinkLogThenThrowsNamingBothFiles)
{
    const std::string vertexFile = WriteFile("nomain.vert", passVertex);
    const std::string fragmentFile =
        WriteFile("nomain.frag", fragmentWithoutMain);
    // Makes sure that this source compiles, so that the failure below belongs to the link and not
    // to a stage.
    ASSERT_EQ(CompileLogOf(GL_FRAGMENT_SHADER, fragmentWithoutMain).find("error"), std::string::npos);
    const std::string linkLog = LinkLogOf(passVertex, fragmentWithoutMain);
    // An empty log would leave nothing to show that the link log is printed.
    ASSERT_NE(linkLog, "");

    Construction result = Construct(vertexFile, fragmentFile);

    EXPECT_EQ(result.errorMessage,
              "ShaderProgram::ShaderProgram - cannot link " + vertexFile + " with " + fragmentFile);
    // An exact match: the link log follows the Loading lines, with no compile log before or after
    // it.
    EXPECT_EQ(result.output, LoadingLines(vertexFile, fragmentFile) + linkLog);
}

TEST_F(ShaderProgramTest, LoadPassesTheWholeFileAsOneZeroTerminatedSource)
{
    // The edge cases of reading a whole file: no bytes at all, no newline at the end, and several
    // lines with a final newline.
    const std::string sources[] = {"", "void main() {}", "// two lines\nvoid main() {}\n"};
    for (const std::string& source : sources) {
        SCOPED_TRACE(source);
        const std::string file = WriteFile("source.vert", source);
        Shader shader(GL_VERTEX_SHADER);
        CapturedOutput output;
        shader.Load(file.c_str());
        EXPECT_EQ(output.Take(), "Loading " + file + "\n");

        // Sixteen characters longer than the source, so that stray text after it would fit and be
        // seen, and filled with 'x' so that unwritten places do not look like a terminator.
        std::vector<GLchar> readBack(source.size() + 16, 'x');
        GLsizei length = -1;
        glGetShaderSource(shader.GetId(), static_cast<GLsizei>(readBack.size()), &length,
                          readBack.data());
        // The length OpenGL gives here leaves out the terminating zero, unlike the length of a
        // log, so it can be used as it is.
        EXPECT_EQ(std::string(readBack.data(), static_cast<size_t>(length)), source);
    }
}

TEST_F(ShaderProgramTest, ProgramBuiltFromAddedShadersLinks)
{
    const std::string vertexFile = WriteFile("added.vert", passVertex);
    const std::string fragmentFile = WriteFile("added.frag", redFragment);
    ShaderProgram program;
    // The shaders go to AddShader as raw pointers, and the test does not delete them afterwards.
    auto* vertex = new Shader(GL_VERTEX_SHADER);
    auto* fragment = new Shader(GL_FRAGMENT_SHADER);
    {
        // Keeps the Loading lines out of the test's own output.
        CapturedOutput quiet;
        vertex->Load(vertexFile.c_str());
        fragment->Load(fragmentFile.c_str());
    }
    vertex->Compile();
    fragment->Compile();
    EXPECT_TRUE(vertex->IsCompiled());
    program.AddShader(vertex);
    program.AddShader(fragment);

    GLint attached = 0;
    glGetProgramiv(program.GetId(), GL_ATTACHED_SHADERS, &attached);
    EXPECT_EQ(attached, 2);
    // AddShader attaches but does not link, so the program is not usable before the call to Link.
    EXPECT_FALSE(program.IsLinked());
    program.Link();
    EXPECT_TRUE(program.IsLinked());
}

// --- uniform setters ---------------------------------------------------------------------

const char* const uniformsFragment = R"(
uniform int anInt;
uniform float aFloat;
uniform vec2 aVec2;
uniform vec3 aVec3;
uniform vec4 aVec4;
uniform float floats[3];
uniform vec3 otherVec3;
uniform vec4 otherVec4;
uniform mat3 aMat3;
uniform mat4 aMat4;
void main()
{
    float sum = float(anInt) + aFloat + aVec2.x + aVec2.y + dot(aVec3, vec3(1.0))
        + dot(aVec4, vec4(1.0)) + floats[0] + floats[1] + floats[2] + dot(otherVec3, vec3(1.0))
        + dot(otherVec4, vec4(1.0)) + dot(aMat3 * vec3(1.0), vec3(1.0))
        + dot(aMat4 * vec4(1.0), vec4(1.0));
    gl_FragColor = vec4(sum);
}
)";

// Halves and quarters are exact in binary, so the values read back can be compared for equality.
const GLfloat threeFloats[3] = {1.5f, -2.5f, 3.25f};
const GLfloat vector3[3] = {4, 5, 6};
const GLfloat vector4[4] = {7, 8, 9, 10};
// Not symmetric, so a transposed upload shows.
const GLfloat matrix3[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
const GLfloat matrix4[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

struct SetterCase {
    const char* name;  // of the uniform
    std::function<void(ShaderProgram&)> set;
    std::vector<float> expected;  // every element of the uniform, in order
    int arrayLength;              // 0 for a single value
};

// The list is built on the first call and shared by the tests after that. Each name has to be an
// active uniform of uniformsFragment, or ReadUniform finds no location for it.
const std::vector<SetterCase>& SetterCases()
{
    static const std::vector<SetterCase> cases = {
        {"anInt", [](ShaderProgram& p) { p.SetUniform1i("anInt", -7); }, {-7}, 0},
        {"aFloat", [](ShaderProgram& p) { p.SetUniform1f("aFloat", 0.25f); }, {0.25f}, 0},
        {"aVec2", [](ShaderProgram& p) { p.SetUniform2f("aVec2", 1, 2); }, {1, 2}, 0},
        {"aVec3", [](ShaderProgram& p) { p.SetUniform3f("aVec3", 1, 2, 3); }, {1, 2, 3}, 0},
        {"aVec4", [](ShaderProgram& p) { p.SetUniform4f("aVec4", 1, 2, 3, 4); }, {1, 2, 3, 4}, 0},
        {"floats", [](ShaderProgram& p) { p.SetUniform1fv("floats", 3, threeFloats); },
         {1.5f, -2.5f, 3.25f}, 3},
        {"otherVec3", [](ShaderProgram& p) { p.SetUniform3fv("otherVec3", vector3); }, {4, 5, 6}, 0},
        {"otherVec4", [](ShaderProgram& p) { p.SetUniform4fv("otherVec4", vector4); },
         {7, 8, 9, 10}, 0},
        {"aMat3", [](ShaderProgram& p) { p.SetUniformMatrix3fv("aMat3", matrix3); },
         std::vector<float>(matrix3, matrix3 + 9), 0},
        {"aMat4", [](ShaderProgram& p) { p.SetUniformMatrix4fv("aMat4", matrix4); },
         std::vector<float>(matrix4, matrix4 + 16), 0},
    };
    return cases;
}

// Reads a uniform back from the program object itself, without making the program current, so the
// check does not disturb what it tests. A single value, vector or matrix comes in one call; an
// array is read one element at a time, as "floats[0]", "floats[1]" and "floats[2]".
std::vector<float> ReadUniform(GLuint program, const SetterCase& setter)
{
    std::vector<float> values;
    auto readOne = [&](const std::string& name) {
        GLint location = glGetUniformLocation(program, name.c_str());
        EXPECT_GE(location, 0) << name;
        // The one integer uniform is read with the integer query and then converted, so that all
        // cases share one list type; -7 is exact as a float.
        if (std::string(setter.name) == "anInt") {
            GLint value = 0;
            glGetUniformiv(program, location, &value);
            values.push_back(static_cast<float>(value));
            return;
        }
        // Sixteen floats hold the largest uniform here, the 4 by 4 matrix.
        GLfloat buffer[16] = {};
        glGetUniformfv(program, location, buffer);
        // An array element counts as one float, which fits "floats"; an array of vectors would
        // need more. Otherwise the expected list gives the size, such as 9 for aMat3.
        size_t count = setter.arrayLength > 0 ? 1 : setter.expected.size();
        values.insert(values.end(), buffer, buffer + count);
    };
    if (setter.arrayLength == 0) {
        readOne(setter.name);
    } else {
        for (int i = 0; i < setter.arrayLength; ++i)
            readOne(std::string(setter.name) + "[" + std::to_string(i) + "]");
    }
    return values;
}

// The setters take one of two roads: binding the program around a plain set, or setting it
// directly where the driver offers that. Each test runs both, the first by hiding the
// driver's support from GLEW.
enum class SetterRoad { ThroughCurrentProgram, Direct };

// Each TEST_P below runs once for each road, with GetParam() naming the road.
class UniformSetterTest : public GLTest, public testing::WithParamInterface<SetterRoad> {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        // Saved before the skip below, because TearDown runs even for a skipped test and writes
        // this value back.
        driverHasDirectUniforms = __GLEW_ARB_separate_shader_objects;
        if (GetParam() == SetterRoad::Direct && !driverHasDirectUniforms)
            GTEST_SKIP() << "the driver has no direct uniform setters";
        // GLEW keeps the result of its extension check in a global variable, which can be
        // overwritten. This happens in SetUp, before the test body builds its programs.
        __GLEW_ARB_separate_shader_objects = GetParam() == SetterRoad::Direct ? GL_TRUE : GL_FALSE;
    }
    // The variable is global, so a changed value would carry over into the tests that follow.
    void TearDown() override { __GLEW_ARB_separate_shader_objects = driverHasDirectUniforms; }

    GLboolean driverHasDirectUniforms = GL_FALSE;

    // The name is used for the files, so programs built in one test should get different names if
    // their files are to be kept apart.
    std::unique_ptr<ShaderProgram> Build(const char* name)
    {
        CapturedOutput quiet;
        return scratch_files::BuildProgram(scratch_files::TestFolder(), name, passVertex,
                                           uniformsFragment);
    }
};

TEST_P(UniformSetterTest, EachSetterReachesItsUniformAndKeepsTheCurrentProgram)
{
    // One program for all cases, never set by the test. Linking starts uniforms at 0, so a value
    // other than 0 in it means that a setter wrote to the wrong program.
    auto other = Build("other");
    // None and Other need the program switched and put back on the first road; Self is the case
    // where the right program is already current.
    enum class Current { None, Other, Self };
    for (const SetterCase& setter : SetterCases()) {
        for (Current current : {Current::None, Current::Other, Current::Self}) {
            SCOPED_TRACE(std::string(setter.name) + " with current program " +
                         std::to_string(static_cast<int>(current)));
            // A new program for each of the 30 combinations, ten setters by three current
            // programs. Its uniforms start at 0, so a value from an earlier round cannot hide a
            // setter that does nothing.
            auto program = Build("uniforms");
            const GLuint before = current == Current::None    ? 0
                                  : current == Current::Other ? other->GetId()
                                                              : program->GetId();
            glUseProgram(before);

            setter.set(*program);

            // A setter that binds its program has to put the earlier one back, including 0 for
            // none.
            EXPECT_EQ(CurrentProgram(), static_cast<GLint>(before));
            EXPECT_EQ(ReadUniform(program->GetId(), setter), setter.expected);
            EXPECT_EQ(gl_context::TakeError(), static_cast<GLenum>(GL_NO_ERROR));
            // The other program's uniform of the same name is untouched.
            EXPECT_EQ(ReadUniform(other->GetId(), setter),
                      std::vector<float>(setter.expected.size(), 0.0f));
        }
    }
}

TEST_P(UniformSetterTest, RepeatedSetsUpdateTheValue)
{
    auto program = Build("repeat");
    for (float value : {1.0f, 2.0f, 3.0f}) {
        program->SetUniform1f("aFloat", value);
        // Set between two uses of a real uniform, so a failed lookup that upset the next one would
        // show. It also repeats, which covers a name already known to be missing.
        program->SetUniform1f("notAUniform", value);
        GLfloat readBack = 0;
        glGetUniformfv(program->GetId(), glGetUniformLocation(program->GetId(), "aFloat"), &readBack);
        EXPECT_EQ(readBack, value);
    }
}

TEST_P(UniformSetterTest, UnknownNameIsIgnored)
{
    auto program = Build("unknown");
    auto other = Build("unknown_other");
    other->Use();
    // OpenGL gives location -1 for a name that is not active and ignores a set at -1, so no error
    // is expected below.
    EXPECT_NO_THROW(program->SetUniform4f("notAUniform", 1, 2, 3, 4));
    EXPECT_NO_THROW(program->SetUniformMatrix4fv("notAUniform", matrix4));
    EXPECT_EQ(gl_context::TakeError(), static_cast<GLenum>(GL_NO_ERROR));
    // The current program has to survive a set that finds no uniform, too.
    EXPECT_EQ(CurrentProgram(), static_cast<GLint>(other->GetId()));
    // All uniforms still hold their 0 from the link, so the value did not land on another one.
    for (const SetterCase& setter : SetterCases())
        EXPECT_EQ(ReadUniform(program->GetId(), setter), std::vector<float>(setter.expected.size(), 0.0f));
}

TEST_P(UniformSetterTest, RelinkLooksLocationsUpAgain)
{
    // First only "second" is active; after relinking with "first" active too, the name
    // "second" may sit at another location, and the setter must follow it.
    const char* const before = "uniform float second;\nvoid main() { gl_FragColor = vec4(second); }\n";
    const char* const after =
        "uniform float first;\nuniform float second;\n"
        "void main() { gl_FragColor = vec4(first, second, 0.0, 1.0); }\n";
    const std::string vertexFile = WriteFile("relink.vert", passVertex);
    const std::string beforeFile = WriteFile("relink_before.frag", before);
    const std::string afterFile = WriteFile("relink_after.frag", after);

    ShaderProgram program;
    auto* vertex = new Shader(GL_VERTEX_SHADER);
    auto* fragment = new Shader(GL_FRAGMENT_SHADER);
    // Lives to the end of the test, so it covers the second round of loading as well.
    CapturedOutput quiet;
    vertex->Load(vertexFile.c_str());
    fragment->Load(beforeFile.c_str());
    vertex->Compile();
    fragment->Compile();
    program.AddShader(vertex);
    program.AddShader(fragment);
    program.Link();
    // Uses the setter before the relink, so that a location remembered from the first link would
    // be out of date afterwards. Without this call the test could not tell a fresh lookup from a
    // remembered one.
    program.SetUniform1f("second", 1);
    const GLint locationBefore = glGetUniformLocation(program.GetId(), "second");

    // The Shader stays attached, so it is not added again; the new source takes effect in the
    // program only with the second Link.
    fragment->Load(afterFile.c_str());
    fragment->Compile();
    program.Link();
    quiet.Take();
    const GLint firstLocation = glGetUniformLocation(program.GetId(), "first");
    // The case that matters is "first" sitting where "second" was: a setter with the old location
    // would then write 5 into "first". Where a driver places them otherwise, the checks below
    // prove nothing, so the test stops here.
    ASSERT_EQ(firstLocation, locationBefore) << "the test needs the relink to move the uniform";

    program.SetUniform1f("second", 5);

    // Starting at -1 tells a value that was never read from a real 0.
    GLfloat first = -1;
    GLfloat second = -1;
    glGetUniformfv(program.GetId(), firstLocation, &first);
    glGetUniformfv(program.GetId(), glGetUniformLocation(program.GetId(), "second"), &second);
    // Relinking sets the uniforms back to 0, so "first" must still be 0 and the earlier 1 in
    // "second" is gone as well.
    EXPECT_EQ(first, 0.0f);
    EXPECT_EQ(second, 5.0f);
}

INSTANTIATE_TEST_SUITE_P(BothRoads, UniformSetterTest,
                         testing::Values(SetterRoad::ThroughCurrentProgram, SetterRoad::Direct),
                         [](const testing::TestParamInfo<SetterRoad>& info) {
                             // Gives each run a readable ending in place of a number. The names
                             // must be unique and made of letters, digits and underscores.
                             return info.param == SetterRoad::Direct ? "Direct"
                                                                     : "ThroughCurrentProgram";
                         });

}  // namespace
