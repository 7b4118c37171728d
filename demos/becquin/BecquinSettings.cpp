#include "BecquinSettings.h"

namespace becquin {

skeleton::SettingTable MakeSettingTable(WaterState& state)
{
    using Table = skeleton::SettingTable;
    const WaterState defaults;
    const float step = 0.1f;
    Table table;
    table.Add(Table::Choice("View", state.mode, 1)
                  .Add("refraction", SDLK_1)
                  .Add("reflection", SDLK_2)
                  .Add("room", SDLK_3)
                  .Add("water scene", SDLK_4));
    table.Add(Table::Switch("View swing", state.swinging).Key(SDLK_r));
    table.Add(Table::Switch("Light motion", state.lightMoving).Key(SDLK_SPACE));
    // Shown as the water's height: the offset measures how far it went down. The room runs from
    // -1 to 1, so the panel keeps the water between its floor and its ceiling.
    table.Add(Table::Number("Water level", state.waterOffset)
                  .Default(defaults.waterOffset)
                  .Step(step)
                  .PanelRange(-1.0f, 1.0f)
                  .Keys(SDLK_KP8, SDLK_KP7)
                  .ResetKey(SDLK_KP9)
                  .ShownNegated());
    // Never 0: a step down is taken only from above one step.
    table.Add(Table::Number("Wave length", state.waveLen)
                  .Default(defaults.waveLen)
                  .Step(step)
                  .Above(0.0f)
                  .PanelRange(0.0f, 5.0f)
                  .Keys(SDLK_KP5, SDLK_KP4)
                  .ResetKey(SDLK_KP6));
    table.Add(Table::Number("Wave height", state.waveHeight)
                  .Default(defaults.waveHeight)
                  .Step(step)
                  .Above(0.0f)
                  .PanelRange(0.0f, 5.0f)
                  .Keys(SDLK_KP2, SDLK_KP1)
                  .ResetKey(SDLK_KP3));
    table.Add(Table::Button("Reset water and motion")
                  .Resets(state.lightPhase, defaults.lightPhase)
                  .Resets(state.swingPhase, defaults.swingPhase)
                  .Resets(state.waterOffset, defaults.waterOffset)
                  .Resets(state.waveLen, defaults.waveLen)
                  .Resets(state.waveHeight, defaults.waveHeight)
                  .Key(SDLK_KP0));
    return table;
}

}  // namespace becquin
