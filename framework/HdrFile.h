#pragma once

#include <string>

struct DataFile;

// A high-dynamic-range image in memory: width x height pixels of 3 floats (red, green, blue),
// top scanline first, read from a Radiance ".hdr" or an OpenEXR ".exr" file.
class HdrFile {
public:
    HdrFile();
    ~HdrFile();
    HdrFile(const HdrFile&) = delete;
    HdrFile& operator=(const HdrFile&) = delete;

    enum class Format { Radiance, OpenExr, Unknown };
    // The reader Load chooses: by the name's last four characters, ".hdr" or ".exr", case
    // sensitive.
    static Format FormatOf(const std::string& fileName);

    // Chooses the reader by the name's extension and finds the file through DataFolders. Any failure throws and leaves the object
    // empty, also when it held an image before.
    void Load(const std::string& fileName);
    // Open the name as it is.
    void LoadRgbe(const std::string& fileName);
    void LoadExr(const std::string& fileName);

    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    // Owned by this object; null while it is empty.
    const float* GetData() const { return data; }

    // The Radiance header's fields (rgbe::Valid* bits); an EXR image sets none of them.
    int GetValid() const { return valid; }
    const std::string& GetProgramType() const { return programType; }
    float GetGamma() const { return gamma; }
    float GetExposure() const { return exposure; }

private:
    // Read found.path; fileName is the name the caller asked for, as the progress lines show it.
    void LoadRgbe(const DataFile& found, const std::string& fileName);
    void LoadExr(const DataFile& found, const std::string& fileName);
    void Release();
    // Throws unless width x height is a size whose pixel count an int can hold.
    static void CheckSize(const char* operation, long long width, long long height);

    int width;
    int height;
    float* data;
    int valid;
    std::string programType;
    float gamma;
    float exposure;
};
