/*
 * Measures how far a captured frame lies from a stored PNG and gives the verdict, the counts and a
 * message as one Comparison. CompareWithReference first obeys two environment variables, which can
 * keep a copy of the frame or make it the new reference, and otherwise reads the reference and
 * passes both images to CompareImages. CompareImages touches no files, so callers that already
 * hold two frames use it directly. Pictures for a person to look at are written after a mismatch.
 */
#include "ReferenceImage.h"

#include "ScratchFiles.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

Comparison CompareImages(const Image& actual, const Image& expected, ReferenceTolerance tolerance)
{
    Comparison result;
    if (actual.width != expected.width || actual.height != expected.height) {
        std::ostringstream message;
        message << "size " << actual.width << "x" << actual.height << " instead of "
                << expected.width << "x" << expected.height;
        result.message = message.str();
        // Pixels of unequal sizes cannot be paired, so the whole actual frame counts as differing
        // and matches keeps its default, false.
        result.differingPixels = static_cast<long>(actual.width) * actual.height;
        return result;
    }
    for (size_t i = 0; i < actual.pixels.size(); i += 4) {
        int largest = 0;
        // The fourth byte of a pixel is left out: frames that differ in it alone still match.
        for (int c = 0; c < 3; ++c)
            largest = std::max(largest, std::abs(actual.pixels[i + c] - expected.pixels[i + c]));
        result.largestDifference = std::max(result.largestDifference, largest);
        if (largest > tolerance.channelTolerance)
            ++result.differingPixels;
    }
    // The cast drops the fraction: 0.0002 of 640 x 480 is 61.44, so 61 pixels may differ and the
    // 62nd fails the frame.
    long allowed = static_cast<long>(tolerance.differingFraction * actual.width * actual.height);
    result.matches = result.differingPixels <= allowed;
    std::ostringstream message;
    message << result.differingPixels << " pixels differ by more than " << tolerance.channelTolerance
            << " (at most " << allowed << " may), largest difference " << result.largestDifference;
    result.message = message.str();
    return result;
}

// Both images must have the same size, since one index walks through both; the caller checks that
// first.
static Image DifferenceImage(const Image& actual, const Image& expected)
{
    Image difference = actual;
    for (size_t i = 0; i < actual.pixels.size(); i += 4) {
        for (int c = 0; c < 3; ++c) {
            int d = std::abs(actual.pixels[i + c] - expected.pixels[i + c]);
            // Four times the difference, so that small ones can be seen: 1 becomes 4, and from 64
            // upwards the value stays at 255.
            difference.pixels[i + c] = static_cast<uint8_t>(std::min(255, d * 4));
        }
        difference.pixels[i + 3] = 255;
    }
    return difference;
}

// Below the reference's name, one file per test: two tests that check one reference may run
// at once.
static void KeepFrame(const Image& frame, const fs::path& folder, const std::string& name)
{
    const fs::path path = folder / name / (scratch_files::TestFolder() + ".png");
    fs::create_directories(path.parent_path());
    WritePng(path.string(), frame);
}

Comparison CompareWithReference(const Image& actual, const std::string& name,
                                const std::string& outputFolder, ReferenceTolerance tolerance)
{
    fs::path reference = fs::path(DEMOS_SOURCE_ROOT) / "tests/references" / (name + ".png");
    // The frame is kept before anything can return, so it is there even when the reference is
    // missing or being rewritten.
    const char* keep = std::getenv("REFERENCE_FRAMES_DIR");
    if (keep != nullptr && *keep != '\0')
        KeepFrame(actual, keep, name);
    const char* update = std::getenv("UPDATE_REFERENCES");
    // Only the exact value "1" rewrites the reference. Nothing is compared then, and the test
    // passes with the new file in place.
    if (update != nullptr && std::string(update) == "1") {
        fs::create_directories(reference.parent_path());
        WritePng(reference.string(), actual);
        Comparison written;
        written.matches = true;
        written.message = "reference written: " + reference.string();
        return written;
    }
    if (!fs::exists(reference)) {
        Comparison missing;
        missing.message = "no reference image " + reference.string() +
                          " (make it with tools/update_references.sh and look at it)";
        return missing;
    }
    Image expected = ReadPng(reference.string());
    Comparison result = CompareImages(actual, expected, tolerance);
    if (!result.matches) {
        // Only the last part of the name is used: "nuvaro/start" gives start.actual.png directly
        // in the output folder.
        std::string stem = (fs::path(outputFolder) / fs::path(name).filename()).string();
        WritePng(stem + ".actual.png", actual);
        WritePng(stem + ".expected.png", expected);
        if (actual.width == expected.width && actual.height == expected.height)
            WritePng(stem + ".diff.png", DifferenceImage(actual, expected));
        result.message += "; images written to " + stem + ".{actual,expected,diff}.png";
    }
    return result;
}
