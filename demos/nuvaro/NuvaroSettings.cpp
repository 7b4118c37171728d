#include "NuvaroSettings.h"

namespace nuvaro {

skeleton::SettingTable MakeSettingTable(Settings& settings)
{
    using Table = skeleton::SettingTable;
    const Settings defaults;
    Table table;
    table.Add(Table::Switch("Outline", settings.edges).Key(SDLK_e));
    table.Add(Table::Switch("Texture", settings.textured).Key(SDLK_t));
    table.Add(Table::Switch("Head swing", settings.rotate).Key(SDLK_r));
    table.Add(Table::Switch("Light motion", settings.lightRotate).Key(SDLK_l));
    // The keys set neither value a limit; the panel's drag keeps to where an outline shows (at a
    // thickness of 0 the filter samples the pixel itself and finds no edge).
    table.Add(Table::Number("Outline thickness", settings.thickness)
                  .Default(defaults.thickness)
                  .Step(0.1f)
                  .PanelRange(0.0f, 5.0f)
                  .Keys(SDLK_KP7, SDLK_KP9)
                  .ResetKey(SDLK_KP8));
    // Below 0 ink covers every pixel, and the picture goes dark; past 2 hardly an edge is drawn.
    table.Add(Table::Number("Outline threshold", settings.threshold)
                  .Default(defaults.threshold)
                  .Step(0.05f)
                  .PanelRange(0.0f, 2.0f)
                  .Keys(SDLK_KP6, SDLK_KP4)
                  .ResetKey(SDLK_KP5));
    table.Add(Table::Button("Reset outline and motion")
                  .Resets(settings.edges, defaults.edges)
                  .Resets(settings.thickness, defaults.thickness)
                  .Resets(settings.threshold, defaults.threshold)
                  .Resets(settings.lightAngle, defaults.lightAngle)
                  .Resets(settings.angle, defaults.angle)
                  .Key(SDLK_KP0));
    return table;
}

}  // namespace nuvaro
