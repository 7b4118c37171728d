// The settings panel (F2) worked with the mouse as a user works it: each control, through
// pointer motion and button events at the panel's places, reaches the same setting in the same
// frame as its keys. Every case opens the panel, works the control, closes the panel and then
// compares a later frame, bit for bit, with a run that pressed the keys and never opened it.
#include "ProgramRun.h"
#include "ReferenceImage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Where the panel's controls are, from Dear ImGui's default style: the window at (10, 10), a
// title bar of 19 pixels, 8 of padding, rows 19 pixels high 4 apart.
int RowY(int row)
{
    return 10 + 19 + 8 + 23 * row + 9;
}
const int checkBoxX = 28;
const int lowerButtonX = 28;
const int raiseButtonX = 52;
const int sliderLeft = 66, sliderRight = 226;
const int buttonX = 40;

std::string At(unsigned frame, const std::string& action)
{
    return "at " + std::to_string(frame) + " " + action;
}

std::string Place(int x, int y)
{
    return std::to_string(x) + " " + std::to_string(y);
}

// A click whose release comes in frame f: a button acts on its release.
Lines Click(int x, int y, unsigned f)
{
    return {At(f - 2, "motion " + Place(x, y)), At(f - 1, "button 1 " + Place(x, y)),
            At(f, "buttonup 1 " + Place(x, y))};
}

// Press at the start, the pointer moved to the end in frame f, released in frame f + 1.
Lines Drag(int fromX, int toX, int y, unsigned f)
{
    return {At(f - 2, "motion " + Place(fromX, y)), At(f - 1, "button 1 " + Place(fromX, y)),
            At(f, "motion " + Place(toX, y)), At(f + 1, "buttonup 1 " + Place(toX, y))};
}

Lines Join(Lines first, const Lines& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The frames every case keeps to: the panel opens in frame 1, the gestures act from frame 4
// on, the panel closes in frame closeFrame and frame compareFrame is compared.
const unsigned firstGesture = 4;
const unsigned closeFrame = 24;
const unsigned compareFrame = 26;

struct PanelCase {
    std::string program;
    std::string control;
    Lines gesture;  // at the panel, between frames 2 and closeFrame - 1
    Lines keys;     // the same change by its keys, "at FRAME key NAME" lines
    Lines before;   // in both runs (a program put in a state the control needs)
};

std::ostream& operator<<(std::ostream& out, const PanelCase& c)
{
    return out << c.program << ": " << c.control;
}

Image RunCase(const PanelCase& c, bool throughPanel)
{
    ProgramRun run(c.program);
    for (const std::string& line : c.before)
        run.Script(line);
    if (throughPanel) {
        run.Script(At(1, "key f2"));
        for (const std::string& line : c.gesture)
            run.Script(line);
        run.Script(At(closeFrame, "key f2"));
    } else {
        for (const std::string& line : c.keys)
            run.Script(line);
    }
    return run.RunToFrame(compareFrame);
}

class PanelControls : public testing::TestWithParam<PanelCase> {};

TEST_P(PanelControls, ReachTheFrameOfTheirKeys)
{
    const PanelCase& c = GetParam();
    const Image byPanel = RunCase(c, true);
    const Image byKeys = RunCase(c, false);
    const Comparison comparison = CompareImages(byPanel, byKeys, {0, 0.0});
    EXPECT_TRUE(comparison.matches) << comparison.message;
}

const unsigned f = firstGesture;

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

// Every key pressed in frame f with left shift held: the HDR programs' fine exposure steps.
Lines Shifted(const Lines& keys)
{
    return Join(Join({At(2, "hold left shift")}, keys), {At(closeFrame, "release left shift")});
}

const int sliderMiddle = (sliderLeft + sliderRight) / 2;
const int pastRightEnd = 600, pastLeftEnd = 2;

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

// Radio buttons: a circle of 19 pixels, 4 to the label (7 pixels a letter), 4 to the next.
int RadioX(const std::vector<std::string>& labelsBefore)
{
    int x = 28;
    for (const std::string& label : labelsBefore)
        x += 19 + 4 + 7 * static_cast<int>(label.size()) + 4;
    return x;
}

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

INSTANTIATE_TEST_SUITE_P(Nuvaro, PanelControls, testing::ValuesIn(nuvaroCases));
INSTANTIATE_TEST_SUITE_P(HdrPrograms, PanelControls, testing::ValuesIn(hdrCases));
INSTANTIATE_TEST_SUITE_P(ScenePrograms, PanelControls, testing::ValuesIn(sceneCases));

}  // namespace
