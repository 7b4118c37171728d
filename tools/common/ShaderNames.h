#pragma once

#include <map>
#include <string>
#include <vector>

// Names the shaders and programs a demonstration builds by the files they came from, so that a
// frame's passes carry the same names in its profile (the test driver) and in its study (a
// trace): a shader by the file below the shaders folder whose text it was given
// ("deferred/ssao.frag"), a program by its fragment shader's file.
class ShaderNames {
public:
    // The folder's files are read the first time a source is named.
    explicit ShaderNames(std::string shadersFolder);

    void Created(unsigned shader, bool fragment);
    void Sourced(unsigned shader, const std::string& text);
    void Attached(unsigned program, unsigned shader);

    // Its fragment shader's file, else its vertex shader's ("?" before any is attached);
    // "fixed function" for program 0, "shader N" for a shader whose text is in no file.
    std::string ProgramName(unsigned program) const;
    const std::vector<unsigned>& ShadersOf(unsigned program) const;

private:
    std::string folder;
    std::map<std::string, std::string> filesByText;
    std::map<unsigned, bool> fragmentShaders;
    std::map<unsigned, std::string> shaderFiles;
    std::map<unsigned, std::vector<unsigned>> programShaders;
};
