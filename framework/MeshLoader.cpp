#include "MeshLoader.h"

#include "DataFolders.h"

#include "Timer.h"
#include "Vec3.h"
#include "VertexBuffer.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Shared by every loader: times the reading phase and the tangent phase.
Timer loaderTimer;

// The whitespace that a stream's >> skips.
inline bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f' || c == '\n';
}

inline bool IsDigit(char c)
{
    return unsigned(c - '0') < 10u;
}

inline const char* SkipSpace(const char* p, const char* end)
{
    while (p < end && IsSpace(*p))
        ++p;
    return p;
}

// The file's lines with the semantics of std::getline on a stream: reading at the end
// extracts nothing and makes the stream no longer good; a last line without a line end is read
// and also ends the good state. A CR before the LF is not part of the line. A regular file is
// read in blocks that stay in cache; anything else (a pipe) is read whole first, so that the
// bytes left are always known. An unreadable file reads as empty.
class TextLines {
public:
    explicit TextLines(const char* filename) : file(std::fopen(filename, "rb"))
    {
        if (!file)
            return;
        std::error_code error;
        if (std::filesystem::is_regular_file(filename, error)) {
            uintmax_t size = std::filesystem::file_size(filename, error);
            if (!error) {
                unreadBytes = size;
                Fill();
                return;
            }
        }
        unreadBytes = unknownSize;
        while (!atEnd)
            Fill();
    }

    ~TextLines()
    {
        if (file)
            std::fclose(file);
    }

    TextLines(const TextLines&) = delete;
    TextLines& operator=(const TextLines&) = delete;

    bool Good() const { return good; }

    // False when nothing was left to extract.
    bool Read()
    {
        ++lineNumber;
        const char* newline = FindLineEnd();
        lineStart = position;
        lineBegin = position;
        if (position == filled) {
            good = false;
            lineEnd = position;
            return false;
        }
        if (newline) {
            lineEnd = newline;
            position = newline + 1;
        } else {
            lineEnd = filled;
            position = filled;
            good = false;
        }
        if (lineEnd > lineBegin && lineEnd[-1] == '\r')
            --lineEnd;
        return true;
    }

    // Puts the last line back, as seeking a stream to its start would.
    void Unread()
    {
        position = lineStart;
        --lineNumber;
        good = position != filled;
    }

    bool Is(const char* text) const
    {
        size_t length = std::strlen(text);
        return size_t(lineEnd - lineBegin) == length && std::memcmp(lineBegin, text, length) == 0;
    }

    bool Contains(const char* text) const
    {
        return std::string_view(lineBegin, size_t(lineEnd - lineBegin)).find(text) !=
               std::string_view::npos;
    }

    const char* Begin() const { return lineBegin; }
    const char* End() const { return lineEnd; }
    // Bytes after the last line read (for a regular file, as its size says).
    uintmax_t Remaining() const
    {
        const uintmax_t inMemory = uintmax_t(filled - position);
        return unreadBytes == unknownSize ? inMemory : inMemory + unreadBytes;
    }
    long long LineNumber() const { return lineNumber; }

private:
    static constexpr size_t blockSize = 1 << 18;
    static constexpr uintmax_t unknownSize = std::numeric_limits<uintmax_t>::max();

    // The end of the line at position, reading more of the file until it is in memory;
    // null when the file ends first.
    const char* FindLineEnd()
    {
        for (;;) {
            const void* found = position ? std::memchr(position, '\n', size_t(filled - position))
                                         : nullptr;
            if (found || atEnd || !file)
                return static_cast<const char*>(found);
            Fill();
        }
    }

    // Keeps the unread part at the front, then appends the next block; grows for long lines.
    void Fill()
    {
        const size_t kept = size_t(filled - position);
        if (kept + blockSize > capacity) {
            capacity = std::max(capacity * 2, kept + blockSize);
            std::unique_ptr<char[]> larger(new char[capacity]);
            if (kept)
                std::memcpy(larger.get(), position, kept);
            data = std::move(larger);
        } else if (kept && position != data.get()) {
            std::memmove(data.get(), position, kept);
        }
        position = lineStart = data.get();
        filled = data.get() + kept;
        const size_t got = std::fread(data.get() + kept, 1, blockSize, file);
        filled += got;
        if (unreadBytes != unknownSize)
            unreadBytes -= std::min<uintmax_t>(unreadBytes, got);
        if (got < blockSize)
            atEnd = true;
    }

    std::FILE* file;
    std::unique_ptr<char[]> data;
    size_t capacity = 0;
    const char* position = nullptr;
    const char* filled = nullptr;
    const char* lineStart = nullptr;
    const char* lineBegin = nullptr;
    const char* lineEnd = nullptr;
    uintmax_t unreadBytes = 0;
    long long lineNumber = 0;
    bool atEnd = false;
    bool good = true;
};

enum class Scan { ok, missing, notNumber };

// One decimal integer as >> reads it: optional sign, digits. Magnitudes past the 32-bit range
// saturate, which every caller rejects.
inline Scan ScanInteger(const char*& p, const char* end, long long& value)
{
    p = SkipSpace(p, end);
    if (p == end)
        return Scan::missing;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    if (p == end || !IsDigit(*p))
        return Scan::notNumber;
    long long magnitude = 0;
    while (p < end && IsDigit(*p)) {
        if (magnitude <= (1LL << 40))
            magnitude = magnitude * 10 + (*p - '0');
        ++p;
    }
    value = negative ? -magnitude : magnitude;
    return Scan::ok;
}

// Each held exactly by a float.
constexpr float exactFloatPowersOfTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                           1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

// One float as >> reads it: optional sign, digits with an optional point, an optional exponent
// that must have digits. No hexadecimal, infinity or NaN; a value beyond the float range is not
// a number either. The result is the correctly rounded float, as strtof gives.
inline Scan ScanFloat(const char*& p, const char* end, float& value)
{
    p = SkipSpace(p, end);
    if (p == end)
        return Scan::missing;
    const char* start = p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    // Up to 19 digits the mantissa is exact in 64 bits.
    uint64_t mantissa = 0;
    const char* digits = p;
    for (; p < end && IsDigit(*p); ++p)
        mantissa = mantissa * 10 + unsigned(*p - '0');
    long long digitCount = p - digits;
    int exponent = 0;
    if (p < end && *p == '.') {
        const char* fraction = ++p;
        for (; p < end && IsDigit(*p); ++p)
            mantissa = mantissa * 10 + unsigned(*p - '0');
        digitCount += p - fraction;
        exponent = -int(std::min<long long>(p - fraction, 100000));
    }
    if (digitCount == 0)
        return Scan::notNumber;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        bool negativeExponent = false;
        if (p < end && (*p == '+' || *p == '-')) {
            negativeExponent = *p == '-';
            ++p;
        }
        if (p == end || !IsDigit(*p))
            return Scan::notNumber;
        int written = 0;
        for (; p < end && IsDigit(*p); ++p) {
            if (written < 100000)
                written = written * 10 + (*p - '0');
        }
        exponent += negativeExponent ? -written : written;
    }
    // A mantissa and a power of ten that a float holds exactly: one operation rounds their
    // product or quotient correctly. The meshes write most of their numbers so, and from_chars
    // alone made their loading a fifth slower.
    if (digitCount <= 19 && mantissa <= (uint64_t(1) << 24) && exponent >= -10 && exponent <= 10) {
        const float magnitude = exponent < 0 ? float(mantissa) / exactFloatPowersOfTen[-exponent]
                                             : float(mantissa) * exactFloatPowersOfTen[exponent];
        value = negative ? -magnitude : magnitude;
        return Scan::ok;
    }
#if defined(__cpp_lib_to_chars)
    // from_chars takes no plus sign. (The browser's C++ library has no from_chars for floats:
    // strtof reads them there.)
    if (std::from_chars(*start == '+' ? start + 1 : start, p, value).ec == std::errc())
        return Scan::ok;
#endif
    // Out of from_chars' range: beyond the float range is refused; below it the value is what
    // strtof rounds it to, zero or a subnormal.
    const float parsed = std::strtof(std::string(start, p).c_str(), nullptr);
    if (std::isinf(parsed))
        return Scan::notNumber;
    value = parsed;
    return Scan::ok;
}

[[noreturn]] void Fail(const std::string& reason)
{
    throw std::domain_error("MeshLoader::LoadPly - " + reason);
}

[[noreturn]] void FailRange(const std::string& reason)
{
    throw std::out_of_range("MeshLoader::LoadPly - " + reason);
}

// Header count after the element keyword, as >> into an int reads it.
int ReadCount(const TextLines& lines, size_t keywordLength, const char* what)
{
    const char* p = lines.Begin() + keywordLength;
    long long count = 0;
    if (ScanInteger(p, lines.End(), count) != Scan::ok)
        Fail(std::string(what) + " count is not a number");
    if (count < 0 || count > INT_MAX)
        FailRange(std::string(what) + " count out of range");
    return int(count);
}

std::string Where(const char* element, long long index, const TextLines& lines)
{
    return std::string(element) + " " + std::to_string(index) + " (line " +
           std::to_string(lines.LineNumber()) + ")";
}

[[noreturn]] void FailScan(Scan scan, const char* element, long long index,
                           const TextLines& lines)
{
    Fail((scan == Scan::missing ? "Missing value in " : "Not a number in ") +
         Where(element, index, lines));
}

inline void CheckScan(Scan scan, const char* element, long long index, const TextLines& lines)
{
    if (scan != Scan::ok)
        FailScan(scan, element, index, lines);
}

// Any unit vector at right angles to the normal, for vertices whose own tangent is undefined.
Vec3 PerpendicularTo(const Vec3& normal)
{
    double n[3] = {normal.GetX(), normal.GetY(), normal.GetZ()};
    double size = std::fabs(n[0]) + std::fabs(n[1]) + std::fabs(n[2]);
    if (!(size > 0.0) || !std::isfinite(size))
        return Vec3(1.0f, 0.0f, 0.0f);
    for (double& component : n)
        component /= size;
    // Cross with the axis along which the normal is shortest.
    double t[3];
    if (std::fabs(n[0]) <= std::fabs(n[1]) && std::fabs(n[0]) <= std::fabs(n[2])) {
        t[0] = 0.0, t[1] = n[2], t[2] = -n[1];
    } else if (std::fabs(n[1]) <= std::fabs(n[2])) {
        t[0] = -n[2], t[1] = 0.0, t[2] = n[0];
    } else {
        t[0] = n[1], t[1] = -n[0], t[2] = 0.0;
    }
    double length = std::sqrt(t[0] * t[0] + t[1] * t[1] + t[2] * t[2]);
    return Vec3(float(t[0] / length), float(t[1] / length), float(t[2] / length));
}

bool IsFinite(const Vec3& v)
{
    return std::isfinite(v.GetX()) && std::isfinite(v.GetY()) && std::isfinite(v.GetZ());
}

}  // namespace

MeshLoader::MeshLoader() : numVertices(0), numTriangles(0), buffer(nullptr) {}

MeshLoader::~MeshLoader() = default;

void MeshLoader::Release()
{
    vertices.reset();
    normals.reset();
    texCoords.reset();
    tangents.reset();
    indices.reset();
    numVertices = 0;
    numTriangles = 0;
}

void MeshLoader::CheckFileName(const std::string& filename)
{
    if (filename.find(".ply") == std::string::npos)
        throw std::invalid_argument("MeshLoader::MeshLoader - unrecognized file extension");
}

VertexBuffer* MeshLoader::Load(const std::string& filename, VertexBuffer* target)
{
    CheckFileName(filename);
    std::cout << "Loading " << filename << std::endl;
    const DataFile found = DataFolders::Find(filename);

    loaderTimer.Restart();
    try {
        LoadPly(found.path.c_str());
    } catch (const std::domain_error& error) {
        // A missing file reads as empty: its message says where it was looked for.
        if (found.notFound.empty())
            throw;
        throw std::domain_error(error.what() + found.notFound);
    }
    loaderTimer.Stop();
    std::cout << "PLY loading: " << loaderTimer.GetInterval() << "ms" << std::endl;

    buffer = target ? target : new VertexBuffer;
    FillBuffer();
    return buffer;
}

void MeshLoader::LoadPly(const char* filename)
{
    Release();
    try {
        TextLines lines(filename);

        int propertyCount = 0;
        lines.Read();
        if (!lines.Is("ply"))
            Fail("Not a PLY file");
        lines.Read();
        if (!lines.Is("format ascii 1.0"))
            Fail("Not an ASCII PLY file");

        while (lines.Good()) {
            lines.Read();
            if (!lines.Contains("element vertex "))
                continue;
            numVertices = ReadCount(lines, std::strlen("element vertex "), "Vertex");
            // Room for the tangents' 4 floats per vertex in a 32-bit count.
            if (numVertices > INT_MAX / 4)
                FailRange("Vertex count out of range");
            std::cout << "Vertices: " << numVertices << std::endl;
            break;
        }
        while (lines.Good()) {
            lines.Read();
            if (lines.Contains("property ")) {
                ++propertyCount;
                continue;
            }
            lines.Unread();
            std::cout << "Properties: " << propertyCount << std::endl;
            break;
        }
        while (lines.Good()) {
            lines.Read();
            if (!lines.Contains("element face "))
                continue;
            numTriangles = ReadCount(lines, std::strlen("element face "), "Triangle");
            if (numTriangles > INT_MAX / 3)
                FailRange("Triangle count out of range");
            std::cout << "Triangles: " << numTriangles << std::endl;
            break;
        }
        while (lines.Good()) {
            lines.Read();
            if (lines.Contains("end_header"))
                break;
        }

        const bool hasNormals = propertyCount > 5;
        const bool hasTexCoords = propertyCount > 7;
        // Each value takes at least one character and a separator or line end, so a count the
        // rest of the file cannot hold is refused before anything is allocated for it.
        const long long valuesPerVertex = hasTexCoords ? 8 : hasNormals ? 6 : 3;
        const long long shortest =
            numVertices * valuesPerVertex * 2 + numTriangles * 4LL * 2 - 1;
        if (shortest > 0 && lines.Remaining() < uintmax_t(shortest)) {
            Fail("File too short for " + std::to_string(numVertices) + " vertices and " +
                 std::to_string(numTriangles) + " faces");
        }

        vertices.reset(new GLfloat[size_t(numVertices) * 3]);
        if (hasNormals)
            normals.reset(new GLfloat[size_t(numVertices) * 3]);
        if (hasTexCoords)
            texCoords.reset(new GLfloat[size_t(numVertices) * 2]);

        GLfloat* position = vertices.get();
        GLfloat* normal = normals.get();
        GLfloat* texCoord = texCoords.get();
        for (int vertex = 0; vertex < numVertices; ++vertex) {
            if (!lines.Read()) {
                Fail("File ends before vertex " + std::to_string(vertex) + " of " +
                     std::to_string(numVertices));
            }
            const char* p = lines.Begin();
            const char* end = lines.End();
            for (int i = 0; i < 3; ++i)
                CheckScan(ScanFloat(p, end, *position++), "vertex", vertex, lines);
            if (normal) {
                for (int i = 0; i < 3; ++i)
                    CheckScan(ScanFloat(p, end, *normal++), "vertex", vertex, lines);
            }
            if (texCoord) {
                for (int i = 0; i < 2; ++i)
                    CheckScan(ScanFloat(p, end, *texCoord++), "vertex", vertex, lines);
            }
        }

        indices.reset(new GLuint[size_t(numTriangles) * 3]);
        GLuint* index = indices.get();
        for (int face = 0; face < numTriangles; ++face) {
            if (!lines.Read()) {
                Fail("File ends before face " + std::to_string(face) + " of " +
                     std::to_string(numTriangles));
            }
            const char* p = lines.Begin();
            const char* end = lines.End();
            long long corners = 0;
            if (ScanInteger(p, end, corners) != Scan::ok || corners != 3)
                Fail("Not a triangular face");
            for (int i = 0; i < 3; ++i) {
                long long value = 0;
                CheckScan(ScanInteger(p, end, value), "face", face, lines);
                if (value < 0 || value >= numVertices)
                    FailRange("Vertex index out of range in " + Where("face", face, lines));
                *index++ = GLuint(value);
            }
        }
    } catch (...) {
        Release();
        throw;
    }
}

void MeshLoader::FillBuffer()
{
    if (!buffer)
        throw std::domain_error("MeshLoader::FillBuffer - no buffer to fill");
    if (texCoords) {
        tangents.reset(new GLfloat[size_t(numVertices) * 4]);
        loaderTimer.Restart();
        CalcTangents();
        loaderTimer.Stop();
        std::cout << "Tangents calculation: " << loaderTimer.GetInterval() << "ms" << std::endl;
        buffer->SetTangents(numVertices, tangents.get(), GL_STATIC_DRAW);
        tangents.reset();
    }
    if (vertices) {
        buffer->SetVertices(numVertices, vertices.get(), GL_STATIC_DRAW);
        vertices.reset();
    }
    if (normals) {
        buffer->SetNormals(numVertices, normals.get(), GL_STATIC_DRAW);
        normals.reset();
    }
    if (texCoords) {
        buffer->SetTexCoords(numVertices, texCoords.get(), GL_STATIC_DRAW);
        texCoords.reset();
    }
    if (indices) {
        buffer->SetIndices(numTriangles * 3, indices.get(), GL_STATIC_DRAW);
        indices.reset();
    }
    Release();
}

void MeshLoader::CalcTangents()
{
    if (!texCoords || !vertices)
        return;
    const size_t count = size_t(numVertices);
    if (!tangents)
        tangents.reset(new GLfloat[count * 4]);
    GLfloat* tangent = tangents.get();
    // Zero marks a vertex that no usable triangle reached.
    std::fill(tangent, tangent + count * 4, 0.0f);
    // The bitangent of the triangle whose tangent each vertex keeps, for its handedness.
    std::vector<Vec3> bitangents(count);

    auto position = [this](GLuint i) {
        return Vec3(vertices[3 * i], vertices[3 * i + 1], vertices[3 * i + 2]);
    };
    for (int triangle = 0; triangle < numTriangles; ++triangle) {
        const GLuint* corner = &indices[3 * size_t(triangle)];
        const GLuint i0 = corner[0], i1 = corner[1], i2 = corner[2];
        const Vec3 p0 = position(i0);
        const Vec3 e1 = position(i1) - p0;
        const Vec3 e2 = position(i2) - p0;
        const float d1s = texCoords[2 * i1] - texCoords[2 * i0];
        const float d1t = texCoords[2 * i1 + 1] - texCoords[2 * i0 + 1];
        const float d2s = texCoords[2 * i2] - texCoords[2 * i0];
        const float d2t = texCoords[2 * i2 + 1] - texCoords[2 * i0 + 1];
        const float r = 1.0f / (d1s * d2t - d2s * d1t);
        const Vec3 t = (e1 * d2t - e2 * d1t) * r;
        const Vec3 b = (e2 * d1s - e1 * d2s) * r;
        // A mapping that collapses the triangle gives it no direction: leave its vertices to
        // their other triangles.
        if (!IsFinite(t) || !IsFinite(b))
            continue;
        for (GLuint i : {i0, i1, i2}) {
            tangent[4 * i] = t.GetX();
            tangent[4 * i + 1] = t.GetY();
            tangent[4 * i + 2] = t.GetZ();
            bitangents[i] = b;
        }
    }

    for (size_t v = 0; v < count; ++v) {
        const Vec3 n = normals ? Vec3(normals[3 * v], normals[3 * v + 1], normals[3 * v + 2])
                               : Vec3();
        GLfloat* out = tangent + 4 * v;
        Vec3 t(out[0], out[1], out[2]);
        t -= n * n.Dot(t);
        const float length = t.Length();
        bool usable = length > 0.0f && std::isfinite(length);
        if (usable) {
            t.Normalize();
            usable = IsFinite(t);
        }
        if (!usable)
            t = PerpendicularTo(n);
        out[0] = t.GetX();
        out[1] = t.GetY();
        out[2] = t.GetZ();
        out[3] = bitangents[v].Dot(n.Cross(t)) < 0.0f ? -1.0f : 1.0f;
    }
}
