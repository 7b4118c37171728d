#pragma once

#include <iostream>
#include <sstream>
#include <string>

// Captures what std::cout receives for its lifetime (the framework writes all its progress
// there). Released on every path, so an exception in the middle loses nothing, and captures may
// nest: the inner one gets what is written while it lives.
class CapturedOutput {
public:
    CapturedOutput() : previous(std::cout.rdbuf(text.rdbuf())) {}
    ~CapturedOutput() { Release(); }
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;

    // What was written since construction; ends the capture.
    std::string Take()
    {
        Release();
        return text.str();
    }

private:
    void Release()
    {
        if (previous != nullptr)
            std::cout.rdbuf(previous);
        previous = nullptr;
    }

    std::ostringstream text;
    std::streambuf* previous;
};

// Whether line is label followed by a whole number of milliseconds ("PLY loading: 12ms").
inline bool IsTimingLine(const std::string& line, const std::string& label)
{
    if (line.size() < label.size() + 3 || line.compare(0, label.size(), label) != 0 ||
        line.compare(line.size() - 2, 2, "ms") != 0)
        return false;
    for (size_t i = label.size(); i < line.size() - 2; ++i) {
        if (line[i] < '0' || line[i] > '9')
            return false;
    }
    return true;
}
