#include "SettingTable.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

namespace skeleton {

void SettingTable::AddSwitch(const std::string& name, bool& flag, SDLKey key)
{
    AddSwitch(name, [&flag] { return flag; }, [&flag] { flag = !flag; }, {key});
}

void SettingTable::AddSwitch(const std::string& name, std::function<bool()> isOn, Action flip,
                             std::vector<SDLKey> keys)
{
    Setting setting;
    setting.kind = Setting::Kind::Switch;
    setting.name = name;
    setting.isOn = std::move(isOn);
    setting.run = std::move(flip);
    setting.keys = std::move(keys);
    Add(std::move(setting));
}

void SettingTable::AddNumber(const std::string& name, std::function<float()> value, float lowest,
                             float highest, float step, Step lower, SDLKey lowerKey, Step raise,
                             SDLKey raiseKey, bool shiftForFine)
{
    Setting setting;
    setting.kind = Setting::Kind::Number;
    setting.name = name;
    setting.value = std::move(value);
    setting.lowest = lowest;
    setting.highest = highest;
    setting.step = step;
    setting.lower = std::move(lower);
    setting.lowerKey = lowerKey;
    setting.raise = std::move(raise);
    setting.raiseKey = raiseKey;
    setting.shiftForFine = shiftForFine;
    Add(std::move(setting));
}

void SettingTable::AddHeld(const std::string& name, std::function<float()> value, Change change,
                           float perPixel, const std::string& heldKeys)
{
    Setting setting;
    setting.kind = Setting::Kind::Held;
    setting.name = name;
    setting.value = std::move(value);
    setting.change = std::move(change);
    setting.perPixel = perPixel;
    setting.heldKeys = heldKeys;
    Add(std::move(setting));
}

void SettingTable::AddChoice(const std::string& name, std::function<int()> chosen,
                             std::vector<Option> options)
{
    Setting setting;
    setting.kind = Setting::Kind::Choice;
    setting.name = name;
    setting.chosen = std::move(chosen);
    setting.options = std::move(options);
    Add(std::move(setting));
}

void SettingTable::AddButton(const std::string& name, Action run, std::vector<SDLKey> keys)
{
    Setting setting;
    setting.kind = Setting::Kind::Button;
    setting.name = name;
    setting.run = std::move(run);
    setting.keys = std::move(keys);
    Add(std::move(setting));
}

void SettingTable::OnlyWhile(std::function<bool()> available)
{
    availableNow = std::move(available);
}

void SettingTable::Add(Setting setting)
{
    setting.available = availableNow;
    settings.push_back(std::move(setting));
}

void SettingTable::AddKeyNote(const std::string& keys, const std::string& what)
{
    notes.emplace_back(keys, what);
}

bool SettingTable::PressKey(SDLKey key) const
{
    if (key == SDLK_UNKNOWN)
        return false;
    for (const Setting& setting : settings) {
        if (!setting.Available())
            continue;
        if (setting.kind == Setting::Kind::Number &&
            (key == setting.lowerKey || key == setting.raiseKey)) {
            const bool fine = setting.shiftForFine && SDL_GetKeyState(nullptr)[SDLK_LSHIFT] != 0;
            (key == setting.lowerKey ? setting.lower : setting.raise)(fine);
            return true;
        }
        for (const Option& option : setting.options) {
            if (option.key == key) {
                option.choose();
                return true;
            }
        }
        for (SDLKey settingKey : setting.keys) {
            if (settingKey == key) {
                setting.run();
                return true;
            }
        }
    }
    return false;
}

long SettingTable::StepTowards(const Setting& number, float target)
{
    if (std::isnan(target))
        return 0;
    const bool toTheEnd = (target >= number.highest && std::isfinite(number.highest)) ||
                          (target <= number.lowest && std::isfinite(number.lowest));
    long steps = 0;
    while (steps < mostSteps) {
        const float before = number.value();
        const float distance = target - before;
        if (!toTheEnd && std::fabs(distance) <= number.step * 0.5f)
            break;
        (distance > 0.0f ? number.raise : number.lower)(true);
        const float after = number.value();
        if (after == before)
            break;
        ++steps;
        // Past the target by more than the step brought it nearer: the step back would undo it.
        if (!toTheEnd && std::fabs(target - after) >= std::fabs(distance))
            break;
    }
    return steps;
}

long SettingTable::ChangeHeld(const Setting& held, float amount)
{
    if (!std::isfinite(amount) || held.perPixel <= 0.0f)
        return 0;
    // Rounded in double: a float quotient this large would overflow the long it is rounded to.
    const double pixels = std::round(static_cast<double>(amount) / held.perPixel);
    const long changes = static_cast<long>(std::min<double>(std::fabs(pixels), mostSteps));
    for (long i = 0; i < changes; ++i)
        held.change(pixels > 0 ? held.perPixel : -held.perPixel);
    return pixels > 0 ? changes : -changes;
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
    std::string name = SDL_GetKeyName(key);
    if (name.size() == 1)
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

}  // namespace skeleton
