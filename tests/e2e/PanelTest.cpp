// The settings panel (F2) worked with the mouse as a user works it: each control, through
// pointer motion and button events at the panel's places, reaches the same setting in the same
// frame as its keys. Every case opens the panel, works the control, closes the panel and then
// compares a later frame, bit for bit, with a run that pressed the keys and never opened it.
#include "PanelScripts.h"
#include "ProgramRun.h"
#include "ReferenceImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include <string>
#include <vector>

namespace {

using namespace panel_scripts;

// "nuvaro", "outline check box" -> NuvaroOutlineCheckBox: the same on every build.
std::string PanelCaseName(const testing::TestParamInfo<PanelCase>& info)
{
    // Google Test takes only letters, digits and underscores in a name and refuses two equal ones
    // within an instantiation. Signs are dropped here, so "thickness -" becomes NuvaroThickness; a
    // further case called "thickness +" would collide with it, which is why a new control text has
    // to differ in its words.
    std::string name;
    bool wordStart = true;
    for (char c : info.param.program + " " + info.param.control) {
        // isalnum and toupper are undefined for a negative char, hence the casts. An apostrophe
        // ends a word like a space does: "third head's" gives ThirdHeadS.
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            wordStart = true;
            continue;
        }
        // A digit passes through toupper unchanged and still ends the word start, so "12 pixels"
        // becomes 12Pixels.
        name += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        wordStart = false;
    }
    return name;
}

// Keys is the reference run; the other two work the panel. They differ in how the pointer's events
// arrive, and the case's own lines have to be written for the kind chosen: Click and Drag for
// ScriptedPointer, RealClick and RealDrag for RealPointer.
enum class Input { Keys, ScriptedPointer, RealPointer };

// Runs the program once for the case, with the panel's lines or with the keys' lines, and returns
// the frame to compare.
Image RunCase(const PanelCase& c, Input input)
{
    ProgramRun run(c.program);
    // The real pointer belongs to a whole X server, so such a run gets one to itself, where no
    // other window or mouse can disturb it. The "events real" line goes in ahead of the case's own
    // lines.
    if (input == Input::RealPointer)
        run.OnAnXServerOfItsOwn().TimeLimit(120).Script("events real");
    for (const std::string& line : CaseScript(c, input != Input::Keys))
        run.Script(line);
    // The frame is worked out from the case and not from the input, so the two runs of a
    // comparison stop at the same frame and anything that moves has moved equally far.
    return run.RunToFrame(ComparedFrame(c));
}

// Runs the case twice from a fresh start, once through the panel and once through the keys. The
// keys' picture serves as the reference, so no stored image is needed and a change to the scene
// itself does not touch these tests.
void ExpectTheFrameOfItsKeys(const PanelCase& c, Input pointer)
{
    const Image byPanel = RunCase(c, pointer);
    const Image byKeys = RunCase(c, Input::Keys);
    // Zero tolerance: one step too many or too few may alter the picture very little, and any
    // allowance could hide it.
    const Comparison comparison = CompareImages(byPanel, byKeys, {0, 0.0});
    EXPECT_TRUE(comparison.matches) << comparison.message;
}

class PanelControls : public testing::TestWithParam<PanelCase> {};

TEST_P(PanelControls, ReachTheFrameOfTheirKeys)
{
    ExpectTheFrameOfItsKeys(GetParam(), Input::ScriptedPointer);
}

// The base frame of the gestures. Cases write later ones as offsets from it, and the panel's line
// and the key's line of a case carry the same offset, since both must act in the same frame.
const unsigned f = firstGesture;

// The columns are the program, the control, the panel run's lines, the key run's lines, and lines
// that both runs share. The default and reset buttons need the last: keys at frames 2 and 3 first
// move the settings away from their defaults, because a button that did nothing would otherwise
// pass.
const std::vector<PanelCase> nuvaroCases = {
    {"nuvaro", "open and closed, nothing else", {}, {}, {}},
    {"nuvaro", "outline check box", Click(checkBoxX, RowY(0), f), {At(f, "key e")}, {}},
    {"nuvaro", "texture check box", Click(checkBoxX, RowY(1), f), {At(f, "key t")}, {}},
    {"nuvaro", "head swing check box", Click(checkBoxX, RowY(2), f + 3), {At(f + 3, "key r")}, {}},
    {"nuvaro", "light motion check box", Click(checkBoxX, RowY(3), f + 5), {At(f + 5, "key l")}, {}},
    {"nuvaro", "thickness + twice",
     Join(Click(raiseButtonX, RowY(4), f), Click(raiseButtonX, RowY(4), f + 4)),
     {At(f, "key kp9"), At(f + 4, "key kp9")}, {}},
    {"nuvaro", "thickness -", Click(lowerButtonX, RowY(4), f), {At(f, "key kp7")}, {}},
    // One step a pixel: 12 pixels to the right are 12 steps up.
    {"nuvaro", "thickness dragged 12 pixels up", Drag(146, 158, RowY(4), f),
     Lines(12, At(f, "key kp9")), {}},
    {"nuvaro", "threshold dragged 4 pixels down", Drag(146, 142, RowY(6), f),
     Lines(4, At(f, "key kp6")), {}},
    {"nuvaro", "threshold + and -",
     Join(Click(raiseButtonX, RowY(6), f), Click(lowerButtonX, RowY(6), f + 4)),
     {At(f, "key kp4"), At(f + 4, "key kp6")}, {}},
    {"nuvaro", "default thickness button", Click(buttonX, RowY(5), f + 4),
     {At(f + 4, "key kp8")}, {At(2, "key kp9"), At(3, "key kp9")}},
    {"nuvaro", "reset button", Click(buttonX, RowY(8), f + 6),
     {At(f + 6, "key kp0")}, {At(2, "key e"), At(2, "key kp7"), At(3, "key kp4")}},
};

// The keys pressed with left shift held: the HDR programs' fine exposure steps.
Lines Shifted(const Lines& keys)
{
    // Shift goes down at frame 2, ahead of the gestures, and comes up one frame after the last
    // key, so that this key still counts as shifted. Keys at f and f + 4 give a release at f + 5.
    return Join(Join({At(2, "hold left shift")}, keys), {At(LastFrame(keys) + 1, "release left shift")});
}


// A drag past a slider's end is matched by enough key presses to reach the limit; surplus presses
// change nothing there. For parvissa's threshold, 25 steps of 0.1 lead from 0.5 to 3, so 30
// presses stop at the same value.
const std::vector<PanelCase> hdrCases = {
    {"orsinek", "read-out check box", Click(checkBoxX, RowY(0), f), {At(f, "key space")}, {}},
    // The panel's step buttons take the fine step.
    {"orsinek", "exposure + twice",
     Join(Click(raiseButtonX, RowY(1), f), Click(raiseButtonX, RowY(1), f + 4)),
     Shifted({At(f, "key kp9"), At(f + 4, "key kp9")}), {}},
    {"orsinek", "exposure -", Click(lowerButtonX, RowY(1), f), Shifted({At(f, "key kp7")}), {}},
    {"orsinek", "exposure dragged 15 pixels up", Drag(sliderMiddle, sliderMiddle + 15, RowY(1), f),
     Shifted(Lines(15, At(f, "key kp9"))), {}},
    {"orsinek", "exposure dragged far below 0", Drag(sliderMiddle, pastLeftEnd, RowY(1), f),
     Shifted(Lines(30, At(f, "key kp7"))), {}},
    {"orsinek", "bloom factor dragged past the slider's right end",
     Drag(sliderMiddle, pastRightEnd, RowY(3), f), Lines(12, At(f, "key kp6")), {}},
    {"orsinek", "bloom factor dragged past the slider's left end",
     Drag(sliderMiddle, pastLeftEnd, RowY(3), f), Lines(12, At(f, "key kp4")), {}},
    {"orsinek", "gamma -", Click(lowerButtonX, RowY(5), f), {At(f, "key kp1")}, {}},
    {"orsinek", "default gamma button", Click(buttonX, RowY(6), f + 4), {At(f + 4, "key kp2")},
     {At(2, "key kp3"), At(3, "key kp3")}},
    {"orsinek", "reset button", Click(buttonX, RowY(7), f + 4), {At(f + 4, "key kp0")},
     {At(2, "key kp9"), At(2, "key kp4"), At(3, "key kp3")}},
    {"parvissa", "read-out check box", Click(checkBoxX, RowY(0), f), {At(f, "key space")}, {}},
    {"parvissa", "threshold dragged past the slider's right end",
     Drag(sliderMiddle, pastRightEnd, RowY(3), f), Lines(30, At(f, "key kp6")), {}},
    {"parvissa", "threshold -", Click(lowerButtonX, RowY(3), f), {At(f, "key kp4")}, {}},
    {"parvissa", "default exposure button", Click(buttonX, RowY(2), f + 4),
     {At(f + 4, "key kp8")}, {At(2, "key kp9")}},
    {"parvissa", "reset button", Click(buttonX, RowY(5), f + 4), {At(f + 4, "key kp0")},
     {At(2, "key kp9"), At(3, "key kp6")}},
};

// RadioX takes the labels that stand before the wanted button in its row: the third head's button
// follows "1" and "2", while the fifth head's is the first of the next row and gets an empty list.
const std::vector<PanelCase> sceneCases = {
    {"kestalin", "heads spinning check box", Click(checkBoxX, RowY(0), f + 2),
     {At(f + 2, "key space")}, {}},
    {"kestalin", "light motion check box", Click(checkBoxX, RowY(1), f), {At(f, "key l")}, {}},
    {"kestalin", "third head's radio button", Click(RadioX({"1", "2"}), RowY(4), f),
     {At(f, "key 3")}, {}},
    {"kestalin", "fifth head's radio button", Click(RadioX({}), RowY(5), f), {At(f, "key 5")}, {}},
    {"kestalin", "focal distance +", Click(raiseButtonX, RowY(6), f), {At(f, "key kp9")}, {}},
    {"kestalin", "focal distance dragged 6 pixels down", Drag(sliderMiddle, sliderMiddle - 6, RowY(6), f),
     Lines(6, At(f, "key kp7")), {}},
    {"kestalin", "in-focus range -", Click(lowerButtonX, RowY(8), f), {At(f, "key kp4")}, {}},
    {"kestalin", "reset button", Click(buttonX, RowY(10), f + 4), {At(f + 4, "key kp0")},
     {At(2, "key 2"), At(3, "key kp6")}},
    {"becquin", "reflection radio button", Click(RadioX({"refraction"}), RowY(1), f),
     {At(f, "key 2")}, {}},
    {"becquin", "room radio button", Click(RadioX({"refraction", "reflection"}), RowY(1), f),
     {At(f, "key 3")}, {}},
    {"becquin", "light motion check box", Click(checkBoxX, RowY(3), f + 1),
     {At(f + 1, "key space")}, {}},
    {"becquin", "water level +", Click(raiseButtonX, RowY(4), f), {At(f, "key kp8")}, {}},
    {"becquin", "wave length dragged far down", Drag(sliderMiddle, pastLeftEnd, RowY(6), f),
     Lines(20, At(f, "key kp5")), {}},
    {"becquin", "wave height +", Click(raiseButtonX, RowY(8), f), {At(f, "key kp1")}, {}},
    {"becquin", "reset button", Click(buttonX, RowY(10), f + 4), {At(f + 4, "key kp0")},
     {At(2, "key kp7"), At(3, "key kp4")}},
};


// Selects the point light in both runs before the panel is worked. The subject decides what the
// rows below it hold: SubjectRow(3) is the directional light's check box at the start, the radius
// after key 7 and the cone angle after key 9.
const Lines pointLight = {At(2, "key 7")};

// Settings that change while a key is held are compared with Held, stepped ones with single
// presses. The subject radio button cases add a second gesture at f + 4 on one of the new
// subject's rows, so the choice must have taken effect by then. Cases with an empty key list
// expect the panel run to leave the picture as it was.
const std::vector<PanelCase> mirrabelCases = {
    {"mirrabel", "open and closed, nothing else", {}, {}, {}},
    {"mirrabel", "plain room radio button", Click(RadioX({}), RowY(roomRow), f), {At(f, "key 1")}, {}},
    {"mirrabel", "normal map room radio button", Click(RadioX({"plain"}), RowY(roomRow), f),
     {At(f, "key 2")}, {}},
    {"mirrabel", "point light subject radio button",
     Join(Click(RadioX({"occlusion", "directional"}), RowY(subjectRow), f),
          Click(raiseButtonX, SubjectRow(3), f + 4)),
     {At(f, "key 7"), At(f + 4, "key kp7")}, {}},
    {"mirrabel", "focus subject radio button",
     Join(Click(RadioX({"spot axis"}), RowY(secondSubjectRow), f),
          Click(checkBoxX, SubjectRow(2), f + 4)),
     {At(f, "key 0"), At(f + 4, "key [.]")}, {}},
    {"mirrabel", "light motion check box", Click(checkBoxX, RowY(lightMotionRow), f),
     {At(f, "key l")}, {}},
    // One pixel of a drag is one 10 ms frame of its held key.
    {"mirrabel", "light direction x dragged 12 pixels up", Drag(dragFrom, dragFrom + 12, SubjectRow(0), f),
     Held("kp6", 12), {}},
    {"mirrabel", "light direction z dragged 7 pixels down", Drag(dragFrom, dragFrom - 7, SubjectRow(2), f),
     Held("kp8", 7), {}},
    {"mirrabel", "light direction y +", Click(raiseButtonX, SubjectRow(1), f), Held("kp9", 1), {}},
    {"mirrabel", "directional light check box", Click(checkBoxX, SubjectRow(3), f),
     {At(f, "key enter")}, {}},
    {"mirrabel", "reset direction button", Click(buttonX, SubjectRow(4), f + 4), {At(f + 4, "key kp0")},
     {At(2, "hold kp4"), At(3, "hold kp3"), At(4, "release kp4"), At(4, "release kp3")}},
    {"mirrabel", "point light radius +", Click(raiseButtonX, SubjectRow(3), f), {At(f, "key kp7")},
     pointLight},
    {"mirrabel", "point light radius dragged past its least", Drag(dragFrom, pastLeftEnd, SubjectRow(3), f),
     Lines(2, At(f, "key kp1")), pointLight},
    {"mirrabel", "point light place y dragged 9 pixels down", Drag(dragFrom, dragFrom - 9, SubjectRow(1), f),
     Held("kp3", 9), pointLight},
    {"mirrabel", "blended volumes check box", Click(checkBoxX, SubjectRow(5), f), {At(f, "key [.]")},
     pointLight},
    {"mirrabel", "volumes' depth test check box", Click(checkBoxX, SubjectRow(6), f),
     {At(f, "key [*]")}, pointLight},
    {"mirrabel", "spot light check box", Click(checkBoxX, SubjectRow(4), f), {At(f, "key enter")},
     {At(2, "key 8")}},
    {"mirrabel", "spot cone angle - twice",
     Join(Click(lowerButtonX, SubjectRow(3), f), Click(lowerButtonX, SubjectRow(3), f + 4)),
     {At(f, "key kp1"), At(f + 4, "key kp1")}, {At(2, "key 9")}},
    {"mirrabel", "occlusion strength -", Click(lowerButtonX, SubjectRow(0), f), {At(f, "key kp1")},
     {At(2, "key 5")}},
    {"mirrabel", "ambient light check box", Click(checkBoxX, SubjectRow(3), f), {At(f, "key [*]")},
     {At(2, "key 5")}},
    {"mirrabel", "focal distance dragged 8 pixels down", Drag(dragFrom, dragFrom - 8, SubjectRow(0), f),
     Held("kp5", 8), {At(2, "key 0")}},
    {"mirrabel", "parallax scale dragged 5 pixels up", Drag(dragFrom, dragFrom + 5, SubjectRow(0), f),
     Held("kp8", 5), {At(2, "key 3")}},
    // The mouse is the panel's while it is open and the camera's again once it is closed.
    {"mirrabel", "pointer moved over the picture turns nothing", {At(f, "motion 900 600")}, {}, {}},
    {"mirrabel", "mouse look back after closing", {}, {}, {}, "motion 700 450"},
    // Keys typed into the panel's text field go to it alone: q quits nothing, a held w moves
    // nothing, Escape leaves the field.
    {"mirrabel", "keys typed into a drag box's text field",
     Join(DoubleClick(dragFrom, SubjectRow(0), f + 4),
          {At(f + 6, "key q"), At(f + 7, "hold w"), At(f + 12, "release w"), At(f + 13, "key escape")}),
     {}, {}},
    {"mirrabel", "held movement keys keep working", {}, {},
     {At(2, "hold w"), At(8, "hold a"), At(12, "release w"), At(20, "release a")}},
};

INSTANTIATE_TEST_SUITE_P(Mirrabel, PanelControls, testing::ValuesIn(mirrabelCases), PanelCaseName);

// A value typed into a held edit's drag box, of any size or form: the program keeps drawing.
// What is not a finite number (1e39 is past a float's range) changes nothing; a huge one moves the
// light as far as the bound on one frame's changes lets it.
struct TypedValue {
    std::string text;
    // True asks just for a difference from the untouched picture, not for a particular one.
    bool changesTheFrame;
};

// A fixture of its own, as its parameter is a typed text and not a PanelCase.
class TypedIntoAHeldEdit : public testing::TestWithParam<TypedValue> {};

TEST_P(TypedIntoAHeldEdit, KeepsTheProgramDrawing)
{
    // The double click turns the drag box of the light direction's x into a text field. The
    // characters follow two frames later, once the field is there to take them.
    Lines typing = DoubleClick(dragFrom, SubjectRow(0), f + 4);
    // One key line a character, all in the same frame and in the order of the text: "1e12" gives
    // key 1, key e, key 1, key 2.
    for (char c : GetParam().text)
        typing.push_back(At(f + 6, "key " + std::string(1, c)));
    // Return confirms the text a frame after its last character, so the value is read complete.
    typing.push_back(At(f + 7, "key return"));
    // The key list is empty, so the same case run with Input::Keys gives the untouched picture to
    // compare with.
    const PanelCase typed{"mirrabel", "direction x typed " + GetParam().text, typing, {}, {}};
    const Image byPanel = RunCase(typed, Input::ScriptedPointer);
    const Image untouched = RunCase(typed, Input::Keys);
    const Comparison comparison = CompareImages(byPanel, untouched, {0, 0.0});
    // Checks both directions: "1e12" fails if the frames are equal, "1e39" if they differ.
    EXPECT_EQ(comparison.matches, !GetParam().changesTheFrame) << comparison.message;
}

INSTANTIATE_TEST_SUITE_P(
    Mirrabel, TypedIntoAHeldEdit,
    testing::Values(TypedValue{"1e12", true}, TypedValue{"-1e30", true}, TypedValue{"1e39", false},
                    TypedValue{"inf", false},
                    TypedValue{"nan", false}, TypedValue{"abc", false}),
    [](const testing::TestParamInfo<TypedValue>& info) {
        // A minus sign is not allowed in a test name, so "-1e30" is named _1e30.
        std::string name;
        for (char c : info.param.text)
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// The same through the X server, as a person's mouse: the real pointer moved and its button
// pressed in the window under a window manager, one control of each program. An X event
// reaches the drain of the frame after the swap it follows: each is sent a frame before its
// scripted twin above.
Lines RealClick(int x, int y, unsigned f)
{
    // The release sent at f - 1 is seen in frame f, the frame of the key it is compared with. The
    // frames are unsigned, so f must be at least 3 or the subtraction wraps round.
    return {At(f - 3, "pointer " + Place(x, y)), At(f - 2, "pointer_button 1"),
            At(f - 1, "pointer_buttonup 1")};
}

Lines RealDrag(int fromX, int toX, int y, unsigned f)
{
    // The whole distance is one motion, sent at f - 1 and seen in frame f. The button is released
    // a frame later, so that the motion is still seen with the button down.
    return {At(f - 3, "pointer " + Place(fromX, y)), At(f - 2, "pointer_button 1"),
            At(f - 1, "pointer " + Place(toX, y)), At(f, "pointer_buttonup 1")};
}

// Separate from PanelControls because Google Test runs every test of a fixture on each of its
// instantiations: sharing it would also send these real pointer lines through the scripted run.
class PanelByTheXServer : public testing::TestWithParam<PanelCase> {};

TEST_P(PanelByTheXServer, ReachesTheFrameOfItsKeys)
{
    ExpectTheFrameOfItsKeys(GetParam(), Input::RealPointer);
}

// Each case repeats the key lines of a scripted case above. If one fails here while its twin
// passes, the fault lies in the way through the X server and not in the control.
INSTANTIATE_TEST_SUITE_P(
    AllPrograms, PanelByTheXServer,
    testing::Values(
        PanelCase{"mirrabel", "light direction x dragged 12 pixels up",
                  RealDrag(dragFrom, dragFrom + 12, SubjectRow(0), f), Held("kp6", 12), {}},
        PanelCase{"nuvaro", "outline check box", RealClick(checkBoxX, RowY(0), f),
                  {At(f, "key e")}, {}},
        PanelCase{"orsinek", "bloom factor dragged past the slider's right end",
                  RealDrag(sliderMiddle, pastRightEnd, RowY(3), f), Lines(12, At(f, "key kp6")), {}},
        PanelCase{"parvissa", "threshold -", RealClick(lowerButtonX, RowY(3), f),
                  {At(f, "key kp4")}, {}},
        PanelCase{"kestalin", "third head's radio button", RealClick(RadioX({"1", "2"}), RowY(4), f),
                  {At(f, "key 3")}, {}},
        PanelCase{"becquin", "water level +", RealClick(raiseButtonX, RowY(4), f),
                  {At(f, "key kp8")}, {}}),
    PanelCaseName);
INSTANTIATE_TEST_SUITE_P(Nuvaro, PanelControls, testing::ValuesIn(nuvaroCases), PanelCaseName);
INSTANTIATE_TEST_SUITE_P(HdrPrograms, PanelControls, testing::ValuesIn(hdrCases), PanelCaseName);
INSTANTIATE_TEST_SUITE_P(ScenePrograms, PanelControls, testing::ValuesIn(sceneCases), PanelCaseName);

}  // namespace
