/*
 * Turns the words of a test case into what the setting tables deal in: a key's name into its
 * SDLKey, and a "program field" name into the text of that field's present value. A name that
 * matches nothing is recorded as a failure of the running test, and the caller still gets a value
 * back (SDLK_UNKNOWN or an empty string), so the test carries on from there.
 */
#include "ProgramTables.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

SDLKey KeyNamed(const std::string& name)
{
    // Runs KeyName backwards by trying each key value in turn. The match is exact, case and spaces
    // included, and the lowest key value wins if two share a name.
    for (int key = SDLK_FIRST; key < SDLK_LAST; ++key) {
        if (skeleton::SettingTable::KeyName(static_cast<SDLKey>(key)) == name)
            return static_cast<SDLKey>(key);
    }
    ADD_FAILURE() << "no key named " << name;
    return SDLK_UNKNOWN;
}

namespace {

// %g drops trailing zeros, so 0.5f reads "0.5" while 0.1f reads "0.100000001"; expected texts must
// be written the same way. The longest finite result, such as "-1.23456789e-38", fits the buffer
// easily.
std::string Written(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// The field's type picks the overload: a flag turned into an int would read "1" instead of "on".
std::string Written(bool flag)
{
    return flag ? "on" : "off";
}

std::string Written(int index)
{
    return std::to_string(index);
}

}  // namespace

std::string FieldValue(const ProgramTables& p, const std::string& field)
{
    using Reader = std::function<std::string()>;
    // Built anew on each call because the readers capture p by reference, so they must not outlive
    // it. A new field needs its row here before a case can name it.
    const std::map<std::string, Reader> fields = {
        {"orsinek showText", [&] { return Written(p.orsinek.showText); }},
        {"orsinek exposure", [&] { return Written(p.orsinek.exposure); }},
        {"orsinek factor", [&] { return Written(p.orsinek.factor); }},
        {"orsinek gamma", [&] { return Written(p.orsinek.gamma); }},
        {"parvissa showText", [&] { return Written(p.parvissa.showText); }},
        {"parvissa exposure", [&] { return Written(p.parvissa.exposure); }},
        {"parvissa threshold", [&] { return Written(p.parvissa.threshold); }},
        {"nuvaro rotate", [&] { return Written(p.nuvaro.rotate); }},
        {"nuvaro lightRotate", [&] { return Written(p.nuvaro.lightRotate); }},
        {"nuvaro edges", [&] { return Written(p.nuvaro.edges); }},
        {"nuvaro textured", [&] { return Written(p.nuvaro.textured); }},
        {"nuvaro angle", [&] { return Written(p.nuvaro.angle); }},
        {"nuvaro lightAngle", [&] { return Written(p.nuvaro.lightAngle); }},
        {"nuvaro thickness", [&] { return Written(p.nuvaro.thickness); }},
        {"nuvaro threshold", [&] { return Written(p.nuvaro.threshold); }},
        {"becquin mode", [&] { return Written(p.becquin.mode); }},
        {"becquin swinging", [&] { return Written(p.becquin.swinging); }},
        {"becquin swingPhase", [&] { return Written(p.becquin.swingPhase); }},
        {"becquin lightMoving", [&] { return Written(p.becquin.lightMoving); }},
        {"becquin lightPhase", [&] { return Written(p.becquin.lightPhase); }},
        {"becquin waterOffset", [&] { return Written(p.becquin.waterOffset); }},
        {"becquin waveLen", [&] { return Written(p.becquin.waveLen); }},
        {"becquin waveHeight", [&] { return Written(p.becquin.waveHeight); }},
        {"kestalin rotate", [&] { return Written(p.kestalin.rotate); }},
        {"kestalin spin", [&] { return Written(p.kestalin.spin); }},
        {"kestalin lightRotate", [&] { return Written(p.kestalin.lightRotate); }},
        {"kestalin spinAngle", [&] { return Written(p.kestalin.spinAngle); }},
        {"kestalin focalDistance", [&] { return Written(p.kestalin.focalDistance); }},
        {"kestalin focalRange", [&] { return Written(p.kestalin.focalRange); }},
    };
    const auto found = fields.find(field);
    if (found == fields.end()) {
        ADD_FAILURE() << "no field " << field;
        return {};
    }
    return found->second();
}
