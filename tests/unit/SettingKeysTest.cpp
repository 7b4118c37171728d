// The programs' keys give today's values bit for bit: every number's presses replayed against the
// record taken from the key code the descriptors replaced (tests/fixtures/settings/key_presses.txt).
#include "ProgramTables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

namespace {

using skeleton::SettingTable;

// Comparing bits is stricter than comparing floats: 0 and -0 are equal as floats but differ here.
uint32_t Bits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// One line of the record. When steps is "button", start holds the name of the key to press at the
// end; otherwise it tells which state the presses begin from.
struct Recorded {
    std::string program, lowerKey, raiseKey, steps, start;
    std::vector<uint32_t> bits;
};

std::vector<Recorded> ReadRecord()
{
    std::ifstream file(DEMOS_SOURCE_ROOT "/tests/fixtures/settings/key_presses.txt");
    std::vector<Recorded> record;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        Recorded r;
        // These five are split at tabs because key names such as "keypad 7" hold spaces; the words
        // after them are the values' bits in hexadecimal.
        for (std::string* field : {&r.program, &r.lowerKey, &r.raiseKey, &r.steps, &r.start})
            std::getline(fields, *field, '\t');
        std::string word;
        while (fields >> word)
            r.bits.push_back(static_cast<uint32_t>(std::stoul(word, nullptr, 16)));
        record.push_back(r);
    }
    return record;
}

// Finds the row whose StepKeys text begins with "lower / raise"; whatever follows in that text is
// ignored. The pointer leads into the table's own rows, so it is good only while the table lives.
const SettingTable::Number* NumberWithKeys(const SettingTable& table, const Recorded& r)
{
    for (const SettingTable::Row& row : table.Rows()) {
        const auto* number = std::get_if<SettingTable::Number>(&row.setting);
        if (number != nullptr && SettingTable::StepKeys(*number).rfind(r.lowerKey + " / " + r.raiseKey, 0) == 0)
            return number;
    }
    return nullptr;
}

// Options count from 1, and the first choice in the table is the one used. A failure here ends
// only this helper, not the test that called it.
void PressChoiceKey(const SettingTable& table, size_t option)
{
    for (const SettingTable::Row& row : table.Rows()) {
        if (const auto* choice = std::get_if<SettingTable::Choice>(&row.setting)) {
            ASSERT_TRUE(table.PressKey(choice->options.at(option - 1).key, false));
            return;
        }
    }
    FAIL() << "no choice";
}

TEST(SettingKeys, GiveTheRecordedValuesBitForBit)
{
    const std::vector<Recorded> record = ReadRecord();
    // A missing file would read as an empty record and pass without a single press; the count
    // rules that out.
    ASSERT_EQ(record.size(), 68u);
    for (const Recorded& r : record) {
        SCOPED_TRACE(r.program + " " + r.lowerKey + " / " + r.raiseKey + " " + r.steps + " " + r.start);
        // New for each record, so no presses carry over from the one before.
        ProgramTables programs;
        const SettingTable& table = programs.Of(r.program);
        const SettingTable::Number* number = NumberWithKeys(table, r);
        ASSERT_NE(number, nullptr);
        const SDLKey lower = KeyNamed(r.lowerKey), raise = KeyNamed(r.raiseKey);
        if (r.steps == "button") {
            // 7 presses down and 3 up, then the button's key.
            for (int i = 0; i < 10; ++i)
                table.PressKey(i < 7 ? lower : raise, false);
            ASSERT_EQ(r.bits.size(), 2u);
            EXPECT_EQ(Bits(number->Shown()), r.bits[0]);
            table.PressKey(KeyNamed(r.start), false);
            EXPECT_EQ(Bits(number->Shown()), r.bits[1]);
            continue;
        }
        // The option's number is whatever follows the last space, so a start ending in " 3"
        // presses the third option's key.
        if (r.start != "from default")
            PressChoiceKey(table, std::stoul(r.start.substr(r.start.rfind(' ') + 1)));
        // The value before any press, then one after each of the 240.
        ASSERT_EQ(r.bits.size(), 241u);
        EXPECT_EQ(Bits(number->Shown()), r.bits[0]);
        for (int press = 0; press < 240; ++press) {
            // Mixed steps make presses 0, 3, 6 and so on fine. The keys go 60 down, 120 up and 60
            // down again.
            const bool fine = r.steps == "fine" || (r.steps == "mixed" && press % 3 == 0);
            table.PressKey(press < 60 || press >= 180 ? lower : raise, fine);
            // Stops at the first difference, since each later value builds on this one.
            ASSERT_EQ(Bits(number->Shown()), r.bits[press + 1]) << "after press " << press + 1;
        }
    }
}

}  // namespace
