#include "PanelScripts.h"

namespace panel_scripts {

Lines CaseScript(const PanelCase& c, bool throughPanel)
{
    Lines script = c.before;
    const unsigned closeFrame = CloseFrame(c);
    if (throughPanel) {
        script.push_back(At(1, "key f2"));
        script = Join(script, c.gesture);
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
