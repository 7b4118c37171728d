#pragma once

#include <SDL/SDL.h>

#include <functional>
#include <limits>
#include <string>
#include <variant>
#include <vector>

namespace skeleton {

// What a program lets its user change, declared once as data: each setting is one descriptor
// (its value, limits, steps, default and keys), and the keys, the settings panel's controls and
// the resets all change it through the descriptor, so the two cannot disagree about a limit, a
// step or a default. A program's table is a short list of descriptors, each built with named
// fields:
//
//     table.Add(Number("Bloom factor", settings.factor)
//                   .Default(defaults.factor).Step(0.1f).Lowest(0.0f).Highest(1.0f)
//                   .Keys(SDLK_KP4, SDLK_KP6).ResetKey(SDLK_KP5));
class SettingTable {
public:
    using Action = std::function<void()>;
    // A change by an amount: a held key's edit, which the program makes each frame it is held.
    using Change = std::function<void(float amount)>;

    static constexpr float unbounded = std::numeric_limits<float>::infinity();

    // The most steps or changes one control makes in a frame: far more than any slider's width
    // in pixels, and a bound for a typed value of any size.
    static constexpr long mostSteps = 100000;

    // A flag its key flips.
    struct Switch {
        Switch(std::string name, bool& flag);
        Switch& Key(SDLKey key);
        // Where flipping is more than negating the flag (its key and its check box run this).
        Switch& Flip(Action flip);

        void Toggle() const;

        std::string name;
        bool* flag;
        std::vector<SDLKey> keys;
        Action flip;
    };

    // A number two keys step down and up, and a third may reset. The keys' steps keep to its
    // limits, and so does every other change: the panel's buttons take a step, its slider or drag
    // box and a typed value move to the value the steps reach nearest to it, a reset sets the
    // default.
    struct Number {
        // The default is value's value now, until Default names another.
        Number(std::string name, float& value);
        Number& Default(float value);
        // fine: the step with left shift held on the keys (and the panel's step), 0 where none.
        Number& Step(float step, float fine = 0.0f);
        // A step down is taken only where it lands at or above lowest.
        Number& Lowest(float lowest);
        // ... only where it lands above lowest: the value never reaches it.
        Number& Above(float lowest);
        // The top of the number's range: a step up is taken only from below it (so the last step
        // may land a little past it, where float steps do not land on it exactly).
        Number& Highest(float highest);
        // Where steps up stop short of the top: taken only from below this value.
        Number& StepsUpBelow(float value);
        // Where the keys set no limit, the panel's drag keeps to this range (of the value as
        // stored): a drag or a typed value moves it over what shows something, not past any
        // picture.
        Number& PanelRange(float lowest, float highest);
        Number& Keys(SDLKey lower, SDLKey raise);
        Number& ResetKey(SDLKey key);
        // Shown (and worked in the panel) as its negation: a depth shown as a level.
        Number& ShownNegated();

        // The value one press of a key gives from `from`: one step up or down (direction > 0 or
        // < 0), or `from` itself where the limits stop it.
        float Stepped(float from, int direction, bool fine) const;
        // One press: lowerKey (direction < 0) or raiseKey.
        void Press(int direction, bool fine) const;
        // The slider's, the drag box's and a typed value: moves to the value the finest steps
        // reach nearest to target, target kept within the panel's ends first. A target that is
        // not a number changes nothing. Returns the steps taken, negative for steps down; they are
        // bounded by the panel's range over the step, whatever the target.
        long MoveTowards(float target) const;
        void Reset() const;

        // As the panel and the read-outs show it.
        float Shown() const;
        // The panel's ends, as shown: the limits, or the panel's range on a side without one.
        float PanelLowest() const;
        float PanelHighest() const;
        // Both sides limited by the keys: a slider, else a drag box.
        bool HasSlider() const;
        float FinestStep() const;

        std::string name;
        float* value;
        float defaultValue = 0.0f;
        float step = 0.0f;
        float fineStep = 0.0f;
        float lowest = -unbounded;
        bool lowestExcluded = false;
        float highest = unbounded;
        float stepsUpBelow = unbounded;
        float panelLowest = -unbounded;
        float panelHighest = unbounded;
        SDLKey lowerKey = SDLK_UNKNOWN;
        SDLKey raiseKey = SDLK_UNKNOWN;
        SDLKey resetKey = SDLK_UNKNOWN;
        bool shownNegated = false;

    private:
        void Set(float newValue) const;
    };

    // A number its held keys change by an amount each frame: the program's own change is run by
    // its frame's key polling and by the panel's drag alike, one change of perPixel a pixel.
    struct Held {
        Held(std::string name, std::function<float()> value, Change change);
        Held& PerPixel(float amount);
        // The keys as the list shows them (the program polls them).
        Held& HeldKeys(std::string keys);

        // Changes it by amount in changes of perPixel, as a drag of that many pixels would, and
        // at most mostSteps of them; an amount that is not finite changes nothing. Returns the
        // changes made, negative for changes down.
        long ChangeBy(float amount) const;

        std::string name;
        std::function<float()> value;
        Change change;
        float perPixel = 0.0f;
        std::string heldKeys;
    };

    // One of several options, each with its key: a stored index, or a state the options set and
    // a function reads back.
    struct Choice {
        struct Option {
            std::string name;
            SDLKey key;
            Action choose;  // empty for a stored index
        };

        // The option chosen is *index - first; option i sets *index = first + i.
        Choice(std::string name, int& index, int first = 0);
        // The option chosen is what chosen returns (-1: none); each option's choose sets it.
        Choice(std::string name, std::function<int()> chosen);
        Choice& Add(std::string name, SDLKey key, Action choose = {});

        int Chosen() const;
        void Choose(size_t option) const;

        std::string name;
        int* index = nullptr;
        int first = 0;
        std::function<int()> chosen;
        std::vector<Option> options;
    };

    // A button and its keys: a reset of more than one value, or any other action.
    struct Button {
        // A button that sets the values its Resets name.
        explicit Button(std::string name);
        Button(std::string name, Action run);
        Button& Key(SDLKey key);
        // Pressed, it sets value to its default (the program's defaults, where every reset takes
        // them from).
        Button& Resets(float& value, float defaultValue);
        Button& Resets(bool& flag, bool defaultValue);

        void Press() const;

        std::string name;
        Action run;
        std::vector<SDLKey> keys;
        std::vector<std::pair<float*, float>> numbers;
        std::vector<std::pair<bool*, bool>> flags;
    };

    using Setting = std::variant<Switch, Number, Held, Choice, Button>;

    struct Row {
        Setting setting;
        // When set, the row exists only while it returns true: its keys act and the panel shows
        // it only then (one subject's edits among several that share the keys).
        std::function<bool()> available;

        bool Available() const { return !available || available(); }
        const std::string& Name() const;
    };

    void Add(Setting setting);
    // The settings added from here on exist only while available returns true; an empty
    // function ends that.
    void OnlyWhile(std::function<bool()> available);
    // A line of the key list for a key no control stands for (the camera, full screen, quit).
    void AddKeyNote(const std::string& keys, const std::string& what);

    // Runs what the key does; false when no setting has it. fine: left shift is held.
    bool PressKey(SDLKey key, bool fine) const;
    // The same with left shift read from the keyboard state, as the programs' fine steps always
    // were.
    bool PressKey(SDLKey key) const;

    const std::vector<Row>& Rows() const { return rows; }
    const std::vector<std::pair<std::string, std::string>>& KeyNotes() const { return notes; }

    // "keypad 7", "F1", "L": the key as the README's tables name it.
    static std::string KeyName(SDLKey key);
    // "keypad 7 / keypad 8".
    static std::string KeyList(const std::vector<SDLKey>& keys);
    // A number's step keys, down then up as shown: "keypad 7 / keypad 9, fine with left Shift".
    static std::string StepKeys(const Number& number);

private:
    std::vector<Row> rows;
    std::function<bool()> availableNow;
    std::vector<std::pair<std::string, std::string>> notes;
};

}  // namespace skeleton
