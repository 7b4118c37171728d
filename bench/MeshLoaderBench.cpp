// PLY parse speed against a plain getline-and-stringstream reader, and the tangent pass at two
// mesh sizes (equal per-vertex rates mean it is linear). The meshes are generated grids with
// normals and texture coordinates, written to a temporary folder.
#include "MeshLoader.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A wavy sheet of side x side vertices, two triangles per grid cell.
std::string WriteGrid(const fs::path& path, int side)
{
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    if (!file)
        throw std::runtime_error("cannot write " + path.string());
    // A side of n vertices has n - 1 cells, so 708 gives 707 cells, 501,264 vertices and 999,698
    // triangles. The side must be at least 2, because the grid coordinates below divide by this
    // count.
    const int cells = side - 1;
    std::fprintf(file,
                 "ply\nformat ascii 1.0\ncomment generated grid\nelement vertex %d\n"
                 "property float x\nproperty float y\nproperty float z\n"
                 "property float nx\nproperty float ny\nproperty float nz\n"
                 "property float s\nproperty float t\nelement face %d\n"
                 "property list uchar int vertex_indices\nend_header\n",
                 side * side, 2 * cells * cells);
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            double u = double(column) / cells, v = double(row) / cells;
            double x = (u - 0.5) * 20.0, z = (v - 0.5) * 20.0;
            double y = 0.75 * std::sin(x * 1.3) * std::cos(z * 0.7);
            // The slopes of y along x and z. The normal of a height field is (-dx, 1, -dz) divided
            // by its length, which is what the vertex line writes.
            double dx = 0.75 * 1.3 * std::cos(x * 1.3) * std::cos(z * 0.7);
            double dz = -0.75 * 0.7 * std::sin(x * 1.3) * std::sin(z * 0.7);
            double length = std::sqrt(dx * dx + 1.0 + dz * dz);
            std::fprintf(file, "%f %f %f %f %f %f %f %f\n", x, y, z, -dx / length, 1.0 / length,
                         -dz / length, u * 8.0, v * 8.0);
        }
    }
    for (int row = 0; row < cells; ++row) {
        for (int column = 0; column < cells; ++column) {
            // Vertices are numbered row by row, so the one below is side further on. With side
            // 354, row 1 and column 0 give corner 354 and the triangles 354 708 355 and 355 708
            // 709. Both wind the same way, facing +y like the normals.
            int corner = row * side + column;
            std::fprintf(file, "3 %d %d %d\n3 %d %d %d\n", corner, corner + side, corner + 1,
                         corner + 1, corner + side, corner + side + 1);
        }
    }
    std::fclose(file);
    return path.string();
}

// The generated files, made once per run and removed at exit.
class Meshes {
public:
    // Writes the grid on the first request for a side and hands back the stored path afterwards.
    // The reference stays valid while other sides are added, since map entries do not move.
    // Callers ask before their timed loop, so the writing is not measured.
    static const std::string& Path(int side)
    {
        static Meshes meshes;
        auto found = meshes.paths.find(side);
        if (found == meshes.paths.end()) {
            std::string name = "grid" + std::to_string(side) + ".ply";
            found = meshes.paths.emplace(side, WriteGrid(meshes.folder / name, side)).first;
        }
        return found->second;
    }

private:
    // The process id in the folder name keeps two runs at the same time from sharing files or
    // deleting each other's.
    Meshes()
        : folder(fs::temp_directory_path() /
                 ("meshloader-bench-" + std::to_string(::getpid())))
    {
        fs::create_directories(folder);
    }
    ~Meshes() { fs::remove_all(folder); }

    fs::path folder;
    std::map<int, std::string> paths;
};

// About 500,000 vertices and 1,000,000 triangles: some 60 MB of text.
constexpr int largeSide = 708;
// A quarter of the vertices, for the linearity of the tangent pass.
constexpr int smallSide = 354;

// Keeps the loader's progress lines off the benchmark's report.
class QuietOutput {
public:
    // Swapping the buffer returns the old one, which the destructor puts back before sink is
    // destroyed. The member sink must stay declared ahead of previous, because this initialiser
    // already uses it.
    QuietOutput() : previous(std::cout.rdbuf(sink.rdbuf())) {}
    ~QuietOutput() { std::cout.rdbuf(previous); }

private:
    std::ostringstream sink;
    std::streambuf* previous;
};

// Call it after the timed loop, when the iteration count is final. The size is that of the whole
// file, header included, and the extra counter uses decimal megabytes.
void SetByteRate(benchmark::State& state, const std::string& path)
{
    double bytes = double(fs::file_size(path));
    state.SetBytesProcessed(int64_t(bytes) * int64_t(state.iterations()));
    state.counters["MB/s"] =
        benchmark::Counter(bytes / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_LoadPly(benchmark::State& state)
{
    const std::string& path = Meshes::Path(largeSide);
    // One loader serves all iterations, so every load after the first runs on an object that has
    // already loaded this mesh.
    MeshLoader loader;
    for (auto _ : state) {
        QuietOutput quiet;
        loader.LoadPly(path.c_str());
        benchmark::DoNotOptimize(loader.GetVertices());
    }
    SetByteRate(state, path);
}
BENCHMARK(BM_LoadPly)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The straightforward reader: getline for every line, one reused string stream for the values.
struct BaselineMesh {
    std::vector<float> vertices, normals, texCoords;
    std::vector<unsigned> indices;
};

// Expects the header in the order vertex element, its properties, face element, end_header, with
// one vertex or face per line after it. A face that is not a triangle throws.
BaselineMesh BaselineRead(const std::string& path)
{
    BaselineMesh mesh;
    std::ifstream file(path);
    std::string line;
    std::istringstream values;
    auto parse = [&values](const std::string& text) -> std::istringstream& {
        // Reading the last number of a line can leave the end-of-file flag set, and str() does not
        // reset it. Without clear() the reads from the next line would fail.
        values.clear();
        values.str(text);
        return values;
    };
    int vertexCount = 0, faceCount = 0, propertyCount = 0;
    std::getline(file, line);
    std::getline(file, line);
    while (file.good() && std::getline(file, line)) {
        if (line.find("element vertex ") != std::string::npos) {
            parse(line.substr(15)) >> vertexCount;
            break;
        }
    }
    while (file.good()) {
        // The property loop only learns that it is done by reading one line too many. Going back
        // to the remembered start lets the next loop see that line, which is "element face" in the
        // generated files; otherwise the face count would stay 0.
        std::streampos start = file.tellg();
        std::getline(file, line);
        if (line.find("property ") == std::string::npos) {
            file.seekg(start);
            break;
        }
        ++propertyCount;
    }
    while (file.good() && std::getline(file, line)) {
        if (line.find("element face ") != std::string::npos) {
            parse(line.substr(13)) >> faceCount;
            break;
        }
    }
    while (file.good() && std::getline(file, line)) {
        if (line.find("end_header") != std::string::npos)
            break;
    }
    mesh.vertices.resize(size_t(vertexCount) * 3);
    // Decided by the number of properties alone, not their names: six or more mean normals, eight
    // or more also texture coordinates. The generated header has eight, so both arrays are filled.
    if (propertyCount > 5)
        mesh.normals.resize(size_t(vertexCount) * 3);
    if (propertyCount > 7)
        mesh.texCoords.resize(size_t(vertexCount) * 2);
    for (int vertex = 0; vertex < vertexCount; ++vertex) {
        std::getline(file, line);
        std::istringstream& in = parse(line);
        in >> mesh.vertices[3 * vertex] >> mesh.vertices[3 * vertex + 1] >>
            mesh.vertices[3 * vertex + 2];
        if (!mesh.normals.empty())
            in >> mesh.normals[3 * vertex] >> mesh.normals[3 * vertex + 1] >>
                mesh.normals[3 * vertex + 2];
        if (!mesh.texCoords.empty())
            in >> mesh.texCoords[2 * vertex] >> mesh.texCoords[2 * vertex + 1];
    }
    mesh.indices.resize(size_t(faceCount) * 3);
    for (int face = 0; face < faceCount; ++face) {
        std::getline(file, line);
        // Starting from 0 makes an empty line fail the triangle test. The line "3 0 708 1" gives 3
        // corners and the indices 0, 708 and 1.
        int corners = 0;
        std::istringstream& in = parse(line);
        in >> corners;
        if (corners != 3)
            throw std::domain_error("not a triangle");
        in >> mesh.indices[3 * face] >> mesh.indices[3 * face + 1] >> mesh.indices[3 * face + 2];
    }
    return mesh;
}

void BM_BaselineGetlineStringstream(benchmark::State& state)
{
    const std::string& path = Meshes::Path(largeSide);
    for (auto _ : state) {
        // A new mesh each time, so opening the file and allocating and freeing the arrays are part
        // of the measured time.
        BaselineMesh mesh = BaselineRead(path);
        benchmark::DoNotOptimize(mesh.vertices.data());
    }
    SetByteRate(state, path);
}
BENCHMARK(BM_BaselineGetlineStringstream)->Unit(benchmark::kMillisecond);

// The tangent pass alone, on a mesh parsed once; items are vertices.
void BM_CalcTangents(benchmark::State& state)
{
    const int side = int(state.range(0));
    MeshLoader loader;
    {
        // The inner scope gives std::cout its buffer back before timing starts, and the parse
        // stays outside the measurement.
        QuietOutput quiet;
        loader.LoadPly(Meshes::Path(side).c_str());
    }
    for (auto _ : state) {
        loader.CalcTangents();
        benchmark::DoNotOptimize(loader.GetTangents());
    }
    // The larger grid has exactly four times the vertices, 501,264 against 125,316. A linear pass
    // therefore takes about four times as long at the same item rate.
    state.SetItemsProcessed(int64_t(loader.GetNumVertices()) * int64_t(state.iterations()));
    state.counters["vertices"] = loader.GetNumVertices();
}
BENCHMARK(BM_CalcTangents)->Arg(smallSide)->Arg(largeSide)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
