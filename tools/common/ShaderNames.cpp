/*
 * Records shader creation, sources and attachments by number, and joins them when a program's name
 * is asked for. Sourced identifies a file by comparing whole texts, so a source altered after
 * reading finds no match and gets a numbered name.
 */
#include "ShaderNames.h"

#include "TextFiles.h"

#include <filesystem>
#include <utility>

namespace fs = std::filesystem;

ShaderNames::ShaderNames(std::string shadersFolder) : folder(std::move(shadersFolder)) {}

void ShaderNames::Created(unsigned shader, bool fragment)
{
    fragmentShaders[shader] = fragment;
}

void ShaderNames::Sourced(unsigned shader, const std::string& text)
{
    // An empty map means the folder has not been read yet.
    if (filesByText.empty()) {
        std::error_code error;
        for (auto it = fs::recursive_directory_iterator(folder, error);
             !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
            // Files with identical text share one entry, named after the last one visited.
            if (it->is_regular_file())
                filesByText[ReadFile(it->path().string())] = it->path().lexically_relative(folder).string();
        }
    }
    auto found = filesByText.find(text);
    shaderFiles[shader] = found != filesByText.end() ? found->second : "shader " + std::to_string(shader);
}

void ShaderNames::Attached(unsigned program, unsigned shader)
{
    programShaders[program].push_back(shader);
}

std::string ShaderNames::ProgramName(unsigned program) const
{
    if (program == 0)
        return "fixed function";
    std::string vertex = "?";
    for (unsigned shader : ShadersOf(program)) {
        auto file = shaderFiles.find(shader);
        const std::string name = file != shaderFiles.end() ? file->second : "";
        auto fragment = fragmentShaders.find(shader);
        // A fragment shader wins whatever the order of attachment; a shader of unrecorded kind is
        // treated like a vertex shader.
        if (fragment != fragmentShaders.end() && fragment->second)
            return name;
        vertex = name;
    }
    return vertex;
}

const std::vector<unsigned>& ShaderNames::ShadersOf(unsigned program) const
{
    // Static, so the returned reference stays valid after the call.
    static const std::vector<unsigned> none;
    auto found = programShaders.find(program);
    return found != programShaders.end() ? found->second : none;
}
