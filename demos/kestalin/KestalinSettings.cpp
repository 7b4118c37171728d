/*
 * Works out which head the focus rests on and builds the table of keys and panel controls that
 * edit one FocusState. Choosing a head only writes the focal distance; the head shown as chosen is
 * worked out afresh from distance and range, so it also follows changes made by the other
 * controls. The callbacks refer to the state passed in, which must therefore outlive the table.
 */
#include "KestalinSettings.h"

#include <cmath>
#include <string>

namespace kestalin {

const float headDistances[5] = {9.0f, 12.5f, 17.5f, 21.0f, 25.0f};

int HeadInFocus(const FocusState& state)
{
    int nearest = -1;
    for (int i = 0; i < 5; ++i) {
        const float off = std::fabs(state.focalDistance - headDistances[i]);
        // The strict comparison keeps the lower index on a tie: at distance 15 with range 3, heads
        // 2 and 3 are both 2.5 away and index 1 stays. A range of 0 or less gives -1.
        if (off < state.focalRange &&
            (nearest < 0 || off < std::fabs(state.focalDistance - headDistances[nearest])))
            nearest = i;
    }
    return nearest;
}

skeleton::SettingTable MakeSettingTable(FocusState& state)
{
    using Table = skeleton::SettingTable;
    const FocusState defaults;
    const float focalStep = 0.5f;
    Table table;
    table.Add(Table::Switch("Heads spinning", state.spin).Key(SDLK_SPACE));
    table.Add(Table::Switch("Light motion", state.lightRotate).Key(SDLK_l));
    table.Add(Table::Switch("Scene swing", state.rotate).Key(SDLK_r));
    Table::Choice heads("Focus on head", [&state] { return HeadInFocus(state); });
    for (int i = 0; i < 5; ++i) {
        const float distance = headDistances[i];
        // distance is captured by value because it ends with each turn of the loop.
        heads.Add(std::to_string(i + 1), static_cast<SDLKey>(SDLK_1 + i),
                  [&state, distance] { state.focalDistance = distance; });
    }
    table.Add(heads);
    // The keys set neither value a limit. The panel's drag keeps the focus from the eye to past
    // the farthest head, and the range from none (everything blurred) to all five heads sharp.
    table.Add(Table::Number("Focal distance", state.focalDistance)
                  .Default(defaults.focalDistance)
                  .Step(focalStep)
                  .PanelRange(0.0f, 30.0f)
                  .Keys(SDLK_KP7, SDLK_KP9)
                  .ResetKey(SDLK_KP8));
    table.Add(Table::Number("In-focus range", state.focalRange)
                  .Default(defaults.focalRange)
                  .Step(focalStep)
                  .PanelRange(0.0f, 20.0f)
                  .Keys(SDLK_KP4, SDLK_KP6)
                  .ResetKey(SDLK_KP5));
    table.Add(Table::Button("Reset focus and spin")
                  .Resets(state.focalDistance, defaults.focalDistance)
                  .Resets(state.focalRange, defaults.focalRange)
                  .Resets(state.spinAngle, defaults.spinAngle)
                  .Key(SDLK_KP0));
    return table;
}

}  // namespace kestalin
