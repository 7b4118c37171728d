// assetinfo FILE: reads a model (.ply) or a high-dynamic-range image (.hdr, .exr) with the
// framework's own readers, with no window or OpenGL context, and prints what it found. A file
// the programs would refuse gives the reader's message on standard error and exit status 1:
// the name goes through the same checks the programs' loads make, so "probe.HDR" is refused
// and "mesh.ply.txt" taken, as they are there.
#include "HdrFile.h"
#include "MeshLoader.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <exception>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>

namespace {

std::string LowerCase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Which reader the user means, whatever the case of the name; whether that reader takes the
// name is the reader's own decision.
enum class Kind { Mesh, Image, Unknown };

Kind KindOf(const std::string& filename)
{
    const std::string lower = LowerCase(filename);
    const std::string suffix = lower.size() >= 4 ? lower.substr(lower.size() - 4) : "";
    if (suffix == ".hdr" || suffix == ".exr")
        return Kind::Image;
    if (lower.find(".ply") != std::string::npos)
        return Kind::Mesh;
    return Kind::Unknown;
}

// The readers' progress lines would mix with the report; only their failures matter.
class QuietOutput {
public:
    QuietOutput() : previous(std::cout.rdbuf(progress.rdbuf())) {}
    ~QuietOutput() { std::cout.rdbuf(previous); }

private:
    std::ostringstream progress;
    std::streambuf* previous;
};

void DescribeMesh(const std::string& filename)
{
    MeshLoader::CheckFileName(filename);
    MeshLoader loader;
    {
        QuietOutput quiet;
        loader.LoadPly(filename.c_str());
    }
    const int vertexCount = loader.GetNumVertices();
    std::cout << "file: " << filename << "\n";
    std::cout << "type: PLY mesh\n";
    std::cout << "vertices: " << vertexCount << "\n";
    std::cout << "triangles: " << loader.GetNumTriangles() << "\n";
    std::cout << "streams: positions";
    if (loader.GetNormals())
        std::cout << " normals";
    if (loader.GetTexCoords())
        std::cout << " texcoords tangents";
    std::cout << "\n";
    if (vertexCount == 0) {
        std::cout << "bounds: none\n";
        return;
    }
    float low[3], high[3];
    for (int axis = 0; axis < 3; ++axis) {
        low[axis] = std::numeric_limits<float>::infinity();
        high[axis] = -std::numeric_limits<float>::infinity();
    }
    const float* position = loader.GetVertices();
    for (int vertex = 0; vertex < vertexCount; ++vertex) {
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(low[axis], position[3 * vertex + axis]);
            high[axis] = std::max(high[axis], position[3 * vertex + axis]);
        }
    }
    std::cout << "bounds: " << low[0] << " " << low[1] << " " << low[2] << " to " << high[0]
              << " " << high[1] << " " << high[2] << "\n";
}

void DescribeImage(const std::string& filename)
{
    HdrFile image;
    {
        QuietOutput quiet;
        image.Load(filename);
    }
    const bool radiance = HdrFile::FormatOf(filename) == HdrFile::Format::Radiance;
    std::cout << "file: " << filename << "\n";
    std::cout << "type: " << (radiance ? "Radiance HDR image" : "OpenEXR image") << "\n";
    std::cout << "size: " << image.GetWidth() << "x" << image.GetHeight() << "\n";
    if (radiance) {
        std::cout << "valid: " << image.GetValid() << "\n";
        std::cout << "program type: " << image.GetProgramType() << "\n";
        std::cout << "gamma: " << image.GetGamma() << "\n";
        std::cout << "exposure: " << image.GetExposure() << "\n";
    }
    // Rec. 709 luminance of the linear values; pixels that are not finite are counted apart.
    const float* pixel = image.GetData();
    const long long count = (long long)image.GetWidth() * image.GetHeight();
    double low = std::numeric_limits<double>::infinity(), high = -low, sum = 0.0;
    long long finite = 0;
    for (long long i = 0; i < count; ++i, pixel += 3) {
        double luminance = 0.2126 * pixel[0] + 0.7152 * pixel[1] + 0.0722 * pixel[2];
        if (!std::isfinite(luminance))
            continue;
        low = std::min(low, luminance);
        high = std::max(high, luminance);
        sum += luminance;
        ++finite;
    }
    if (finite == 0)
        std::cout << "luminance: none\n";
    else
        std::cout << "luminance: min " << low << " max " << high << " mean " << sum / finite
                  << "\n";
    if (finite != count)
        std::cout << "pixels not finite: " << count - finite << "\n";
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: assetinfo FILE (.ply, .hdr or .exr)" << std::endl;
        return 2;
    }
    const std::string filename = argv[1];
    try {
        switch (KindOf(filename)) {
        case Kind::Mesh:
            DescribeMesh(filename);
            break;
        case Kind::Image:
            DescribeImage(filename);
            break;
        case Kind::Unknown:
            std::cerr << "assetinfo - unsupported file type: " << filename << std::endl;
            return 2;
        }
    } catch (const std::exception& error) {
        std::cerr << error.what() << std::endl;
        return 1;
    }
    return 0;
}
