// VertexBuffer in a real context: what its streams hold, what Bind leaves bound and enabled,
// and which pixels its draws cover.
#include "CaseName.h"
#include "GLContext.h"
#include "VertexBuffer.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The full-window quad: vertices 0, 1, 2 form the lower-right triangle, 0, 2, 3 the upper-left.
const GLfloat quadPositions[] = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
const GLfloat quadNormals[] = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
const GLfloat quadTexCoords[] = {0, 0, 1, 0, 1, 1, 0, 1};
// Four components per vertex. The fourth is 1 for vertices 0 and 1 and -1 for 2 and 3, so an
// upload that dropped or fixed it would not read back equal.
const GLfloat quadTangents[] = {1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, -1, 1, 0, 0, -1};
// The order matters to the draw tests: the first three indices cover only the lower-right
// triangle, the last three only the upper-left.
const GLuint quadIndices[] = {0, 1, 2, 0, 2, 3};

// A program with a "Tangent" attribute that it really uses, so the attribute is active.
class TangentProgram {
public:
    TangentProgram()
    {
        // The position passes through untransformed, so the quad corners at -1 and 1 are already
        // clip coordinates and fill the window.
        const char* vertex =
            "attribute vec4 Tangent;\n"
            "varying vec4 tangent;\n"
            "void main() { tangent = Tangent; gl_Position = gl_Vertex; }\n";
        const char* fragment =
            "varying vec4 tangent;\n"
            "void main() { gl_FragColor = vec4(tangent.xyz, 1.0); }\n";
        id = glCreateProgram();
        for (auto [type, source] : {std::pair{GL_VERTEX_SHADER, vertex},
                                    std::pair{GL_FRAGMENT_SHADER, fragment}}) {
            GLuint shader = glCreateShader(type);
            glShaderSource(shader, 1, &source, nullptr);
            // Compile status is not queried here; a shader that fails to compile makes the link
            // fail, which the check at the end reports.
            glCompileShader(shader);
            glAttachShader(id, shader);
            // An attached shader is only marked for deletion and lives until the program is
            // deleted, so no shader names need to be kept.
            glDeleteShader(shader);
        }
        // Must come before glLinkProgram, because a binding takes effect only at the next link. It
        // fixes the location that the tests query.
        glBindAttribLocation(id, 3, "Tangent");
        glLinkProgram(id);
        GLint linked = 0;
        glGetProgramiv(id, GL_LINK_STATUS, &linked);
        // EXPECT and not ASSERT, since the fatal form returns from the function and cannot be used
        // in a constructor.
        EXPECT_EQ(linked, GL_TRUE);
    }
    ~TangentProgram() { glDeleteProgram(id); }
    GLuint id;
    static constexpr GLuint tangentLocation = 3;
};

GLint Integer(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

GLint AttributeInteger(GLuint index, GLenum name)
{
    GLint value = 0;
    glGetVertexAttribiv(index, name, &value);
    return value;
}

// Reads count elements of T, not bytes, from the start of the buffer. It leaves the buffer bound
// to the target, so checks on that binding must run before the first call.
template <typename T>
std::vector<T> BufferContents(GLenum target, GLuint name, size_t count)
{
    std::vector<T> contents(count);
    glBindBuffer(target, name);
    glGetBufferSubData(target, 0, static_cast<GLsizeiptr>(count * sizeof(T)), contents.data());
    return contents;
}

// The counts are vertices, not floats: 4 stands for 12 position values or 16 tangent values.
// Without the optional streams the buffer holds only positions and indices, which is enough to
// draw.
void FillQuad(VertexBuffer& buffer, bool allStreams)
{
    buffer.SetVertices(4, quadPositions, GL_STATIC_DRAW);
    if (allStreams) {
        buffer.SetNormals(4, quadNormals, GL_STATIC_DRAW);
        buffer.SetTexCoords(4, quadTexCoords, GL_STATIC_DRAW);
        buffer.SetTangents(4, quadTangents, GL_STATIC_DRAW);
    }
    buffer.SetIndices(6, quadIndices, GL_STATIC_DRAW);
}

// Judges by the red channel alone, so it needs a bright draw over a dark background.
bool Lit(int x, int y)
{
    return gl_context::ReadPixel(x, y)[0] > 128;
}

// Two sample points: (60, 40) lies in the lower-right triangle 0, 1, 2, (40, 60) in the upper-left
// 0, 2, 3, and both in the triangle of vertices 1, 2, 3.
struct Coverage {
    bool lowerRight, upperLeft;
    bool operator==(const Coverage& other) const
    {
        return lowerRight == other.lowerRight && upperLeft == other.upperLeft;
    }
};

Coverage Drawn()
{
    return {Lit(60, 40), Lit(40, 60)};
}

std::ostream& operator<<(std::ostream& out, const Coverage& coverage)
{
    return out << "{lower right " << coverage.lowerRight << ", upper left " << coverage.upperLeft
               << "}";
}

class VertexBufferTest : public GLTest {};

TEST_F(VertexBufferTest, EachStreamHoldsWhatWasUploadedAndBindUsesIt)
{
    TangentProgram program;
    VertexBuffer buffer;
    FillQuad(buffer, true);
    // The program must be current before Bind, which sets up the tangent stream only for a program
    // in use.
    glUseProgram(program.id);
    buffer.Bind();
    ASSERT_EQ(gl_context::TakeError(), static_cast<GLenum>(GL_NO_ERROR));

    // Each array remembers the buffer that was bound when its pointer was set, so these queries
    // show the source of each stream whatever is bound to GL_ARRAY_BUFFER by now.
    GLuint positions = Integer(GL_VERTEX_ARRAY_BUFFER_BINDING);
    GLuint normals = Integer(GL_NORMAL_ARRAY_BUFFER_BINDING);
    GLuint texCoords = Integer(GL_TEXTURE_COORD_ARRAY_BUFFER_BINDING);
    GLuint tangents = AttributeInteger(TangentProgram::tangentLocation,
                                       GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING);
    GLuint indices = Integer(GL_ELEMENT_ARRAY_BUFFER_BINDING);
    std::vector<GLuint> names = {positions, normals, texCoords, tangents, indices};
    // A zero name would mean that the array reads client memory; equal names would mean that one
    // upload had overwritten another.
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_NE(names[i], 0u) << "stream " << i;
        for (size_t j = 0; j < i; ++j)
            EXPECT_NE(names[i], names[j]) << "streams " << j << " and " << i;
    }

    EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_TRUE(glIsEnabled(GL_NORMAL_ARRAY));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    EXPECT_EQ(Integer(GL_VERTEX_ARRAY_SIZE), 3);
    EXPECT_EQ(Integer(GL_TEXTURE_COORD_ARRAY_SIZE), 2);
    EXPECT_EQ(AttributeInteger(TangentProgram::tangentLocation, GL_VERTEX_ATTRIB_ARRAY_ENABLED), 1);
    EXPECT_EQ(AttributeInteger(TangentProgram::tangentLocation, GL_VERTEX_ATTRIB_ARRAY_SIZE), 4);
    EXPECT_EQ(AttributeInteger(TangentProgram::tangentLocation, GL_VERTEX_ATTRIB_ARRAY_TYPE),
              GL_FLOAT);
    // Has to come before the content checks below, which rebind GL_ARRAY_BUFFER.
    EXPECT_EQ(static_cast<GLuint>(Integer(GL_ARRAY_BUFFER_BINDING)), tangents)
        << "the last stream bound stays bound";

    EXPECT_EQ(BufferContents<GLfloat>(GL_ARRAY_BUFFER, positions, 12),
              std::vector<GLfloat>(std::begin(quadPositions), std::end(quadPositions)));
    EXPECT_EQ(BufferContents<GLfloat>(GL_ARRAY_BUFFER, normals, 12),
              std::vector<GLfloat>(std::begin(quadNormals), std::end(quadNormals)));
    EXPECT_EQ(BufferContents<GLfloat>(GL_ARRAY_BUFFER, texCoords, 8),
              std::vector<GLfloat>(std::begin(quadTexCoords), std::end(quadTexCoords)));
    EXPECT_EQ(BufferContents<GLfloat>(GL_ARRAY_BUFFER, tangents, 16),
              std::vector<GLfloat>(std::begin(quadTangents), std::end(quadTangents)));
    EXPECT_EQ(BufferContents<GLuint>(GL_ELEMENT_ARRAY_BUFFER, indices, 6),
              std::vector<GLuint>(std::begin(quadIndices), std::end(quadIndices)));
    GLint bytes = 0;
    glBindBuffer(GL_ARRAY_BUFFER, tangents);
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &bytes);
    // Four vertices of four 4-byte floats, 64 bytes in all. Reading the contents back shows only
    // that the buffer is at least this large, not that it is exactly so.
    EXPECT_EQ(bytes, 4 * 16);
}

TEST_F(VertexBufferTest, TangentsReachTheProgramsTangentAttribute)
{
    TangentProgram program;
    VertexBuffer buffer;
    FillQuad(buffer, true);
    glUseProgram(program.id);
    // Zero asks for all indices. No Bind is needed first, because the draw binds the streams
    // itself by default.
    buffer.DrawElements(0);
    // The lower-right triangle has tangent (1, 0, 0) at every corner: pure red.
    std::vector<uint8_t> pixel = gl_context::ReadPixel(48, 16);
    // Exact values are possible because the interpolated tangent is the same at all three corners.
    // Its fourth component does vary, but the shader leaves it out of the colour.
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[1], 0);
    EXPECT_EQ(pixel[2], 0);
}

TEST_F(VertexBufferTest, MissingStreamsAreDisabledIncludingTheTangentAttribute)
{
    TangentProgram program;
    // All three arrays are switched on beforehand, so a Bind that merely skipped the missing
    // streams would leave them enabled and fail.
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableVertexAttribArray(TangentProgram::tangentLocation);
    VertexBuffer buffer;
    FillQuad(buffer, false);
    glUseProgram(program.id);
    buffer.Bind();
    EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    EXPECT_EQ(AttributeInteger(TangentProgram::tangentLocation, GL_VERTEX_ATTRIB_ARRAY_ENABLED), 0);
    EXPECT_EQ(gl_context::TakeError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(VertexBufferTest, WithoutAProgramTheGenericAttributesAreLeftAlone)
{
    // Enabled here so that an unwanted disable would show. The buffer does have tangents, but with
    // no program in use there is no attribute to feed them to.
    glEnableVertexAttribArray(3);
    VertexBuffer buffer;
    FillQuad(buffer, true);
    buffer.Bind();
    EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_TRUE(glIsEnabled(GL_NORMAL_ARRAY));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    EXPECT_EQ(AttributeInteger(3, GL_VERTEX_ATTRIB_ARRAY_ENABLED), 1);
    EXPECT_EQ(gl_context::TakeError(), static_cast<GLenum>(GL_NO_ERROR));
}

// One draw call and the sample points it must light. The lambdas in the table capture nothing, so
// they convert to plain function pointers.
struct DrawCase {
    const char* name;
    void (*draw)(VertexBuffer&);
    Coverage expected;
};

// One argument is a count; two are the first element and a count. A count of 0 means everything,
// except in DrawArrays with a first vertex, where it draws nothing. DrawArrays(0) lights only the
// lower right, because 4 vertices make one whole triangle and the fourth is dropped. DrawArrays(1,
// 3) uses vertices 1, 2, 3, whose triangle contains both points.
const DrawCase drawCases[] = {
    {"ElementsZeroDrawsAll", [](VertexBuffer& b) { b.DrawElements(0); }, {true, true}},
    {"ElementsCount", [](VertexBuffer& b) { b.DrawElements(3); }, {true, false}},
    {"ElementsFromSecondTriangle", [](VertexBuffer& b) { b.DrawElements(3, 3); }, {false, true}},
    {"ElementsFirstWithZeroMeansAll", [](VertexBuffer& b) { b.DrawElements(0, 0); }, {true, true}},
    {"ArraysCount", [](VertexBuffer& b) { b.DrawArrays(3); }, {true, false}},
    {"ArraysZeroDrawsAllVertices", [](VertexBuffer& b) { b.DrawArrays(0); }, {true, false}},
    {"ArraysFromFirst", [](VertexBuffer& b) { b.DrawArrays(1, 3); }, {true, true}},
    {"ArraysFirstWithZeroDrawsNothing", [](VertexBuffer& b) { b.DrawArrays(1, 0); }, {false, false}},
};

// The parameter interface is mixed in beside GLTest because testing::TestWithParam would bring a
// second test base class.
class Draws : public GLTest, public testing::WithParamInterface<DrawCase> {};

TEST_P(Draws, CoverTheExpectedTriangles)
{
    VertexBuffer buffer;
    // No program is used, so the fixed pipeline draws the quad; the expected coverage relies on
    // its initial identity matrices and white colour.
    FillQuad(buffer, false);
    GetParam().draw(buffer);
    EXPECT_EQ(gl_context::TakeError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(Drawn(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(VertexBuffer, Draws, testing::ValuesIn(drawCases), CaseName());

struct TooManyCase {
    const char* name;
    void (*draw)(VertexBuffer&);
    const char* message;
};

// Each case exceeds the uploaded amount by one: 7 of 6 indices, or 5 of 4 vertices. The second one
// goes through the overload with a first element, where 0 + 7 is past the end.
const TooManyCase tooManyCases[] = {
    {"Elements", [](VertexBuffer& b) { b.DrawElements(7); },
     "VertexBuffer::DrawElements - number of indices exceeded"},
    {"ElementsFromFirst", [](VertexBuffer& b) { b.DrawElements(0, 7); },
     "VertexBuffer::DrawElements - number of indices exceeded"},
    {"Arrays", [](VertexBuffer& b) { b.DrawArrays(5); },
     "VertexBuffer::DrawArrays - number of vertices exceeded"},
};

class TooMany : public GLTest, public testing::WithParamInterface<TooManyCase> {};

TEST_P(TooMany, ThrowsBeforeBindingOrDrawing)
{
    VertexBuffer buffer;
    FillQuad(buffer, false);
    // Uploading can leave buffers bound, so both bindings are cleared to make the zero checks at
    // the end tell whether the draw bound anything.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    // Written out instead of EXPECT_THROW because the message is compared too.
    try {
        GetParam().draw(buffer);
        FAIL() << "no exception";
    } catch (const std::out_of_range& error) {
        EXPECT_EQ(std::string(error.what()), GetParam().message);
    }
    EXPECT_EQ(Drawn(), (Coverage{false, false}));
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_EQ(Integer(GL_ARRAY_BUFFER_BINDING), 0);
    EXPECT_EQ(Integer(GL_ELEMENT_ARRAY_BUFFER_BINDING), 0);
}

INSTANTIATE_TEST_SUITE_P(VertexBuffer, TooMany, testing::ValuesIn(tooManyCases), CaseName());

TEST_F(VertexBufferTest, ASecondUploadReusesTheBufferAndItsCount)
{
    VertexBuffer buffer;
    FillQuad(buffer, false);
    // The buffer name is visible only through the GL binding, so the streams have to be bound
    // before it can be read.
    buffer.Bind();
    GLint firstName = Integer(GL_ELEMENT_ARRAY_BUFFER_BINDING);
    const GLuint upperLeft[] = {0, 2, 3};
    buffer.SetIndices(3, upperLeft, GL_STATIC_DRAW);
    // Relies on SetIndices leaving its buffer bound. An equal name shows that the data was
    // replaced in place and no second buffer was created.
    EXPECT_EQ(Integer(GL_ELEMENT_ARRAY_BUFFER_BINDING), firstName);
    buffer.DrawElements(0);
    EXPECT_EQ(Drawn(), (Coverage{false, true}));
    // 4 would still fit the first upload of 6 indices but not the second one of 3, so the
    // exception proves that the stored count was updated.
    EXPECT_THROW(buffer.DrawElements(4), std::out_of_range);
}

TEST_F(VertexBufferTest, WithoutBindOnDrawTheDrawUsesTheCurrentBinding)
{
    VertexBuffer buffer;
    FillQuad(buffer, false);
    buffer.SetBindOnDraw(false);
    buffer.Bind();
    // Switching the array off after Bind makes any hidden rebinding visible: without positions the
    // draw yields no pixels unless it enables the array again.
    glDisableClientState(GL_VERTEX_ARRAY);
    buffer.DrawElements(0);
    EXPECT_EQ(Drawn(), (Coverage{false, false})) << "the draw must not have bound anything";
    // Disabling an array keeps its pointer and buffer, so enabling it is enough for the second
    // draw to cover the quad.
    glEnableClientState(GL_VERTEX_ARRAY);
    buffer.DrawElements(0);
    EXPECT_EQ(Drawn(), (Coverage{true, true}));
}

TEST_F(VertexBufferTest, DestructionDeletesItsBuffersOnly)
{
    GLuint other = 0;
    glGenBuffers(1, &other);
    // A generated name becomes a buffer object only when it is first bound, and glIsBuffer would
    // return false before that.
    glBindBuffer(GL_ARRAY_BUFFER, other);
    glBufferData(GL_ARRAY_BUFFER, 4, nullptr, GL_STATIC_DRAW);
    { VertexBuffer empty; }
    EXPECT_TRUE(glIsBuffer(other)) << "an empty buffer deletes nothing";

    std::vector<GLuint> names;
    {
        VertexBuffer buffer;
        FillQuad(buffer, true);
        buffer.Bind();
        // The tangent buffer is left out because no program is in use, so Bind attaches it to no
        // attribute from which its name could be read.
        names = {static_cast<GLuint>(Integer(GL_VERTEX_ARRAY_BUFFER_BINDING)),
                 static_cast<GLuint>(Integer(GL_NORMAL_ARRAY_BUFFER_BINDING)),
                 static_cast<GLuint>(Integer(GL_TEXTURE_COORD_ARRAY_BUFFER_BINDING)),
                 static_cast<GLuint>(Integer(GL_ELEMENT_ARRAY_BUFFER_BINDING))};
        // Confirms that the names are live buffers first; otherwise the checks after the scope
        // could pass without any deletion.
        for (GLuint name : names)
            ASSERT_TRUE(glIsBuffer(name));
    }
    for (GLuint name : names)
        EXPECT_FALSE(glIsBuffer(name)) << name;
    EXPECT_TRUE(glIsBuffer(other));
    glDeleteBuffers(1, &other);
}

}  // namespace
