#include "DriverScripts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <stdexcept>
#include <tuple>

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

bool Contains(const std::vector<std::string>& list, const std::string& item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

std::vector<ReferenceRun> MakeReferenceRuns();

}  // namespace

std::string At(unsigned frame, const std::string& action)
{
    return "at " + std::to_string(frame) + " " + action;
}

std::vector<std::string> KeyPressesInFrames(const std::string& key, unsigned first, unsigned count)
{
    std::vector<std::string> lines;
    for (unsigned frame = first; frame < first + count; ++frame)
        lines.push_back(At(frame, "key " + key));
    return lines;
}

std::vector<std::string> Presses(unsigned frame, const std::string& key, int count)
{
    return std::vector<std::string>(static_cast<size_t>(count), At(frame, "key " + key));
}

std::vector<std::string> HeldPresses(unsigned frame, const std::string& held, const std::string& key, int count)
{
    return Join(Join({At(frame, "hold " + held)}, Presses(frame, key, count)), {At(frame + 1, "release " + held)});
}

std::vector<std::string> ShiftedPresses(unsigned frame, const std::string& key, int count)
{
    return HeldPresses(frame, "left shift", key, count);
}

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

const std::vector<ReferenceStage>& ReferenceStagesOf(const std::string& program)
{
    static const std::vector<ReferenceStage> orsinek = {
        {4, "default", {}, "default"},
        {5, "exposure up", Presses(5, "kp9", 1), "exposure_up"},
        {6, "exposure down in fine steps", ShiftedPresses(6, "kp7", 3), "exposure_fine_down"},
        {7, "factor to its top", Presses(7, "kp6", 7), "factor_full"},
        {8, "gamma up", Presses(8, "kp3", 3), "gamma_up"},
        {9, "read-out off", Presses(9, "space", 1), "text_off"},
    };
    static const std::vector<ReferenceStage> parvissa = {
        {4, "default", {}, "default"},
        {5, "exposure up", Presses(5, "kp9", 1), "exposure_up"},
        {6, "exposure down in fine steps", ShiftedPresses(6, "kp7", 5), "exposure_fine_down"},
        {7, "threshold to its bottom", Presses(7, "kp4", 6), "threshold_low"},
        {8, "threshold to its top", Presses(8, "kp6", 26), "threshold_high"},
        {9, "read-out off", Presses(9, "space", 1), "text_off"},
    };
    if (program == "orsinek")
        return orsinek;
    if (program == "parvissa")
        return parvissa;
    throw std::invalid_argument("no reference stages for the program " + program);
}

const std::vector<ReferenceRun>& ReferenceRuns()
{
    static const std::vector<ReferenceRun> runs = MakeReferenceRuns();
    return runs;
}

const ReferenceRun& ReferenceRunNamed(const std::string& program, const std::string& name)
{
    for (const ReferenceRun& run : ReferenceRuns()) {
        if (run.program == program && run.name == name)
            return run;
    }
    throw std::invalid_argument("no reference run \"" + name + "\" of " + program);
}

namespace {

std::vector<ReferenceRun> MakeReferenceRuns()
{
    std::vector<ReferenceRun> runs;

    // 10 ms frames from the start: in frame 40 the light has swung 0.8 radians to the right.
    runs.push_back({"nuvaro", "default", {}, {{40, "nuvaro/default"}}});
    runs.push_back({"nuvaro", "no outline", {At(0, "key e")}, {{40, "nuvaro/no_outline"}}});
    runs.push_back({"nuvaro", "untextured", {At(0, "key t")}, {{40, "nuvaro/untextured"}}});
    runs.push_back({"nuvaro", "head turned", {At(0, "key r")}, {{120, "nuvaro/head_turned"}}});
    runs.push_back({"nuvaro", "thick outline, low threshold",
                    Join(KeyPressesInFrames("kp9", 1, 10), KeyPressesInFrames("kp6", 11, 2)),
                    {{40, "nuvaro/thick_outline_low_threshold"}}});

    // The default view, focus on the nearest and the farthest head, a wide range, all blurred,
    // and the swing; animations running as they start.
    std::vector<std::string> kestalin = {"step 10"};
    for (const auto& [frame, key, presses] : std::vector<std::tuple<unsigned, const char*, unsigned>>{
             {31, "1", 1}, {32, "5", 1}, {33, "kp8", 1}, {33, "kp6", 4},
             {37, "kp5", 1}, {37, "kp4", 6}, {43, "kp0", 1}, {43, "r", 1}})
        kestalin = Join(kestalin, KeyPressesInFrames(key, frame, presses));
    runs.push_back({"kestalin", "focus, range and swing", kestalin,
                    {{30, "kestalin/default"}, {31, "kestalin/focus_nearest"}, {32, "kestalin/focus_farthest"},
                     {36, "kestalin/wide_range"}, {42, "kestalin/no_range"}, {80, "kestalin/swing"}}});

    // 10 ms frames: the finished scene, then each intermediate image, then the water again.
    runs.push_back({"becquin", "each pass",
                    {At(13, "key 1"), At(14, "key 2"), At(15, "key 3"), At(16, "key 4")},
                    {{12, "becquin/default"}, {13, "becquin/refraction"}, {14, "becquin/reflection"},
                     {15, "becquin/room"}, {16, "becquin/water_again"}}});
    // Half-second frames with the swing on: near 90 degrees at frame 3, near 0 at frame 9, with
    // the water raised.
    runs.push_back({"becquin", "swing ends", {"step 500", At(0, "key r"), At(1, "key kp8"), At(1, "key kp8")},
                    {{3, "becquin/steep"}, {9, "becquin/grazing"}}});

    // Each captured frame differs from the default by one setting: the keys before it switch
    // the previous one back and the next one on. Keypad keys act on the edit mode the digit
    // keys pick.
    runs.push_back({"mirrabel", "one setting changed at a time",
                    {
                        "step 16",
                        "at 3 key 5", "at 3 key enter",                           // occlusion off
                        "at 4 key enter", "at 4 key [.]",                         // on, unblurred
                        "at 5 key [.]", "at 5 key [*]",                           // blurred again; ambient off
                        "at 6 key [*]", "at 6 key 6", "at 6 key enter",           // ambient on; directional off
                        "at 7 key enter", "at 7 key 7", "at 7 key enter",         // directional on; point off
                        "at 8 key enter", "at 8 key [.]",                         // point on; volumes unblended
                        "at 9 key [*]",                                           // and without their depth test
                        "at 10 key [.]", "at 10 key [*]",                         // blended, tested again;
                        "at 10 key 8", "at 10 key enter",                         // spot off
                        "at 11 key enter", "at 11 key 0", "at 11 key [.]",        // spot on; the blur amount shown
                        "at 12 key [.]", "at 12 key enter",                       // shown no more; no light buffer
                    },
                    {{2, "mirrabel/default"}, {3, "mirrabel/occlusion_off"}, {4, "mirrabel/occlusion_unblurred"},
                     {5, "mirrabel/no_ambient"}, {6, "mirrabel/no_directional"}, {7, "mirrabel/no_point_light"},
                     {8, "mirrabel/volumes_unblended"}, {9, "mirrabel/volumes_unblended_without_depth_test"},
                     {10, "mirrabel/no_spot_light"}, {11, "mirrabel/blur_amount"}, {12, "mirrabel/no_light_buffer"}}});
    // 400 ms frames: held 'a' moves the camera 2 units a frame, to 2 units from the left wall,
    // which the camera then sees at grazing angles.
    runs.push_back({"mirrabel", "each room program at a grazing view",
                    {"step 400", "at 2 hold a", "at 6 release a", "at 8 key 1", "at 9 key 2", "at 10 key 3"},
                    {{7, "mirrabel/grazing_iparallax"}, {8, "mirrabel/grazing_plain"},
                     {9, "mirrabel/grazing_normal"}, {10, "mirrabel/grazing_parallax"}}});
    // 100 ms frames: 0.5 units a frame. The first frames wait for the start-up's long first frame.
    runs.push_back({"mirrabel", "camera turned by the mouse and moved by held keys",
                    {"step 100", "at 2 motion 540 450", "at 3 hold w", "at 3 hold d", "at 5 release w",
                     "at 5 release d"},
                    {{6, "mirrabel/camera_moved"}}});
    // Down 4 units and forward 9: the camera at (0, 0, -9), 1 unit before the point light.
    runs.push_back({"mirrabel", "camera inside the point light's cube",
                    {"step 100", "at 2 hold up", "at 2 hold left ctrl", "at 10 release left ctrl", "at 20 release up"},
                    {{21, "mirrabel/inside_point_light"}}});
    // One radian after a second of animation.
    runs.push_back({"mirrabel", "lights animated", {"step 100", "at 2 key l"}, {{11, "mirrabel/lights_animated"}}});

    for (const char* program : {"orsinek", "parvissa"}) {
        ReferenceRun run{program, "stages", {"step 100"}, {}};
        for (const ReferenceStage& stage : ReferenceStagesOf(program)) {
            run.script.push_back(At(stage.frame, "key kp0"));
            run.script = Join(run.script, stage.keys);
            run.captures.push_back({stage.frame, std::string(program) + "/" + stage.reference});
        }
        runs.push_back(run);
    }
    return runs;
}

}  // namespace

}  // namespace driver_scripts
