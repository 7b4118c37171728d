#include "SettingsPanel.h"

#include "PanelBackEnd.h"
#include "PanelInput.h"

#include <imgui.h>

#include <cfloat>
#include <cmath>

namespace skeleton {

namespace {

// Fixed widths keep every control of a kind at the same place, row under row.
const float stepButtonWidth = 20.0f;
const float sliderWidth = 160.0f;
const float keyColumn = 400.0f;

std::string KeyList(const std::vector<SDLKey>& keys)
{
    std::string list;
    for (SDLKey key : keys)
        list += (list.empty() ? "" : " / ") + SettingTable::KeyName(key);
    return list;
}

void ShowKeys(const std::string& keys)
{
    if (keys.empty())
        return;
    ImGui::SameLine(keyColumn);
    ImGui::TextDisabled("%s", keys.c_str());
}

void NumberRow(const SettingTable::Setting& number)
{
    ImGui::PushID(number.name.c_str());
    if (ImGui::Button("-", ImVec2(stepButtonWidth, 0.0f)))
        number.lower(true);
    ImGui::SameLine();
    if (ImGui::Button("+", ImVec2(stepButtonWidth, 0.0f)))
        number.raise(true);
    ImGui::SameLine();
    ImGui::SetNextItemWidth(sliderWidth);
    float shown = number.value();
    bool moved;
    if (std::isfinite(number.lowest) && std::isfinite(number.highest)) {
        moved = ImGui::SliderFloat("##value", &shown, number.lowest, number.highest, "%.3f");
    } else {
        // One step a pixel; a side without a limit has none here either.
        const float lowest = std::isfinite(number.lowest) ? number.lowest : -FLT_MAX;
        const float highest = std::isfinite(number.highest) ? number.highest : FLT_MAX;
        moved = ImGui::DragFloat("##value", &shown, number.step, lowest, highest, "%.3f");
    }
    if (moved)
        SettingTable::StepTowards(number, shown);
    ImGui::SameLine();
    ImGui::TextUnformatted(number.name.c_str());
    std::string keys = SettingTable::KeyName(number.lowerKey) + " / " +
                       SettingTable::KeyName(number.raiseKey);
    if (number.shiftForFine)
        keys += ", fine with left Shift";
    ShowKeys(keys);
    ImGui::PopID();
}

// A held key's edit: one pixel of the drag, or a click of a step button, is one change of
// perPixel, the program's own change run once for each.
void HeldRow(const SettingTable::Setting& held)
{
    ImGui::PushID(held.name.c_str());
    if (ImGui::Button("-", ImVec2(stepButtonWidth, 0.0f)))
        held.change(-held.perPixel);
    ImGui::SameLine();
    if (ImGui::Button("+", ImVec2(stepButtonWidth, 0.0f)))
        held.change(held.perPixel);
    ImGui::SameLine();
    ImGui::SetNextItemWidth(sliderWidth);
    const float before = held.value();
    float shown = before;
    // Unrounded, so that every pixel counts however small its change.
    if (ImGui::DragFloat("##value", &shown, held.perPixel, -FLT_MAX, FLT_MAX, "%.4f",
                         ImGuiSliderFlags_NoRoundToFormat))
        SettingTable::ChangeHeld(held, shown - before);
    ImGui::SameLine();
    ImGui::TextUnformatted(held.name.c_str());
    ShowKeys(held.heldKeys);
    ImGui::PopID();
}

void ChoiceRows(const SettingTable::Setting& choice)
{
    // The name on a row of its own, then rows of four options, the keys after the last.
    const size_t perRow = 4;
    ImGui::PushID(choice.name.c_str());
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(choice.name.c_str());
    const int chosen = choice.chosen();
    std::vector<SDLKey> keys;
    for (size_t i = 0; i < choice.options.size(); ++i) {
        const SettingTable::Option& option = choice.options[i];
        if (i % perRow != 0)
            ImGui::SameLine();
        if (ImGui::RadioButton(option.name.c_str(), static_cast<int>(i) == chosen))
            option.choose();
        keys.push_back(option.key);
        if (i % perRow == perRow - 1 || i + 1 == choice.options.size()) {
            ShowKeys(KeyList(keys));
            keys.clear();
        }
    }
    ImGui::PopID();
}

}  // namespace

SettingsPanel::SettingsPanel(const std::string& program, const SettingTable& table)
    : title(program + " settings (F2 hides)"), table(table)
{
}

SettingsPanel::~SettingsPanel()
{
    if (!started)
        return;
    panel_back_end::Stop();
    ImGui::DestroyContext();
}

void SettingsPanel::Start()
{
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::StyleColorsDark();
    panel_input::Start();
    panel_back_end::Start();
    started = true;
}

bool SettingsPanel::HandleEvent(const SDL_Event& event)
{
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F2) {
        open = !open;
        if (open && !started)
            Start();
        return true;
    }
    if (!open)
        return false;
    return panel_input::HandleEvent(event);
}

bool SettingsPanel::Typing() const
{
    return open && started && ImGui::GetIO().WantTextInput;
}

bool SettingsPanel::TakesKey(const SDL_Event& event)
{
    // F2 still closes it.
    if ((event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) || event.key.keysym.sym == SDLK_F2 ||
        !Typing())
        return false;
    panel_input::HandleEvent(event);
    return true;
}

void SettingsPanel::Update()
{
    built = false;
    if (!open)
        return;
    panel_input::BeginFrame();
    panel_back_end::NewFrame();
    ImGui::NewFrame();
    panel_input::EndFrame();
    BuildWindow();
    ImGui::Render();
    built = true;
}

void SettingsPanel::BuildWindow()
{
    ImGui::SetNextWindowPos(ImVec2(10.0f, 10.0f), ImGuiCond_FirstUseEver);
    // The picture shows through a little.
    ImGui::SetNextWindowBgAlpha(0.8f);
    ImGui::Begin(title.c_str(), nullptr,
                 ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings);
    for (const SettingTable::Setting& setting : table.Settings()) {
        if (!setting.Available())
            continue;
        switch (setting.kind) {
        case SettingTable::Setting::Kind::Switch: {
            bool on = setting.isOn();
            if (ImGui::Checkbox(setting.name.c_str(), &on))
                setting.run();
            ShowKeys(KeyList(setting.keys));
            break;
        }
        case SettingTable::Setting::Kind::Number: NumberRow(setting); break;
        case SettingTable::Setting::Kind::Held: HeldRow(setting); break;
        case SettingTable::Setting::Kind::Choice: ChoiceRows(setting); break;
        case SettingTable::Setting::Kind::Button:
            if (ImGui::Button(setting.name.c_str()))
                setting.run();
            ShowKeys(KeyList(setting.keys));
            break;
        }
        if (!setting.note.empty())
            ImGui::TextDisabled("  %s", setting.note.c_str());
    }
    ImGui::Separator();
    for (const auto& note : table.KeyNotes()) {
        ImGui::TextUnformatted(note.second.c_str());
        ShowKeys(note.first);
    }
    for (const auto& key : SharedKeys()) {
        ImGui::TextUnformatted(key.second);
        ShowKeys(key.first);
    }
    ImGui::End();
}

void SettingsPanel::Draw()
{
    if (!open || !built)
        return;
    panel_back_end::Draw(ImGui::GetDrawData());
}

}  // namespace skeleton
