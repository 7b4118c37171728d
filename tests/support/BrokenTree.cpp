/*
 * Runs a program from a mirrored tree after removing or replacing one file in it, then checks
 * either that start-up fails with the given message or that the picture no longer matches its
 * reference.
 */
#include "BrokenTree.h"

#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

void ExpectStartUpFailure(const std::string& program, const StartUpFailure& failure)
{
    ProgramRun run(program);
    const std::string file = run.UseMirroredTree() + "/" + failure.file;
    if (failure.replacement != nullptr)
        ReplaceFile(file, failure.replacement);
    else
        std::filesystem::remove(file);
    run.Script("at 0 key escape");
    EXPECT_EQ(run.Start(), 255);
    // Finding the message at position 0 means that the error output begins with it; the rest of
    // the line is free.
    EXPECT_EQ(run.err.rfind(failure.message, 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.ReportValues("frames"), std::vector<std::string>{"0"});
}

Comparison ExpectBrokenPassCaught(const std::string& program, const std::string& shader,
                                  const std::string& source, unsigned step, unsigned frame,
                                  const std::string& reference)
{
    ProgramRun run(program);
    ReplaceFile(run.UseMirroredTree() + "/" + shader, source);
    run.Script("step " + std::to_string(step));
    const Image picture = run.RunToFrame(frame);
    const Image expected = ReadPng(DEMOS_SOURCE_ROOT "/tests/references/" + reference + ".png");
    // An empty reference could also fail to match, which would pass for a caught broken pass.
    EXPECT_GT(expected.width, 0) << reference;
    Comparison comparison = CompareWithTolerance(picture, expected, ToleranceFor(reference));
    EXPECT_FALSE(comparison.matches) << shader << " broken, and still " << comparison.message;
    return comparison;
}
