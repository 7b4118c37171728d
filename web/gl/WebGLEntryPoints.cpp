// The OpenGL 2.0 entry points that WebGL 2 lacks or that mean something else there, for the
// programs built unchanged for the browser.
//
// How: this file defines the desktop names themselves (glMatrixMode, glDrawElements, ...) as C
// functions. Emscripten links a JavaScript GL function only for a name the program leaves
// undefined, and offers each one under a second name, emscripten_glX, too; so a definition
// here takes the place of the browser's glX for every caller (the framework, the skeleton, the
// panel's back end), and calls emscripten_glX where WebGL has the call.
//
// The fixed-function state lives on the CPU (FixedFunctionState) and reaches the current program
// as uniforms at each draw; the client-state arrays are generic attributes at fixed locations.
// The names and locations are those web/translate_shaders.py gives the built-ins (see its top):
// glVertex 0, glNormal 1, glColor 2, glMultiTexCoordN 3 + N; uniforms glModelViewMatrix,
// glProjectionMatrix, glModelViewProjectionMatrix, glNormalMatrix, glTextureMatrixN,
// glLightSource[i].member, glLightModel.ambient, and glClampToBorderS for each sampler S that a
// shader reads at global scope (x, y: GL_CLAMP with linear filtering along s, t; z, w: the
// texture's size).
#include "FixedFunctionState.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

extern "C" {
// The browser's own functions under their second names. They are declared by hand, and C linkage
// carries no parameter types, so a signature that differs from Emscripten's would not be caught by
// the C++ compiler.
void emscripten_glActiveTexture(GLenum);
void emscripten_glBindFramebuffer(GLenum, GLuint);
void emscripten_glBindRenderbuffer(GLenum, GLuint);
void emscripten_glBindTexture(GLenum, GLuint);
void emscripten_glBlitFramebuffer(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield, GLenum);
GLenum emscripten_glCheckFramebufferStatus(GLenum);
void emscripten_glDeleteFramebuffers(GLsizei, const GLuint*);
void emscripten_glDeleteProgram(GLuint);
void emscripten_glDeleteRenderbuffers(GLsizei, const GLuint*);
void emscripten_glDeleteTextures(GLsizei, const GLuint*);
void emscripten_glDisable(GLenum);
void emscripten_glDisableVertexAttribArray(GLuint);
void emscripten_glDrawArrays(GLenum, GLint, GLsizei);
void emscripten_glDrawBuffers(GLsizei, const GLenum*);
void emscripten_glDrawElements(GLenum, GLsizei, GLenum, const void*);
void emscripten_glDrawRangeElements(GLenum, GLuint, GLuint, GLsizei, GLenum, const void*);
void emscripten_glEnable(GLenum);
void emscripten_glEnableVertexAttribArray(GLuint);
void emscripten_glFramebufferRenderbuffer(GLenum, GLenum, GLenum, GLuint);
void emscripten_glFramebufferTexture2D(GLenum, GLenum, GLenum, GLuint, GLint);
void emscripten_glGenFramebuffers(GLsizei, GLuint*);
void emscripten_glGenRenderbuffers(GLsizei, GLuint*);
void emscripten_glGenerateMipmap(GLenum);
void emscripten_glGetActiveUniform(GLuint, GLuint, GLsizei, GLsizei*, GLint*, GLenum*, GLchar*);
void emscripten_glGetFloatv(GLenum, GLfloat*);
void emscripten_glGetIntegerv(GLenum, GLint*);
void emscripten_glGetProgramiv(GLuint, GLenum, GLint*);
GLint emscripten_glGetUniformLocation(GLuint, const GLchar*);
GLboolean emscripten_glIsEnabled(GLenum);
GLboolean emscripten_glIsFramebuffer(GLuint);
GLboolean emscripten_glIsRenderbuffer(GLuint);
void emscripten_glLinkProgram(GLuint);
void emscripten_glRenderbufferStorage(GLenum, GLenum, GLsizei, GLsizei);
void emscripten_glTexImage2D(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*);
void emscripten_glTexParameterf(GLenum, GLenum, GLfloat);
void emscripten_glTexParameteri(GLenum, GLenum, GLint);
void emscripten_glUniform1f(GLint, GLfloat);
void emscripten_glUniform1fv(GLint, GLsizei, const GLfloat*);
void emscripten_glUniform1i(GLint, GLint);
void emscripten_glUniform1iv(GLint, GLsizei, const GLint*);
void emscripten_glUniform2f(GLint, GLfloat, GLfloat);
void emscripten_glUniform3f(GLint, GLfloat, GLfloat, GLfloat);
void emscripten_glUniform3fv(GLint, GLsizei, const GLfloat*);
void emscripten_glUniform4f(GLint, GLfloat, GLfloat, GLfloat, GLfloat);
void emscripten_glUniform4fv(GLint, GLsizei, const GLfloat*);
void emscripten_glUniformMatrix3fv(GLint, GLsizei, GLboolean, const GLfloat*);
void emscripten_glUniformMatrix4fv(GLint, GLsizei, GLboolean, const GLfloat*);
void emscripten_glUseProgram(GLuint);
void emscripten_glVertexAttrib4f(GLuint, GLfloat, GLfloat, GLfloat, GLfloat);
void emscripten_glVertexAttribPointer(GLuint, GLint, GLenum, GLboolean, GLsizei, const void*);
}

namespace {

using web_gl::FixedFunctionState;

// These numbers must equal the attribute locations compiled into the translated shaders; a change
// on one side alone makes an array feed the wrong input.
const GLuint vertexLocation = 0;
const GLuint normalLocation = 1;
const GLuint colorLocation = 2;
const GLuint firstTexCoordLocation = 3;
// Units tracked for texture bindings. This is larger than FixedFunctionState::textureUnits, which
// is 8 and counts units with a matrix and coordinates, so a sampler may read a unit that has
// neither.
const int textureUnits = 32;

// What the border uniforms need to know of a texture, remembered here because WebGL is never told
// about GL_CLAMP. The defaults are those of a new texture in OpenGL; a size of 0 means that no
// level 0 image has been given.
struct TextureInfo {
    GLint wrapS = GL_REPEAT;
    GLint wrapT = GL_REPEAT;
    GLint magFilter = GL_LINEAR;
    GLsizei width = 0;
    GLsizei height = 0;
};

// Uniform locations of one light's members. -1 marks a member the program does not use, and
// UploadState skips it.
struct LightLocations {
    GLint ambient = -1, diffuse = -1, specular = -1, position = -1, halfVector = -1;
    GLint spotDirection = -1, spotExponent = -1, spotCutoff = -1, spotCosCutoff = -1;
    GLint constantAttenuation = -1, linearAttenuation = -1, quadraticAttenuation = -1;
};

// One sampler's border data: its name, where its unit is looked up, where the vector goes, and the
// vector last sent. The last field lets UploadBorders avoid repeating an unchanged upload.
struct BorderUniform {
    std::string sampler;
    GLint samplerLocation;
    GLint location;
    float uploaded[4];
};

// What a linked program reads of the fixed-function state, found once per link.
struct ProgramState {
    bool scanned = false;
    GLint modelview = -1, projection = -1, modelviewProjection = -1, normal = -1;
    // Has no initialiser, so its values mean nothing until Scan sets them to -1.
    GLint textureMatrix[FixedFunctionState::textureUnits];
    LightLocations lights[FixedFunctionState::maxLights];
    GLint lightModelAmbient = -1;
    std::vector<BorderUniform> borders;
    unsigned long uploadedSerial = 0;
    // Needed beside the serial: the state's serial also starts at 0, so without this flag a
    // program drawn before any change would look up to date and never receive the defaults.
    bool uploaded = false;
    // The values glUniform1i gave its samplers: the texture unit each one reads.
    std::map<GLint, GLint> integers;
};

// Everything the entry points remember between calls. The texture bindings and the current program
// repeat what WebGL holds, so they stay right only while callers go through the functions below
// and not through the emscripten_ names.
struct Context {
    FixedFunctionState state;
    GLenum clientActiveTexture = GL_TEXTURE0;
    GLuint currentProgram = 0;
    GLenum activeTexture = GL_TEXTURE0;
    GLuint boundTextures[textureUnits] = {};
    std::map<GLuint, TextureInfo> textures;
    std::map<GLuint, ProgramState> programs;
    // Capabilities WebGL does not know (GL_TEXTURE_2D, GL_LIGHTING, ...): remembered only.
    std::map<GLenum, bool> legacyEnables;
    // Becomes true at the first draw, once the attribute values for disabled arrays are set.
    bool currentValuesSet = false;
};

Context& GL()
{
    // Built on the first call, so an entry point also works when a static initialiser in another
    // file calls it.
    static Context context;
    return context;
}

// True for capabilities that must not reach WebGL, which would answer them with GL_INVALID_ENUM.
// glEnable, glDisable and glIsEnabled all ask here, so a capability is set and read back in the
// same place.
bool IsLegacyCapability(GLenum capability)
{
    switch (capability) {
    case GL_TEXTURE_1D:
    case GL_TEXTURE_2D:
    case GL_LIGHTING:
    case GL_NORMALIZE:
    case GL_RESCALE_NORMAL:
    case GL_COLOR_MATERIAL:
    case GL_ALPHA_TEST:
    case GL_FOG:
    case GL_TEXTURE_GEN_S:
    case GL_TEXTURE_GEN_T:
    case GL_TEXTURE_GEN_R:
    case GL_TEXTURE_GEN_Q:
    case GL_LINE_SMOOTH:
    case GL_POINT_SMOOTH:
    case GL_POLYGON_SMOOTH:
    case GL_LINE_STIPPLE:
    case GL_POLYGON_STIPPLE:
    case GL_MULTISAMPLE:
    case GL_VERTEX_PROGRAM_POINT_SIZE:
        return true;
    default:
        // Lights and clip planes are consecutive enums: eight of the first, six of the second.
        return (capability >= GL_LIGHT0 && capability < GL_LIGHT0 + 8) ||
               (capability >= GL_CLIP_PLANE0 && capability < GL_CLIP_PLANE0 + 6);
    }
}

// Maps a client-state array to its generic attribute, or to -1 for an array that has none here;
// callers test for that before casting to unsigned.
int ArrayLocation(GLenum array)
{
    switch (array) {
    case GL_VERTEX_ARRAY:
        return vertexLocation;
    case GL_NORMAL_ARRAY:
        return normalLocation;
    case GL_COLOR_ARRAY:
        return colorLocation;
    case GL_TEXTURE_COORD_ARRAY:
        // The answer depends on glClientActiveTexture at the time of the call: with GL_TEXTURE2 it
        // is 3 + 2 = 5. Since that function admits eight units, the result lies between 3 and 10.
        return static_cast<int>(firstTexCoordLocation + (GL().clientActiveTexture - GL_TEXTURE0));
    default:
        return -1;
    }
}

// The order must match the pointers in LightMember, since Scan uses one index for both.
const char* lightMembers[] = {"ambient",       "diffuse",       "specular",
                              "position",      "halfVector",    "spotDirection",
                              "spotExponent",  "spotCutoff",    "spotCosCutoff",
                              "constantAttenuation", "linearAttenuation", "quadraticAttenuation"};

// The member index must be between 0 and 11; there is no check. The returned pointer refers into
// the light passed in.
GLint* LightMember(LightLocations& light, int member)
{
    GLint* members[] = {&light.ambient,      &light.diffuse,       &light.specular,
                        &light.position,     &light.halfVector,    &light.spotDirection,
                        &light.spotExponent, &light.spotCutoff,    &light.spotCosCutoff,
                        &light.constantAttenuation, &light.linearAttenuation, &light.quadraticAttenuation};
    return members[member];
}

void Scan(GLuint program, ProgramState& found)
{
    // The sampler units set before the first draw stay.
    std::map<GLint, GLint> integers = std::move(found.integers);
    // Resetting the whole record drops the locations and border entries of an earlier scan, which
    // is why the sampler units were moved out first and are put back afterwards.
    found = ProgramState();
    found.integers = std::move(integers);
    found.scanned = true;
    // 0 is a valid uniform location, so absence has to be written as -1.
    for (GLint& location : found.textureMatrix)
        location = -1;
    GLint count = 0;
    emscripten_glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char text[256];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        emscripten_glGetActiveUniform(program, static_cast<GLuint>(i), sizeof text, &length, &size, &type, text);
        // The length excludes the terminating zero, so the string is exactly the uniform's name.
        const std::string name(text, static_cast<size_t>(length));
        // Built-ins replaced by the translator begin with gl; a program's own uniforms are left to
        // the program.
        if (name.compare(0, 2, "gl") != 0)
            continue;
        const GLint location = emscripten_glGetUniformLocation(program, name.c_str());
        if (name == "glModelViewMatrix")
            found.modelview = location;
        else if (name == "glProjectionMatrix")
            found.projection = location;
        else if (name == "glModelViewProjectionMatrix")
            found.modelviewProjection = location;
        else if (name == "glNormalMatrix")
            found.normal = location;
        else if (name == "glLightModel.ambient")
            found.lightModelAmbient = location;
        else if (name.compare(0, 15, "glTextureMatrix") == 0)
            found.textureMatrix[std::stoi(name.substr(15)) % FixedFunctionState::textureUnits] = location;
        else if (name.compare(0, 15, "glClampToBorder") == 0) {
            // The rest of the name is the sampler's own: glClampToBordershadow belongs to the
            // sampler shadow. Its location is looked up as well, because glUniform1i records units
            // by location.
            const std::string sampler = name.substr(15);
            // -1 can never equal a computed value, as the flags are 0 or 1 and sizes are not
            // negative, so the first comparison in UploadBorders always uploads.
            found.borders.push_back({sampler, emscripten_glGetUniformLocation(program, sampler.c_str()),
                                     location, {-1, -1, -1, -1}});
        } else if (name.compare(0, 14, "glLightSource[") == 0) {
            // stoi stops at the bracket: glLightSource[2].diffuse gives light 2, and the text
            // after the dot gives the member diffuse.
            const int light = std::stoi(name.substr(14));
            const std::string member = name.substr(name.find('.') + 1);
            for (int m = 0; m < 12; ++m) {
                // A light index outside the eight stored ones is dropped here, before it can index
                // the array.
                if (member == lightMembers[m] && light >= 0 && light < FixedFunctionState::maxLights)
                    *LightMember(found.lights[light], m) = location;
            }
        }
    }
}

// Sends the matrices, lights and ambient colour to the program, which must be the current one
// because glUniform calls act on that. Uniform values belong to each program, so each keeps its
// own serial: after one matrix change, two programs each upload once, at their own next draw.
void UploadState(ProgramState& program)
{
    const FixedFunctionState& state = GL().state;
    if (program.uploaded && program.uploadedSerial == state.Serial())
        return;
    program.uploaded = true;
    program.uploadedSerial = state.Serial();
    // The tests for -1 also save work, since the derived matrices are computed only for a program
    // that reads them. GL_FALSE is right throughout, as the matrices are already column-major.
    if (program.modelview >= 0)
        emscripten_glUniformMatrix4fv(program.modelview, 1, GL_FALSE, state.Modelview().m);
    if (program.projection >= 0)
        emscripten_glUniformMatrix4fv(program.projection, 1, GL_FALSE, state.Projection().m);
    if (program.modelviewProjection >= 0)
        emscripten_glUniformMatrix4fv(program.modelviewProjection, 1, GL_FALSE, state.ModelviewProjection().m);
    if (program.normal >= 0) {
        float normal[9];
        state.NormalMatrix(normal);
        emscripten_glUniformMatrix3fv(program.normal, 1, GL_FALSE, normal);
    }
    for (int unit = 0; unit < FixedFunctionState::textureUnits; ++unit) {
        if (program.textureMatrix[unit] >= 0)
            emscripten_glUniformMatrix4fv(program.textureMatrix[unit], 1, GL_FALSE, state.TextureMatrix(unit).m);
    }
    for (int i = 0; i < FixedFunctionState::maxLights; ++i) {
        const LightLocations& at = program.lights[i];
        const web_gl::LightSource& light = state.GetLight(i);
        const std::pair<GLint, const float*> vectors[] = {{at.ambient, light.ambient},
                                                           {at.diffuse, light.diffuse},
                                                           {at.specular, light.specular},
                                                           {at.position, light.position},
                                                           {at.halfVector, light.halfVector}};
        // Four-component members share one loop and single floats another; the spot direction
        // stands apart because it has three components.
        for (const auto& [location, values] : vectors) {
            if (location >= 0)
                emscripten_glUniform4fv(location, 1, values);
        }
        if (at.spotDirection >= 0)
            emscripten_glUniform3fv(at.spotDirection, 1, light.spotDirection);
        const std::pair<GLint, float> scalars[] = {{at.spotExponent, light.spotExponent},
                                                    {at.spotCutoff, light.spotCutoff},
                                                    {at.spotCosCutoff, light.spotCosCutoff},
                                                    {at.constantAttenuation, light.constantAttenuation},
                                                    {at.linearAttenuation, light.linearAttenuation},
                                                    {at.quadraticAttenuation, light.quadraticAttenuation}};
        for (const auto& [location, value] : scalars) {
            if (location >= 0)
                emscripten_glUniform1f(location, value);
        }
    }
    if (program.lightModelAmbient >= 0)
        emscripten_glUniform4fv(program.lightModelAmbient, 1, state.LightModelAmbient());
}

// Runs at every draw and not only when the serial moves: bindings, wrap modes and sampler units
// can change without touching the fixed-function state. The comparison with the last upload keeps
// the unchanged case cheap.
void UploadBorders(ProgramState& program)
{
    Context& gl = GL();
    for (BorderUniform& border : program.borders) {
        auto unit = program.integers.find(border.samplerLocation);
        // A sampler that was never set reads unit 0, the value OpenGL gives uniforms at link time.
        const GLint index = unit != program.integers.end() ? unit->second : 0;
        float value[4] = {0, 0, 0, 0};
        if (index >= 0 && index < textureUnits) {
            // With no record for the bound texture the vector stays all zero, which switches the
            // border off.
            auto texture = gl.textures.find(gl.boundTextures[index]);
            if (texture != gl.textures.end()) {
                const TextureInfo& info = texture->second;
                // Only the magnification filter counts. A 256 x 128 texture with linear filtering,
                // GL_CLAMP along s and GL_REPEAT along t gives (1, 0, 256, 128); with GL_NEAREST
                // the first value becomes 0 too.
                const bool linear = info.magFilter == GL_LINEAR;
                value[0] = linear && info.wrapS == GL_CLAMP ? 1.0f : 0.0f;
                value[1] = linear && info.wrapT == GL_CLAMP ? 1.0f : 0.0f;
                value[2] = static_cast<float>(info.width);
                value[3] = static_cast<float>(info.height);
            }
        }
        if (std::memcmp(value, border.uploaded, sizeof value) != 0) {
            // The copy must follow every upload, or the next draw would compare against an old
            // vector.
            std::memcpy(border.uploaded, value, sizeof value);
            emscripten_glUniform4fv(border.location, 1, value);
        }
    }
}

// Called by each draw function before the real draw. The order matters: the scan finds the
// locations that both uploads use, and all of it acts on the program that glUseProgram made
// current.
void PrepareDraw()
{
    Context& gl = GL();
    // A generic attribute starts as (0, 0, 0, 1), which would mean a zero normal and black; these
    // calls give a normal along +z and opaque white instead. They hold until changed, so once is
    // enough.
    if (!gl.currentValuesSet) {
        // What a disabled array reads, as on the desktop: the current normal and colour.
        emscripten_glVertexAttrib4f(normalLocation, 0, 0, 1, 1);
        emscripten_glVertexAttrib4f(colorLocation, 1, 1, 1, 1);
        gl.currentValuesSet = true;
    }
    // Program 0 means none is in use. Leaving here also keeps the map below from gaining an entry
    // for it.
    if (gl.currentProgram == 0)
        return;
    // Creates the record if the program was linked but has had no uniform recorded; its scanned
    // flag is then false and the scan follows.
    ProgramState& program = gl.programs[gl.currentProgram];
    if (!program.scanned)
        Scan(gl.currentProgram, program);
    UploadState(program);
    UploadBorders(program);
}

// The texture whose record glTexParameteri and glTexImage2D update. The result is 0 when nothing
// is bound, and 0 then serves as a key like any other name. The active unit must be one of the 32
// tracked.
GLuint BoundTexture()
{
    return GL().boundTextures[GL().activeTexture - GL_TEXTURE0];
}

// Desktop-only internal formats as WebGL 2 names them.
GLint SizedFormat(GLint internalFormat, GLenum type)
{
    // WebGL 2 takes float pixels only with a sized format such as GL_RGBA32F, so the pixel type
    // decides first. Otherwise the old component counts 3 and 4 become GL_RGB8 and GL_RGBA8, while
    // GL_RGB and GL_RGBA pass unchanged.
    const bool floats = type == GL_FLOAT;
    switch (internalFormat) {
    case 3:
    case GL_RGB:
        return floats ? GL_RGB32F : internalFormat == 3 ? GL_RGB8 : GL_RGB;
    case 4:
    case GL_RGBA:
        return floats ? GL_RGBA32F : internalFormat == 4 ? GL_RGBA8 : GL_RGBA;
    case 1:
        // One and two components meant luminance in old OpenGL, not red and red-green, so shaders
        // still read grey in all three colours.
        return GL_LUMINANCE;
    case 2:
        return GL_LUMINANCE_ALPHA;
    default:
        return internalFormat;
    }
}

// Set on a program without making it current where the driver cannot: WebGL never can, so the
// program is made current for the set, as ShaderProgram does itself.
template <typename Set>
void OnProgram(GLuint program, Set set)
{
    // The switch goes through this file's glUseProgram, not the browser's, so that currentProgram
    // is right while set runs. When the program is already current no switch is made at all.
    const GLuint previous = GL().currentProgram;
    if (previous != program)
        glUseProgram(program);
    set();
    if (previous != program)
        glUseProgram(previous);
}

}  // namespace

extern "C" {

// --- matrices ---------------------------------------------------------------------------------

void glMatrixMode(GLenum mode) { GL().state.MatrixMode(mode); }
// This and the calls below act on the stack of the current matrix mode. Nothing reaches WebGL
// here; the next draw notices the new serial.
void glLoadIdentity() { GL().state.LoadIdentity(); }
void glLoadMatrixf(const GLfloat* m) { GL().state.LoadMatrix(m); }
void glMultMatrixf(const GLfloat* m) { GL().state.MultMatrix(m); }
void glTranslatef(GLfloat x, GLfloat y, GLfloat z) { GL().state.Translate(x, y, z); }
void glRotatef(GLfloat degrees, GLfloat x, GLfloat y, GLfloat z) { GL().state.Rotate(degrees, x, y, z); }
void glScalef(GLfloat x, GLfloat y, GLfloat z) { GL().state.Scale(x, y, z); }
// The result is dropped: pushing onto a full stack or popping the last matrix leaves the stack as
// it was and sets no GL error.
void glPushMatrix() { GL().state.PushMatrix(); }
void glPopMatrix() { GL().state.PopMatrix(); }

void glLoadMatrixd(const GLdouble* m)
{
    // Narrowed element by element first, since the state works in floats only.
    GLfloat f[16];
    for (int i = 0; i < 16; ++i)
        f[i] = static_cast<GLfloat>(m[i]);
    GL().state.LoadMatrix(f);
}

void glMultMatrixd(const GLdouble* m)
{
    GLfloat f[16];
    for (int i = 0; i < 16; ++i)
        f[i] = static_cast<GLfloat>(m[i]);
    GL().state.MultMatrix(f);
}

void glTranslated(GLdouble x, GLdouble y, GLdouble z)
{
    GL().state.Translate(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

void glRotated(GLdouble degrees, GLdouble x, GLdouble y, GLdouble z)
{
    GL().state.Rotate(static_cast<float>(degrees), static_cast<float>(x), static_cast<float>(y),
                      static_cast<float>(z));
}

void glScaled(GLdouble x, GLdouble y, GLdouble z)
{
    GL().state.Scale(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

void glOrtho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear, GLdouble zFar)
{
    GL().state.Ortho(left, right, bottom, top, zNear, zFar);
}

void glFrustum(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear, GLdouble zFar)
{
    GL().state.Frustum(left, right, bottom, top, zNear, zFar);
}

void gluPerspective(GLdouble fieldOfView, GLdouble aspect, GLdouble zNear, GLdouble zFar)
{
    GL().state.Perspective(fieldOfView, aspect, zNear, zFar);
}

void gluOrtho2D(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top)
{
    // Near -1 and far 1 make the z scale -2 / 2 = -1 and its offset 0, so z is only negated.
    GL().state.Ortho(left, right, bottom, top, -1, 1);
}

// --- lights -----------------------------------------------------------------------------------

void glLightfv(GLenum light, GLenum parameter, const GLfloat* values) { GL().state.Light(light, parameter, values); }
// Passes the address of a single float, so the parameter must be one that takes one value, such as
// GL_SPOT_CUTOFF; colours and vectors would read further.
void glLightf(GLenum light, GLenum parameter, GLfloat value) { GL().state.Light(light, parameter, &value); }
void glLightModelfv(GLenum parameter, const GLfloat* values) { GL().state.LightModel(parameter, values); }

// --- client-state arrays ----------------------------------------------------------------------

void glVertexPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer)
{
    // Not normalised: an integer position of 5 reaches the shader as 5.0. The pointer is taken
    // relative to the buffer bound to GL_ARRAY_BUFFER, if there is one.
    emscripten_glVertexAttribPointer(vertexLocation, size, type, GL_FALSE, stride, pointer);
}

void glNormalPointer(GLenum type, GLsizei stride, const GLvoid* pointer)
{
    // Integer normals are normalised as the fixed function does it, so a byte of 127 arrives as
    // 1.0. Normals have no size argument because they always have three components.
    emscripten_glVertexAttribPointer(normalLocation, 3, type, type == GL_FLOAT ? GL_FALSE : GL_TRUE, stride, pointer);
}

void glColorPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer)
{
    // An unsigned byte of 255 arrives as 1.0. Without normalisation it would be 255.0.
    emscripten_glVertexAttribPointer(colorLocation, size, type, type == GL_FLOAT ? GL_FALSE : GL_TRUE, stride, pointer);
}

void glTexCoordPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer)
{
    // The attribute is chosen now, by the client unit, so glClientActiveTexture has to come before
    // this call. Coordinates keep their integer values, as positions do.
    emscripten_glVertexAttribPointer(static_cast<GLuint>(ArrayLocation(GL_TEXTURE_COORD_ARRAY)), size, type, GL_FALSE, stride, pointer);
}

void glClientActiveTexture(GLenum unit)
{
    // Independent of glActiveTexture, which chooses the unit for textures and matrices. A unit
    // beyond the eight is ignored, which keeps ArrayLocation within its range.
    if (unit >= GL_TEXTURE0 && unit < GL_TEXTURE0 + FixedFunctionState::textureUnits)
        GL().clientActiveTexture = unit;
}

void glEnableClientState(GLenum array)
{
    const int location = ArrayLocation(array);
    // Arrays without an attribute here are ignored; a cast of -1 would otherwise ask for a huge
    // index.
    if (location < 0)
        return;
    emscripten_glEnableVertexAttribArray(static_cast<GLuint>(location));
}

void glDisableClientState(GLenum array)
{
    const int location = ArrayLocation(array);
    // A disabled array makes the shader read the attribute's constant value, which for normals and
    // colours PrepareDraw sets.
    if (location < 0)
        return;
    emscripten_glDisableVertexAttribArray(static_cast<GLuint>(location));
}

// --- programs and draws -----------------------------------------------------------------------

void glUseProgram(GLuint program)
{
    // Nothing is uploaded yet: the state may change several times before the draw, and only the
    // draw needs it.
    GL().currentProgram = program;
    emscripten_glUseProgram(program);
}

void glLinkProgram(GLuint program)
{
    emscripten_glLinkProgram(program);
    // Linking can move every location and resets uniforms to their defaults, so the whole record
    // goes, sampler units included. The next draw scans again and uploads everything.
    GL().programs.erase(program);
}

void glDeleteProgram(GLuint program)
{
    // Names can be used again, and a new program must not inherit the locations of an old one.
    GL().programs.erase(program);
    emscripten_glDeleteProgram(program);
}

void glUniform1i(GLint location, GLint value)
{
    // Each integer uniform is recorded, sampler or not, since its type is not known here;
    // UploadBorders looks up only the sampler locations. This may create the record before the
    // first scan, and Scan keeps these values.
    if (GL().currentProgram != 0)
        GL().programs[GL().currentProgram].integers[location] = value;
    emscripten_glUniform1i(location, value);
}

void glUniform1iv(GLint location, GLsizei count, const GLint* values)
{
    if (GL().currentProgram != 0) {
        // Element i of an array is taken to lie at location + i, so each sampler of the array gets
        // its own unit.
        for (GLsizei i = 0; i < count; ++i)
            GL().programs[GL().currentProgram].integers[location + i] = values[i];
    }
    emscripten_glUniform1iv(location, count, values);
}

void glDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    // Must come before the draw, since uniforms take effect only for draws issued after them.
    PrepareDraw();
    emscripten_glDrawArrays(mode, first, count);
}

void glDrawElements(GLenum mode, GLsizei count, GLenum type, const GLvoid* indices)
{
    PrepareDraw();
    emscripten_glDrawElements(mode, count, type, indices);
}

void glDrawRangeElements(GLenum mode, GLuint start, GLuint end, GLsizei count, GLenum type, const GLvoid* indices)
{
    PrepareDraw();
    emscripten_glDrawRangeElements(mode, start, end, count, type, indices);
}

void glProgramUniform1i(GLuint program, GLint location, GLint v)
{
    // Uses this file's glUniform1i, unlike the calls below, so that a sampler's unit is recorded.
    // OnProgram has already switched, so it is stored under this program and not the previous one.
    OnProgram(program, [&] { glUniform1i(location, v); });
}

void glProgramUniform1f(GLuint program, GLint location, GLfloat v)
{
    // Floats select no texture unit, so there is nothing to record and the browser's function is
    // called directly.
    OnProgram(program, [&] { emscripten_glUniform1f(location, v); });
}

void glProgramUniform2f(GLuint program, GLint location, GLfloat x, GLfloat y)
{
    OnProgram(program, [&] { emscripten_glUniform2f(location, x, y); });
}

void glProgramUniform3f(GLuint program, GLint location, GLfloat x, GLfloat y, GLfloat z)
{
    OnProgram(program, [&] { emscripten_glUniform3f(location, x, y, z); });
}

void glProgramUniform4f(GLuint program, GLint location, GLfloat x, GLfloat y, GLfloat z, GLfloat w)
{
    OnProgram(program, [&] { emscripten_glUniform4f(location, x, y, z, w); });
}

void glProgramUniform1fv(GLuint program, GLint location, GLsizei count, const GLfloat* values)
{
    OnProgram(program, [&] { emscripten_glUniform1fv(location, count, values); });
}

void glProgramUniform3fv(GLuint program, GLint location, GLsizei count, const GLfloat* values)
{
    OnProgram(program, [&] { emscripten_glUniform3fv(location, count, values); });
}

void glProgramUniform4fv(GLuint program, GLint location, GLsizei count, const GLfloat* values)
{
    OnProgram(program, [&] { emscripten_glUniform4fv(location, count, values); });
}

void glProgramUniformMatrix3fv(GLuint program, GLint location, GLsizei count, GLboolean transpose,
                               const GLfloat* values)
{
    // The lambda captures by reference, which is fine because OnProgram runs it before it returns.
    OnProgram(program, [&] { emscripten_glUniformMatrix3fv(location, count, transpose, values); });
}

void glProgramUniformMatrix4fv(GLuint program, GLint location, GLsizei count, GLboolean transpose,
                               const GLfloat* values)
{
    OnProgram(program, [&] { emscripten_glUniformMatrix4fv(location, count, transpose, values); });
}

// --- textures ---------------------------------------------------------------------------------

void glActiveTexture(GLenum unit)
{
    // Three holders must agree: this record for bindings, the state for the texture matrix stack,
    // and WebGL itself. The state ignores units from 8 up and keeps its previous one.
    GL().activeTexture = unit;
    GL().state.ActiveTexture(unit);
    emscripten_glActiveTexture(unit);
}

void glBindTexture(GLenum target, GLuint texture)
{
    // A unit below GL_TEXTURE0 wraps to a large unsigned number and fails the range test. Other
    // targets, such as cube maps, are not recorded, because the border uniforms describe 2D
    // textures only.
    const GLuint unit = GL().activeTexture - GL_TEXTURE0;
    if (target == GL_TEXTURE_2D && unit < textureUnits)
        GL().boundTextures[unit] = texture;
    emscripten_glBindTexture(target, texture);
}

void glDeleteTextures(GLsizei count, const GLuint* textures)
{
    // A texture created later under the same name then starts from the default wrap modes and
    // filter again.
    for (GLsizei i = 0; i < count; ++i)
        GL().textures.erase(textures[i]);
    emscripten_glDeleteTextures(count, textures);
}

void glTexParameteri(GLenum target, GLenum parameter, GLint value)
{
    if (target == GL_TEXTURE_2D) {
        // Creates the record with OpenGL's defaults if needed. The value is stored before the
        // replacement below, so GL_CLAMP is remembered here while WebGL receives GL_CLAMP_TO_EDGE.
        TextureInfo& info = GL().textures[BoundTexture()];
        if (parameter == GL_TEXTURE_WRAP_S)
            info.wrapS = value;
        else if (parameter == GL_TEXTURE_WRAP_T)
            info.wrapT = value;
        else if (parameter == GL_TEXTURE_MAG_FILTER)
            info.magFilter = value;
    }
    // The shaders add GL_CLAMP's border themselves (see the top).
    if ((parameter == GL_TEXTURE_WRAP_S || parameter == GL_TEXTURE_WRAP_T) && value == GL_CLAMP)
        value = GL_CLAMP_TO_EDGE;
    emscripten_glTexParameteri(target, parameter, value);
}

void glTexParameterf(GLenum target, GLenum parameter, GLfloat value)
{
    // Goes through the integer version so that the recording and the GL_CLAMP replacement happen
    // in one place. The enums for wrap modes and filters are small enough for a float to hold
    // exactly.
    glTexParameteri(target, parameter, static_cast<GLint>(value));
}

void glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                  GLint border, GLenum format, GLenum type, const GLvoid* pixels)
{
    // Only level 0 sets the size; smaller mipmap levels would otherwise overwrite it with their
    // own.
    if (target == GL_TEXTURE_2D && level == 0) {
        TextureInfo& info = GL().textures[BoundTexture()];
        info.width = width;
        info.height = height;
    }
    internalFormat = SizedFormat(internalFormat, type);
    if ((format == GL_BGR || format == GL_BGRA) && type == GL_UNSIGNED_BYTE && pixels != nullptr) {
        // WebGL reads red first only: swap red and blue in a copy, row padding kept.
        const int components = format == GL_BGR ? 3 : 4;
        // 4 is OpenGL's default alignment; the query replaces it with the one in force, by which
        // WebGL will read the copy as well.
        GLint alignment = 4;
        emscripten_glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        const size_t rowBytes = static_cast<size_t>(width) * components;
        // Rounds a row up to the alignment. Five BGR pixels take 15 bytes, and (15 + 3) / 4 * 4 =
        // 16, so each row has one byte of padding.
        const size_t pitch = (rowBytes + alignment - 1) / alignment * alignment;
        const unsigned char* from = static_cast<const unsigned char*>(pixels);
        // The caller's pixels are const and stay untouched. The copy takes pitch * height bytes,
        // so the source must include the padding of its last row too.
        std::vector<unsigned char> swapped(from, from + pitch * static_cast<size_t>(height));
        for (GLsizei row = 0; row < height; ++row) {
            unsigned char* pixel = swapped.data() + pitch * static_cast<size_t>(row);
            // Bytes 0 and 2 trade places; green and any alpha stay. The pointer starts afresh on
            // each row, which skips the padding.
            for (GLsizei column = 0; column < width; ++column, pixel += components)
                std::swap(pixel[0], pixel[2]);
        }
        // The upload has finished reading when the call returns, so the copy may be freed
        // afterwards.
        emscripten_glTexImage2D(target, level, internalFormat, width, height, border,
                                format == GL_BGR ? GL_RGB : GL_RGBA, type, swapped.data());
        return;
    }
    emscripten_glTexImage2D(target, level, internalFormat, width, height, border, format, type, pixels);
}

// --- framebuffers -----------------------------------------------------------------------------

void glDrawBuffer(GLenum buffer)
{
    // WebGL 2 wants attachment i at place i of the list.
    if (buffer >= GL_COLOR_ATTACHMENT0 && buffer < GL_COLOR_ATTACHMENT0 + 16) {
        GLenum buffers[16];
        // For GL_COLOR_ATTACHMENT2 the count is 3 and the list becomes GL_NONE, GL_NONE,
        // GL_COLOR_ATTACHMENT2. The list ends at the chosen attachment, so those after it are not
        // drawn to.
        const GLsizei count = static_cast<GLsizei>(buffer - GL_COLOR_ATTACHMENT0) + 1;
        for (GLsizei i = 0; i + 1 < count; ++i)
            buffers[i] = GL_NONE;
        buffers[count - 1] = buffer;
        emscripten_glDrawBuffers(count, buffers);
        return;
    }
    // A browser canvas has no front buffer to draw to, so both names mean the back one. GL_BACK
    // and GL_NONE pass unchanged as a list of one.
    if (buffer == GL_FRONT || buffer == GL_FRONT_AND_BACK)
        buffer = GL_BACK;
    emscripten_glDrawBuffers(1, &buffer);
}

// Framebuffer objects are part of WebGL 2 itself. The EXT functions need only the plain names, as
// the EXT enums have the same values.
void glGenFramebuffersEXT(GLsizei count, GLuint* names) { emscripten_glGenFramebuffers(count, names); }
void glDeleteFramebuffersEXT(GLsizei count, const GLuint* names) { emscripten_glDeleteFramebuffers(count, names); }
void glBindFramebufferEXT(GLenum target, GLuint name) { emscripten_glBindFramebuffer(target, name); }
GLboolean glIsFramebufferEXT(GLuint name) { return emscripten_glIsFramebuffer(name); }
GLenum glCheckFramebufferStatusEXT(GLenum target) { return emscripten_glCheckFramebufferStatus(target); }
void glGenRenderbuffersEXT(GLsizei count, GLuint* names) { emscripten_glGenRenderbuffers(count, names); }
void glDeleteRenderbuffersEXT(GLsizei count, const GLuint* names) { emscripten_glDeleteRenderbuffers(count, names); }
void glBindRenderbufferEXT(GLenum target, GLuint name) { emscripten_glBindRenderbuffer(target, name); }
GLboolean glIsRenderbufferEXT(GLuint name) { return emscripten_glIsRenderbuffer(name); }
void glGenerateMipmapEXT(GLenum target) { emscripten_glGenerateMipmap(target); }

void glRenderbufferStorageEXT(GLenum target, GLenum format, GLsizei width, GLsizei height)
{
    emscripten_glRenderbufferStorage(target, format, width, height);
}

void glFramebufferTexture2DEXT(GLenum target, GLenum attachment, GLenum textureTarget, GLuint texture, GLint level)
{
    emscripten_glFramebufferTexture2D(target, attachment, textureTarget, texture, level);
}

void glFramebufferRenderbufferEXT(GLenum target, GLenum attachment, GLenum renderbufferTarget, GLuint renderbuffer)
{
    emscripten_glFramebufferRenderbuffer(target, attachment, renderbufferTarget, renderbuffer);
}

void glBlitFramebufferEXT(GLint srcX0, GLint srcY0, GLint srcX1, GLint srcY1, GLint dstX0, GLint dstY0,
                          GLint dstX1, GLint dstY1, GLbitfield mask, GLenum filter)
{
    emscripten_glBlitFramebuffer(srcX0, srcY0, srcX1, srcY1, dstX0, dstY0, dstX1, dstY1, mask, filter);
}

// --- capabilities and queries ----------------------------------------------------------------

void glEnable(GLenum capability)
{
    // The flag is only stored: it changes no drawing, and the shaders do not receive it.
    if (IsLegacyCapability(capability))
        GL().legacyEnables[capability] = true;
    else
        emscripten_glEnable(capability);
}

void glDisable(GLenum capability)
{
    if (IsLegacyCapability(capability))
        GL().legacyEnables[capability] = false;
    else
        emscripten_glDisable(capability);
}

GLboolean glIsEnabled(GLenum capability)
{
    // A capability that was never set is added to the map as false.
    if (IsLegacyCapability(capability))
        return GL().legacyEnables[capability] ? GL_TRUE : GL_FALSE;
    return emscripten_glIsEnabled(capability);
}

void glGetFloatv(GLenum parameter, GLfloat* values)
{
    const FixedFunctionState& state = GL().state;
    // Stays null only on paths that return before the final copy, so every case that breaks out of
    // the switch must set it.
    const float* matrix = nullptr;
    switch (parameter) {
    case GL_MODELVIEW_MATRIX:
        matrix = state.Modelview().m;
        break;
    case GL_PROJECTION_MATRIX:
        matrix = state.Projection().m;
        break;
    case GL_TEXTURE_MATRIX:
        // Texture matrices exist for eight units, and the remainder keeps the index inside that
        // array.
        matrix = state.TextureMatrix(static_cast<int>(GL().activeTexture - GL_TEXTURE0) % FixedFunctionState::textureUnits).m;
        break;
    case GL_LIGHT_MODEL_AMBIENT:
        // Four floats, not sixteen, so this case copies for itself and returns.
        std::memcpy(values, state.LightModelAmbient(), 4 * sizeof(float));
        return;
    default:
        emscripten_glGetFloatv(parameter, values);
        return;
    }
    std::memcpy(values, matrix, 16 * sizeof(float));
}

void glGetDoublev(GLenum parameter, GLdouble* values)
{
    // Sixteen places hold the largest answer copied below, a matrix.
    GLfloat floats[16] = {};
    glGetFloatv(parameter, floats);
    // 16 values for a matrix and 4 for the ambient colour; the caller's array must have that much
    // room.
    const int count = parameter == GL_MODELVIEW_MATRIX || parameter == GL_PROJECTION_MATRIX ||
                              parameter == GL_TEXTURE_MATRIX
                          ? 16
                          : parameter == GL_LIGHT_MODEL_AMBIENT ? 4 : 1;
    for (int i = 0; i < count; ++i)
        values[i] = floats[i];
}

void glGetIntegerv(GLenum parameter, GLint* values)
{
    // Questions about the emulated state are answered from the CPU, since WebGL has no matrix
    // stacks or lights; everything else goes on to the browser.
    const FixedFunctionState& state = GL().state;
    switch (parameter) {
    case GL_MATRIX_MODE:
        *values = static_cast<GLint>(state.GetMatrixMode());
        return;
    case GL_CLIENT_ACTIVE_TEXTURE:
        *values = static_cast<GLint>(GL().clientActiveTexture);
        return;
    // Counts the matrices in use, so it is 1 before any push.
    case GL_MODELVIEW_STACK_DEPTH:
        *values = state.StackDepth(GL_MODELVIEW);
        return;
    case GL_PROJECTION_STACK_DEPTH:
        *values = state.StackDepth(GL_PROJECTION);
        return;
    // The stack of the active texture unit, whatever the matrix mode is.
    case GL_TEXTURE_STACK_DEPTH:
        *values = state.StackDepth(GL_TEXTURE);
        return;
    case GL_MAX_MODELVIEW_STACK_DEPTH:
        *values = FixedFunctionState::modelviewStackDepth;
        return;
    case GL_MAX_PROJECTION_STACK_DEPTH:
        *values = FixedFunctionState::projectionStackDepth;
        return;
    case GL_MAX_TEXTURE_STACK_DEPTH:
        *values = FixedFunctionState::textureStackDepth;
        return;
    case GL_MAX_LIGHTS:
        *values = FixedFunctionState::maxLights;
        return;
    // Eight coordinate sets, the same limit that glClientActiveTexture applies; the number of
    // units a sampler may read is a separate query.
    case GL_MAX_TEXTURE_COORDS:
        *values = FixedFunctionState::textureUnits;
        return;
    default:
        emscripten_glGetIntegerv(parameter, values);
    }
}

}  // extern "C"
