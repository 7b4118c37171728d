// Each program's table without a window: each key's effect, each limit and each reset, as a
// table of cases. A case presses keys on a fresh table and reads the program's fields.
#include "CaseName.h"
#include "ProgramTables.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Checks what key presses do to each program's settings, without a window. A case names a program
// and a list of presses. The test builds a new ProgramTables, lets the case prepare fields that
// keys cannot reach, sends the presses in order to that program's table, and then compares the
// listed fields as text. The tables live inside the test body, so no case sees what another one
// pressed. A new case is just a new row in the list and needs no new test code.
struct Press {
    const char* key;
    // Counts separate presses, not a multiplied step: limits are tested at each one. Zero would
    // press nothing, and the case would then check only the starting values.
    int times = 1;
    // Holds for all the repeats of this press. A case that mixes fine and whole steps needs two
    // entries, as in ParvissaExposureAsInOrsinek: 1 + 1 = 2, then 2 - 0.1 gives 1.89999998.
    bool shift = false;
};

struct KeyCase {
    // Must be unique within the list and made of letters, digits or underscores, because Google
    // Test refuses other names for parameterised tests.
    const char* name;
    // Chooses the table that gets the keys. The fields in expected repeat the program's name
    // because FieldValue is given the whole ProgramTables, not the table chosen here.
    const char* program;
    // Sent in the order written, each acting on what the one before left.
    // KestalinKeypadStepsFromAPreset goes 25, then 25.5, then three steps of 0.5 down to 24.
    std::vector<Press> presses;
    // "field", "value as FieldValue writes it"
    std::vector<std::pair<const char*, const char*>> expected;
    // The state a case starts from where keys cannot reach it.
    std::function<void(ProgramTables&)> before = {};
};

// Spares a row from spelling out times just to reach shift, the third member. With shifted("keypad
// 7", 14) the exposure starts at 1 and takes nine steps of 0.1 down to 0.099999927; the other five
// presses leave it there.
const Press shifted(const char* key, int times = 1)
{
    // Filled by position, so this line must follow the order of the members of Press.
    return {key, times, true};
}

// Values are text with nine significant digits, so the rounding of float steps shows and is part
// of what is checked. The bloom factor goes from 0.4 to 1.00000012 in six steps of 0.1, not to
// exactly 1, and four steps down leave 1.49011612e-08 rather than 0. Changing a step, a start
// value or the way steps are added up can therefore alter the last digits here. Fields a row does
// not list are not checked.
const std::vector<KeyCase> keyCases = {
    // orsinek: exposure, bloom factor, gamma, the read-out.
    {"OrsinekExposureStepsByOne", "orsinek", {{"keypad 9"}}, {{"orsinek exposure", "2"}}},
    {"OrsinekExposureStepsByATenthWithShift", "orsinek", {shifted("keypad 9")},
     {{"orsinek exposure", "1.10000002"}}},
    {"OrsinekExposureStopsAtZero", "orsinek", {{"keypad 7", 3}}, {{"orsinek exposure", "0"}}},
    {"OrsinekExposureFineStepsStopAboveZero", "orsinek", {shifted("keypad 7", 14)},
     {{"orsinek exposure", "0.099999927"}}},
    {"OrsinekBloomFactorReachesItsTopInSixSteps", "orsinek", {{"keypad 6", 6}},
     {{"orsinek factor", "1.00000012"}}},
    {"OrsinekBloomFactorGoesNoFurther", "orsinek", {{"keypad 6", 9}},
     {{"orsinek factor", "1.00000012"}}},
    {"OrsinekBloomFactorDownToItsLeastInFourSteps", "orsinek", {{"keypad 4", 4}},
     {{"orsinek factor", "1.49011612e-08"}}},
    {"OrsinekBloomFactorGoesNoLower", "orsinek", {{"keypad 4", 8}},
     {{"orsinek factor", "1.49011612e-08"}}},
    {"OrsinekBloomFactorHasNoFineStep", "orsinek", {shifted("keypad 6")},
     {{"orsinek factor", "0.5"}}},
    {"OrsinekGammaDownToAboutAFiftiethInFiveSteps", "orsinek", {{"keypad 1", 5}},
     {{"orsinek gamma", "0.0500000343"}}},
    {"OrsinekGammaGoesNoLower", "orsinek", {{"keypad 1", 9}}, {{"orsinek gamma", "0.0500000343"}}},
    {"OrsinekGammaHasNoTop", "orsinek", {{"keypad 3", 30}}, {{"orsinek gamma", "3.54999876"}}},
    {"OrsinekSpaceHidesTheReadOut", "orsinek", {{"Space"}}, {{"orsinek showText", "off"}}},
    {"OrsinekEachDefaultKeyResetsItsOwn", "orsinek",
     {{"keypad 9"}, {"keypad 4"}, {"keypad 3"}, {"keypad 8"}},
     {{"orsinek exposure", "1"}, {"orsinek factor", "0.300000012"}, {"orsinek gamma", "0.650000036"}}},
    {"OrsinekDefaultFactor", "orsinek", {{"keypad 4"}, {"keypad 3"}, {"keypad 5"}},
     {{"orsinek factor", "0.400000006"}, {"orsinek gamma", "0.650000036"}}},
    {"OrsinekDefaultGamma", "orsinek", {{"keypad 4"}, {"keypad 3"}, {"keypad 2"}},
     {{"orsinek factor", "0.300000012"}, {"orsinek gamma", "0.550000012"}}},
    {"OrsinekResetAllLeavesTheReadOut", "orsinek",
     {{"keypad 9"}, {"keypad 4"}, {"keypad 3"}, {"Space"}, {"keypad 0"}},
     {{"orsinek exposure", "1"}, {"orsinek factor", "0.400000006"},
      {"orsinek gamma", "0.550000012"}, {"orsinek showText", "off"}}},

    // parvissa: exposure (shared), threshold.
    {"ParvissaExposureAsInOrsinek", "parvissa", {{"keypad 9"}, shifted("keypad 7")},
     {{"parvissa exposure", "1.89999998"}}},
    {"ParvissaThresholdUpToAboutThree", "parvissa", {{"keypad 6", 25}},
     {{"parvissa threshold", "2.99999928"}}},
    {"ParvissaThresholdGoesNoHigher", "parvissa", {{"keypad 6", 40}},
     {{"parvissa threshold", "2.99999928"}}},
    {"ParvissaThresholdDownToItsLeastInFiveSteps", "parvissa", {{"keypad 4", 5}},
     {{"parvissa threshold", "1.49011612e-08"}}},
    {"ParvissaThresholdGoesNoLower", "parvissa", {{"keypad 4", 9}},
     {{"parvissa threshold", "1.49011612e-08"}}},
    {"ParvissaDefaultThreshold", "parvissa", {{"keypad 6"}, {"keypad 9"}, {"keypad 5"}},
     {{"parvissa threshold", "0.5"}, {"parvissa exposure", "2"}}},
    {"ParvissaResetAll", "parvissa", {{"keypad 6"}, {"keypad 9"}, {"Space"}, {"keypad 0"}},
     {{"parvissa threshold", "0.5"}, {"parvissa exposure", "1"}, {"parvissa showText", "off"}}},

    // nuvaro: four switches, thickness, threshold (its row the other way round), resets.
    {"NuvaroLettersFlipTheirSwitches", "nuvaro", {{"E"}, {"T"}, {"R"}, {"L"}},
     {{"nuvaro edges", "off"}, {"nuvaro textured", "off"}, {"nuvaro rotate", "on"},
      {"nuvaro lightRotate", "off"}}},
    {"NuvaroThicknessUp", "nuvaro", {{"keypad 9"}}, {{"nuvaro thickness", "1.60000002"}}},
    {"NuvaroThicknessHasNoLeast", "nuvaro", {{"keypad 7", 20}}, {{"nuvaro thickness", "-0.500000179"}}},
    {"NuvaroThresholdRaisedByKeypad4", "nuvaro", {{"keypad 4"}}, {{"nuvaro threshold", "0.350000024"}}},
    {"NuvaroThresholdHasNoLeast", "nuvaro", {{"keypad 6", 10}}, {{"nuvaro threshold", "-0.199999988"}}},
    {"NuvaroDefaultThickness", "nuvaro", {{"keypad 9"}, {"keypad 4"}, {"keypad 8"}},
     {{"nuvaro thickness", "1.5"}, {"nuvaro threshold", "0.350000024"}}},
    {"NuvaroDefaultThreshold", "nuvaro", {{"keypad 9"}, {"keypad 4"}, {"keypad 5"}},
     {{"nuvaro thickness", "1.60000002"}, {"nuvaro threshold", "0.300000012"}}},
    {"NuvaroResetTurnsTheOutlineOnAndTheAnglesBack", "nuvaro",
     {{"E"}, {"T"}, {"R"}, {"L"}, {"keypad 9"}, {"keypad 4"}, {"keypad 0"}},
     {{"nuvaro edges", "on"}, {"nuvaro thickness", "1.5"}, {"nuvaro threshold", "0.300000012"},
      {"nuvaro angle", "0"}, {"nuvaro lightAngle", "0"}, {"nuvaro textured", "off"},
      {"nuvaro rotate", "on"}, {"nuvaro lightRotate", "off"}},
     [](ProgramTables& p) {
         // Both angles start away from the expected 0, so the row passes only if keypad 0 really
         // clears them.
         p.nuvaro.angle = 2.0f;
         p.nuvaro.lightAngle = 3.0f;
     }},

    // becquin: views, switches, water level, waves, reset.
    {"BecquinDigitsPickTheView", "becquin", {{"2"}}, {{"becquin mode", "2"}}},
    {"BecquinFourIsTheWaterScene", "becquin", {{"1"}, {"4"}}, {{"becquin mode", "4"}}},
    {"BecquinSwitches", "becquin", {{"R"}, {"Space"}},
     {{"becquin swinging", "on"}, {"becquin lightMoving", "off"}}},
    {"BecquinKeypad7LowersTheWater", "becquin", {{"keypad 7"}},
     {{"becquin waterOffset", "0.100000001"}}},
    {"BecquinKeypad8RaisesIt", "becquin", {{"keypad 8", 2}}, {{"becquin waterOffset", "-0.200000003"}}},
    {"BecquinKeypad9PutsItBack", "becquin", {{"keypad 8", 2}, {"keypad 9"}},
     {{"becquin waterOffset", "0"}}},
    {"BecquinWaveLengthUp", "becquin", {{"keypad 4"}}, {{"becquin waveLen", "1.10000002"}}},
    {"BecquinWaveLengthDownToAboutATenth", "becquin", {{"keypad 5", 9}},
     {{"becquin waveLen", "0.099999927"}}},
    {"BecquinWaveLengthGoesNoLower", "becquin", {{"keypad 5", 15}}, {{"becquin waveLen", "0.099999927"}}},
    // The value goes down only while it is greater than the step.
    {"BecquinWaveLengthOfOneStepStays", "becquin", {{"keypad 5"}}, {{"becquin waveLen", "0.100000001"}},
     [](ProgramTables& p) { p.becquin.waveLen = 0.1f; }},
    {"BecquinDefaultLength", "becquin", {{"keypad 4"}, {"keypad 1"}, {"keypad 6"}},
     {{"becquin waveLen", "1"}, {"becquin waveHeight", "1.10000002"}}},
    {"BecquinWaveHeightDownToAboutATenth", "becquin", {{"keypad 2", 12}},
     {{"becquin waveHeight", "0.099999927"}}},
    {"BecquinWaveHeightOfOneStepStays", "becquin", {{"keypad 2"}},
     {{"becquin waveHeight", "0.100000001"}}, [](ProgramTables& p) { p.becquin.waveHeight = 0.1f; }},
    {"BecquinDefaultHeight", "becquin", {{"keypad 1", 3}, {"keypad 3"}}, {{"becquin waveHeight", "1"}}},
    {"BecquinResetLeavesTheViewAndTheSwitches", "becquin",
     {{"2"}, {"R"}, {"Space"}, {"keypad 7"}, {"keypad 4"}, {"keypad 1"}, {"keypad 0"}},
     {{"becquin mode", "2"}, {"becquin swinging", "on"}, {"becquin lightMoving", "off"},
      {"becquin waterOffset", "0"}, {"becquin waveLen", "1"}, {"becquin waveHeight", "1"},
      {"becquin lightPhase", "0"}, {"becquin swingPhase", "0"}},
     [](ProgramTables& p) {
         // Not 0, for the same reason as the angles in the nuvaro reset: a phase that was 0 from
         // the start would prove nothing.
         p.becquin.lightPhase = 2.0f;
         // The R press leaves swinging on through the reset, so this phase has to return to 0
         // without its switch being turned off.
         p.becquin.swingPhase = 3.0f;
     }},

    // kestalin: presets, focal distance and range, switches, resets.
    {"KestalinDigitsFocusOnEachHead", "kestalin", {{"1"}}, {{"kestalin focalDistance", "9"}}},
    {"KestalinSecondHead", "kestalin", {{"2"}}, {{"kestalin focalDistance", "12.5"}}},
    {"KestalinThirdHead", "kestalin", {{"3"}}, {{"kestalin focalDistance", "17.5"}}},
    {"KestalinFourthHead", "kestalin", {{"4"}}, {{"kestalin focalDistance", "21"}}},
    {"KestalinFifthHead", "kestalin", {{"5"}}, {{"kestalin focalDistance", "25"}}},
    {"KestalinKeypadStepsFromAPreset", "kestalin", {{"5"}, {"keypad 9"}, {"keypad 7", 3}},
     {{"kestalin focalDistance", "24"}}},
    {"KestalinFocalDistanceHasNoLeast", "kestalin", {{"keypad 7", 40}},
     {{"kestalin focalDistance", "-6"}}},
    {"KestalinRangeHasNoLeast", "kestalin", {{"keypad 4", 8}}, {{"kestalin focalRange", "-1"}}},
    {"KestalinRangeWider", "kestalin", {{"keypad 6"}}, {{"kestalin focalRange", "3.5"}}},
    {"KestalinDefaultDistance", "kestalin", {{"3"}, {"keypad 6"}, {"keypad 8"}},
     {{"kestalin focalDistance", "14"}, {"kestalin focalRange", "3.5"}}},
    {"KestalinDefaultRange", "kestalin", {{"3"}, {"keypad 6"}, {"keypad 5"}},
     {{"kestalin focalDistance", "17.5"}, {"kestalin focalRange", "3"}}},
    {"KestalinSwitches", "kestalin", {{"Space"}, {"L"}, {"R"}},
     {{"kestalin spin", "off"}, {"kestalin lightRotate", "off"}, {"kestalin rotate", "on"}}},
    {"KestalinResetLeavesTheSwitches", "kestalin", {{"3"}, {"keypad 6"}, {"Space"}, {"keypad 0"}},
     {{"kestalin focalDistance", "14"}, {"kestalin focalRange", "3"}, {"kestalin spinAngle", "0"},
      {"kestalin spin", "off"}},
     [](ProgramTables& p) { p.kestalin.spinAngle = 40.0f; }},
};

// Holds no state of its own; it only ties KeyCase to the test as its parameter type.
class KeysOfATable : public testing::TestWithParam<KeyCase> {};

TEST_P(KeysOfATable, GiveTheirValues)
{
    const KeyCase& c = GetParam();
    // Made anew for each case, so every row counts from the programs' starting values.
    ProgramTables programs;
    // Most rows leave before empty, and calling an empty std::function throws
    // std::bad_function_call. It runs ahead of the presses so that they act on the prepared state.
    if (c.before)
        c.before(programs);
    // The table is const, yet pressing its keys changes fields in programs, which is where the
    // results are read afterwards.
    const skeleton::SettingTable& table = programs.Of(c.program);
    for (const Press& press : c.presses) {
        // A press at a limit must still be accepted. OrsinekBloomFactorGoesNoFurther sends nine
        // presses, of which the last three change nothing, and PressKey has to return true for all
        // nine. The first refused key ends the case, since the fields would then say nothing about
        // the row.
        for (int i = 0; i < press.times; ++i)
            ASSERT_TRUE(table.PressKey(KeyNamed(press.key), press.shift)) << press.key;
    }
    // A mismatch does not stop the loop, so one run reports every wrong field of the row, each by
    // its name.
    for (const auto& [field, value] : c.expected)
        EXPECT_EQ(FieldValue(programs, field), value) << field;
}

// Turns each row into a test of its own, so a failing row does not keep the others from running.
INSTANTIATE_TEST_SUITE_P(Programs, KeysOfATable, testing::ValuesIn(keyCases), CaseName());

}  // namespace
