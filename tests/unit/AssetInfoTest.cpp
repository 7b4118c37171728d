// The assetinfo tool run as a user runs it: its report, its messages and its exit status.
#include "CaseName.h"
#include "ScratchFiles.h"
#include "TextFiles.h"

#include <ImfRgbaFile.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The status is the tool's exit code, or 128 plus the signal's number when a signal ended it.
struct ToolResult {
    int status = -1;
    std::string out, err;
};

std::string Folder()
{
    return "assetinfo/" + scratch_files::TestFolder();
}

// Runs the tool through the shell, with both output streams sent to files in the test's folder,
// and reads them back. A second run in the same test reuses these files, which is why the result
// carries the text and not the paths.
ToolResult RunAssetInfo(const std::string& arguments)
{
    // Writing the empty file also makes the folder, which the shell's redirection would not do.
    const std::string out = scratch_files::Write(Folder() + "/stdout.txt", "");
    const std::string err = scratch_files::Write(Folder() + "/stderr.txt", "");
    // The arguments go into the command as they stand, so the caller must quote a path that may
    // hold spaces. Input comes from /dev/null, so the tool cannot wait for a terminal.
    const std::string command = std::string("'") + ASSETINFO_BINARY + "' " + arguments +
                                " </dev/null >'" + out + "' 2>'" + err + "'";
    const int raw = std::system(command.c_str());
    ToolResult result;
    // The shell itself reports a command killed by a signal as 128 plus its number, so the result
    // is the same whether the shell or the tool was the process that ended: signal 11 gives 139
    // both ways.
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    result.out = ReadFile(out);
    result.err = ReadFile(err);
    return result;
}

// The header is left open, without end_header, so that a case can add further properties or a face
// element. It announces three vertices, so a complete file needs three lines that each begin with
// position and normal.
const std::string plyHeader =
    "ply\nformat ascii 1.0\nelement vertex 3\n"
    "property float x\nproperty float y\nproperty float z\n"
    "property float nx\nproperty float ny\nproperty float nz\n";

// A file written by the test, what the tool prints for it, and how it exits.
struct ToolCase {
    const char* name;
    // The name matters as much as the contents, since the type is recognized by it.
    std::string fileName;
    std::string contents;
    int status;
    // PATH in the expected texts stands for the written file's path, which is known only when the
    // test runs.
    std::string out;
    std::string err;
};

// The fixture holds no state. A case's name is part of its test's name, and so of TestFolder,
// which keeps the files of the cases apart.
class AssetInfo : public testing::TestWithParam<ToolCase> {};

TEST_P(AssetInfo, ReportsOrRefuses)
{
    const ToolCase& c = GetParam();
    const std::string path = scratch_files::Write(Folder() + "/" + c.fileName, c.contents);
    const ToolResult result = RunAssetInfo("'" + path + "'");
    EXPECT_EQ(result.status, c.status) << result.err;
    // Takes its text by value, as the case itself must stay unchanged. Only the first PATH is
    // replaced, and a text without one comes back as it was.
    auto withPath = [&path](std::string text) {
        const size_t placeholder = text.find("PATH");
        if (placeholder != std::string::npos)
            text.replace(placeholder, 4, path);
        return text;
    };
    EXPECT_EQ(result.out, withPath(c.out));
    // One line on standard error, which begins with the expected text (a library's own
    // reason may follow it).
    const std::string expectedErr = withPath(c.err);
    EXPECT_EQ(result.err.substr(0, expectedErr.size()), expectedErr);
    if (!expectedErr.empty()) {
        // When the first line end is also the last character, the message is exactly one complete
        // line.
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
    }
}

// Three vertices and no faces. The corners (0, 0, 0), (1, 0, 0) and (0, 1, 0) give the bounds 0 0
// 0 to 1 1 0 in the report.
const std::string meshWithNormals =
    plyHeader + "element face 0\nend_header\n0 0 0 0 0 1\n1 0 0 0 0 1\n0 1 0 0 0 1\n";
// Shared by two cases whose files differ only in name, which shows that the name changes nothing
// but the path line.
const std::string meshWithNormalsReport =
    "file: PATH\ntype: PLY mesh\nvertices: 3\ntriangles: 0\n"
    "streams: positions normals\nbounds: 0 0 0 to 1 1 0\n";

// RGBE pixels (128, 64, 32, 129) = (1, 0.5, 0.25), luminance 0.58825, and (0, 0, 0, 0) = 0.
const std::string radianceFile = std::string("#?RADIANCE\nGAMMA=2.2\nEXPOSURE=0.5\n") +
                                 "FORMAT=32-bit_rle_rgbe\n\n-Y 1 +X 2\n" +
                                 std::string("\x80\x40\x20\x81\0\0\0\0", 8);

INSTANTIATE_TEST_SUITE_P(
    Cases, AssetInfo,
    testing::Values(
        ToolCase{"textured_mesh", "room.ply",
                 plyHeader + "property float s\nproperty float t\nelement face 1\n"
                             "property list uchar int vertex_indices\nend_header\n"
                             "-1 0 2 0 0 1 0 0\n3 -4 2 0 0 1 1 0\n0 5 -6.5 0 0 1 0 1\n"
                             "3 0 1 2\n",
                 0,
                 "file: PATH\ntype: PLY mesh\nvertices: 3\ntriangles: 1\n"
                 "streams: positions normals texcoords tangents\n"
                 "bounds: -1 -4 -6.5 to 3 5 2\n",
                 ""},
        ToolCase{"mesh_with_normals", "head.ply", meshWithNormals, 0, meshWithNormalsReport, ""},
        // The names the programs' loaders take or refuse: the mesh loader takes any name with
        // ".ply" in it, in lower case; the image loader only lower-case suffixes.
        ToolCase{"ply_inside_the_name", "mesh.ply.txt", meshWithNormals, 0, meshWithNormalsReport, ""},
        ToolCase{"upper_case_mesh", "HEAD.PLY", meshWithNormals, 1, "",
                 "MeshLoader::MeshLoader - unrecognized file extension\n"},
        ToolCase{"upper_case_radiance", "probe.HDR", radianceFile, 1, "",
                 "HdrFile::Load - unrecognized format\n"},
        ToolCase{"upper_case_exr", "probe.Exr", "not read", 1, "", "HdrFile::Load - unrecognized format\n"},
        ToolCase{"bad_index", "bad.ply",
                 plyHeader + "element face 1\nend_header\n0 0 0 0 0 1\n1 0 0 0 0 1\n"
                             "0 1 0 0 0 1\n3 0 1 3\n",
                 1, "", "MeshLoader::LoadPly - Vertex index out of range in face 0 (line 15)\n"},
        ToolCase{"quad", "quad.ply",
                 plyHeader + "element face 1\nend_header\n0 0 0 0 0 1\n1 0 0 0 0 1\n"
                             "0 1 0 0 0 1\n4 0 1 2 0\n",
                 1, "", "MeshLoader::LoadPly - Not a triangular face\n"},
        ToolCase{"binary_mesh", "binary.ply", "ply\nformat binary_little_endian 1.0\n", 1, "",
                 "MeshLoader::LoadPly - Not an ASCII PLY file\n"},
        ToolCase{"radiance", "probe.hdr", radianceFile, 0,
                 "file: PATH\ntype: Radiance HDR image\nsize: 2x1\nvalid: 7\n"
                 "program type: RADIANCE\ngamma: 2.2\nexposure: 0.5\n"
                 "luminance: min 0 max 0.58825 mean 0.294125\n",
                 ""},
        ToolCase{"truncated_radiance", "cut.hdr", radianceFile.substr(0, radianceFile.size() - 3),
                 1, "", "HdrFile::LoadRgbe - truncated pixel data\n"},
        ToolCase{"not_exr", "fake.exr", "not an image", 1, "",
                 "HdrFile::LoadExr - cannot read the file: "},
        ToolCase{"unknown_type", "notes.txt", "text", 2, "",
                 "assetinfo - unsupported file type: PATH\n"}),
    CaseName());

// Apart from the table above, because the image library has to write this file; the other contents
// are plain strings.
TEST(AssetInfoTool, DescribesAnOpenExrImage)
{
    // Writes an empty file to have the folder made and the path returned; the image then takes its
    // place.
    const std::string path = scratch_files::Write(Folder() + "/probe.exr", "");
    {
        // The pure blue pixel is the darkest although its channel holds the largest number, so the
        // minimum depends on the weight of blue. The mean is (1 + 2 + 0.2888) / 3 = 1.09627.
        Imf::Rgba pixels[3] = {Imf::Rgba(1, 1, 1, 1), Imf::Rgba(2, 2, 2, 1),
                               Imf::Rgba(0, 0, 4, 1)};
        // The inner block ends the file object's life before the tool runs, since its destructor
        // finishes and closes the file.
        Imf::RgbaOutputFile file(path.c_str(), 3, 1, Imf::WRITE_RGBA);
        // The steps are counted in pixels: 1 to the next column and 3, the width, to the next row.
        file.setFrameBuffer(pixels, 1, 3);
        file.writePixels(1);
    }
    const ToolResult result = RunAssetInfo("'" + path + "'");
    EXPECT_EQ(result.status, 0) << result.err;
    // Luminances 1, 2 and 4 x 0.0722.
    EXPECT_EQ(result.out, "file: " + path +
                              "\ntype: OpenEXR image\nsize: 3x1\n"
                              "luminance: min 0.2888 max 2 mean 1.09627\n");
}

TEST(AssetInfoTool, MissingFileAndMissingArgument)
{
    // A file that cannot be opened gets the same message as one that is not PLY, and the loader's
    // status 1.
    ToolResult missing = RunAssetInfo("no/such/model.ply");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "MeshLoader::LoadPly - Not a PLY file\n");
    // Without an argument the tool prints its usage and exits with 2, the status it also gives for
    // an unsupported type.
    ToolResult none = RunAssetInfo("");
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(none.err, "usage: assetinfo FILE (.ply, .hdr or .exr)\n");
}

}  // namespace
