#include "OrsinekSettings.h"

namespace orsinek {

skeleton::SettingTable MakeSettingTable(Settings& settings)
{
    using Table = skeleton::SettingTable;
    const Settings defaults;
    Table table;
    hdr_demo::AddSharedSettings(table, settings.exposure, settings.showText);
    // The last step up is taken from about 0.9 and lands on 1.0000001; the last step down from
    // about 0.1 lands on about 1.5e-08, where the steps stop.
    table.Add(Table::Number("Bloom factor", settings.factor)
                  .Default(defaults.factor)
                  .Step(0.1f)
                  .Lowest(0.0f)
                  .Highest(1.0f)
                  .Keys(SDLK_KP4, SDLK_KP6)
                  .ResetKey(SDLK_KP5));
    // Never below 0.05 or so; past 3 the picture is black but for the sun.
    table.Add(Table::Number("Gamma", settings.gamma)
                  .Default(defaults.gamma)
                  .Step(0.1f)
                  .Lowest(0.0f)
                  .PanelRange(0.0f, 3.0f)
                  .Keys(SDLK_KP1, SDLK_KP3)
                  .ResetKey(SDLK_KP2));
    table.Add(Table::Button("Reset all")
                  .Resets(settings.exposure, defaults.exposure)
                  .Resets(settings.factor, defaults.factor)
                  .Resets(settings.gamma, defaults.gamma)
                  .Key(SDLK_KP0));
    return table;
}

}  // namespace orsinek
