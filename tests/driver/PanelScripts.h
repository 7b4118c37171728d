#pragma once

#include "DriverScripts.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

// The settings panel (F2) worked with the mouse: where its controls are, the gestures on them
// as script lines, and the cases whose run through the panel reaches the same frame as a run
// that pressed the keys. The desktop's panel tests and the web pages' tests play them.
namespace panel_scripts {

using Lines = std::vector<std::string>;
using driver_scripts::At;

// Where the panel's controls are, from Dear ImGui's default style: the window at (10, 10), a
// title bar of 19 pixels, 8 of padding, rows 19 pixels high 4 apart. A program whose panel
// opens elsewhere (PanelOrigin) has its gestures moved there by CaseScript.
inline int RowY(int row)
{
    return 10 + 19 + 8 + 23 * row + 9;
}
const int checkBoxX = 28;
const int lowerButtonX = 28;
const int raiseButtonX = 52;
const int sliderLeft = 66, sliderRight = 226;
const int buttonX = 40;

inline std::string Place(int x, int y)
{
    return std::to_string(x) + " " + std::to_string(y);
}

// A click whose release comes in frame f: a button acts on its release.
inline Lines Click(int x, int y, unsigned f)
{
    return {At(f - 2, "motion " + Place(x, y)), At(f - 1, "button 1 " + Place(x, y)),
            At(f, "buttonup 1 " + Place(x, y))};
}

// Two clicks, the second's release in frame f: a drag box's value becomes a text field.
inline Lines DoubleClick(int x, int y, unsigned f)
{
    return {At(f - 4, "motion " + Place(x, y)), At(f - 3, "button 1 " + Place(x, y)),
            At(f - 2, "buttonup 1 " + Place(x, y)), At(f - 1, "button 1 " + Place(x, y)),
            At(f, "buttonup 1 " + Place(x, y))};
}

// Press at the start, the pointer moved to the end in frame f, released in frame f + 1.
inline Lines Drag(int fromX, int toX, int y, unsigned f)
{
    return {At(f - 2, "motion " + Place(fromX, y)), At(f - 1, "button 1 " + Place(fromX, y)),
            At(f, "motion " + Place(toX, y)), At(f + 1, "buttonup 1 " + Place(toX, y))};
}

inline Lines Join(Lines first, const Lines& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The frames every case keeps to: the panel opens in frame 1, the gestures act from frame 4
// on, the panel closes two frames after the case's last line and a frame two after that is
// compared (a frame of mirrabel's costs a quarter of a second).
const unsigned firstGesture = 4;

struct PanelCase {
    std::string program;
    std::string control;
    Lines gesture;  // at the panel, from frame 2 on
    Lines keys;     // the same change by its keys, "at FRAME key NAME" lines
    Lines before;   // in both runs (a program put in a state the control needs)
    std::string afterClosing = {};  // in both runs, the frame after the panel closes
};

// The top-left corner of a program's panel as it opens: (10, 10), or for the light-probe
// programs, whose panel opens at the bottom right of their 1024 x 512 window, 10 pixels in from
// that corner (the size of their panel as the headless panel tests measure it: 696 x 270 and
// 696 x 224).
struct PanelPlace {
    int left, top;
};
PanelPlace PanelOrigin(const std::string& program);

// For a test's messages.
inline std::ostream& operator<<(std::ostream& out, const PanelCase& c)
{
    return out << c.program << ": " << c.control;
}

// The last frame the lines act in.
inline unsigned LastFrame(const Lines& lines)
{
    unsigned last = 0;
    for (const std::string& line : lines)
        last = std::max(last, static_cast<unsigned>(std::stoul(line.substr(line.find(' ') + 1))));
    return last;
}

inline unsigned CloseFrame(const PanelCase& c)
{
    return std::max({LastFrame(c.gesture), LastFrame(c.keys), LastFrame(c.before), firstGesture}) + 2;
}

// Radio buttons: a circle of 19 pixels, 4 to the label (7 pixels a letter), 4 to the next.
inline int RadioX(const std::vector<std::string>& labelsBefore)
{
    int x = 28;
    for (const std::string& label : labelsBefore)
        x += 19 + 4 + 7 * static_cast<int>(label.size()) + 4;
    return x;
}

const int sliderMiddle = (sliderLeft + sliderRight) / 2;
const int pastRightEnd = 600, pastLeftEnd = 2;
const int dragFrom = sliderMiddle;

// mirrabel's rows: the room program's and the keypad subject's names and radio buttons, light
// motion, then the subject's own rows from row 6 on.
const int roomRow = 1, subjectRow = 3, secondSubjectRow = 4, lightMotionRow = 5;
inline int SubjectRow(int row)
{
    return RowY(6 + row);
}
// Held from frame f for count frames: a held keypad edit that many frames long.
inline Lines Held(const std::string& key, unsigned count, unsigned f = firstGesture)
{
    return {At(f, "hold " + key), At(f + count, "release " + key)};
}

// The lines of a case's run, through the panel (F2 in frame 1, the gesture, F2 again in the
// close frame) or by its keys; the frame to compare is ComparedFrame.
Lines CaseScript(const PanelCase& c, bool throughPanel);
inline unsigned ComparedFrame(const PanelCase& c)
{
    return CloseFrame(c) + 2;
}

// One control of each program.
const std::vector<PanelCase>& OneControlEach();

}  // namespace panel_scripts
