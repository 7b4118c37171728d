/*
 * Builds a GL program out of shaders it owns and sets its uniforms by name. The two-file
 * constructor runs the whole chain of load, compile, attach, link and check; with the default
 * constructor the caller makes the AddShader and Link calls in that order. The uniform setters all
 * pass through SetUniform, which gets the location from a cache that Link empties and then runs
 * one of two lambdas, depending on what the driver supports. Release undoes everything and serves
 * both the destructor and a failed construction.
 */
#include "ShaderProgram.h"

#include "Shader.h"

#include <cstring>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

ShaderProgram::ShaderProgram() : id(glCreateProgram())
{
}

ShaderProgram::ShaderProgram(const char* vertFile, const char* fragFile) : id(glCreateProgram())
{
    const std::string prefix = "ShaderProgram::ShaderProgram - ";
    try {
        // Until AddShader takes them over, the unique_ptrs own the shaders, so a Load that throws
        // on a missing file leaks neither.
        auto vertex = std::make_unique<Shader>(GL_VERTEX_SHADER);
        auto fragment = std::make_unique<Shader>(GL_FRAGMENT_SHADER);
        vertex->Load(vertFile);
        vertex->Compile();
        fragment->Load(fragFile);
        fragment->Compile();
        Shader* vertexShader = vertex.release();
        AddShader(vertexShader);
        Shader* fragmentShader = fragment.release();
        AddShader(fragmentShader);
        // Linking goes ahead even if a shader failed to compile; it then fails too, but the link
        // log and the shader logs are all printed before the throw.
        Link();
        PrintLog();

        // The link log rarely says where a compile error is; the shader's own log does.
        const std::pair<Shader*, const char*> sources[] = {{vertexShader, vertFile},
                                                           {fragmentShader, fragFile}};
        std::string failedFiles;
        for (const auto& [shader, file] : sources) {
            if (shader->IsCompiled())
                continue;
            shader->PrintLog();
            // Joins the names for the message: one failure gives "a.vert", two give "a.vert and
            // b.frag".
            failedFiles += failedFiles.empty() ? file : std::string(" and ") + file;
        }
        if (!failedFiles.empty())
            throw std::invalid_argument(prefix + "cannot compile " + failedFiles);
        // Reached only when both shaders compiled, so a failure here comes from the link itself,
        // such as mismatched interfaces between the two stages.
        if (!IsLinked())
            throw std::invalid_argument(prefix + "cannot link " + vertFile + " with " + fragFile);
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the program and
        // the shaders already handed over must be freed here.
        Release();
        throw;
    }
}

ShaderProgram::~ShaderProgram()
{
    Release();
}

void ShaderProgram::Release()
{
    // Deleted while still attached: OpenGL frees them together with the program.
    for (Shader* shader : shaders)
        delete shader;
    shaders.clear();
    // OpenGL ignores the deletion of program 0, and a program that is still current is merely
    // marked and goes once another one replaces it.
    glDeleteProgram(id);
    id = 0;
}

void ShaderProgram::AddShader(Shader* shader)
{
    // From here the pointer belongs to this object and Release deletes it, so the caller must not
    // delete it or pass it in twice.
    shaders.push_back(shader);
    shader->AttachTo(id);
}

void ShaderProgram::Link()
{
    glLinkProgram(id);
    // A link may give uniforms new locations, so cached ones could point at the wrong uniform
    // afterwards.
    locations.clear();
}

bool ShaderProgram::IsLinked() const
{
    GLint status = GL_FALSE;
    glGetProgramiv(id, GL_LINK_STATUS, &status);
    return status == GL_TRUE;
}

void ShaderProgram::Use()
{
    glUseProgram(id);
}

void ShaderProgram::PrintLog()
{
    GLint length = 0;
    glGetProgramiv(id, GL_INFO_LOG_LENGTH, &length);
    // A length of 1 is just the terminating zero, so nothing is printed.
    if (length <= 1)
        return;
    std::vector<GLchar> log(static_cast<size_t>(length));
    glGetProgramInfoLog(id, length, nullptr, log.data());
    std::cout << log.data() << std::flush;
}

GLint ShaderProgram::Location(const char* name)
{
    // A program has a handful of uniforms: a linear scan beats hashing the name.
    for (const auto& [cachedName, location] : locations) {
        // Compares the characters, not the pointers, so equal names from different buffers share
        // one entry.
        if (std::strcmp(cachedName.c_str(), name) == 0)
            return location;
    }
    // An unknown name yields -1, which is cached like any other result. The glUniform calls
    // silently ignore location -1, which is why setting a missing or optimised-out uniform does no
    // harm.
    GLint location = glGetUniformLocation(id, name);
    locations.emplace_back(name, location);
    return location;
}

// Both callables take the location and set the same value; exactly one of them runs. They must
// agree on type and count, or the result would depend on the driver.
template <typename SetOnCurrent, typename SetOnProgram>
void ShaderProgram::SetUniform(const char* name, SetOnCurrent setOnCurrent,
                               SetOnProgram setOnProgram)
{
    const GLint location = Location(name);
    // A driver that sets a program's uniforms without binding it spares two program switches,
    // by far the dearest part of a set; the current program is then never touched.
    if (GLEW_ARB_separate_shader_objects) {
        setOnProgram(location);
        return;
    }
    GLint previous = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &previous);
    // When this program is already current, both glUseProgram calls are skipped.
    const bool switchProgram = static_cast<GLuint>(previous) != id;
    if (switchProgram)
        glUseProgram(id);
    setOnCurrent(location);
    if (switchProgram)
        glUseProgram(static_cast<GLuint>(previous));
}

void ShaderProgram::SetUniform1i(const char* name, GLint v)
{
    SetUniform(name, [&](GLint location) { glUniform1i(location, v); },
               [&](GLint location) { glProgramUniform1i(id, location, v); });
}

void ShaderProgram::SetUniform1f(const char* name, GLfloat v)
{
    SetUniform(name, [&](GLint location) { glUniform1f(location, v); },
               [&](GLint location) { glProgramUniform1f(id, location, v); });
}

void ShaderProgram::SetUniform2f(const char* name, GLfloat x, GLfloat y)
{
    SetUniform(name, [&](GLint location) { glUniform2f(location, x, y); },
               [&](GLint location) { glProgramUniform2f(id, location, x, y); });
}

void ShaderProgram::SetUniform3f(const char* name, GLfloat x, GLfloat y, GLfloat z)
{
    SetUniform(name, [&](GLint location) { glUniform3f(location, x, y, z); },
               [&](GLint location) { glProgramUniform3f(id, location, x, y, z); });
}

void ShaderProgram::SetUniform4f(const char* name, GLfloat x, GLfloat y, GLfloat z, GLfloat w)
{
    SetUniform(name, [&](GLint location) { glUniform4f(location, x, y, z, w); },
               [&](GLint location) { glProgramUniform4f(id, location, x, y, z, w); });
}

void ShaderProgram::SetUniform1fv(const char* name, GLsizei count, const GLfloat* values)
{
    // Here count is the number of array elements, not of bytes; values must hold that many floats.
    // The vector setters below pass 1 and read a single vector of 3 or 4 floats.
    SetUniform(name, [&](GLint location) { glUniform1fv(location, count, values); },
               [&](GLint location) { glProgramUniform1fv(id, location, count, values); });
}

void ShaderProgram::SetUniform3fv(const char* name, const GLfloat* values)
{
    SetUniform(name, [&](GLint location) { glUniform3fv(location, 1, values); },
               [&](GLint location) { glProgramUniform3fv(id, location, 1, values); });
}

void ShaderProgram::SetUniform4fv(const char* name, const GLfloat* values)
{
    SetUniform(name, [&](GLint location) { glUniform4fv(location, 1, values); },
               [&](GLint location) { glProgramUniform4fv(id, location, 1, values); });
}

void ShaderProgram::SetUniformMatrix3fv(const char* name, const GLfloat* values)
{
    SetUniform(name, [&](GLint location) { glUniformMatrix3fv(location, 1, GL_FALSE, values); },
               [&](GLint location) { glProgramUniformMatrix3fv(id, location, 1, GL_FALSE, values); });
}

void ShaderProgram::SetUniformMatrix4fv(const char* name, const GLfloat* values)
{
    SetUniform(name, [&](GLint location) { glUniformMatrix4fv(location, 1, GL_FALSE, values); },
               [&](GLint location) { glProgramUniformMatrix4fv(id, location, 1, GL_FALSE, values); });
}
