#pragma once

#include "ReferenceImage.h"

#include <string>

// Runs of a program from a mirrored tree in which one file is missing or broken.

// A file whose loss or damage must end the start-up.
struct StartUpFailure {
    const char* name;
    const char* file;         // below the repository root
    const char* replacement;  // the file's new text; null: the file is removed
    const char* message;      // how the program's one line of standard error begins
};

// The program must end before its first frame with status 255 (exit status -1) and say why on
// one line of standard error.
void ExpectStartUpFailure(const std::string& program, const StartUpFailure& failure);

// A shader replaced with a broken one: a pass that draws black, or leaves out what it is for.
struct BrokenPass {
    const char* name;
    const char* shader;  // below the repository root
    const char* source;
};

// The frame of the run with STEP ms frames, compared with a reference read directly (so that
// remaking the references never takes it for one). The comparison must fail: it is not blind
// to the broken pass.
Comparison ExpectBrokenPassCaught(const std::string& program, const std::string& shader,
                                  const std::string& source, unsigned step, unsigned frame,
                                  const std::string& reference);
