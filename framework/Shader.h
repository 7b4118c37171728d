#pragma once

#include <GL/glew.h>

// One GLSL shader object, its source read from a file.
class Shader {
public:
    explicit Shader(GLenum type);
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // Prints "Loading <file>" first, even when the file then cannot be read. The file is found
    // through DataFolders.
    void Load(const char* filename);
    void Compile();
    // Whether the last Compile succeeded.
    bool IsCompiled() const;
    void AttachTo(GLuint program);
    // Writes the information log unchanged to standard output when it holds text.
    void PrintLog();

    GLuint GetId() const { return id; }

private:
    GLuint id;
};
