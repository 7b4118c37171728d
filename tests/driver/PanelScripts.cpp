/*
 * Turns a panel case into the script lines of one run, worked either with the mouse in the F2
 * panel or by the case's keys. CaseScript puts the preparing lines first, then one of the two
 * ways, then the line for after closing, if there is one. Gestures are written for a panel at (10,
 * 10); where PanelOrigin gives another corner, Moved shifts their coordinates.
 */
#include "PanelScripts.h"

#include <sstream>

namespace panel_scripts {

namespace {

// "at F motion X Y", "at F button B X Y", "at F buttonup B X Y", "at F pointer X Y": the place
// moved by (dx, dy); every other line as it is.
std::string Moved(const std::string& line, int dx, int dy)
{
    std::istringstream words(line);
    std::vector<std::string> word;
    for (std::string w; words >> w;)
        word.push_back(w);
    // The index of X: 3 in "at 4 motion 28 46", 4 in "at 4 button 1 28 46"; 0 marks a line without
    // a place.
    const size_t placed = word.size() >= 4 && (word[2] == "motion" || word[2] == "pointer")   ? 3
                          : word.size() >= 5 && (word[2] == "button" || word[2] == "buttonup") ? 4
                                                                                              : 0;
    if (placed == 0 || placed + 2 != word.size())
        return line;
    word[placed] = std::to_string(std::stoi(word[placed]) + dx);
    word[placed + 1] = std::to_string(std::stoi(word[placed + 1]) + dy);
    std::string moved;
    for (const std::string& w : word)
        moved += (moved.empty() ? "" : " ") + w;
    return moved;
}

}  // namespace

PanelPlace PanelOrigin(const std::string& program)
{
    if (program == "orsinek")
        return {1024 - 10 - 696, 512 - 10 - 270};
    if (program == "parvissa")
        return {1024 - 10 - 696, 512 - 10 - 224};
    return {10, 10};
}

Lines CaseScript(const PanelCase& c, bool throughPanel)
{
    Lines script = c.before;
    // Counts gesture and keys whichever way is played, so both runs share their frames: mirrabel's
    // drag ends in frame 5, but its key is released in 16, so both take 18.
    const unsigned closeFrame = CloseFrame(c);
    if (throughPanel) {
        script.push_back(At(1, "key f2"));
        // Only the distance from (10, 10) is added: 308 right and 222 down for orsinek, whose
        // corner is (318, 232).
        const PanelPlace origin = PanelOrigin(c.program);
        for (const std::string& line : c.gesture)
            script.push_back(Moved(line, origin.left - 10, origin.top - 10));
        script.push_back(At(closeFrame, "key f2"));
    } else {
        script = Join(script, c.keys);
    }
    if (!c.afterClosing.empty())
        script.push_back(At(closeFrame + 1, c.afterClosing));
    return script;
}

const std::vector<PanelCase>& OneControlEach()
{
    const unsigned f = firstGesture;
    static const std::vector<PanelCase> cases = {
        {"nuvaro", "outline check box", Click(checkBoxX, RowY(0), f), {At(f, "key e")}, {}},
        {"kestalin", "third head's radio button", Click(RadioX({"1", "2"}), RowY(4), f), {At(f, "key 3")}, {}},
        {"becquin", "water level +", Click(raiseButtonX, RowY(4), f), {At(f, "key kp8")}, {}},
        {"orsinek", "bloom factor dragged past the slider's right end",
         Drag(sliderMiddle, pastRightEnd, RowY(3), f), Lines(12, At(f, "key kp6")), {}},
        {"parvissa", "threshold -", Click(lowerButtonX, RowY(3), f), {At(f, "key kp4")}, {}},
        // One pixel of a drag is one 10 ms frame of its held key.
        {"mirrabel", "light direction x dragged 12 pixels up", Drag(dragFrom, dragFrom + 12, SubjectRow(0), f),
         Held("kp6", 12), {}},
    };
    return cases;
}

}  // namespace panel_scripts
