// README.md's key tables against the programs' setting tables: each key of a table has a row in
// its program's section whose effect names the setting (a switch's or a number's name, a
// choice's option), and each key a row there names is one of the table's. A key added to a
// table without the README, or a setting renamed in one of the two, fails here.
#include "Controls.h"
#include "ProgramTables.h"
#include "Settings.h"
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

// What the README must say for each key of a table: the name its row's effect names. With
// onlyAvailable, only the rows the settings as they stand make available. A held row's keys are
// those it lists ("keypad 4 / 6 held").
std::multimap<std::string, std::string> TableKeys(const SettingTable& table, bool onlyAvailable = false)
{
    std::multimap<std::string, std::string> keys;
    const auto add = [&](SDLKey key, const std::string& name) {
        if (key != SDLK_UNKNOWN)
            keys.emplace(SettingTable::KeyName(key), Lowercase(name));
    };
    for (const SettingTable::Row& row : table.Rows()) {
        if (onlyAvailable && !row.Available())
            continue;
        if (const auto* flag = std::get_if<SettingTable::Switch>(&row.setting)) {
            for (SDLKey key : flag->keys)
                add(key, flag->name);
        } else if (const auto* number = std::get_if<SettingTable::Number>(&row.setting)) {
            for (SDLKey key : {number->lowerKey, number->raiseKey, number->resetKey})
                add(key, number->name);
        } else if (const auto* held = std::get_if<SettingTable::Held>(&row.setting)) {
            for (const std::string& key : KeysOfCell(held->heldKeys.substr(0, held->heldKeys.find(" held"))))
                keys.emplace(key, Lowercase(held->name));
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

// mirrabel's keypad keys change with its subject, and its README gives them as one table with a
// column per subject (parallax, occlusion, lights, depth of field): a key has a row with a cell
// in a subject's column exactly where the table has the key while that subject is chosen. Its
// other keys (the room programs, the subjects, light motion) are one table of rows as above.
std::vector<std::string> CellsOf(const std::string& line)
{
    std::vector<std::string> cells;
    std::istringstream parts(line.substr(1));
    for (std::string cell; std::getline(parts, cell, '|');)
        cells.push_back(Trimmed(cell));
    return cells;
}

// "held 6 / 4", "7 / 1", ".", "Enter": the keypad keys a row of the subjects' table names.
std::vector<std::string> KeypadKeysOfCell(std::string cell)
{
    if (cell.rfind("held ", 0) == 0)
        cell = cell.substr(5);
    return KeysOfCell("keypad " + cell);
}

// The keys of the rows available while the settings are as they stand.
std::set<std::string> KeysAvailable(const SettingTable& table)
{
    std::set<std::string> keys;
    for (const auto& row : TableKeys(table, true))
        keys.insert(row.first);
    return keys;
}

TEST(ReadmeKeyTable, MirrabelHasEachKeypadKeyInTheColumnsOfTheSubjectsThatHaveIt)
{
    const std::string readme = ReadFile(DEMOS_SOURCE_ROOT "/README.md");
    const size_t start = readme.find("\n### mirrabel:");
    ASSERT_NE(start, std::string::npos) << "README.md has no section for mirrabel";
    const std::string section = readme.substr(start, readme.find("\n## ", start + 1) - start);
    const size_t header = section.find("\n| key | parallax");
    ASSERT_NE(header, std::string::npos) << "mirrabel's section has no table of the subjects' keys";

    Settings settings;
    const SettingTable table = MakeSettingTable(settings, 0.1f);
    // The README's columns, and the subjects each stands for.
    const std::vector<std::vector<Subject>> columns = {
        {Subject::Parallax},
        {Subject::Occlusion},
        {Subject::Directional, Subject::Point, Subject::Spot, Subject::SpotAxis},
        {Subject::Focus}};
    const char* columnNames[] = {"parallax", "occlusion", "lights", "depth of field"};
    std::vector<std::set<std::string>> tableKeys;
    std::set<std::string> everySubjectsKeys;
    for (const std::vector<Subject>& subjects : columns) {
        std::set<std::string> keys;
        for (Subject subject : subjects) {
            settings.subject = subject;
            for (const std::string& key : KeysAvailable(table))
                keys.insert(key);
        }
        tableKeys.push_back(keys);
        everySubjectsKeys.insert(keys.begin(), keys.end());
    }
    settings = Settings();

    std::istringstream lines(section.substr(header + 1));
    std::string line;
    std::getline(lines, line);  // the header
    std::getline(lines, line);  // its rule
    std::set<std::string> written;
    while (std::getline(lines, line) && line.rfind("| ", 0) == 0) {
        const std::vector<std::string> cells = CellsOf(line);
        ASSERT_EQ(cells.size(), columns.size() + 1) << line;
        for (const std::string& key : KeypadKeysOfCell(cells[0])) {
            written.insert(key);
            for (size_t column = 0; column < columns.size(); ++column) {
                EXPECT_EQ(!cells[column + 1].empty(), tableKeys[column].count(key) == 1)
                    << key << " in the README's column of mirrabel's " << columnNames[column];
            }
        }
    }
    for (const std::string& key : everySubjectsKeys) {
        if (key.rfind("keypad ", 0) == 0) {
            EXPECT_EQ(written.count(key), 1u) << key << " has no row in mirrabel's table of subjects";
        }
    }

    // The keys off the keypad, which no subject changes: each has a row of the table before,
    // and each row there is one of them.
    std::set<std::string> always;
    for (const std::string& key : KeysAvailable(table)) {
        if (key.rfind("keypad ", 0) != 0)
            always.insert(key);
    }
    std::set<std::string> rows;
    const std::string before = section.substr(0, header);
    const size_t subjects = before.rfind("\n| key | effect |");
    ASSERT_NE(subjects, std::string::npos) << "mirrabel's section has no table of its other keys";
    std::istringstream otherLines(before.substr(subjects + 1));
    std::getline(otherLines, line);
    std::getline(otherLines, line);
    while (std::getline(otherLines, line) && line.rfind("| ", 0) == 0) {
        for (const std::string& key : KeysOfCell(CellsOf(line)[0]))
            rows.insert(key);
    }
    EXPECT_EQ(rows, always) << "mirrabel's keys beside the keypad's";
}

}  // namespace
