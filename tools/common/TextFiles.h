#pragma once

#include <string>
#include <vector>

// Plain text as the tests, the benchmark and the tools read and write it: whole files, lines,
// the driver's "WORD VALUE" report lines, numbers for tables.

// The file's bytes; empty when it cannot be read.
std::string ReadFile(const std::string& path);
// The text's lines, without their line ends.
std::vector<std::string> SplitLines(const std::string& text);
// The file's lines; none when it cannot be read.
std::vector<std::string> ReadLines(const std::string& path);

// Without the spaces and tabs at either end (and a carriage return at the end).
std::string Trim(const std::string& text);

// The rest of each line that begins with the word and a space: "window 640 480" gives "640 480"
// for "window".
std::vector<std::string> ValuesAfterWord(const std::vector<std::string>& lines, const std::string& word);
// The first of them, or otherwise when no line begins with the word.
std::string FirstValueAfterWord(const std::vector<std::string>& lines, const std::string& word,
                                const std::string& otherwise);

// The number with that many decimals ("4.07").
std::string Fixed(double value, int decimals);
