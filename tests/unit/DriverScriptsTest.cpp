// The scripts made for the test driver: the random stream, the key tour, the clip, and the runs
// that reach the reference frames.
#include "DriverScripts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using driver_scripts::ProgramKeys;

// One "at" line split into its parts: "at 30 key 1 shift" becomes frame 30, kind "key" and rest "1
// shift".
struct Line {
    unsigned frame = 0;
    std::string kind;  // key, keyup, hold, release, motion, capture, quit
    std::string rest;  // the key's name with " shift" where pressed with it, the position, ...
};

// The "at" lines of a script, in order; other lines go to settings.
std::vector<Line> AtLines(const std::vector<std::string>& script, std::vector<std::string>* settings = nullptr)
{
    std::vector<Line> lines;
    for (const std::string& text : script) {
        // An empty text leaves the first word empty, so it counts as a setting, not as an event.
        std::istringstream words(text);
        std::string at;
        words >> at;
        if (at != "at") {
            if (settings != nullptr)
                settings->push_back(text);
            continue;
        }
        Line line;
        words >> line.frame >> line.kind;
        // The rest is taken whole, since key names such as "left shift" and positions such as "12
        // 40" hold spaces; std::ws drops only the blank before it. A kind with nothing after it
        // leaves the rest empty.
        std::getline(words >> std::ws, line.rest);
        lines.push_back(line);
    }
    return lines;
}

// The key a line names, without the shift it was pressed with: "tab shift" gives "tab". The two
// shift keys have names that end the same way and are returned whole, or "left shift" would turn
// into a key called "left".
std::string KeyOf(const Line& line)
{
    const std::string shift = " shift";
    if (line.rest == "left shift" || line.rest == "right shift")
        return line.rest;
    // The size is tested first, so the subtraction cannot wrap below zero for names shorter than
    // the suffix. "tab shift" has 9 characters, 9 - 6 = 3 are kept.
    if (line.rest.size() > shift.size() && line.rest.compare(line.rest.size() - shift.size(), shift.size(), shift) == 0)
        return line.rest.substr(0, line.rest.size() - shift.size());
    return line.rest;
}

// A program with a camera, so that every kind of event is made.
ProgramKeys CameraProgram()
{
    // The toggle, the reset and the lasting key are listed among the keys too, the same rule the
    // table test demands of the real programs. "kp5" stands in none of the special lists, so an
    // ordinary key is covered as well.
    ProgramKeys keys;
    keys.program = "camera";
    keys.width = 320;
    keys.height = 200;
    keys.keys = {"tab", "backspace", "1", "kp5"};
    keys.toggles = {"tab"};
    keys.resets = {"backspace"};
    keys.lasting = {"1"};
    keys.heldKeys = {"w", "a"};
    keys.mouseMotion = true;
    return keys;
}

// The loops below run over the real table and the camera program together, so the motion and
// held-key checks have a subject whatever the table holds. The camera is added to a copy; the
// table stays as it is.
std::vector<ProgramKeys> Programs()
{
    std::vector<ProgramKeys> programs = driver_scripts::AllPrograms();
    programs.push_back(CameraProgram());
    return programs;
}

TEST(DriverScriptsTable, KnowsTheFinishedProgramsAndOnlyTheirKeys)
{
    for (const char* program : {"nuvaro", "kestalin", "becquin", "orsinek", "parvissa", "mirrabel"})
        EXPECT_EQ(driver_scripts::KeysOf(program).program, program);
    EXPECT_THROW(driver_scripts::KeysOf("nosuch"), std::invalid_argument);
    for (const ProgramKeys& keys : driver_scripts::AllPrograms()) {
        SCOPED_TRACE(keys.program);
        for (const auto* list : {&keys.toggles, &keys.resets, &keys.lasting}) {
            for (const std::string& key : *list)
                EXPECT_NE(std::find(keys.keys.begin(), keys.keys.end(), key), keys.keys.end()) << key;
        }
        // The scripts add these keys themselves. A listed "q" or "escape" would break the rule of
        // a single quit at the end, and a listed "f1" would be expected once by the tour test,
        // which also wants it twice.
        for (const char* quit : {"escape", "q", "f1"})
            EXPECT_EQ(std::find(keys.keys.begin(), keys.keys.end(), quit), keys.keys.end()) << quit;
        EXPECT_GT(keys.clipSeconds, 0.0);
    }
}

TEST(DriverScriptsRandom, TheSameSeedMakesTheSameStreamAndAnotherSeedAnother)
{
    const ProgramKeys keys = driver_scripts::KeysOf("kestalin");
    // Whole scripts are compared, settings included, so a run can be repeated from its program,
    // seed and length alone.
    EXPECT_EQ(driver_scripts::MakeRandomRun(keys, 7, 200).script, driver_scripts::MakeRandomRun(keys, 7, 200).script);
    EXPECT_NE(driver_scripts::MakeRandomRun(keys, 7, 200).script, driver_scripts::MakeRandomRun(keys, 8, 200).script);
}

TEST(DriverScriptsRandom, PressesEveryKeyWithAndWithoutShiftAndMakesEveryKindOfEvent)
{
    for (const ProgramKeys& keys : Programs()) {
        SCOPED_TRACE(keys.program);
        // Short enough that the random part alone would miss keys.
        const driver_scripts::RandomRun run = driver_scripts::MakeRandomRun(keys, 3, 12);
        std::set<std::string> pressed;
        std::map<std::string, unsigned> kinds;
        unsigned events = 0;
        for (const Line& line : AtLines(run.script)) {
            // From the reset frame on come the ending's lines; run.events counts only the random
            // part before it.
            if (line.frame >= run.resetFrame)
                continue;
            ++events;
            ++kinds[line.kind];
            if (line.kind == "key")
                pressed.insert(line.rest);
            if (line.kind == "motion") {
                // A missing coordinate leaves its -1 in place and so fails the range check. For
                // the camera's 320 by 200 window x may be 0 to 319 and y 0 to 199.
                int x = -1, y = -1;
                std::istringstream(line.rest) >> x >> y;
                EXPECT_TRUE(x >= 0 && x < keys.width && y >= 0 && y < keys.height) << line.rest;
            }
        }
        EXPECT_EQ(events, run.events);
        std::vector<std::string> all = keys.keys;
        // The full-screen key is pressed by the stream although no program lists it.
        all.push_back("f1");
        for (const std::string& key : all) {
            // The set holds a name once however often it was pressed, so a count of 1 means at
            // least one press.
            EXPECT_EQ(pressed.count(key), 1u) << key;
            EXPECT_EQ(pressed.count(key + " shift"), 1u) << key;
        }
        // This counts the map's entry for the kind, 0 or 1, not the number of motions.
        EXPECT_EQ(kinds.count("motion"), keys.mouseMotion ? 1u : 0u);
    }
    // A longer stream has every other kind too, and bursts.
    const driver_scripts::RandomRun run = driver_scripts::MakeRandomRun(CameraProgram(), 3, 400);
    std::map<std::string, unsigned> kinds;
    std::map<unsigned, unsigned> perFrame;
    for (const Line& line : AtLines(run.script)) {
        ++kinds[line.kind];
        ++perFrame[line.frame];
    }
    // A kind that never came is created with 0 by the lookup and fails here under its own name.
    for (const char* kind : {"key", "keyup", "hold", "release", "motion"})
        EXPECT_GT(kinds[kind], 0u) << kind;
    unsigned largest = 0;
    for (const auto& [frame, count] : perFrame)
        largest = std::max(largest, count);
    EXPECT_GE(largest, 40u) << "a burst of events in one frame";
}

TEST(DriverScriptsRandom, EndsWithEverythingReleasedTogglesBackTheResetsAndEscape)
{
    for (const ProgramKeys& keys : Programs()) {
        for (unsigned seed = 1; seed <= 5; ++seed) {
            SCOPED_TRACE(keys.program + " seed " + std::to_string(seed));
            const driver_scripts::RandomRun run = driver_scripts::MakeRandomRun(keys, seed, 150);
            EXPECT_EQ(run.resetFrame, 150u);
            // Frames 0 to 149 are the stream, 150 the resets and 151 the escape, which makes 152.
            EXPECT_EQ(run.frames, 152u);
            std::set<std::string> held;
            std::map<std::string, unsigned> presses;
            std::vector<std::string> resets;
            std::vector<Line> escapes;
            for (const Line& line : AtLines(run.script)) {
                EXPECT_LE(line.frame, run.resetFrame + 1);
                if (line.kind == "hold")
                    held.insert(line.rest);
                if (line.kind == "release")
                    held.erase(line.rest);
                // Compared without shift, so a shifted escape or a "q" anywhere in the stream is
                // collected too and breaks the count of one below.
                if (line.kind == "key" && (KeyOf(line) == "escape" || KeyOf(line) == "q"))
                    escapes.push_back(line);
                else if (line.kind == "key")
                    ++presses[KeyOf(line)];
                // Only plain presses in the reset frame itself count; the same key pressed earlier
                // by the stream, or with shift, is no part of the ending.
                if (line.kind == "key" && line.frame == run.resetFrame &&
                    std::find(keys.resets.begin(), keys.resets.end(), line.rest) != keys.resets.end())
                    resets.push_back(line.rest);
            }
            EXPECT_TRUE(held.empty());
            // An even number of presses, with or without shift, leaves a toggle where it began:
            // after three in the stream the ending has to add a fourth.
            for (const std::string& toggle : keys.toggles)
                EXPECT_EQ(presses[toggle] % 2, 0u) << toggle;
            EXPECT_EQ(presses["f1"] % 2, 0u);
            // Equal lists mean that each reset is pressed once and in the table's order.
            EXPECT_EQ(resets, keys.resets);
            ASSERT_EQ(escapes.size(), 1u);
            EXPECT_EQ(escapes[0].frame, run.resetFrame + 1);
            EXPECT_EQ(escapes[0].rest, "escape");
        }
    }
}

TEST(DriverScriptsRandom, TheReferencePressesOnlyTheLastingKeysThenTheSameEnding)
{
    for (const ProgramKeys& keys : Programs()) {
        SCOPED_TRACE(keys.program);
        const driver_scripts::RandomRun run = driver_scripts::MakeRandomRun(keys, 11, 150);
        std::vector<std::string> streamSettings, referenceSettings;
        std::vector<std::string> expected;  // the stream's lines of lasting keys and its ending
        for (const Line& line : AtLines(run.script, &streamSettings)) {
            // Lasting keys are matched without shift, so their shifted presses belong in the
            // reference as well.
            const bool lasting = line.kind == "key" &&
                                 std::find(keys.lasting.begin(), keys.lasting.end(), KeyOf(line)) != keys.lasting.end();
            const bool ending = line.frame >= run.resetFrame && line.kind == "key" &&
                                (std::find(keys.resets.begin(), keys.resets.end(), line.rest) != keys.resets.end() ||
                                 line.rest == "escape");
            // Both sides are rebuilt from the parsed parts, so the spacing in the scripts does not
            // matter. For the camera the expected lines end with "at 150 key backspace" and "at
            // 151 key escape".
            if (lasting || ending)
                expected.push_back("at " + std::to_string(line.frame) + " " + line.kind + " " + line.rest);
        }
        std::vector<std::string> actual;
        for (const Line& line : AtLines(run.reference, &referenceSettings))
            actual.push_back("at " + std::to_string(line.frame) + " " + line.kind + " " + line.rest);
        EXPECT_EQ(actual, expected);
        // Frames of the two runs can only be compared if time runs alike in both, so the settings
        // must agree line for line.
        EXPECT_EQ(referenceSettings, streamSettings) << "the same clock";
    }
}

TEST(DriverScriptsTour, PressesEveryKeyAloneAndWithShiftThenFullScreenTwiceAndQuits)
{
    for (const ProgramKeys& keys : Programs()) {
        SCOPED_TRACE(keys.program);
        const std::vector<Line> lines = AtLines(driver_scripts::TourScript(keys));
        std::map<std::string, unsigned> pressed;
        unsigned last = 0;
        std::set<unsigned> shiftHeld;  // frames in which left shift reads as held
        unsigned heldSince = 0;
        bool held = false;
        for (const Line& line : lines) {
            last = std::max(last, line.frame);
            if (line.kind == "key")
                ++pressed[line.rest];
            // Only a change of state counts: a hold while released, or a release while held. A
            // repeated hold does not move the start of the span.
            if (line.rest == "left shift" && (line.kind == "hold") != held) {
                held = !held;
                // The loop runs on a release only and fills in the span just ended, without the
                // release's own frame: held at 10 and released at 12 gives frames 10 and 11.
                for (unsigned frame = heldSince; !held && frame < line.frame; ++frame)
                    shiftHeld.insert(frame);
                heldSince = line.frame;
            }
        }
        // A hold still open here would have put none of its frames into the set, and the checks
        // below would mislead.
        EXPECT_FALSE(held) << "left shift released";
        for (const Line& line : lines) {
            if (line.kind != "key")
                continue;
            const bool shifted = KeyOf(line) != line.rest;
            // Both directions are checked: a shifted press needs left shift held in its frame, and
            // a plain one, f1 and escape among them, needs it up. So a plain and a shifted press
            // cannot share a frame.
            EXPECT_EQ(shiftHeld.count(line.frame) == 1, shifted) << line.frame << " " << line.rest;
        }
        for (const std::string& key : keys.keys) {
            EXPECT_EQ(pressed[key], 1u) << key;
            EXPECT_EQ(pressed[key + " shift"], 1u) << key;
        }
        EXPECT_EQ(pressed["f1"], 2u);
        // back() on an empty vector is undefined, so the test stops here if there are no lines.
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().kind + " " + lines.back().rest, "key escape");
        EXPECT_EQ(lines.back().frame, last) << "nothing after the quit";
        std::map<std::string, unsigned> kinds;
        for (const Line& line : lines) {
            // Left shift is held for the shifted presses, not as one of the program's held keys,
            // and would spoil the counts.
            if (line.rest != "left shift")
                ++kinds[line.kind];
        }
        EXPECT_EQ(kinds["hold"], keys.heldKeys.size());
        EXPECT_EQ(kinds["release"], keys.heldKeys.size());
        EXPECT_EQ(kinds["motion"] > 0, keys.mouseMotion);
    }
}

TEST(DriverScriptsClip, CapturesEveryFrameAtSixtyFramesASecond)
{
    ProgramKeys keys = CameraProgram();
    // Times are in seconds: at sixty frames a second 0.5 falls on frame 30, and a clip of 1.5 has
    // 90 frames, 0 to 89.
    keys.clip = {{0.0, "key 1"}, {0.5, "key kp5"}};
    std::vector<std::string> settings;
    const std::vector<Line> lines = AtLines(driver_scripts::ClipScript(keys, 1.5, "/tmp/clip"), &settings);
    EXPECT_EQ(settings, (std::vector<std::string>{"start 16", "step 1000/60"}));
    std::vector<std::string> captures, keysPressed;
    for (const Line& line : lines) {
        if (line.kind == "capture")
            captures.push_back(std::to_string(line.frame) + " " + line.rest);
        else
            keysPressed.push_back(std::to_string(line.frame) + " " + line.rest);
    }
    ASSERT_EQ(captures.size(), 90u);
    EXPECT_EQ(captures.front(), "0 /tmp/clip/frame00000.png");
    EXPECT_EQ(captures.back(), "89 /tmp/clip/frame00089.png");
    // All lines but the captures are gathered here, so a stray event fails the test too. The
    // escape comes in frame 90, one after the last capture.
    EXPECT_EQ(keysPressed, (std::vector<std::string>{"0 1", "30 kp5", "90 escape"}));
}

// The web pages' tests play these runs in place of the desktop tests' own: every reference the
// keys reach is in one run and one only. odd_size needs a probe of another size.
TEST(DriverScriptsReferences, EveryReferenceImageIsReachedByOneRun)
{
    // Multisets keep duplicates: an image reached by two runs stands twice here but once among the
    // files, and the comparison fails. They are also sorted, so the order in which the folders are
    // read does not matter.
    std::multiset<std::string> reached;
    for (const driver_scripts::ReferenceRun& run : driver_scripts::ReferenceRuns()) {
        // Starts again for each run; several captures may share a frame, but none may go back.
        unsigned previous = 0;
        for (const driver_scripts::ReferenceCapture& capture : run.captures) {
            // rfind from position 0 looks at the start only, so this asks whether the reference
            // begins with the program's name and a slash.
            EXPECT_EQ(capture.reference.rfind(run.program + "/", 0), 0u) << capture.reference;
            EXPECT_GE(capture.frame, previous) << run.name << ": captures in the order of their frames";
            previous = capture.frame;
            reached.insert(capture.reference);
        }
    }
    std::multiset<std::string> images;
    for (const auto& folder : std::filesystem::directory_iterator(DEMOS_SOURCE_ROOT "/tests/references")) {
        // Iterating over something that is not a folder throws, so the references folder may hold
        // only folders, one for each program.
        for (const auto& file : std::filesystem::directory_iterator(folder.path())) {
            const std::string name = file.path().stem().string();
            if (file.path().extension() == ".png" && name != "odd_size")
                images.insert(folder.path().filename().string() + "/" + name);
        }
    }
    EXPECT_EQ(reached, images);
}

}  // namespace
