#pragma once

#include <GL/glew.h>

#include <string>
#include <utility>
#include <vector>

class Shader;

// One GLSL program object and the shaders attached to it. Uniforms are set by name; each
// setter leaves whichever program was current, current.
class ShaderProgram {
public:
    ShaderProgram();
    // Loads, compiles, attaches and links a vertex and a fragment shader file and prints the
    // link log. A missing file, a failed compile or a failed link throws
    // std::invalid_argument after the logs have been printed.
    ShaderProgram(const char* vertFile, const char* fragFile);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Takes ownership of a heap-allocated shader and attaches it.
    void AddShader(Shader* shader);
    void Link();
    // Whether the last Link succeeded.
    bool IsLinked() const;
    void Use();
    void PrintLog();

    GLuint GetId() const { return id; }

    // A name that is no active uniform of the program is ignored.
    void SetUniform1i(const char* name, GLint v);
    void SetUniform1f(const char* name, GLfloat v);
    void SetUniform2f(const char* name, GLfloat x, GLfloat y);
    void SetUniform3f(const char* name, GLfloat x, GLfloat y, GLfloat z);
    void SetUniform4f(const char* name, GLfloat x, GLfloat y, GLfloat z, GLfloat w);
    void SetUniform1fv(const char* name, GLsizei count, const GLfloat* values);
    void SetUniform3fv(const char* name, const GLfloat* values);
    void SetUniform4fv(const char* name, const GLfloat* values);
    // Column-major, never transposed.
    void SetUniformMatrix3fv(const char* name, const GLfloat* values);
    void SetUniformMatrix4fv(const char* name, const GLfloat* values);

private:
    void Release();
    // Locations stay valid until the next link, so they are looked up once per name.
    GLint Location(const char* name);
    // Sets through the current program (binding this one meanwhile) or straight on this
    // program where the driver can.
    template <typename SetOnCurrent, typename SetOnProgram>
    void SetUniform(const char* name, SetOnCurrent setOnCurrent, SetOnProgram setOnProgram);

    GLuint id;
    std::vector<Shader*> shaders;
    std::vector<std::pair<std::string, GLint>> locations;
};
