/*
 * Small helpers that read whole files, cut text into lines and pick out values. ReadLines is
 * ReadFile followed by SplitLines, and the word searches work on the lines these give.
 */
#include "TextFiles.h"

#include <cstdio>
#include <fstream>
#include <sstream>

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    std::string line;
    // A final line end adds no empty line, but blank lines between others are kept: "a\n\nb\n"
    // gives "a", "" and "b".
    while (std::getline(stream, line))
        lines.push_back(line);
    return lines;
}

std::vector<std::string> ReadLines(const std::string& path)
{
    return SplitLines(ReadFile(path));
}

std::string Trim(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "";
    size_t last = text.find_last_not_of(" \t\r");
    // For "\t4.07 \r" first is 1 and last is 4, so four characters remain.
    return text.substr(first, last - first + 1);
}

std::vector<std::string> ValuesAfterWord(const std::vector<std::string>& lines, const std::string& word)
{
    std::vector<std::string> values;
    for (const std::string& line : lines) {
        // The space is compared too, so "windows 3" does not match "window".
        if (line.compare(0, word.size() + 1, word + " ") == 0)
            values.push_back(line.substr(word.size() + 1));
    }
    return values;
}

std::string FirstValueAfterWord(const std::vector<std::string>& lines, const std::string& word,
                                const std::string& otherwise)
{
    const std::vector<std::string> values = ValuesAfterWord(lines, word);
    return values.empty() ? otherwise : values.front();
}

std::string Fixed(double value, int decimals)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}
