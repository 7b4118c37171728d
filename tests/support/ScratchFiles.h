#pragma once

#include <memory>
#include <string>

class ShaderProgram;

// Files the tests write for themselves, under the build's test output folder.
namespace scratch_files {

// The build's test output folder, DEMOS_TEST_OUTPUT, or the folder the environment names in
// DEMOS_TEST_OUTPUT_DIR, so that a run of tests beside the suite's own (tools/random_run.sh)
// writes apart from it.
std::string OutputRoot();

// A folder name of the running test alone ("Suite.Test", parameters included), so that tests
// run as parallel processes never share a file.
std::string TestFolder();

// OutputRoot()/relativePath, its folders made; nothing is written.
std::string Path(const std::string& relativePath);

// Writes contents to OutputRoot()/relativePath, making the folders; returns the path.
std::string Write(const std::string& relativePath, const std::string& contents);

// A program linked from GLSL sources written to folder/name.vert and folder/name.frag.
std::unique_ptr<ShaderProgram> BuildProgram(const std::string& folder, const std::string& name,
                                            const std::string& vertexSource,
                                            const std::string& fragmentSource);

}  // namespace scratch_files
