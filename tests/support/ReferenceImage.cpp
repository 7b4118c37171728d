/*
 * Judges a test's frame against a stored picture or against another frame. Count does the pixel
 * work for both public measures, CompareImages and CompareWithTolerance, which differ in how many
 * pixels they let off. CompareWithReference finds the stored PNG, takes its allowance from
 * ToleranceFor, and on a mismatch leaves pictures to look at. Environment variables pick the
 * renderer, keep copies of frames, or turn the comparison into a rewrite of the reference.
 */
#include "ReferenceImage.h"

#include "ScratchFiles.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

// Counts the pixels of two frames of one size off by any amount and off by more than levels.
static Comparison Count(const Image& actual, const Image& expected, int levels)
{
    Comparison result;
    if (actual.width != expected.width || actual.height != expected.height) {
        std::ostringstream message;
        message << "size " << actual.width << "x" << actual.height << " instead of "
                << expected.width << "x" << expected.height;
        // A filled message is how the callers tell a size mismatch from a finished count: they
        // return it at once, with matches still false.
        result.message = message.str();
        result.differingPixels = result.pixelsOff = static_cast<long>(actual.width) * actual.height;
        return result;
    }
    // Four bytes a pixel, of which the first three are compared; a difference in alpha alone goes
    // unnoticed.
    for (size_t i = 0; i < actual.pixels.size(); i += 4) {
        int largest = 0;
        for (int c = 0; c < 3; ++c)
            largest = std::max(largest, std::abs(actual.pixels[i + c] - expected.pixels[i + c]));
        result.largestDifference = std::max(result.largestDifference, largest);
        // Each comparison adds 0 or 1. With levels at 0 both counts come out equal.
        result.pixelsOff += largest > 0;
        result.differingPixels += largest > levels;
    }
    return result;
}

Comparison CompareImages(const Image& actual, const Image& expected, FrameTolerance tolerance)
{
    Comparison result = Count(actual, expected, tolerance.channelTolerance);
    if (!result.message.empty())
        return result;
    // Rounded down: a fraction of 0.0002 of 640x480 is 61.44, so 61 pixels may differ; a fraction
    // of 0 lets none.
    long allowed = static_cast<long>(tolerance.differingFraction * actual.width * actual.height);
    result.matches = result.differingPixels <= allowed;
    std::ostringstream message;
    message << result.differingPixels << " pixels differ by more than " << tolerance.channelTolerance
            << " (at most " << allowed << " may), largest difference " << result.largestDifference;
    result.message = message.str();
    return result;
}

Comparison CompareWithTolerance(const Image& actual, const Image& expected, RendererTolerance tolerance,
                                double scattered)
{
    Comparison result = Count(actual, expected, tolerance.levels);
    if (!result.message.empty())
        return result;
    // The ties widen both limits. With scattered 0.0001 at 640x480 they are 30; a tolerance of 5
    // pixels then lets 35 be off at all, and 30 of them by more than its levels.
    const long ties = static_cast<long>(scattered * actual.width * actual.height);
    result.matches = result.differingPixels <= ties && result.pixelsOff <= tolerance.pixels + ties;
    std::ostringstream message;
    message << result.pixelsOff << " pixels off (at most " << tolerance.pixels + ties << " may be), "
            << result.differingPixels << " by more than " << tolerance.levels << " (at most " << ties
            << " may be), largest difference " << result.largestDifference << " (tolerance on "
            << RendererName() << ")";
    result.message = message.str();
    return result;
}

std::string RendererName()
{
    // A variable set but empty counts as not set.
    const char* renderer = std::getenv("DEMOS_RENDERER");
    return renderer != nullptr && *renderer != '\0' ? renderer : "llvmpipe";
}

// tolerances.txt: one line per reference and renderer, "REFERENCE RENDERER LEVELS PIXELS";
// lines starting with # are comments.
RendererTolerance ToleranceFor(const std::string& name, const std::string& renderer)
{
    // "nuvaro/default" is looked up in tests/references/nuvaro/tolerances.txt, on the lines whose
    // first word is "default".
    const fs::path reference(name);
    const fs::path file = fs::path(DEMOS_SOURCE_ROOT) / "tests/references" / reference.parent_path() / "tolerances.txt";
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string frame, onRenderer;
        RendererTolerance tolerance;
        // A blank line fails the extraction and is skipped; where it succeeds, frame has at least
        // one character, so frame[0] exists.
        if (!(fields >> frame) || frame[0] == '#')
            continue;
        // A malformed line throws even when it belongs to another reference, provided it stands
        // before the one sought: the search ends at the first match.
        if (!(fields >> onRenderer >> tolerance.levels >> tolerance.pixels))
            throw std::runtime_error(file.string() + ": not REFERENCE RENDERER LEVELS PIXELS: " + line);
        if (frame == reference.filename().string() && onRenderer == renderer)
            return tolerance;
    }
    throw std::runtime_error("no tolerance for " + name + " on " + renderer + " in " + file.string() +
                             " (measure it with tools/reference_spread.sh)");
}

// Both pictures must have the same size, since one offset indexes both.
static Image DifferenceImage(const Image& actual, const Image& expected)
{
    Image difference = actual;
    for (size_t i = 0; i < actual.pixels.size(); i += 4) {
        for (int c = 0; c < 3; ++c) {
            int d = std::abs(actual.pixels[i + c] - expected.pixels[i + c]);
            // Four times the difference, so that small ones can be seen: 1 level becomes 4, and
            // from 64 levels on the channel stays at 255.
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
    // For "nuvaro/default" this gives folder/nuvaro/default/Suite.Test.png.
    const fs::path path = folder / name / (scratch_files::TestFolder() + ".png");
    fs::create_directories(path.parent_path());
    WritePng(path.string(), frame);
}

Comparison CompareWithReference(const Image& actual, const std::string& name,
                                const std::string& outputFolder, double scattered)
{
    fs::path reference = fs::path(DEMOS_SOURCE_ROOT) / "tests/references" / (name + ".png");
    const char* keep = std::getenv("REFERENCE_FRAMES_DIR");
    // Done ahead of the early returns below, so a frame is kept even where its reference is
    // missing or being rewritten.
    if (keep != nullptr && *keep != '\0')
        KeepFrame(actual, keep, name);
    const char* update = std::getenv("UPDATE_REFERENCES");
    // Only the exact value "1" rewrites. This returns before any tolerance is read, so a new
    // reference can be made before it has a line in tolerances.txt.
    if (update != nullptr && std::string(update) == "1") {
        fs::create_directories(reference.parent_path());
        WritePng(reference.string(), actual);
        Comparison written;
        written.matches = true;
        written.message = "reference written: " + reference.string();
        return written;
    }
    // A missing picture is a failed comparison with a message, whereas a missing tolerance line
    // throws out of ToleranceFor.
    if (!fs::exists(reference)) {
        Comparison missing;
        missing.message = "no reference image " + reference.string() +
                          " (make it with tools/update_references.sh and look at it)";
        return missing;
    }
    Image expected = ReadPng(reference.string());
    Comparison result = CompareWithTolerance(actual, expected, ToleranceFor(name), scattered);
    if (!result.matches) {
        // Only the last part of the name is used: "nuvaro/default" gives default.actual.png
        // directly in outputFolder.
        std::string stem = (fs::path(outputFolder) / fs::path(name).filename()).string();
        WritePng(stem + ".actual.png", actual);
        WritePng(stem + ".expected.png", expected);
        if (actual.width == expected.width && actual.height == expected.height)
            WritePng(stem + ".diff.png", DifferenceImage(actual, expected));
        result.message += "; images written to " + stem + ".{actual,expected,diff}.png";
    }
    return result;
}
