// The settings panel's window, as the programs build it from their tables, worked with no window
// and no OpenGL: a Dear ImGui context with its font atlas, SDL 1.2's events passed on as a drain
// passes them, and each control found by its label (its ImGui id within the panel's window; its
// place is what ImGui records for it as the window is built), never by a pixel coordinate.
#include "FakeTicks.h"
#include "HdrDemo.h"
#include "PanelEvents.h"
#include "PanelInput.h"
#include "PanelScripts.h"
#include "ProgramTables.h"
#include "SettingsPanel.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

namespace {

using skeleton::SettingTable;

// One program's panel, opened, run frame by frame as the program's loop runs it.
class HeadlessPanel {
public:
    HeadlessPanel(const SettingTable& table, const std::string& program,
                  skeleton::PanelCorner corner = skeleton::PanelCorner::TopLeft,
                  ImVec2 display = ImVec2(1280, 800))
        : table(table), title(skeleton::PanelTitle(program)), corner(corner), display(display)
    {
        ImGui::CreateContext();
        skeleton::panel_input::Start();
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
        // A window that sizes itself to its rows takes two frames to place them.
        Settle();
    }

    ~HeadlessPanel()
    {
        ImGui::DestroyContext();
        SDL_SetModState(KMOD_NONE);
    }

    HeadlessPanel(const HeadlessPanel&) = delete;
    HeadlessPanel& operator=(const HeadlessPanel&) = delete;

    void Frame(const Events& events)
    {
        for (const SDL_Event& event : events)
            skeleton::panel_input::HandleEvent(event);
        fake_ticks::Advance(20);
        skeleton::panel_input::BeginFrame();
        ImGui::GetIO().DisplaySize = display;
        ImGui::NewFrame();
        skeleton::panel_input::EndFrame();
        skeleton::BuildSettingsWindow(title, table, corner);
        ImGui::Render();
        if (afterFrame)
            afterFrame();
    }

    // Run after each frame: what a test measures frame by frame.
    std::function<void()> afterFrame;

    void Settle()
    {
        Frame({});
        Frame({});
    }

    // A control by its label, within the rows that push an id of their own (a number's or a
    // choice's name): {"Outline"}, {"Outline thickness", "+"}, {"View", "reflection"}.
    ImGuiID Id(std::initializer_list<std::string> labels) const
    {
        ImGuiWindow* window = ImGui::FindWindowByName(title.c_str());
        if (window == nullptr)
            return 0;
        ImGuiID id = window->ID;
        for (const std::string& label : labels)
            id = ImHashStr(label.c_str(), 0, id);
        return id;
    }

    // Where ImGui placed the control: made the keyboard navigation's current item, its rectangle
    // is recorded as the next frame builds it.
    ImRect Rect(std::initializer_list<std::string> labels)
    {
        const ImGuiID id = Id(labels);
        ImGuiWindow* window = ImGui::FindWindowByName(title.c_str());
        if (id == 0 || window == nullptr) {
            ADD_FAILURE() << "no panel window " << title;
            return {};
        }
        window->NavRectRel[0] = ImRect();
        ImGui::SetFocusID(id, window);
        Frame({});
        const ImRect relative = window->NavRectRel[0];
        if (ImGui::GetCurrentContext()->NavId != id || relative.GetWidth() <= 0.0f) {
            ADD_FAILURE() << "no control " << Path(labels) << " in the panel";
            return {};
        }
        // Kept relative to where the window's rows start.
        const ImVec2 start = window->DC.CursorStartPos;
        return ImRect(relative.Min.x + start.x, relative.Min.y + start.y, relative.Max.x + start.x,
                      relative.Max.y + start.y);
    }

    ImVec2 Centre(std::initializer_list<std::string> labels) { return Rect(labels).GetCenter(); }

    // A click whose release comes a frame after its press, as a person's does.
    void Click(std::initializer_list<std::string> labels, SDLMod held = KMOD_NONE)
    {
        const ImVec2 place = Centre(labels);
        SDL_SetModState(held);
        Frame({Motion(place)});
        if (held != KMOD_NONE)
            Frame({Key(SDLK_LCTRL, true, 0, held)});
        Frame({Button(true, place)});
        Frame({Button(false, place)});
        if (held != KMOD_NONE)
            Frame({Key(SDLK_LCTRL, false)});
        SDL_SetModState(KMOD_NONE);
        Settle();
    }

    // Pressed at the control's centre, moved by pixels along x in one frame, released there.
    void Drag(std::initializer_list<std::string> labels, float pixels)
    {
        const ImVec2 from = Centre(labels);
        const ImVec2 to(std::fmax(0.0f, from.x + pixels), from.y);
        Frame({Motion(from)});
        Frame({Button(true, from)});
        Frame({Motion(to)});
        Frame({Button(false, to)});
        Settle();
    }

    // A ctrl-click makes the control a text field; each character is typed in a frame of its
    // own (the field's value follows each), and Enter, tapped within one frame, ends the typing.
    void Type(std::initializer_list<std::string> labels, const std::string& text)
    {
        Click(labels, KMOD_LCTRL);
        ASSERT_TRUE(ImGui::GetIO().WantTextInput) << "no text field after a ctrl-click on " << Path(labels);
        for (char c : text)
            Frame({Key(static_cast<SDLKey>(c), true, static_cast<Uint16>(c)),
                   Key(static_cast<SDLKey>(c), false)});
        Frame({Key(SDLK_RETURN, true), Key(SDLK_RETURN, false)});
        // From 1.87 on ImGui takes a key's release in the frame after its press, and a
        // character after the key events before it: a letter's key and release (a, c, x, ...,
        // which shortcuts use) put off what follows by a frame or two.
        for (int frame = 0; frame < 10 && ImGui::GetIO().WantTextInput; ++frame)
            Frame({});
        Settle();
        EXPECT_FALSE(ImGui::GetIO().WantTextInput);
    }

private:
    static std::string Path(std::initializer_list<std::string> labels)
    {
        std::string path;
        for (const std::string& label : labels)
            path += (path.empty() ? "" : " / ") + label;
        return path;
    }

    const SettingTable& table;
    std::string title;
    skeleton::PanelCorner corner;
    ImVec2 display;
};

// The value a number's keys give after presses of one key on a fresh table (fine: with left
// shift held).
std::string AfterPresses(const std::string& program, const std::string& field,
                         const std::string& key, int presses, bool fine = false)
{
    ProgramTables fresh;
    for (int i = 0; i < presses; ++i)
        fresh.Of(program).PressKey(KeyNamed(key), fine);
    return FieldValue(fresh, field);
}

// The light-probe programs' panel opens at the bottom right, clear of the sun and its bloom in the
// upper middle and of the read-out at the lower left; the others' at the top left. The
// end-to-end panel tests find the controls from these places.
TEST(PanelControls, OpenWhereTheEndToEndTestsExpectThem)
{
    struct Case {
        const char* program;
        skeleton::PanelCorner corner;
        ImVec2 window;
    };
    const ImVec2 probe(1024, 512), scene(1280, 800), nuvaroWindow(640, 480);
    for (const Case& c : {Case{"orsinek", hdr_demo::panelCorner, probe},
                          Case{"parvissa", hdr_demo::panelCorner, probe},
                          Case{"nuvaro", skeleton::PanelCorner::TopLeft, nuvaroWindow},
                          Case{"becquin", skeleton::PanelCorner::TopLeft, scene},
                          Case{"kestalin", skeleton::PanelCorner::TopLeft, scene}}) {
        SCOPED_TRACE(c.program);
        ProgramTables programs;
        HeadlessPanel panel(programs.Of(c.program), c.program, c.corner, c.window);
        const ImGuiWindow* window = ImGui::FindWindowByName(skeleton::PanelTitle(c.program).c_str());
        ASSERT_NE(window, nullptr);
        const panel_scripts::PanelPlace expected = panel_scripts::PanelOrigin(c.program);
        EXPECT_EQ(window->Pos.x, expected.left);
        EXPECT_EQ(window->Pos.y, expected.top);
    }
}

TEST(PanelControls, ACheckBoxFlipsItsSwitch)
{
    ProgramTables programs;
    HeadlessPanel panel(programs.Of("nuvaro"), "Nuvaro");
    panel.Click({"Outline"});
    EXPECT_FALSE(programs.nuvaro.edges);
    panel.Click({"Head swing"});
    EXPECT_TRUE(programs.nuvaro.rotate);
    panel.Click({"Outline"});
    EXPECT_TRUE(programs.nuvaro.edges);
}

// The step buttons take a number's finest step, down and up as the row shows it.
TEST(PanelControls, StepButtonsStepAsTheRowShows)
{
    struct Case {
        const char* program;
        const char* number;
        const char* button;
        const char* field;
        const char* value;
    };
    for (const Case& c : {
             Case{"nuvaro", "Outline thickness", "+", "nuvaro thickness", "1.60000002"},
             Case{"nuvaro", "Outline thickness", "-", "nuvaro thickness", "1.39999998"},
             // The row whose keys run the other way: + raises the threshold it shows.
             Case{"nuvaro", "Outline threshold", "+", "nuvaro threshold", "0.350000024"},
             Case{"orsinek", "Exposure", "+", "orsinek exposure", "1.10000002"},
             Case{"orsinek", "Exposure", "-", "orsinek exposure", "0.899999976"},
             Case{"orsinek", "Bloom factor", "+", "orsinek factor", "0.5"},
             // Shown as a level: + raises the water, so its offset goes down.
             Case{"becquin", "Water level", "+", "becquin waterOffset", "-0.100000001"},
             Case{"becquin", "Water level", "-", "becquin waterOffset", "0.100000001"},
             Case{"kestalin", "In-focus range", "-", "kestalin focalRange", "2.5"},
         }) {
        SCOPED_TRACE(std::string(c.number) + " " + c.button);
        ProgramTables programs;
        HeadlessPanel panel(programs.Of(c.program), c.program);
        panel.Click({c.number, c.button});
        EXPECT_EQ(FieldValue(programs, c.field), c.value);
    }
}

TEST(PanelControls, ADefaultButtonResetsItsNumber)
{
    ProgramTables programs;
    programs.Of("orsinek").PressKey(SDLK_KP4, false);
    programs.Of("orsinek").PressKey(SDLK_KP3, false);
    HeadlessPanel panel(programs.Of("orsinek"), "Orsinek");
    panel.Click({"Bloom factor", "Default bloom factor"});
    EXPECT_EQ(FieldValue(programs, "orsinek factor"), "0.400000006");
    EXPECT_EQ(FieldValue(programs, "orsinek gamma"), "0.650000036");
    panel.Click({"Reset all"});
    EXPECT_EQ(FieldValue(programs, "orsinek gamma"), "0.550000012");
}

TEST(PanelControls, ARadioButtonChoosesItsOption)
{
    ProgramTables programs;
    HeadlessPanel becquin(programs.Of("becquin"), "Becquin");
    becquin.Click({"View", "reflection"});
    EXPECT_EQ(programs.becquin.mode, 2);
}

TEST(PanelControls, AHeadsRadioButtonFocusesOnIt)
{
    ProgramTables programs;
    HeadlessPanel kestalin(programs.Of("kestalin"), "Kestalin");
    kestalin.Click({"Focus on head", "4"});
    EXPECT_EQ(FieldValue(programs, "kestalin focalDistance"), "21");
}

// A slider or a drag box lands where the keys would: the value the steps reach nearest to where
// the pointer left it, never past the steps' limits or the panel's range.
TEST(PanelControls, ADragLandsOnAValueTheKeysGive)
{
    struct Case {
        const char* program;
        const char* number;
        float pixels;
        const char* field;
        const char* key;  // pressed so many times gives the same value
        int presses;
    };
    for (const Case& c : {
             Case{"orsinek", "Bloom factor", 600.0f, "orsinek factor", "keypad 6", 6},
             Case{"orsinek", "Bloom factor", -600.0f, "orsinek factor", "keypad 4", 4},
             Case{"parvissa", "Bright-pass threshold", 600.0f, "parvissa threshold", "keypad 6", 25},
             // A drag box: one finest step a pixel.
             Case{"nuvaro", "Outline thickness", 12.0f, "nuvaro thickness", "keypad 9", 12},
             Case{"kestalin", "Focal distance", -6.0f, "kestalin focalDistance", "keypad 7", 6},
             // Where the keys set no limit the panel's range does: 60 pixels down end at a
             // threshold of about 0 (6 steps), not at -2.7.
             Case{"nuvaro", "Outline threshold", -60.0f, "nuvaro threshold", "keypad 6", 6},
             Case{"becquin", "Wave length", -300.0f, "becquin waveLen", "keypad 5", 9},
         }) {
        SCOPED_TRACE(std::string(c.number) + " " + std::to_string(c.pixels));
        ProgramTables programs;
        HeadlessPanel panel(programs.Of(c.program), c.program);
        panel.Drag({c.number, "##value"}, c.pixels);
        EXPECT_EQ(FieldValue(programs, c.field), AfterPresses(c.program, c.field, c.key, c.presses));
    }
}

// A typed value of any size, sign or form, into each kind of number: clamped to the control's
// ends and moved onto the keys' values at once, or refused. The field takes digits, signs, points
// and exponents only: a word is refused as it is typed, and 1e39, past a float's range, is how
// an infinity is typed.
TEST(PanelControls, ATypedValueIsClampedOrRefused)
{
    struct Case {
        const char* program;
        const char* number;
        const char* text;
        const char* field;
        const char* key;  // pressed so many times gives the same value (0: unchanged)
        int presses;
        bool fine = false;
    };
    for (const Case& c : {
             // A slider: bounded by its keys.
             Case{"orsinek", "Bloom factor", "0.7", "orsinek factor", "keypad 6", 3},
             Case{"orsinek", "Bloom factor", "1e12", "orsinek factor", "keypad 6", 6},
             Case{"orsinek", "Bloom factor", "-1e30", "orsinek factor", "keypad 4", 4},
             Case{"orsinek", "Bloom factor", "1e39", "orsinek factor", "keypad 6", 6},
             Case{"orsinek", "Bloom factor", "nan", "orsinek factor", "keypad 6", 0},
             Case{"orsinek", "Bloom factor", "abc", "orsinek factor", "keypad 6", 0},
             // A drag box, bounded by its keys below and by the panel's range above; the panel
             // takes the fine steps, which stop short of 0.
             Case{"orsinek", "Exposure", "-1e30", "orsinek exposure", "keypad 7", 9, true},
             Case{"orsinek", "Exposure", "1e12", "orsinek exposure", "keypad 9", 90, true},
             // A drag box with no limit from its keys: the panel's range on both sides.
             Case{"nuvaro", "Outline threshold", "1e12", "nuvaro threshold", "keypad 4", 34},
             Case{"nuvaro", "Outline threshold", "-1e39", "nuvaro threshold", "keypad 6", 6},
             Case{"nuvaro", "Outline threshold", "nan", "nuvaro threshold", "keypad 4", 0},
             Case{"nuvaro", "Outline threshold", "x", "nuvaro threshold", "keypad 4", 0},
             Case{"kestalin", "Focal distance", "-1e30", "kestalin focalDistance", "keypad 7", 28},
             // Shown negated: a typed level of 1e12 is the water at the room's ceiling.
             Case{"becquin", "Water level", "1e12", "becquin waterOffset", "keypad 8", 10},
         }) {
        SCOPED_TRACE(std::string(c.number) + " typed " + c.text);
        ProgramTables programs;
        HeadlessPanel panel(programs.Of(c.program), c.program);
        panel.Type({c.number, "##value"}, c.text);
        EXPECT_EQ(FieldValue(programs, c.field),
                  AfterPresses(c.program, c.field, c.key, c.presses, c.fine));
    }
}

// A held edit's drag box typed into: no frame changes it more than the bound of times, and what
// is not a finite number changes nothing.
TEST(PanelControls, ATypedValueChangesAHeldEditAtMostItsBoundOfTimes)
{
    struct Case {
        const char* text;
        long changes;
    };
    for (const Case& c : {Case{"2", 4}, Case{"1e12", SettingTable::mostSteps},
                          Case{"-1e30", -SettingTable::mostSteps},
                          // "1e3" on the way moves it 1998 times; "1e39", no float, not at all.
                          Case{"1e39", 1998},
                          Case{"nan", 0}, Case{"abc", 0}}) {
        SCOPED_TRACE(c.text);
        long changes = 0;
        float place = 0.0f;
        SettingTable table;
        table.Add(SettingTable::Held("Place x", [&] { return place; },
                                     [&](float amount) {
                                         changes += amount > 0 ? 1 : -1;
                                         place += amount;
                                     })
                      .PerPixel(0.5f)
                      .HeldKeys("keypad 4 / 6 held"));
        HeadlessPanel panel(table, "Test");
        long mostInAFrame = 0;
        panel.afterFrame = [&] {
            if (std::labs(changes) > std::labs(mostInAFrame))
                mostInAFrame = changes;
            changes = 0;
        };
        panel.Type({"Place x", "##value"}, c.text);
        EXPECT_EQ(mostInAFrame, c.changes);
    }
}

}  // namespace
