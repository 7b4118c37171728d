// assetinfo FILE: reads a model with the framework's own loader, with no window or OpenGL
// context, and prints what it found. A file the programs would refuse gives the loader's
// message on standard error and a non-zero exit status.
#include "MeshLoader.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>

namespace {

bool EndsWith(const std::string& text, const std::string& suffix)
{
    if (text.size() < suffix.size())
        return false;
    return std::equal(suffix.rbegin(), suffix.rend(), text.rbegin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}

void DescribeMesh(const std::string& filename)
{
    MeshLoader loader;
    {
        // The loader's progress lines would mix with the report; only its failures matter.
        std::ostringstream progress;
        std::streambuf* previous = std::cout.rdbuf(progress.rdbuf());
        try {
            loader.LoadPly(filename.c_str());
        } catch (...) {
            std::cout.rdbuf(previous);
            throw;
        }
        std::cout.rdbuf(previous);
    }
    const int vertexCount = loader.GetNumVertices();
    std::cout << "file: " << filename << "\n";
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

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: assetinfo FILE (.ply)" << std::endl;
        return 2;
    }
    const std::string filename = argv[1];
    try {
        if (EndsWith(filename, ".ply")) {
            DescribeMesh(filename);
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
