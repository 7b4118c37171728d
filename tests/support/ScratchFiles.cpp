/*
 * Gives tests places on disk to write to, below one root folder. Write gets its location from
 * Path, which makes the folders, and BuildProgram sends both shader sources through Write before
 * it hands the file paths to ShaderProgram. Path does not add TestFolder by itself: a caller that
 * needs files apart from other tests puts it into the relative path.
 */
#include "ScratchFiles.h"

#include "ShaderProgram.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace scratch_files {

std::string OutputRoot()
{
    const char* chosen = std::getenv("DEMOS_TEST_OUTPUT_DIR");
    // A variable that is set but empty counts as not set.
    return chosen != nullptr && *chosen != '\0' ? chosen : DEMOS_TEST_OUTPUT;
}

std::string TestFolder()
{
    // GoogleTest has a current test only while one runs, so this must be called from within a
    // test.
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    for (char& c : name) {
        // Parameterized tests have slashes in their names, which would otherwise make nested
        // folders: "Cases/AssetInfo" becomes "Cases_AssetInfo".
        if (c == '/')
            c = '_';
    }
    return name;
}

std::string Path(const std::string& relativePath)
{
    const std::filesystem::path path = std::filesystem::path(OutputRoot()) / relativePath;
    std::filesystem::create_directories(path.parent_path());
    return path.string();
}

std::string Write(const std::string& relativePath, const std::string& contents)
{
    const std::string path = Path(relativePath);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << contents;
    if (!file)
        throw std::runtime_error("cannot write " + path);
    return path;
}

std::unique_ptr<ShaderProgram> BuildProgram(const std::string& folder, const std::string& name,
                                            const std::string& vertexSource,
                                            const std::string& fragmentSource)
{
    const std::string vertexFile = Write(folder + "/" + name + ".vert", vertexSource);
    const std::string fragmentFile = Write(folder + "/" + name + ".frag", fragmentSource);
    return std::make_unique<ShaderProgram>(vertexFile.c_str(), fragmentFile.c_str());
}

}  // namespace scratch_files
