#include "SettingsPanel.h"

#include "PanelBackEnd.h"
#include "PanelInput.h"

#include <imgui.h>

#include <cctype>
#include <cfloat>
#include <cmath>
#include <variant>

namespace skeleton {

namespace {

// Fixed widths keep every control of a kind at the same place, row under row.
const float stepButtonWidth = 20.0f;
const float sliderWidth = 160.0f;
const float keyColumn = 400.0f;

void ShowKeys(const std::string& keys)
{
    if (keys.empty())
        return;
    ImGui::SameLine(keyColumn);
    ImGui::TextDisabled("%s", keys.c_str());
}

// The value as the program's read-outs write it (6 significant digits, %g's choice of fixed or
// exponent): a slider's end shows the value the program uses, not a rounding of it.
const char* const valueFormat = "%g";

std::string WithLowercaseInitial(std::string name)
{
    if (!name.empty())
        name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    return name;
}

void SwitchRow(const SettingTable::Switch& flag)
{
    bool on = *flag.flag;
    if (ImGui::Checkbox(flag.name.c_str(), &on))
        flag.Toggle();
    ShowKeys(SettingTable::KeyList(flag.keys));
}

// The step buttons take the finest step; a drag box moves one finest step a pixel, within the
// panel's range where the keys set no limit.
void NumberRow(const SettingTable::Number& number)
{
    // Down and up as shown: a number shown negated steps the other way.
    const int down = number.shownNegated ? 1 : -1;
    ImGui::PushID(number.name.c_str());
    if (ImGui::Button("-", ImVec2(stepButtonWidth, 0.0f)))
        number.Press(down, true);
    ImGui::SameLine();
    if (ImGui::Button("+", ImVec2(stepButtonWidth, 0.0f)))
        number.Press(-down, true);
    ImGui::SameLine();
    ImGui::SetNextItemWidth(sliderWidth);
    float shown = number.Shown();
    const ImGuiSliderFlags flags = ImGuiSliderFlags_NoRoundToFormat;
    const bool moved =
        number.HasSlider()
            ? ImGui::SliderFloat("##value", &shown, number.PanelLowest(), number.PanelHighest(),
                                 valueFormat, flags)
            : ImGui::DragFloat("##value", &shown, number.FinestStep(), number.PanelLowest(),
                               number.PanelHighest(), valueFormat, flags);
    if (moved)
        number.MoveTowards(shown);
    ImGui::SameLine();
    ImGui::TextUnformatted(number.name.c_str());
    ShowKeys(SettingTable::StepKeys(number));
    if (number.resetKey != SDLK_UNKNOWN) {
        if (ImGui::Button(("Default " + WithLowercaseInitial(number.name)).c_str()))
            number.Reset();
        ShowKeys(SettingTable::KeyName(number.resetKey));
    }
    ImGui::PopID();
}

// A held key's edit: one pixel of the drag, or a click of a step button, is one change of
// perPixel, the program's own change run once for each.
void HeldRow(const SettingTable::Held& held)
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
        held.ChangeBy(shown - before);
    ImGui::SameLine();
    ImGui::TextUnformatted(held.name.c_str());
    ShowKeys(held.heldKeys);
    ImGui::PopID();
}

void ChoiceRows(const SettingTable::Choice& choice)
{
    // The name on a row of its own, then rows of four options, the keys after the last.
    const size_t perRow = 4;
    ImGui::PushID(choice.name.c_str());
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(choice.name.c_str());
    const int chosen = choice.Chosen();
    std::vector<SDLKey> keys;
    for (size_t i = 0; i < choice.options.size(); ++i) {
        const SettingTable::Choice::Option& option = choice.options[i];
        if (i % perRow != 0)
            ImGui::SameLine();
        if (ImGui::RadioButton(option.name.c_str(), static_cast<int>(i) == chosen))
            choice.Choose(i);
        keys.push_back(option.key);
        if (i % perRow == perRow - 1 || i + 1 == choice.options.size()) {
            ShowKeys(SettingTable::KeyList(keys));
            keys.clear();
        }
    }
    ImGui::PopID();
}

void ButtonRow(const SettingTable::Button& button)
{
    if (ImGui::Button(button.name.c_str()))
        button.Press();
    ShowKeys(SettingTable::KeyList(button.keys));
}

void Row(const SettingTable::Switch& flag) { SwitchRow(flag); }
void Row(const SettingTable::Number& number) { NumberRow(number); }
void Row(const SettingTable::Held& held) { HeldRow(held); }
void Row(const SettingTable::Choice& choice) { ChoiceRows(choice); }
void Row(const SettingTable::Button& button) { ButtonRow(button); }

}  // namespace

std::string PanelTitle(const std::string& program)
{
    return program + " settings (F2 hides)";
}

SettingsPanel::SettingsPanel(const std::string& program, const SettingTable& table,
                             PanelCorner corner)
    : title(PanelTitle(program)), table(table), corner(corner)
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
        // Closing keeps the context, so a later opening does not run Start again.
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

// Claims keys while a text field is being typed in, whatever panel_input::HandleEvent returns,
// which is false for keys. An event taken here must not go to HandleEvent as well, or its
// character would be entered twice.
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
    BuildSettingsWindow(title, table, corner);
    ImGui::Render();
    built = true;
}

void BuildSettingsWindow(const std::string& title, const SettingTable& table, PanelCorner corner)
{
    // 10 pixels in from the corner.
    const float margin = 10.0f;
    if (corner == PanelCorner::BottomRight) {
        const ImVec2 display = ImGui::GetIO().DisplaySize;
        ImGui::SetNextWindowPos(ImVec2(display.x - margin, display.y - margin),
                                ImGuiCond_FirstUseEver, ImVec2(1.0f, 1.0f));
    } else {
        ImGui::SetNextWindowPos(ImVec2(margin, margin), ImGuiCond_FirstUseEver);
    }
    // The picture shows through a little.
    ImGui::SetNextWindowBgAlpha(0.8f);
    ImGui::Begin(title.c_str(), nullptr,
                 ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings);
    for (const SettingTable::Row& row : table.Rows()) {
        if (!row.Available())
            continue;
        std::visit([](const auto& setting) { Row(setting); }, row.setting);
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
