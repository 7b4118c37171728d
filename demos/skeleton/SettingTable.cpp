/*
 * Carries out the changes that a table of setting descriptors allows. The descriptors hold
 * pointers to the program's own variables, so those variables must outlive the table, and a change
 * is seen by the program at once. The chained setters only fill in fields; the work is done by the
 * methods that press, move, choose or reset. PressKey walks the rows in the order they were added
 * and hands the key to the first available one that has it. Number steps go through Stepped,
 * whether one key press or a longer walk to a target asks for them, so both stop at the same
 * limits.
 */
#include "SettingTable.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

namespace skeleton {

namespace {

// Joins several lambdas into one object with all their call operators, so that std::visit picks
// the lambda for the type a row holds. A setting type without a matching lambda fails to compile.
template <typename... Kinds>
struct Overloaded : Kinds... {
    using Kinds::operator()...;
};
// Lets Overloaded{...} work out its parameters from the lambdas, whose types cannot be written
// down.
template <typename... Kinds>
Overloaded(Kinds...) -> Overloaded<Kinds...>;

}  // namespace

SettingTable::Switch::Switch(std::string name, bool& flag) : name(std::move(name)), flag(&flag) {}

SettingTable::Switch& SettingTable::Switch::Key(SDLKey key)
{
    keys.push_back(key);
    return *this;
}

SettingTable::Switch& SettingTable::Switch::Flip(Action flipWith)
{
    flip = std::move(flipWith);
    return *this;
}

// A custom flip replaces the negation, so it has to change the flag itself.
void SettingTable::Switch::Toggle() const
{
    if (flip)
        flip();
    else
        *flag = !*flag;
}

// The default is read from the variable here, so the variable must already hold its starting value
// unless Default follows.
SettingTable::Number::Number(std::string name, float& value)
    : name(std::move(name)), value(&value), defaultValue(value)
{
}

SettingTable::Number& SettingTable::Number::Default(float valueAtStart)
{
    defaultValue = valueAtStart;
    return *this;
}

SettingTable::Number& SettingTable::Number::Step(float by, float fine)
{
    step = by;
    fineStep = fine;
    return *this;
}

SettingTable::Number& SettingTable::Number::Lowest(float least)
{
    lowest = least;
    lowestExcluded = false;
    return *this;
}

// Shares one field with Lowest, so whichever of the two is called last sets the bound.
SettingTable::Number& SettingTable::Number::Above(float least)
{
    lowest = least;
    lowestExcluded = true;
    return *this;
}

SettingTable::Number& SettingTable::Number::Highest(float most)
{
    highest = most;
    return *this;
}

// Leaves the panel's top end alone. With Highest(10), StepsUpBelow(5) and steps of 1, steps up end
// at 5 while the panel's range still runs to 10.
SettingTable::Number& SettingTable::Number::StepsUpBelow(float stop)
{
    stepsUpBelow = stop;
    return *this;
}

SettingTable::Number& SettingTable::Number::PanelRange(float least, float most)
{
    panelLowest = least;
    panelHighest = most;
    return *this;
}

SettingTable::Number& SettingTable::Number::Keys(SDLKey lower, SDLKey raise)
{
    lowerKey = lower;
    raiseKey = raise;
    return *this;
}

SettingTable::Number& SettingTable::Number::ResetKey(SDLKey key)
{
    resetKey = key;
    return *this;
}

// Affects only how the value is shown and worked; the stored value, its limits and its steps keep
// their own sign.
SettingTable::Number& SettingTable::Number::ShownNegated()
{
    shownNegated = true;
    return *this;
}

float SettingTable::Number::FinestStep() const
{
    return fineStep > 0.0f ? fineStep : step;
}

// With a step of 0.25 and a highest of 1, 0.75 gives 1 and 1 stays 1. Going down from 0.25,
// Lowest(0) allows the step to 0 but Above(0) refuses it and returns 0.25. Callers recognise a
// refused step by getting `from` back unchanged.
float SettingTable::Number::Stepped(float from, int direction, bool fine) const
{
    const float by = fine && fineStep > 0.0f ? fineStep : step;
    if (direction > 0) {
        // Compared before the step, as the keys always were: the last step may pass the top.
        if (from < highest && from < stepsUpBelow)
            return from + by;
        return from;
    }
    if (direction < 0) {
        // Compared after it. A float difference is 0 only for equal operands, so for a lowest of 0
        // "lands at or above 0" is the keys' old "only while at least one step" bit for bit.
        const float to = from - by;
        if (lowestExcluded ? to > lowest : to >= lowest)
            return to;
    }
    return from;
}

void SettingTable::Number::Set(float newValue) const
{
    // An equal value is not written: +0 and -0 stay as they are.
    if (!std::isnan(newValue) && newValue != *value)
        *value = newValue;
}

void SettingTable::Number::Press(int direction, bool fine) const
{
    Set(Stepped(*value, direction, fine));
}

void SettingTable::Number::Reset() const
{
    Set(defaultValue);
}

float SettingTable::Number::Shown() const
{
    // 0 - value, not -value: a level of 0 is +0, as the program's own read-out computes it.
    return shownNegated ? 0.0f - *value : *value;
}

// Negation swaps the ends as well as their signs: stored limits of 0 and 10 are shown as -10 to 0,
// so the lowest shown comes from the highest stored.
float SettingTable::Number::PanelLowest() const
{
    const float storedLowest = std::isfinite(lowest) ? lowest : panelLowest;
    const float storedHighest = std::isfinite(highest) ? highest : panelHighest;
    return shownNegated ? -storedHighest : storedLowest;
}

float SettingTable::Number::PanelHighest() const
{
    const float storedLowest = std::isfinite(lowest) ? lowest : panelLowest;
    const float storedHighest = std::isfinite(highest) ? highest : panelHighest;
    return shownNegated ? -storedLowest : storedHighest;
}

// A PanelRange does not count here: it only bounds a drag, and the keys can still go past it.
bool SettingTable::Number::HasSlider() const
{
    return std::isfinite(lowest) && std::isfinite(highest);
}

// Walks in finest steps on a local copy. From 0 with steps of 0.25 and a target of 0.6 it passes
// 0.25 and reaches 0.5; 0.75 would be farther away, so it stores 0.5 and returns 2.
long SettingTable::Number::MoveTowards(float shownTarget) const
{
    if (std::isnan(shownTarget))
        return 0;
    // The target arrives as shown, so it is clamped against the shown ends first and only then
    // turned into the stored sign.
    const float clamped = std::clamp(shownTarget, PanelLowest(), PanelHighest());
    const float target = shownNegated ? -clamped : clamped;
    long steps = 0;
    float now = *value;
    // Each step must bring the value nearer: the walk stops at the steps' nearest value, or where
    // the limits stop it. The panel's range bounds it; mostSteps is a guard for a value the keys
    // took far outside that range.
    while (std::labs(steps) < mostSteps) {
        // When the target is already reached this picks down, but that step only leads away and
        // the check below ends the walk.
        const int direction = target > now ? 1 : -1;
        const float next = Stepped(now, direction, true);
        // An unchanged value means a limit or a step of 0. A tie also stops, so a target halfway
        // between two steps keeps the one reached first.
        if (next == now || std::fabs(target - next) >= std::fabs(target - now))
            break;
        now = next;
        steps += direction;
    }
    // Written once at the end, so the program's variable never holds the values in between.
    Set(now);
    // Steps were counted on the stored value; a step up there is a step down as shown.
    return shownNegated ? -steps : steps;
}

SettingTable::Held::Held(std::string name, std::function<float()> value, Change change)
    : name(std::move(name)), value(std::move(value)), change(std::move(change))
{
}

SettingTable::Held& SettingTable::Held::PerPixel(float amount)
{
    perPixel = amount;
    return *this;
}

SettingTable::Held& SettingTable::Held::HeldKeys(std::string keys)
{
    heldKeys = std::move(keys);
    return *this;
}

// The amount is rounded to whole changes: with perPixel 0.5, an amount of 1.3 is 2.6 pixels, so 3
// changes of 0.5 are run. Limits, if there are any, are up to the change function.
long SettingTable::Held::ChangeBy(float amount) const
{
    if (!std::isfinite(amount) || perPixel <= 0.0f)
        return 0;
    // Rounded in double: a float quotient this large would overflow the long it is rounded to.
    const double pixels = std::round(static_cast<double>(amount) / perPixel);
    // Capped while still a double, so that the conversion to long always fits.
    const long changes = static_cast<long>(std::min<double>(std::fabs(pixels), mostSteps));
    for (long i = 0; i < changes; ++i)
        change(pixels > 0 ? perPixel : -perPixel);
    return pixels > 0 ? changes : -changes;
}

SettingTable::Choice::Choice(std::string name, int& index, int first)
    : name(std::move(name)), index(&index), first(first)
{
}

// Here index stays null, which is how Chosen and Choose tell the two kinds apart. Each option
// added needs its own choose action, as calling an empty one throws.
SettingTable::Choice::Choice(std::string name, std::function<int()> chosen)
    : name(std::move(name)), chosen(std::move(chosen))
{
}

// The order of the calls numbers the options from 0, and Chosen and Choose use those numbers.
SettingTable::Choice& SettingTable::Choice::Add(std::string optionName, SDLKey key, Action choose)
{
    options.push_back({std::move(optionName), key, std::move(choose)});
    return *this;
}

// With first = 1, a stored index of 3 means option 2.
int SettingTable::Choice::Chosen() const
{
    return index != nullptr ? *index - first : chosen();
}

void SettingTable::Choice::Choose(size_t option) const
{
    if (index != nullptr)
        *index = first + static_cast<int>(option);
    else
        options[option].choose();
}

SettingTable::Button::Button(std::string name) : name(std::move(name)) {}

SettingTable::Button::Button(std::string name, Action run) : name(std::move(name)), run(std::move(run)) {}

SettingTable::Button& SettingTable::Button::Key(SDLKey key)
{
    keys.push_back(key);
    return *this;
}

SettingTable::Button& SettingTable::Button::Resets(float& value, float defaultValue)
{
    numbers.emplace_back(&value, defaultValue);
    return *this;
}

SettingTable::Button& SettingTable::Button::Resets(bool& flag, bool defaultValue)
{
    flags.emplace_back(&flag, defaultValue);
    return *this;
}

// The action runs first, so the listed defaults win over anything it sets. They are written
// directly, without a Number's limits, so they must lie within them.
void SettingTable::Button::Press() const
{
    if (run)
        run();
    for (const auto& [value, defaultValue] : numbers)
        *value = defaultValue;
    for (const auto& [flag, defaultValue] : flags)
        *flag = defaultValue;
}

// The return type is spelled out so that the lambda yields a reference into the row; a deduced one
// would copy the name and leave a dangling reference.
const std::string& SettingTable::Row::Name() const
{
    return std::visit([](const auto& kind) -> const std::string& { return kind.name; }, setting);
}

// Each row takes its own copy of the current condition, so a later OnlyWhile leaves it alone.
// Growing the list may move the rows, which ends references taken from Rows().
void SettingTable::Add(Setting setting)
{
    rows.push_back({std::move(setting), availableNow});
}

void SettingTable::OnlyWhile(std::function<bool()> available)
{
    availableNow = std::move(available);
}

void SettingTable::AddKeyNote(const std::string& keys, const std::string& what)
{
    notes.emplace_back(keys, what);
}

bool SettingTable::PressKey(SDLKey key, bool fine) const
{
    // Numbers without keys hold SDLK_UNKNOWN in their key fields and would otherwise match an
    // unknown key.
    if (key == SDLK_UNKNOWN)
        return false;
    const auto has = [key](const std::vector<SDLKey>& keys) {
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    };
    // Settings may share a key if their conditions keep them apart; where two are available at
    // once, the earlier row takes it.
    for (const Row& row : rows) {
        if (!row.Available())
            continue;
        // In the short lambdas the comma runs the action and then yields true, so the action
        // happens only when the key matches.
        const bool pressed = std::visit(
            Overloaded{
                [&](const Switch& flag) { return has(flag.keys) && (flag.Toggle(), true); },
                [&](const Number& number) {
                    // A press that a limit stops still counts as handled, so the key does not fall
                    // through to a later row.
                    if (key == number.lowerKey || key == number.raiseKey) {
                        number.Press(key == number.raiseKey ? 1 : -1, fine);
                        return true;
                    }
                    return key == number.resetKey && (number.Reset(), true);
                },
                [](const Held&) { return false; },
                [&](const Choice& choice) {
                    for (size_t i = 0; i < choice.options.size(); ++i) {
                        if (choice.options[i].key == key) {
                            choice.Choose(i);
                            return true;
                        }
                    }
                    return false;
                },
                [&](const Button& button) { return has(button.keys) && (button.Press(), true); },
            },
            row.setting);
        if (pressed)
            return true;
    }
    return false;
}

bool SettingTable::PressKey(SDLKey key) const
{
    // SDL 1.2 indexes its state array by key symbol. The state is that of the last event pump, not
    // of the moment the key's own event was made.
    return PressKey(key, SDL_GetKeyState(nullptr)[SDLK_LSHIFT] != 0);
}

std::string SettingTable::KeyList(const std::vector<SDLKey>& keys)
{
    std::string list;
    for (SDLKey key : keys)
        list += (list.empty() ? "" : " / ") + KeyName(key);
    return list;
}

std::string SettingTable::StepKeys(const Number& number)
{
    // Raising a negated number lowers what is shown, so the keys swap: with keypad 7 lowering and
    // keypad 9 raising, the text reads "keypad 9 / keypad 7".
    const SDLKey down = number.shownNegated ? number.raiseKey : number.lowerKey;
    const SDLKey up = number.shownNegated ? number.lowerKey : number.raiseKey;
    std::string keys = KeyName(down) + " / " + KeyName(up);
    if (number.fineStep > 0.0f)
        keys += ", fine with left Shift";
    return keys;
}

std::string SettingTable::KeyName(SDLKey key)
{
    // Looked up, not counted from the first: the browser's SDL numbers keypad 0 after 9 and
    // F13 apart from F12.
    static const SDLKey keypadDigits[] = {SDLK_KP0, SDLK_KP1, SDLK_KP2, SDLK_KP3, SDLK_KP4,
                                          SDLK_KP5, SDLK_KP6, SDLK_KP7, SDLK_KP8, SDLK_KP9};
    static const SDLKey functionKeys[] = {SDLK_F1,  SDLK_F2,  SDLK_F3,  SDLK_F4,  SDLK_F5,
                                          SDLK_F6,  SDLK_F7,  SDLK_F8,  SDLK_F9,  SDLK_F10,
                                          SDLK_F11, SDLK_F12, SDLK_F13, SDLK_F14, SDLK_F15};
    for (int digit = 0; digit < 10; ++digit) {
        if (key == keypadDigits[digit])
            return "keypad " + std::to_string(digit);
    }
    switch (key) {
    case SDLK_KP_PERIOD: return "keypad .";
    case SDLK_KP_MULTIPLY: return "keypad *";
    case SDLK_KP_ENTER: return "keypad Enter";
    case SDLK_SPACE: return "Space";
    default: break;
    }
    for (int number = 1; number <= 15; ++number) {
        if (key == functionKeys[number - 1])
            return "F" + std::to_string(number);
    }
    // Letters and digits by their own character: SDL names keys only once it has started.
    if (key >= SDLK_a && key <= SDLK_z)
        return std::string(1, static_cast<char>('A' + (key - SDLK_a)));
    if (key >= SDLK_0 && key <= SDLK_9)
        return std::string(1, static_cast<char>('0' + (key - SDLK_0)));
    std::string name = SDL_GetKeyName(key);
    // Only single characters are raised to upper case; longer names stay as SDL gives them. The
    // cast to unsigned char is needed because toupper is undefined for negative values.
    if (name.size() == 1)
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

}  // namespace skeleton
