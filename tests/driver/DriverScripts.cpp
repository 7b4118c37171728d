#include "DriverScripts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <stdexcept>

namespace driver_scripts {

namespace {

const std::vector<std::string> keypad = {"kp0", "kp1", "kp2", "kp3", "kp4",
                                         "kp5", "kp6", "kp7", "kp8", "kp9"};

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The exposure keys of the HDR programs in fine steps (left shift held), one press every
// fourth frame; each run of presses goes up (count > 0) or down, with a pause between runs.
std::vector<ClipStep> ExposureRamp(const std::vector<int>& runs)
{
    const unsigned pressEvery = 4, pause = 24;
    std::vector<ClipStep> steps = {{0.0, "hold left shift"}};
    unsigned frame = pause;
    for (int run : runs) {
        for (int i = 0; i < std::abs(run); ++i, frame += pressEvery)
            steps.push_back({frame / 60.0, run > 0 ? "key kp9" : "key kp7"});
        frame += pause;
    }
    return steps;
}

std::vector<ProgramKeys> MakeTable()
{
    std::vector<ProgramKeys> table;

    ProgramKeys nuvaro;
    nuvaro.program = "nuvaro";
    nuvaro.width = 640;
    nuvaro.height = 480;
    nuvaro.keys = {"l", "r", "e", "t", "kp7", "kp8", "kp9", "kp4", "kp5", "kp6", "kp0"};
    nuvaro.toggles = {"l", "r", "t"};  // the outline is also switched on by keypad 0
    nuvaro.resets = {"kp0"};           // outline, thickness, threshold and both angles
    // The outline on the head swinging once to each side and back (2 pi seconds).
    nuvaro.clipSeconds = 6.28;
    nuvaro.clip = {{0.0, "key r"}};
    table.push_back(nuvaro);

    ProgramKeys kestalin;
    kestalin.program = "kestalin";
    kestalin.width = 1280;
    kestalin.height = 800;
    kestalin.keys = {"space", "l", "r", "1", "2", "3", "4", "5",
                     "kp7", "kp8", "kp9", "kp4", "kp5", "kp6", "kp0"};
    kestalin.toggles = {"space", "l", "r"};
    kestalin.resets = {"kp0"};  // focal distance and range, the spin angle
    kestalin.lasting = {"l", "r"};  // the light's and the swing's angles are never reset
    // The focus moving from the nearest head to the farthest and back.
    kestalin.clipSeconds = 7.2;
    const char* focus[] = {"1", "2", "3", "4", "5", "4", "3", "2"};
    for (int i = 0; i < 8; ++i)
        kestalin.clip.push_back({0.9 * i, std::string("key ") + focus[i]});
    table.push_back(kestalin);

    ProgramKeys becquin;
    becquin.program = "becquin";
    becquin.width = 1280;
    becquin.height = 800;
    becquin.keys = Join({"1", "2", "3", "4", "r", "space"}, keypad);
    becquin.toggles = {"r", "space"};
    becquin.resets = {"4", "kp0"};  // the finished scene; water, waves, light and view
    // Waves and reflections while the light passes twice from side to side (2 x 0.8 pi s).
    becquin.clipSeconds = 5.03;
    table.push_back(becquin);

    // The two light-probe programs: keypad 0 resets every parameter, and parvissa ignores
    // keypad 1 to 3.
    for (const char* program : {"orsinek", "parvissa"}) {
        ProgramKeys probe;
        probe.program = program;
        probe.width = 1024;
        probe.height = 512;
        probe.keys = Join({"space"}, keypad);
        probe.toggles = {"space"};
        probe.resets = {"kp0"};
        // The bloom growing and fading as the exposure rises to 3, falls to 0.2 and comes
        // back to 1.
        probe.clipSeconds = 5.6;
        probe.clip = ExposureRamp({20, -28, 8});
        table.push_back(probe);
    }

    ProgramKeys mirrabel;
    mirrabel.program = "mirrabel";
    mirrabel.width = 1280;
    mirrabel.height = 800;
    // The digits pick the room and the keypad's subject; the keypad keys, held or pressed, act
    // on that subject; the shift keys slow the camera down until they come up.
    mirrabel.keys = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "l",
                     "kp0", "kp1", "kp7", "[.]", "[*]", "enter",
                     "tab", "backspace", "left shift", "right shift"};
    mirrabel.toggles = {"l", "tab"};
    mirrabel.resets = {"backspace"};
    mirrabel.heldKeys = {"kp4", "kp6", "kp8", "kp5", "kp9", "kp3", "up", "down", "left", "right",
                         "w", "a", "s", "d", "space", "left ctrl"};
    mirrabel.mouseMotion = true;
    // Keypad period, star and enter switch what the current subject has.
    mirrabel.resetsRestorePicture = false;
    // The point and spot lights going once round their paths (2 pi seconds), the directional
    // light off so that they stand out, both lights' reach larger (radius 3.5 and 4).
    mirrabel.clipSeconds = 6.28;
    mirrabel.clip = {{0.0, "key l"}, {0.0, "key 6"}, {0.0, "key enter"}, {0.0, "key 7"}};
    mirrabel.clip.insert(mirrabel.clip.end(), 4, {0.0, "key kp7"});
    mirrabel.clip.push_back({0.0, "key 8"});
    mirrabel.clip.insert(mirrabel.clip.end(), 2, {0.0, "key kp7"});
    table.push_back(mirrabel);

    return table;
}

class Stream {
public:
    explicit Stream(unsigned seed) : random(seed) {}

    unsigned Below(unsigned n) { return n == 0 ? 0 : static_cast<unsigned>(random() % n); }
    bool Chance(unsigned percent) { return Below(100) < percent; }
    template <typename T>
    const T& Pick(const std::vector<T>& items) { return items[Below(static_cast<unsigned>(items.size()))]; }

private:
    std::mt19937 random;
};

std::string At(unsigned frame, const std::string& action)
{
    return "at " + std::to_string(frame) + " " + action;
}

bool Contains(const std::vector<std::string>& list, const std::string& item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

const std::vector<ProgramKeys>& AllPrograms()
{
    static const std::vector<ProgramKeys> table = MakeTable();
    return table;
}

const ProgramKeys& KeysOf(const std::string& program)
{
    for (const ProgramKeys& keys : AllPrograms()) {
        if (keys.program == program)
            return keys;
    }
    throw std::invalid_argument("no driver scripts for the program " + program);
}

std::vector<std::string> TourScript(const ProgramKeys& keys)
{
    std::vector<std::string> script = {"step 16"};
    unsigned frame = 1;
    const unsigned perFrame = 3;
    // Keys alone in one frame, with shift in the next: the left shift key held there too, for
    // the programs that read the keyboard state rather than the event's modifiers.
    for (size_t i = 0; i < keys.keys.size(); ++i) {
        if (i % perFrame == 0) {
            script.push_back(At(frame + 1, "hold left shift"));
            script.push_back(At(frame + 2, "release left shift"));
        }
        script.push_back(At(frame, "key " + keys.keys[i]));
        script.push_back(At(frame + 1, "key " + keys.keys[i] + " shift"));
        if (i % perFrame == perFrame - 1 || i + 1 == keys.keys.size())
            frame += 2;
    }
    for (const std::string& key : keys.heldKeys) {
        script.push_back(At(frame, "hold " + key));
        script.push_back(At(frame + 1, "release " + key));
        frame += 1;
    }
    if (keys.mouseMotion) {
        script.push_back(At(frame, "motion " + std::to_string(keys.width / 2 + 40) + " " +
                                       std::to_string(keys.height / 2 - 30)));
        script.push_back(At(frame + 1, "motion 0 0"));
        frame += 2;
    }
    script.push_back(At(frame, "key f1"));
    script.push_back(At(frame + 1, "key f1"));
    script.push_back(At(frame + 2, "key escape"));
    return script;
}

RandomRun MakeRandomRun(const ProgramKeys& keys, unsigned seed, unsigned streamFrames)
{
    Stream stream(seed);
    const std::vector<std::string> pressed = Join(keys.keys, {"f1"});
    const std::vector<std::string> holdable =
        Join(Join(keys.keys, keys.heldKeys), {"left shift", "right shift"});

    RandomRun run;
    run.script = {"step 16"};
    run.reference = {"step 16"};
    std::map<std::string, unsigned> presses;
    std::set<std::string> held;

    auto press = [&](unsigned frame, const std::string& key, bool shift) {
        const std::string line = At(frame, "key " + key + (shift ? " shift" : ""));
        run.script.push_back(line);
        if (Contains(keys.lasting, key))
            run.reference.push_back(line);
        ++presses[key];
        ++run.events;
    };

    // Each key at least once alone and once with shift, somewhere in the stream.
    std::multimap<unsigned, std::pair<std::string, bool>> sweep;
    for (const std::string& key : pressed) {
        sweep.emplace(stream.Below(streamFrames), std::make_pair(key, false));
        sweep.emplace(stream.Below(streamFrames), std::make_pair(key, true));
    }
    // And the mouse moved at least once where the camera follows it.
    const unsigned motionFrame = keys.mouseMotion ? stream.Below(streamFrames) : streamFrames;
    for (unsigned frame = 0; frame < streamFrames; ++frame) {
        auto range = sweep.equal_range(frame);
        for (auto it = range.first; it != range.second; ++it)
            press(frame, it->second.first, it->second.second);
        if (frame == motionFrame) {
            run.script.push_back(At(frame, "motion " + std::to_string(keys.width / 2 + 50) + " " +
                                               std::to_string(keys.height / 2 + 30)));
            ++run.events;
        }

        const unsigned kind = stream.Below(100);
        unsigned count = kind < 55 ? 0 : kind < 85 ? 1 + stream.Below(3) : kind < 97 ? 4 + stream.Below(7)
                                                                                   : 40 + stream.Below(81);
        for (unsigned i = 0; i < count; ++i) {
            const unsigned what = stream.Below(100);
            if (what < 60 || (what >= 85 && !keys.mouseMotion)) {
                press(frame, stream.Pick(pressed), stream.Chance(30));
            } else if (what < 70) {
                run.script.push_back(At(frame, "keyup " + stream.Pick(pressed)));
                ++run.events;
            } else if (what < 85) {
                const std::string& key = stream.Pick(holdable);
                const bool isHeld = held.count(key) != 0;
                run.script.push_back(At(frame, (isHeld ? "release " : "hold ") + key));
                if (isHeld)
                    held.erase(key);
                else
                    held.insert(key);
                ++run.events;
            } else {
                run.script.push_back(At(frame, "motion " + std::to_string(stream.Below(keys.width)) + " " +
                                                   std::to_string(stream.Below(keys.height))));
                ++run.events;
            }
        }
    }

    // Back to the defaults: keys released, switches flipped back, then the resets.
    run.resetFrame = streamFrames;
    std::vector<std::string> ending;
    for (const std::string& key : held)
        run.script.push_back(At(run.resetFrame, "release " + key));
    for (const std::string& key : Join(keys.toggles, {"f1"})) {
        if (presses[key] % 2 == 1) {
            run.script.push_back(At(run.resetFrame, "key " + key));
            if (Contains(keys.lasting, key))
                run.reference.push_back(At(run.resetFrame, "key " + key));
        }
    }
    for (const std::string& key : keys.resets)
        ending.push_back(At(run.resetFrame, "key " + key));
    ending.push_back(At(run.resetFrame + 1, "key escape"));
    run.script.insert(run.script.end(), ending.begin(), ending.end());
    run.reference.insert(run.reference.end(), ending.begin(), ending.end());
    run.frames = run.resetFrame + 2;
    return run;
}

std::vector<std::string> ClipScript(const ProgramKeys& keys, double seconds, const std::string& folder)
{
    const unsigned frames = static_cast<unsigned>(std::lround(seconds * 60.0));
    // The first frame is timed from the clock's origin: one step from it, like every other.
    std::vector<std::string> script = {"start 16", "step 1000/60"};
    for (const ClipStep& step : keys.clip)
        script.push_back(At(static_cast<unsigned>(std::lround(step.seconds * 60.0)), step.action));
    for (unsigned frame = 0; frame < frames; ++frame) {
        char name[32];
        snprintf(name, sizeof name, "/frame%05u.png", frame);
        script.push_back(At(frame, "capture " + folder + name));
    }
    script.push_back(At(frames, "key escape"));
    return script;
}

}  // namespace driver_scripts
