// assetinfo FILE: reads a model (.ply) or a high-dynamic-range image (.hdr, .exr) with the
// framework's own readers, with no window or OpenGL context, and prints what it found. A file
// the programs would refuse gives the reader's message on standard error and exit status 1.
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

// suffix in lower case; the name may be in any case.
bool EndsWith(const std::string& text, const std::string& suffix)
{
    if (text.size() < suffix.size())
        return false;
    return std::equal(suffix.rbegin(), suffix.rend(), text.rbegin(), [](char wanted, char c) {
        return std::tolower(static_cast<unsigned char>(c)) == wanted;
    });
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

void DescribeImage(const std::string& filename, bool radiance)
{
    HdrFile image;
    {
        QuietOutput quiet;
        if (radiance)
            image.LoadRgbe(filename);
        else
            image.LoadExr(filename);
    }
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
        if (EndsWith(filename, ".ply")) {
            DescribeMesh(filename);
        } else if (EndsWith(filename, ".hdr")) {
            DescribeImage(filename, true);
        } else if (EndsWith(filename, ".exr")) {
            DescribeImage(filename, false);
        } else {
            std::cerr << "assetinfo - unsupported file type: " << filename << std::endl;
            return 2;
        }
    } catch (const std::exception& error) {
        std::cerr << error.what() << std::endl;
        return 1;
    }
    return 0;
}
