// The PLY reader on arbitrary bytes: it either throws one of its exceptions or gives a mesh
// whose indices are inside it and whose tangents are all finite.
#include "MeshLoader.h"
#include "ScratchFile.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // LoadPly reads a named file.
    static const std::string& path = FuzzScratchFile("ply_fuzz", "ply");
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    static std::ostringstream quiet;
    std::streambuf* previous = std::cout.rdbuf(quiet.rdbuf());
    MeshLoader loader;
    try {
        loader.LoadPly(path.c_str());
    } catch (const std::domain_error&) {
    } catch (const std::out_of_range&) {
    }
    std::cout.rdbuf(previous);
    quiet.str("");

    const int vertices = loader.GetNumVertices();
    for (long long i = 0; i < 3LL * loader.GetNumTriangles(); ++i) {
        if (loader.GetIndices()[i] >= unsigned(vertices))
            __builtin_trap();
    }
    loader.CalcTangents();
    if (const float* tangents = loader.GetTangents()) {
        for (long long i = 0; i < 4LL * vertices; ++i) {
            if (!std::isfinite(tangents[i]))
                __builtin_trap();
        }
    }
    return 0;
}
