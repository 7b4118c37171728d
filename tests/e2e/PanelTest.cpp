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

INSTANTIATE_TEST_SUITE_P(Nuvaro, PanelControls, testing::ValuesIn(nuvaroCases));

}  // namespace
