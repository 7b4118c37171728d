#pragma once

// Byte-level helpers shared by the codec and HdrFile tests.

#include "ScratchFiles.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace hdr_test {

using Bytes = std::vector<unsigned char>;

inline Bytes ToBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

inline Bytes Concat(Bytes first, const Bytes& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// A scratch folder of the build tree for files the tests write.
// In a folder of the running test alone: ctest runs the tests as parallel processes.
inline std::string OutputPath(const std::string& name)
{
    const std::filesystem::path folder =
        std::filesystem::path(scratch_files::OutputRoot()) / "hdr" / scratch_files::TestFolder();
    std::filesystem::create_directories(folder);
    return (folder / name).string();
}

inline void WriteFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Everything a writer puts into a stdio stream.
class MemoryOutput {
public:
    MemoryOutput() : buffer(nullptr), size(0), file(open_memstream(&buffer, &size)) {}
    ~MemoryOutput()
    {
        if (file)
            fclose(file);
        free(buffer);
    }
    MemoryOutput(const MemoryOutput&) = delete;
    MemoryOutput& operator=(const MemoryOutput&) = delete;

    FILE* File() { return file; }
    Bytes Contents()
    {
        fflush(file);
        return Bytes(buffer, buffer + size);
    }

private:
    char* buffer;
    size_t size;
    FILE* file;
};

// A read-only stdio stream over a copy of bytes.
class MemoryInput {
public:
    explicit MemoryInput(const Bytes& bytes)
        : copy(bytes.empty() ? Bytes{0} : bytes),
          file(fmemopen(copy.data(), bytes.size() == 0 ? 1 : bytes.size(), "rb"))
    {
        if (bytes.empty())
            fgetc(file);  // an empty stream: consume the placeholder byte
    }
    ~MemoryInput() { fclose(file); }
    MemoryInput(const MemoryInput&) = delete;
    MemoryInput& operator=(const MemoryInput&) = delete;

    FILE* File() { return file; }
    // The bytes not consumed yet.
    Bytes Rest()
    {
        Bytes rest;
        for (int c; (c = fgetc(file)) != EOF;)
            rest.push_back(static_cast<unsigned char>(c));
        return rest;
    }

private:
    Bytes copy;
    FILE* file;
};

}  // namespace hdr_test
