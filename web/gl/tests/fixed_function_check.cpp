// Call sequences of the desktop's fixed-function and legacy GL, and what they lead to: matrices
// read back, the state a shader receives drawn into a float target, textures sampled with
// GL_CLAMP, BGR uploads and a single draw buffer, each read back and printed one value list a
// line. Built twice from this one source: natively against the desktop's OpenGL (Mesa), with the
// GLSL 1.10 shaders, and for the browser against web/gl with their translations. The test
// (fixed_function_test.py) compares the two outputs. It also compiles and links a list of
// programs, the demonstrations' own.
#include "ShaderProgram.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#else
#include <SDL/SDL.h>
#endif

namespace {

std::string shaderFolder;

void Print(const char* name, const float* values, int count)
{
    std::string line = name;
    char number[32];
    for (int i = 0; i < count; ++i) {
        std::snprintf(number, sizeof number, " %.9g", values[i]);
        line += number;
    }
    std::printf("%s\n", line.c_str());
}

void PrintBytes(const char* name, const std::vector<unsigned char>& bytes)
{
    std::vector<float> values(bytes.begin(), bytes.end());
    Print(name, values.data(), static_cast<int>(values.size()));
}

void ResetMatrices()
{
    for (GLenum unit : {GL_TEXTURE1, GL_TEXTURE0}) {
        glActiveTexture(unit);
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
    }
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// A modelview of every kind of step, the rotations about each axis, both senses, and one about
// a skew axis.
void ModelviewSteps()
{
    glTranslatef(1.0f, 2.0f, 3.0f);
    glRotatef(30.0f, 1.0f, 0.0f, 0.0f);
    glRotatef(-45.0f, 0.0f, 1.0f, 0.0f);
    glRotatef(10.0f, 0.0f, 0.0f, -1.0f);
    glRotatef(20.0f, -1.0f, 0.0f, 0.0f);
    glRotatef(25.0f, 0.0f, -2.0f, 0.0f);
    glRotatef(15.0f, 0.0f, 0.0f, 1.0f);
    glRotatef(70.0f, 1.0f, 2.0f, 3.0f);
    glScalef(2.0f, 0.5f, -1.5f);
}

void PrintMatrix(const char* name, GLenum which)
{
    float m[16];
    glGetFloatv(which, m);
    Print(name, m, 16);
}

void Matrices()
{
    ResetMatrices();
    ModelviewSteps();
    PrintMatrix("modelview_steps", GL_MODELVIEW_MATRIX);
    double d[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, d);
    float fromDoubles[16];
    for (int i = 0; i < 16; ++i)
        fromDoubles[i] = static_cast<float>(d[i]);
    Print("modelview_as_doubles", fromDoubles, 16);

    // mirrabel's camera: pitch, yaw, then the offset.
    glLoadIdentity();
    glRotatef(17.3f, 1.0f, 0.0f, 0.0f);
    glRotatef(-123.4f, 0.0f, 1.0f, 0.0f);
    glTranslatef(0.3f, -4.0f, 1.7f);
    PrintMatrix("camera", GL_MODELVIEW_MATRIX);

    // A push keeps the top; the pop brings it back after any change.
    glPushMatrix();
    glTranslatef(5.0f, 6.0f, 7.0f);
    glRotatef(33.0f, 0.0f, 1.0f, 0.0f);
    PrintMatrix("pushed_and_changed", GL_MODELVIEW_MATRIX);
    glPopMatrix();
    PrintMatrix("popped", GL_MODELVIEW_MATRIX);
    const float basis[16] = {0.6f, 0, -0.8f, 0, 0, 1, 0, 0, 0.8f, 0, 0.6f, 0, 1, 2, 3, 1};
    glMultMatrixf(basis);
    PrintMatrix("multiplied", GL_MODELVIEW_MATRIX);
    glLoadMatrixf(basis);
    PrintMatrix("loaded", GL_MODELVIEW_MATRIX);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, 1280.0 / 800.0, 0.1, 60.0);
    PrintMatrix("perspective", GL_PROJECTION_MATRIX);
    glLoadIdentity();
    glOrtho(0.0, 1024, 512, 0.0, -1.0, 1.0);
    PrintMatrix("ortho", GL_PROJECTION_MATRIX);
    glLoadIdentity();
    glFrustum(-1.0, 2.0, -0.5, 0.75, 0.5, 20.0);
    PrintMatrix("frustum", GL_PROJECTION_MATRIX);

    // The texture matrix of the active unit, each unit its own.
    glActiveTexture(GL_TEXTURE1);
    glMatrixMode(GL_TEXTURE);
    glScalef(1.0f, -1.0f, 1.0f);
    glTranslatef(0.5f, 0.0f, 0.0f);
    PrintMatrix("texture_unit_1", GL_TEXTURE_MATRIX);
    glActiveTexture(GL_TEXTURE0);
    PrintMatrix("texture_unit_0", GL_TEXTURE_MATRIX);
    glMatrixMode(GL_MODELVIEW);
}

struct Target {
    GLuint framebuffer = 0;
    GLuint textures[2] = {0, 0};
    int width = 0;
    int height = 0;
};

Target MakeTarget(int width, int height, GLint internalFormat, GLenum type, int colourTextures = 1)
{
    Target target;
    target.width = width;
    target.height = height;
    glGenFramebuffersEXT(1, &target.framebuffer);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, target.framebuffer);
    glGenTextures(colourTextures, target.textures);
    for (int i = 0; i < colourTextures; ++i) {
        glBindTexture(GL_TEXTURE_2D, target.textures[i]);
        glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, GL_RGBA, type, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT + i, GL_TEXTURE_2D,
                                  target.textures[i], 0);
    }
    if (glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT) != GL_FRAMEBUFFER_COMPLETE_EXT)
        throw std::runtime_error("incomplete target");
    glDrawBuffer(GL_COLOR_ATTACHMENT0_EXT);
    glViewport(0, 0, width, height);
    return target;
}

void DeleteTarget(Target& target)
{
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    glDeleteTextures(2, target.textures);
    glDeleteFramebuffersEXT(1, &target.framebuffer);
}

// The full quad (-1, -1)..(1, 1) with coordinates (0, 0)..(1, 1) on unit 0, from buffers, drawn
// as a fan.
struct Quad {
    GLuint positions = 0;
    GLuint coordinates = 0;

    Quad()
    {
        const float corners[8] = {-1, -1, 1, -1, 1, 1, -1, 1};
        const float uv[8] = {0, 0, 1, 0, 1, 1, 0, 1};
        glGenBuffers(1, &positions);
        glBindBuffer(GL_ARRAY_BUFFER, positions);
        glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
        glGenBuffers(1, &coordinates);
        glBindBuffer(GL_ARRAY_BUFFER, coordinates);
        glBufferData(GL_ARRAY_BUFFER, sizeof uv, uv, GL_STATIC_DRAW);
    }

    void Draw()
    {
        glBindBuffer(GL_ARRAY_BUFFER, positions);
        glVertexPointer(2, GL_FLOAT, 0, nullptr);
        glEnableClientState(GL_VERTEX_ARRAY);
        glBindBuffer(GL_ARRAY_BUFFER, coordinates);
        glClientActiveTexture(GL_TEXTURE0);
        glTexCoordPointer(2, GL_FLOAT, 0, nullptr);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    }
};

std::string ShaderFile(const char* name)
{
    return shaderFolder + "/" + name;
}

// The state a shader is given, drawn one value per pixel.
void DrawnState(Quad& quad)
{
    ShaderProgram program(ShaderFile("state.vert").c_str(), ShaderFile("state.frag").c_str());
    const int values = 30;
    Target target = MakeTarget(values, 1, GL_RGBA32F_ARB, GL_FLOAT);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);

    ResetMatrices();
    glMatrixMode(GL_PROJECTION);
    gluPerspective(45.0, 1280.0 / 800.0, 0.1, 60.0);
    glActiveTexture(GL_TEXTURE1);
    glMatrixMode(GL_TEXTURE);
    glScalef(1.0f, -1.0f, 1.0f);
    glTranslatef(0.5f, 0.0f, 0.0f);
    glActiveTexture(GL_TEXTURE0);

    // The lights are placed under one modelview and drawn under another: they keep the first.
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(0.0f, -8.0f, -28.0f);
    glRotatef(45.0f, 1.0f, 0.0f, 0.0f);
    const float position[4] = {1.0f, 2.0f, 3.0f, 1.0f};
    const float direction[3] = {0.3f, -1.0f, 0.2f};
    const float diffuse[4] = {0.5f, 0.6f, 0.7f, 1.0f};
    const float sky[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    const float ambient[4] = {0.1f, 0.2f, 0.3f, 1.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, direction);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, 30.0f);
    glLightf(GL_LIGHT0, GL_SPOT_EXPONENT, 5.0f);
    glLightf(GL_LIGHT0, GL_CONSTANT_ATTENUATION, 0.0f);
    glLightf(GL_LIGHT0, GL_LINEAR_ATTENUATION, 0.1f);
    glLightf(GL_LIGHT0, GL_QUADRATIC_ATTENUATION, 0.001f);
    glLightfv(GL_LIGHT1, GL_POSITION, sky);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glLoadIdentity();
    ModelviewSteps();

    program.Use();
    // Unit 1's coordinates from an array fed through the client unit; no normals and no
    // colours, so the shader reads the current normal and colour.
    const float coordinates[8] = {0.25f, 0.5f, 0.25f, 0.5f, 0.25f, 0.5f, 0.25f, 0.5f};
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof coordinates, coordinates, GL_STATIC_DRAW);
    glClientActiveTexture(GL_TEXTURE1);
    glTexCoordPointer(2, GL_FLOAT, 0, nullptr);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    quad.Draw();
    glClientActiveTexture(GL_TEXTURE1);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glClientActiveTexture(GL_TEXTURE0);
    glDeleteBuffers(1, &buffer);

    std::vector<float> pixels(values * 4);
    glReadPixels(0, 0, values, 1, GL_RGBA, GL_FLOAT, pixels.data());
    const char* names[values] = {
        "shader_modelview_0",  "shader_modelview_1",  "shader_modelview_2",  "shader_modelview_3",
        "shader_projection_0", "shader_projection_1", "shader_projection_2", "shader_projection_3",
        "shader_mvp_0",        "shader_mvp_1",        "shader_mvp_2",        "shader_mvp_3",
        "shader_normal_0",     "shader_normal_1",     "shader_normal_2",     "shader_texture1_0",
        "shader_texture1_1",   "shader_texture1_2",   "shader_texture1_3",   "shader_light0_position",
        "shader_light0_spot",  "shader_light0_attenuation", "shader_light0_diffuse",
        "shader_light0_half",  "shader_light1_position", "shader_light1_specular",
        "shader_light_model_ambient", "shader_current_normal", "shader_coordinate_unit_1",
        "shader_current_colour"};
    for (int i = 0; i < values; ++i)
        Print(names[i], &pixels[4 * i], 4);
    glUseProgram(0);
    DeleteTarget(target);
}

// A 4 x 4 texture on the unit given magnified onto 24 x 24 pixels, seen from -0.25 to 1.25
// through the texture matrix, with the wrap and filter given; unit 0 holds a repeating texture
// of the same size meanwhile.
void Sampled(Quad& quad, ShaderProgram& program, const char* name, GLint wrapS, GLint wrapT, GLint filter,
             GLenum unit = GL_TEXTURE0)
{
    unsigned char texels[4 * 4 * 4];
    for (int i = 0; i < 16; ++i) {
        texels[4 * i] = static_cast<unsigned char>(40 + 13 * i);
        texels[4 * i + 1] = static_cast<unsigned char>(250 - 11 * i);
        texels[4 * i + 2] = static_cast<unsigned char>((i % 4) * 60 + 20);
        texels[4 * i + 3] = static_cast<unsigned char>(255 - (i / 4) * 30);
    }
    GLuint textures[2] = {0, 0};
    glGenTextures(2, textures);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures[1]);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    const GLuint texture = textures[0];
    glActiveTexture(unit);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapS);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapT);

    Target target = MakeTarget(24, 24, GL_RGBA8, GL_UNSIGNED_BYTE);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    ResetMatrices();
    glMatrixMode(GL_TEXTURE);
    glTranslatef(-0.25f, -0.25f, 0.0f);
    glScalef(1.5f, 1.5f, 1.0f);
    glMatrixMode(GL_MODELVIEW);
    program.Use();
    glActiveTexture(unit);
    glBindTexture(GL_TEXTURE_2D, texture);
    quad.Draw();
    std::vector<unsigned char> pixels(24 * 24 * 4);
    glReadPixels(0, 0, 24, 24, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    PrintBytes(name, pixels);
    DeleteTarget(target);
    glDeleteTextures(2, textures);
    ResetMatrices();
}

// BGR rows of 3 pixels (9 bytes, padded to 12 by the unpack alignment) and BGRA, each drawn
// texel for pixel.
void SwappedUploads(Quad& quad, ShaderProgram& program)
{
    const unsigned char bgr[2 * 12] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 0, 0, 0,
                                       100, 110, 120, 130, 140, 150, 160, 170, 180, 0, 0, 0};
    const unsigned char bgra[2 * 2 * 4] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const struct {
        const char* name;
        GLint internalFormat;
        GLenum format;
        int width;
        const unsigned char* data;
    } uploads[] = {{"bgr_upload", GL_RGB8, GL_BGR, 3, bgr}, {"bgra_upload", GL_RGBA8, GL_BGRA, 2, bgra}};
    for (const auto& upload : uploads) {
        GLuint texture = 0;
        glActiveTexture(GL_TEXTURE0);
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, upload.internalFormat, upload.width, 2, 0, upload.format,
                     GL_UNSIGNED_BYTE, upload.data);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        Target target = MakeTarget(upload.width, 2, GL_RGBA8, GL_UNSIGNED_BYTE);
        ResetMatrices();
        program.Use();
        glBindTexture(GL_TEXTURE_2D, texture);
        quad.Draw();
        std::vector<unsigned char> pixels(static_cast<size_t>(upload.width) * 2 * 4);
        glReadPixels(0, 0, upload.width, 2, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        PrintBytes(upload.name, pixels);
        DeleteTarget(target);
        glDeleteTextures(1, &texture);
    }
}

// glDrawBuffer of the second of two attachments clears that one alone.
void SingleDrawBuffer()
{
    Target target = MakeTarget(1, 1, GL_RGBA8, GL_UNSIGNED_BYTE, 2);
    const GLenum both[2] = {GL_COLOR_ATTACHMENT0_EXT, GL_COLOR_ATTACHMENT1_EXT};
    glDrawBuffers(2, both);
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDrawBuffer(GL_COLOR_ATTACHMENT1_EXT);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    std::vector<unsigned char> pixels(8);
    for (int i = 0; i < 2; ++i) {
        glReadBuffer(both[i]);
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data() + 4 * i);
    }
    PrintBytes("single_draw_buffer", pixels);
    glReadBuffer(GL_COLOR_ATTACHMENT0_EXT);
    DeleteTarget(target);
}

// Every program of the list (lines "VERTEX FRAGMENT", names below the folder) compiles and
// links; a failure prints its names and the reason.
void ListedPrograms(const std::string& list, const std::string& folder)
{
    std::ifstream file(list);
    std::string vertex, fragment;
    int linked = 0, failed = 0;
    while (file >> vertex >> fragment) {
        try {
            ShaderProgram program((folder + "/" + vertex).c_str(), (folder + "/" + fragment).c_str());
            ++linked;
        } catch (const std::exception& error) {
            std::printf("program_failed %s %s: %s\n", vertex.c_str(), fragment.c_str(), error.what());
            ++failed;
        }
    }
    const float counts[2] = {static_cast<float>(linked), static_cast<float>(failed)};
    Print("programs_linked_and_failed", counts, 2);
}

void OpenContext()
{
#ifdef __EMSCRIPTEN__
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.antialias = false;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attributes);
    if (context <= 0 || emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS ||
        !emscripten_webgl_enable_extension(context, "EXT_color_buffer_float"))
        throw std::runtime_error("no WebGL 2 context with EXT_color_buffer_float");
#else
    if (SDL_Init(SDL_INIT_VIDEO) < 0 || SDL_SetVideoMode(64, 64, 0, SDL_OPENGL) == nullptr)
        throw std::runtime_error(SDL_GetError());
    if (glewInit() != GLEW_OK || !GLEW_VERSION_2_0)
        throw std::runtime_error("no OpenGL 2.0");
#endif
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        // The check's own shaders, then a list of programs and the folder of their shaders.
        shaderFolder = argc > 1 ? argv[1] : "/shaders";
        const std::string programList = argc > 2 ? argv[2] : "/programs.txt";
        const std::string programFolder = argc > 3 ? argv[3] : "/programs";
        OpenContext();
        ListedPrograms(programList, programFolder);
        Matrices();
        Quad quad;
        DrawnState(quad);
        ShaderProgram textured(ShaderFile("texture.vert").c_str(), ShaderFile("texture.frag").c_str());
        textured.SetUniform1i("Tex0", 0);
        Sampled(quad, textured, "clamp_linear", GL_CLAMP, GL_CLAMP, GL_LINEAR);
        Sampled(quad, textured, "clamp_s_repeat_t_linear", GL_CLAMP, GL_REPEAT, GL_LINEAR);
        Sampled(quad, textured, "clamp_nearest", GL_CLAMP, GL_CLAMP, GL_NEAREST);
        Sampled(quad, textured, "clamp_to_edge_linear", GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, GL_LINEAR);
        Sampled(quad, textured, "repeat_linear", GL_REPEAT, GL_REPEAT, GL_LINEAR);
        // The sampler set to its unit before the program's first draw.
        ShaderProgram onUnit1(ShaderFile("texture.vert").c_str(), ShaderFile("texture.frag").c_str());
        onUnit1.SetUniform1i("Tex0", 1);
        Sampled(quad, onUnit1, "clamp_linear_on_unit_1", GL_CLAMP, GL_CLAMP, GL_LINEAR, GL_TEXTURE1);
        SwappedUploads(quad, textured);
        SingleDrawBuffer();
        std::printf("errors %d\n", static_cast<int>(glGetError()));
        std::printf("done\n");
    } catch (const std::exception& error) {
        std::printf("failed %s\n", error.what());
        return 1;
    }
    return 0;
}
