// The panel's controls worked through SDL 1.2's events with no window: a Dear ImGui context with
// its font atlas, the events passed on as a drain passes them, and the controls found by their
// labels. Covers what a frame's event drain can lose (a tap, a modifier) and what a typed value
// of any size does to a held setting.
#include "FakeTicks.h"
#include "PanelEvents.h"
#include "PanelInput.h"
#include "SettingTable.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// One drag box in a window, run frame by frame as a program's loop runs the panel.
class HeadlessPanel : public testing::Test {
protected:
    float value = 1.0f;
    ImVec2 boxCentre;

    HeadlessPanel()
    {
        ImGui::CreateContext();
        skeleton::panel_input::Start();
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
        // The first frame places the window, so that the box is known before any event.
        Frame({});
    }

    ~HeadlessPanel() override
    {
        ImGui::DestroyContext();
        SDL_SetModState(KMOD_NONE);
    }

    void Frame(const Events& events)
    {
        for (const SDL_Event& event : events)
            skeleton::panel_input::HandleEvent(event);
        fake_ticks::Advance(20);
        skeleton::panel_input::BeginFrame();
        ImGui::GetIO().DisplaySize = ImVec2(640, 480);
        ImGui::NewFrame();
        skeleton::panel_input::EndFrame();
        ImGui::SetNextWindowPos(ImVec2(10, 10));
        ImGui::Begin("Panel");
        ImGui::DragFloat("Value", &value);
        boxCentre = ImVec2((ImGui::GetItemRectMin().x + ImGui::GetItemRectMax().x) / 2,
                           (ImGui::GetItemRectMin().y + ImGui::GetItemRectMax().y) / 2);
        ImGui::End();
        ImGui::Render();
    }

    // ImGui tells whether a field takes typing from the frame before: two frames with no events
    // show what the last one's did.
    void Settle()
    {
        Frame({});
        Frame({});
    }

    bool Typing() const { return ImGui::GetIO().WantTextInput; }

    // A ctrl-click on the box, left ctrl's press given as the event says and as the library's
    // own state says.
    void CtrlClick(SDLMod pressModifiers)
    {
        SDL_SetModState(KMOD_LCTRL);
        Frame({Motion(boxCentre)});
        Frame({Key(SDLK_LCTRL, true, 0, pressModifiers), Button(true, boxCentre)});
        Frame({Button(false, boxCentre)});
        Frame({Key(SDLK_LCTRL, false)});
        SDL_SetModState(KMOD_NONE);
        Settle();
    }
};

// The classic library reports a modifier's own press with the state from before it; the layer
// over SDL 2 with the state after it. Either way a ctrl-click types.
TEST_F(HeadlessPanel, CtrlClickStartsTypingWhateverThePressOfCtrlReports)
{
    for (SDLMod pressModifiers : {KMOD_NONE, KMOD_LCTRL}) {
        SCOPED_TRACE(pressModifiers);
        CtrlClick(pressModifiers);
        EXPECT_TRUE(Typing());
        Frame({Key(SDLK_ESCAPE, true), Key(SDLK_ESCAPE, false)});
        Settle();
        EXPECT_FALSE(Typing());
    }
}

// A key tapped within one frame's drain, its press and release together, still reaches the
// field: Enter keeps the typed value, Escape the one before.
TEST_F(HeadlessPanel, AKeyTappedWithinOneFrameEndsTheTyping)
{
    struct Case {
        SDLKey key;
        float valueAfter;
    };
    for (const Case& c : {Case{SDLK_RETURN, 5.0f}, Case{SDLK_ESCAPE, 1.0f}}) {
        SCOPED_TRACE(c.key);
        value = 1.0f;
        CtrlClick(KMOD_LCTRL);
        ASSERT_TRUE(Typing());
        // The field starts with its value selected: a typed 5 replaces it.
        Frame({Key(SDLK_5, true, '5'), Key(SDLK_5, false)});
        Frame({Key(c.key, true), Key(c.key, false)});
        Settle();
        EXPECT_FALSE(Typing());
        EXPECT_EQ(value, c.valueAfter);
    }
}

// A held setting whose change counts its calls, as a drag box's typed value reaches it.
struct CountedHeld {
    long calls = 0;
    float moved = 0.0f;
    skeleton::SettingTable::Held held{"Place x", [this] { return moved; },
                                      [this](float amount) {
                                          ++calls;
                                          moved += amount;
                                      }};

    CountedHeld() { held.PerPixel(0.5f).HeldKeys("keypad 4 / 6"); }
};

TEST(SettingTable, ATypedValueOfAnySizeChangesAHeldSettingAtMostItsBoundOfTimes)
{
    const float infinity = std::numeric_limits<float>::infinity();
    const long most = skeleton::SettingTable::mostSteps;
    struct Case {
        float amount;
        long changes;
    };
    for (const Case& c : {Case{2.0f, 4}, Case{-1.4f, -3}, Case{0.2f, 0}, Case{1e12f, most},
                          Case{-1e30f, -most}, Case{infinity, 0}, Case{-infinity, 0},
                          Case{std::nanf(""), 0}}) {
        SCOPED_TRACE(c.amount);
        CountedHeld counted;
        EXPECT_EQ(counted.held.ChangeBy(c.amount), c.changes);
        EXPECT_EQ(counted.calls, std::labs(c.changes));
        EXPECT_FLOAT_EQ(counted.moved, 0.5f * c.changes);
    }
}

TEST(SettingTable, ANumberTakesNoStepTowardsATargetThatIsNotANumber)
{
    float exposure = 1.0f;
    const skeleton::SettingTable::Number number =
        skeleton::SettingTable::Number("Exposure", exposure)
            .Step(0.5f)
            .Lowest(0.0f)
            .Highest(10.0f)
            .Keys(SDLK_KP7, SDLK_KP9);
    EXPECT_EQ(number.MoveTowards(std::nanf("")), 0);
    EXPECT_EQ(exposure, 1.0f);
    EXPECT_EQ(number.MoveTowards(std::numeric_limits<float>::infinity()), 18);
    EXPECT_EQ(exposure, 10.0f);
}

}  // namespace
