#include "ParvissaSettings.h"

namespace parvissa {

skeleton::SettingTable MakeSettingTable(Settings& settings)
{
    using Table = skeleton::SettingTable;
    const Settings defaults;
    Table table;
    hdr_demo::AddSharedSettings(table, settings.exposure, settings.showText);
    // Up to about 3: the last step up is taken from about 2.9. Down to about 1.5e-08, where the
    // steps stop.
    table.Add(Table::Number("Bright-pass threshold", settings.threshold)
                  .Default(defaults.threshold)
                  .Step(0.1f)
                  .Lowest(0.0f)
                  .Highest(3.0f)
                  .StepsUpBelow(2.9f)
                  .Keys(SDLK_KP4, SDLK_KP6)
                  .ResetKey(SDLK_KP5));
    table.Add(Table::Button("Reset all")
                  .Resets(settings.exposure, defaults.exposure)
                  .Resets(settings.threshold, defaults.threshold)
                  .Key(SDLK_KP0));
    return table;
}

}  // namespace parvissa
