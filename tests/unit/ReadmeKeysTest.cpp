// README.md's key tables against the programs' setting tables: each key of a table has a row in
// its program's section whose effect names the setting (a switch's or a number's name, a
// choice's option), and each key a row there names is one of the table's. A key added to a
// table without the README, or a setting renamed in one of the two, fails here.
#include "ProgramTables.h"
#include "TextFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

namespace {

using skeleton::SettingTable;

std::string Lowercase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    const size_t last = text.find_last_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

std::string WithoutBackticks(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), '`'), text.end());
    return text;
}

// A key as the README writes it ("`e`", "space", "keypad 7"), named as KeyName names it.
std::string KeyNamedAsTheTable(const std::string& written)
{
    if (written == "space")
        return "Space";
    if (written.size() == 1)
        return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(written[0]))));
    return written;
}

// A key cell: "`e`", "keypad 7 / 8 / 9" (the later keys on the keypad too), "`1` to `5`".
std::vector<std::string> KeysOfCell(const std::string& cell)
{
    const std::string text = WithoutBackticks(cell);
    std::vector<std::string> keys;
    const size_t to = text.find(" to ");
    if (to != std::string::npos) {
        const char first = Trimmed(text.substr(0, to))[0], last = Trimmed(text.substr(to + 4))[0];
        for (char c = first; c <= last; ++c)
            keys.push_back(std::string(1, c));
        return keys;
    }
    std::string prefix;
    std::istringstream parts(text);
    for (std::string part; std::getline(parts, part, '/');) {
        part = Trimmed(part);
        if (part.rfind("keypad ", 0) == 0)
            prefix = "keypad ";
        else if (!prefix.empty())
            part = prefix + part;
        keys.push_back(KeyNamedAsTheTable(part));
    }
    return keys;
}

// The key rows of the tables in a program's section ("### nuvaro: ..."): key, effect.
std::multimap<std::string, std::string> ReadmeKeys(const std::string& readme, const std::string& program)
{
    std::multimap<std::string, std::string> keys;
    const size_t start = readme.find("\n### " + program + ":");
    if (start == std::string::npos) {
        ADD_FAILURE() << "README.md has no section for " << program;
        return keys;
    }
    const size_t end = readme.find("\n#", start + 1);
    std::istringstream section(readme.substr(start, end - start));
    for (std::string line; std::getline(section, line);) {
        if (line.rfind("| ", 0) != 0)
            continue;
        const size_t middle = line.find(" | ");
        const std::string cell = line.substr(2, middle - 2);
        if (cell == "key" || cell == "still" || cell.rfind("!", 0) == 0)
            continue;
        const std::string effect = Lowercase(line.substr(middle + 3));
        for (const std::string& key : KeysOfCell(cell))
            keys.emplace(key, effect);
    }
    return keys;
}

// What the README must say for each key of a table: the name its row's effect names.
std::multimap<std::string, std::string> TableKeys(const SettingTable& table)
{
    std::multimap<std::string, std::string> keys;
    const auto add = [&](SDLKey key, const std::string& name) {
        keys.emplace(SettingTable::KeyName(key), Lowercase(name));
    };
    for (const SettingTable::Row& row : table.Rows()) {
        if (const auto* flag = std::get_if<SettingTable::Switch>(&row.setting)) {
            for (SDLKey key : flag->keys)
                add(key, flag->name);
        } else if (const auto* number = std::get_if<SettingTable::Number>(&row.setting)) {
            for (SDLKey key : {number->lowerKey, number->raiseKey, number->resetKey}) {
                if (key != SDLK_UNKNOWN)
                    add(key, number->name);
            }
        } else if (const auto* choice = std::get_if<SettingTable::Choice>(&row.setting)) {
            // An option named by its key ("1") is named by its choice.
            for (const SettingTable::Choice::Option& option : choice->options)
                add(option.key, option.name == SettingTable::KeyName(option.key) ? choice->name : option.name);
        } else if (const auto* button = std::get_if<SettingTable::Button>(&row.setting)) {
            for (SDLKey key : button->keys)
                add(key, "");
        }
    }
    return keys;
}

class ReadmeKeyTable : public testing::TestWithParam<const char*> {};

TEST_P(ReadmeKeyTable, ListsEveryKeyOfTheProgramsTableByItsName)
{
    const std::string readme = ReadFile(DEMOS_SOURCE_ROOT "/README.md");
    ProgramTables programs;
    const std::multimap<std::string, std::string> written = ReadmeKeys(readme, GetParam());
    const std::multimap<std::string, std::string> table = TableKeys(programs.Of(GetParam()));
    for (const auto& [key, setting] : table) {
        // A copy: a lambda cannot capture a structured binding before C++20.
        const std::string name = setting;
        const auto rows = written.equal_range(key);
        EXPECT_NE(rows.first, rows.second) << key << " (" << name << ") has no row in the README";
        EXPECT_TRUE(std::any_of(rows.first, rows.second,
                                [&](const auto& row) { return row.second.find(name) != std::string::npos; }))
            << "the README's row for " << key << " does not name " << name;
    }
    for (const auto& row : written)
        EXPECT_EQ(table.count(row.first), 1u) << "the README names " << row.first << ", no key of the table";
}

INSTANTIATE_TEST_SUITE_P(Programs, ReadmeKeyTable,
                         testing::Values("nuvaro", "kestalin", "becquin", "orsinek", "parvissa"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
                             return name;
                         });

}  // namespace
