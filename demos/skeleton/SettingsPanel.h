#pragma once

#include "SettingTable.h"
#include "Skeleton.h"

#include <string>

namespace skeleton {

// Where the panel first opens, 10 pixels in from a corner of the window: the corner where it
// hides least of what the program shows. It can be moved (by its title bar) and folded (by the
// triangle in it) from there.
enum class PanelCorner { TopLeft, BottomRight };

// The panel's window with a row for every setting of the table that is available, built into
// the current ImGui frame: what SettingsPanel::Update runs between ImGui's NewFrame and Render,
// and what the headless panel tests drive.
void BuildSettingsWindow(const std::string& title, const SettingTable& table, PanelCorner corner);

// The panel's title for a program: "Nuvaro settings (F2 hides)".
std::string PanelTitle(const std::string& program);

// A window over the picture, opened and closed with F2, that shows every setting of a program's
// table with its value, its keys and a control: a check box for a switch, a slider (a drag box
// where a side has no limit) with a step button on each side for a number, radio buttons for a
// choice, a button for a reset. Closed, as it is at start-up, it makes no OpenGL call at all.
class SettingsPanel {
public:
    SettingsPanel(const std::string& program, const SettingTable& table,
                  PanelCorner corner = PanelCorner::TopLeft);
    ~SettingsPanel();
    SettingsPanel(const SettingsPanel&) = delete;
    SettingsPanel& operator=(const SettingsPanel&) = delete;

    bool IsOpen() const { return open; }

    // F2 opens or closes it. Open, it takes the pointer's events; keys go on to the program as
    // well, so that the program's keys keep working beside the panel. Returns true for the
    // events it took.
    bool HandleEvent(const SDL_Event& event);

    // While one of its text fields (a slider's value typed after a ctrl-click) has the keyboard,
    // the panel takes every key but F2, the shared ones too: a letter typed there quits nothing
    // and moves nothing. Returns true for the key events it took.
    bool TakesKey(const SDL_Event& event);

    // Whether a text field of the panel has the keyboard: held keys are then typing, not edits.
    bool Typing() const;

    // After the event drain: runs the controls the drained events worked, so that a control's
    // change reaches the same frame as its key's.
    void Update();

    // Over the finished picture, in the window, just before the swap. Every piece of OpenGL
    // state the drawing touches is as it was afterwards.
    void Draw();

private:
    void Start();

    std::string title;
    const SettingTable& table;
    PanelCorner corner;
    bool open = false;
    bool started = false;
    bool built = false;
};

// DrainAllEvents with the panel first in line after the shared keys (before them while a text
// field of its has the keyboard), and its controls run at the end of the drain.
template <typename OnEvent>
void DrainAllEvents(bool& quit, SDL_Surface*& screen, SettingsPanel& panel, OnEvent onEvent,
                    FullScreenToggle toggle = FullScreenToggle::WindowManager)
{
    DrainEventsOfferedFirst(
        quit, screen, [&panel](const SDL_Event& event) { return panel.TakesKey(event); },
        [&](const SDL_Event& event) {
            if (!panel.HandleEvent(event))
                onEvent(event);
        },
        toggle);
    panel.Update();
}

// The panel's drain for a program whose keys are all in its table.
inline void DrainEvents(bool& quit, SDL_Surface*& screen, SettingsPanel& panel,
                        const SettingTable& table,
                        FullScreenToggle toggle = FullScreenToggle::WindowManager)
{
    DrainAllEvents(
        quit, screen, panel,
        [&table](const SDL_Event& event) {
            if (event.type == SDL_KEYDOWN)
                table.PressKey(event.key.keysym.sym);
        },
        toggle);
}

}  // namespace skeleton
