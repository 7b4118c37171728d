#pragma once

#include <gtest/gtest.h>

#include <string>

// Captures standard output for its lifetime. Released on every path, so an exception in the
// middle does not swallow the rest of the test run's output.
class CapturedOutput {
public:
    CapturedOutput() { testing::internal::CaptureStdout(); }
    ~CapturedOutput()
    {
        if (capturing)
            testing::internal::GetCapturedStdout();
    }
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;

    // What was written since construction; ends the capture.
    std::string Take()
    {
        capturing = false;
        return testing::internal::GetCapturedStdout();
    }

private:
    bool capturing = true;
};
