/*
 * Wraps one GL shader object from creation to deletion. Load hands a file's text to the driver,
 * Compile builds the source handed over last, and IsCompiled and PrintLog ask the object for the
 * outcome. The id is the sole state kept here, so Load must precede Compile.
 */
#include "Shader.h"

#include "DataFolders.h"

#include <fstream>
#include <iostream>
#include <stdexcept>
#include <vector>

Shader::Shader(GLenum type) : id(glCreateShader(type))
{
}

Shader::~Shader()
{
    glDeleteShader(id);
}

void Shader::Load(const char* filename)
{
    const DataFile found = DataFolders::Find(filename);
    std::ifstream file(found.path, std::ios::in | std::ios::binary);
    std::cout << "Loading " << filename << std::endl;
    if (!file)
        throw std::invalid_argument("Shader::Load - cannot load the file" + found.notFound);

    file.seekg(0, std::ios::end);
    std::streamoff length = file.tellg();
    file.seekg(0, std::ios::beg);

    // The extra zero byte ends the text: glShaderSource gets no lengths below and reads up to it.
    // A 10-byte file gives 11 elements.
    std::vector<GLchar> source(static_cast<size_t>(length) + 1, '\0');
    file.read(source.data(), length);
    file.close();

    const GLchar* text = source.data();
    glShaderSource(id, 1, &text, nullptr);
}

void Shader::Compile()
{
    glCompileShader(id);
}

bool Shader::IsCompiled() const
{
    GLint status = GL_FALSE;
    glGetShaderiv(id, GL_COMPILE_STATUS, &status);
    return status == GL_TRUE;
}

void Shader::AttachTo(GLuint program)
{
    glAttachShader(program, id);
}

void Shader::PrintLog()
{
    GLint length = 0;
    glGetShaderiv(id, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the terminating zero, so 1 means an empty log.
    if (length <= 1)
        return;
    std::vector<GLchar> log(static_cast<size_t>(length));
    glGetShaderInfoLog(id, length, nullptr, log.data());
    // The log ends with its own terminating zero; the text goes out as the driver wrote it.
    std::cout << log.data() << std::flush;
}
