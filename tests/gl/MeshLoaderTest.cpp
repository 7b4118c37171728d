// MeshLoader::Load in a real context: the lines it prints, and what the buffer it fills holds
// afterwards, read back from the buffer objects that Bind puts in place.
#include "CapturedOutput.h"
#include "GLContext.h"
#include "LoaderChecks.h"
#include "MeshLoader.h"
#include "ScratchFiles.h"
#include "ShaderProgram.h"
#include "TextFiles.h"
#include "VertexBuffer.h"

#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Writes small PLY files to a scratch folder, loads them with MeshLoader::Load and checks both the
// printed lines and the data that reached the buffer objects. CoutCapture redirects std::cout for
// the length of a block, so a test copies the lines out before the block closes and checks them
// after it. MeshLoaderGL::Read binds the filled VertexBuffer, asks OpenGL which buffer object
// feeds each array and copies the stores back as plain vectors. The tests compare those vectors
// with the numbers in the fixture text.
class CoutCapture {
public:
    // The initializer of previous installs the new buffer and keeps the old one that rdbuf
    // returns. It uses text, so text has to stay declared before previous.
    CoutCapture() : previous(std::cout.rdbuf(text.rdbuf())) {}
    // Runs before text is destroyed, and also when an exception leaves the block, so std::cout
    // never points at a dead buffer.
    ~CoutCapture() { std::cout.rdbuf(previous); }
    std::vector<std::string> Lines() const { return SplitLines(text.str()); }

private:
    std::ostringstream text;
    std::streambuf* previous;
};

// Each test writes its files into its own folder, since ctest runs tests side by side.
std::string TestFolder()
{
    // The qualified name picks the shared helper; unqualified, this function would call itself.
    return "gl/mesh_loader/" + scratch_files::TestFolder();
}

std::string WriteFixture(const std::string& name, const std::string& text)
{
    return scratch_files::Write(TestFolder() + "/" + name, text);
}

// Two triangles of a unit square in the z = 0 plane, s along +x and t along +y, each stream's
// values distinct so a misplaced one shows.
const char* const squareWithTexture =
    "ply\nformat ascii 1.0\nelement vertex 4\n"
    "property float x\nproperty float y\nproperty float z\n"
    "property float nx\nproperty float ny\nproperty float nz\n"
    "property float s\nproperty float t\n"
    "element face 2\nproperty list uchar int vertex_indices\nend_header\n"
    "0 0 0 0 0 1 0 0\n"
    "2 0 0 0 0 1 1 0\n"
    "2 2 0 0 0 1 1 1\n"
    "0 2 0 0 0 1 0 1\n"
    "3 0 1 2\n"
    "3 0 2 3\n";

// No s and t, so there is nothing to derive tangents from. The face lists its corners as 2 1 0,
// which shows whether the file's index order is kept, and each normal points along a different
// axis.
const char* const triangleWithNormals =
    "ply\nformat ascii 1.0\nelement vertex 3\n"
    "property float x\nproperty float y\nproperty float z\n"
    "property float nx\nproperty float ny\nproperty float nz\n"
    "element face 1\nproperty list uchar int vertex_indices\nend_header\n"
    "0 0 0 1 0 0\n"
    "1 0 0 0 1 0\n"
    "0 1 0 0 0 1\n"
    "3 2 1 0\n";

GLint Integer(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

// The whole data store of a buffer object, as elements of T.
template <typename T>
std::vector<T> StoreOf(GLenum target, GLint name)
{
    // Name 0 means that no buffer is attached, and asking for the size of buffer 0 is an OpenGL
    // error.
    if (name == 0)
        return {};
    glBindBuffer(target, GLuint(name));
    GLint bytes = 0;
    glGetBufferParameteriv(target, GL_BUFFER_SIZE, &bytes);
    // The size is in bytes: four positions of three floats take 48 bytes and give 12 elements.
    std::vector<T> contents(size_t(bytes) / sizeof(T));
    glGetBufferSubData(target, 0, bytes, contents.data());
    return contents;
}

// What a bound VertexBuffer feeds to a program with a "Tangent" attribute.
struct Streams {
    // A stream whose array is disabled stays empty here; the flags below tell which arrays were
    // on.
    std::vector<GLfloat> positions, normals, texCoords, tangents;
    std::vector<GLuint> indices;
    bool normalArray, texCoordArray, tangentArray;
};

class MeshLoaderGL : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        // The tangent is carried through to the fragment colour because a linker may drop an
        // unused attribute, and glGetAttribLocation would then return -1.
        program = scratch_files::BuildProgram(
            TestFolder(), "tangent",
            "attribute vec4 Tangent;\nvarying vec4 tangent;\n"
            "void main() { tangent = Tangent; gl_Position = gl_Vertex; }\n",
            "varying vec4 tangent;\nvoid main() { gl_FragColor = tangent; }\n");
    }
    // OpenGL keeps a deleted program alive while it is current, so it is taken out of use before
    // the fixture's program member is destroyed.
    void TearDown() override { glUseProgram(0); }

    // Puts the program in use before binding the buffer, so that a Tangent attribute exists when
    // Bind runs. The buffer contents come from OpenGL's own bindings and not from the
    // VertexBuffer.
    Streams Read(VertexBuffer& buffer)
    {
        program->Use();
        buffer.Bind();
        const GLint tangent = glGetAttribLocation(program->GetId(), "Tangent");
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile
        // in a function that returns Streams.
        EXPECT_GE(tangent, 0);
        GLint tangentBuffer = 0, tangentEnabled = 0;
        glGetVertexAttribiv(GLuint(tangent), GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING,
                            &tangentBuffer);
        glGetVertexAttribiv(GLuint(tangent), GL_VERTEX_ATTRIB_ARRAY_ENABLED, &tangentEnabled);
        Streams streams;
        streams.normalArray = glIsEnabled(GL_NORMAL_ARRAY);
        streams.texCoordArray = glIsEnabled(GL_TEXTURE_COORD_ARRAY);
        streams.tangentArray = tangentEnabled != 0;
        // Each of these queries names the buffer an array pointer was set up with, which is
        // separate from what GL_ARRAY_BUFFER is bound to now. StoreOf can therefore rebind that
        // target without upsetting the other arrays.
        const GLint vertexBuffer = Integer(GL_VERTEX_ARRAY_BUFFER_BINDING);
        const GLint normalBuffer = Integer(GL_NORMAL_ARRAY_BUFFER_BINDING);
        const GLint texCoordBuffer = Integer(GL_TEXTURE_COORD_ARRAY_BUFFER_BINDING);
        const GLint indexBuffer = Integer(GL_ELEMENT_ARRAY_BUFFER_BINDING);
        streams.positions = StoreOf<GLfloat>(GL_ARRAY_BUFFER, vertexBuffer);
        // A disabled array can still name a buffer from an earlier mesh, so its store is read only
        // when the array is on.
        if (streams.normalArray)
            streams.normals = StoreOf<GLfloat>(GL_ARRAY_BUFFER, normalBuffer);
        if (streams.texCoordArray)
            streams.texCoords = StoreOf<GLfloat>(GL_ARRAY_BUFFER, texCoordBuffer);
        if (streams.tangentArray)
            streams.tangents = StoreOf<GLfloat>(GL_ARRAY_BUFFER, tangentBuffer);
        streams.indices = StoreOf<GLuint>(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        // An enabled attribute array stays on in the context, and a later Read of a mesh without
        // tangents could then report one.
        glDisableVertexAttribArray(GLuint(tangent));
        EXPECT_EQ(gl_context::TakeError(), GLenum(GL_NO_ERROR));
        return streams;
    }

    std::unique_ptr<ShaderProgram> program;
};

TEST_F(MeshLoaderGL, TexturedMeshPrintsItsLinesAndFillsEveryStream)
{
    const std::string path = WriteFixture("square.ply", squareWithTexture);
    MeshLoader loader;
    VertexBuffer buffer;
    VertexBuffer* filled;
    std::vector<std::string> lines;
    {
        CoutCapture output;
        filled = loader.Load(path, &buffer);
        lines = output.Lines();
    }
    EXPECT_EQ(filled, &buffer);
    // Fatal, because the next lines index up to lines[5]. The 8 properties are 3 for position, 3
    // for normal and 2 for texture coordinates; the two timing lines are checked by form, since
    // the times vary.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "Loading " + path);
    EXPECT_EQ(lines[1], "Vertices: 4");
    EXPECT_EQ(lines[2], "Properties: 8");
    EXPECT_EQ(lines[3], "Triangles: 2");
    EXPECT_TRUE(IsTimingLine(lines[4], "PLY loading: ")) << lines[4];
    EXPECT_TRUE(IsTimingLine(lines[5], "Tangents calculation: ")) << lines[5];
    ExpectIdle(loader);

    const Streams streams = Read(buffer);
    EXPECT_EQ(streams.positions, (std::vector<GLfloat>{0, 0, 0, 2, 0, 0, 2, 2, 0, 0, 2, 0}));
    EXPECT_EQ(streams.normals, (std::vector<GLfloat>{0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1}));
    EXPECT_EQ(streams.texCoords, (std::vector<GLfloat>{0, 0, 1, 0, 1, 1, 0, 1}));
    // s runs along +x and t along +y: tangent +x, right-handed, at every vertex.
    EXPECT_EQ(streams.tangents,
              (std::vector<GLfloat>{1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1}));
    EXPECT_EQ(streams.indices, (std::vector<GLuint>{0, 1, 2, 0, 2, 3}));
}

TEST_F(MeshLoaderGL, MeshWithoutTextureHasNoTangents)
{
    const std::string path = WriteFixture("normals.ply", triangleWithNormals);
    MeshLoader loader;
    VertexBuffer buffer;
    std::vector<std::string> lines;
    {
        CoutCapture output;
        loader.Load(path, &buffer);
        lines = output.Lines();
    }
    // One line fewer than for the textured mesh: no tangents are calculated, so no time is printed
    // for them.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[2], "Properties: 6");
    // With a start position of 0, rfind can match only at the beginning, so this is a prefix test.
    EXPECT_EQ(lines[4].rfind("PLY loading: ", 0), 0u);

    const Streams streams = Read(buffer);
    EXPECT_EQ(streams.positions, (std::vector<GLfloat>{0, 0, 0, 1, 0, 0, 0, 1, 0}));
    EXPECT_TRUE(streams.normalArray);
    EXPECT_EQ(streams.normals, (std::vector<GLfloat>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
    EXPECT_FALSE(streams.texCoordArray);
    EXPECT_FALSE(streams.tangentArray);
    EXPECT_EQ(streams.indices, (std::vector<GLuint>{2, 1, 0}));
}

TEST_F(MeshLoaderGL, OneLoaderFillsSeveralBuffersInTurn)
{
    const std::string square = WriteFixture("square.ply", squareWithTexture);
    const std::string triangle =
        WriteFixture("normals.ply", triangleWithNormals);
    MeshLoader loader;
    VertexBuffer first, second;
    {
        CoutCapture quiet;
        loader.Load(square, &first);
        // Both loads finish before either buffer is read, so a second load that wrote into the
        // first buffer, or that carried over data of the square, would show.
        loader.Load(triangle, &second);
    }
    ExpectIdle(loader);
    EXPECT_EQ(Read(first).indices, (std::vector<GLuint>{0, 1, 2, 0, 2, 3}));
    const Streams streams = Read(second);
    EXPECT_EQ(streams.indices, (std::vector<GLuint>{2, 1, 0}));
    // Three vertices of three floats; leftovers from the square's 12 would make it longer.
    EXPECT_EQ(streams.positions.size(), 9u);
}

TEST_F(MeshLoaderGL, NullBufferGivesANewOneToTheCaller)
{
    const std::string path = WriteFixture("square.ply", squareWithTexture);
    MeshLoader loader;
    std::unique_ptr<VertexBuffer> created;
    {
        CoutCapture quiet;
        // With a null buffer the caller owns the result, and the unique_ptr deletes it.
        created.reset(loader.Load(path, nullptr));
    }
    ASSERT_NE(created, nullptr);
    // Four vertices with four tangent components each.
    EXPECT_EQ(Read(*created).tangents.size(), 16u);
}

TEST_F(MeshLoaderGL, WrongExtensionFailsBeforePrintingAnything)
{
    MeshLoader loader;
    VertexBuffer buffer;
    CoutCapture output;
    try {
        // The test does not write this file, since the extension alone has to cause the failure.
        loader.Load("data/models/head.obj", &buffer);
        ADD_FAILURE() << "no exception";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "MeshLoader::MeshLoader - unrecognized file extension");
    }
    EXPECT_TRUE(output.Lines().empty());
}

TEST_F(MeshLoaderGL, BinaryFileFailsAfterTheLoadingLineAndLeavesTheBufferEmpty)
{
    const std::string path =
        WriteFixture("binary.ply", "ply\nformat binary_little_endian 1.0\n");
    MeshLoader loader;
    VertexBuffer buffer;
    std::vector<std::string> lines;
    {
        CoutCapture output;
        // The exception is caught inside the block, so the lines printed before it can still be
        // copied out.
        EXPECT_THROW(loader.Load(path, &buffer), std::domain_error);
        lines = output.Lines();
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"Loading " + path}));
    ExpectIdle(loader);
    // Nothing was uploaded: Bind finds no stream buffers.
    buffer.Bind();
    EXPECT_EQ(Integer(GL_VERTEX_ARRAY_BUFFER_BINDING), 0);
    EXPECT_EQ(Integer(GL_ELEMENT_ARRAY_BUFFER_BINDING), 0);
    EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
}

}  // namespace
