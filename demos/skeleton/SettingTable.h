#pragma once

#include <SDL/SDL.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace skeleton {

// What a program lets its user change, declared once: the keys and the settings panel's controls
// both run the actions held here, so the two cannot disagree about a limit or a step.
class SettingTable {
public:
    // One step of a number. fine: the finer step where the number has two (shift held on its key).
    using Step = std::function<void(bool fine)>;
    using Action = std::function<void()>;
    // A change by an amount: a held key's edit, which the program makes each frame it is held.
    using Change = std::function<void(float amount)>;

    static constexpr float unbounded = std::numeric_limits<float>::infinity();

    struct Option {
        std::string name;
        SDLKey key;
        Action choose;
    };

    struct Setting {
        enum class Kind { Switch, Number, Held, Choice, Button };
        Kind kind = Kind::Button;
        std::string name;
        // Switch: the flag shown; Number: the value shown; Choice: the chosen option's index.
        std::function<bool()> isOn;
        std::function<float()> value;
        std::function<int()> chosen;
        // Switch: flip; Button: run.
        Action run;
        // Number: the limits the steps keep to (for the slider's ends), the finest step, the two
        // directions, and the keys that take them.
        float lowest = -unbounded, highest = unbounded;
        float step = 0.0f;
        Step lower, raise;
        SDLKey lowerKey = SDLK_UNKNOWN, raiseKey = SDLK_UNKNOWN;
        // Number: left shift held on its keys takes the fine step.
        bool shiftForFine = false;
        std::vector<Option> options;
        // Switch and Button: their keys (also a number's reset, listed as a Button).
        std::vector<SDLKey> keys;
        // Held: the change its held keys make, and the amount one pixel of a drag (or a click of
        // a step button) gives it; the keys as the list shows them (the program polls them).
        Change change;
        float perPixel = 0.0f;
        std::string heldKeys;
        // Shown only in the list of keys, for what the keys do beyond the control.
        std::string note;
        // When set, the setting exists only while it returns true: its keys act and the panel
        // shows it only then (one subject's edits among several that share the keys).
        std::function<bool()> available;

        bool Available() const { return !available || available(); }
    };

    void AddSwitch(const std::string& name, bool& flag, SDLKey key);
    // A switch whose flip is more than negating a flag.
    void AddSwitch(const std::string& name, std::function<bool()> isOn, Action flip,
                   std::vector<SDLKey> keys);
    void AddNumber(const std::string& name, std::function<float()> value, float lowest,
                   float highest, float step, Step lower, SDLKey lowerKey, Step raise,
                   SDLKey raiseKey, bool shiftForFine = false);
    // A number that held keys change by an amount each frame: the program's own code, change,
    // is run by its frame's key polling and by the panel's drag alike.
    void AddHeld(const std::string& name, std::function<float()> value, Change change,
                 float perPixel, const std::string& heldKeys);
    void AddChoice(const std::string& name, std::function<int()> chosen,
                   std::vector<Option> options);
    void AddButton(const std::string& name, Action run, std::vector<SDLKey> keys);
    // The settings added from here on exist only while available returns true; an empty
    // function ends that.
    void OnlyWhile(std::function<bool()> available);
    // A line of the key list for a key no control stands for (the camera, full screen, quit).
    void AddKeyNote(const std::string& keys, const std::string& what);

    // Runs what the key does; false when no setting has it. Left shift is read from the keyboard
    // state, as the programs' fine steps always were.
    bool PressKey(SDLKey key) const;

    // The most steps or changes one control makes in a frame: far more than any slider's width
    // in pixels, and a bound for a typed value of any size.
    static constexpr long mostSteps = 100000;

    // Steps the number towards target, one of its own steps at a time, and stops at the step
    // nearest to target or where the steps stop (its limit); a target at or past a finite end
    // steps on until the steps stop. A target that is not a number takes no step. Returns the
    // steps taken.
    static long StepTowards(const Setting& number, float target);

    // Changes a held setting by amount in changes of its perPixel, as a drag of that many pixels
    // would, and at most mostSteps of them; an amount that is not finite changes nothing.
    // Returns the changes made, negative for changes down.
    static long ChangeHeld(const Setting& held, float amount);

    const std::vector<Setting>& Settings() const { return settings; }
    const std::vector<std::pair<std::string, std::string>>& KeyNotes() const { return notes; }

    // "keypad 7", "F1", "L": the key as the README's tables name it.
    static std::string KeyName(SDLKey key);

private:
    void Add(Setting setting);

    std::vector<Setting> settings;
    std::function<bool()> availableNow;
    std::vector<std::pair<std::string, std::string>> notes;
};

}  // namespace skeleton
