#pragma once

#include <string>
#include <vector>

// Scripts for the test driver (DemoDriver.cpp; its commands: ScriptReader.h), made from one
// table of what each program knows: a tour of its keys for the memory check, a long seeded
// random stream of events for the random runs, and the script of its motion clip; and the runs
// that reach each program's reference frames, which the desktop's end-to-end tests and the web
// pages' tests both play.
namespace driver_scripts {

// A script line: the action in that frame ("at 3 key f1").
std::string At(unsigned frame, const std::string& action);
// Script lines pressing the key once in each of count frames from the first one on.
std::vector<std::string> KeyPressesInFrames(const std::string& key, unsigned first, unsigned count);
// The key pressed count times, all in the event drain of one frame.
std::vector<std::string> Presses(unsigned frame, const std::string& key, int count);
// Presses with another key held through that frame ("right shift").
std::vector<std::string> HeldPresses(unsigned frame, const std::string& held, const std::string& key, int count);
// The same with the left shift key held.
std::vector<std::string> ShiftedPresses(unsigned frame, const std::string& key, int count);

// What a clip does at a moment: a script action such as "key 2".
struct ClipStep {
    double seconds;
    std::string action;
};

struct ProgramKeys {
    std::string program;
    int width, height;
    // Its own keys, by the driver's names; Escape, q and F1 are every program's.
    std::vector<std::string> keys;
    // Keys among them that only flip a switch no other key sets: pressed an odd number of
    // times, they are pressed once more before the resets.
    std::vector<std::string> toggles;
    // Pressed in this order after the toggles are back, they undo everything the other keys
    // changed, except what the lasting keys did.
    std::vector<std::string> resets;
    // Keys whose effect no key can undo (an angle that went on growing while its animation
    // was on): the reference run presses them too, in the same frames.
    std::vector<std::string> lasting;
    // The camera: held keys it reads, and whether it follows mouse motion.
    std::vector<std::string> heldKeys;
    bool mouseMotion = false;
    // False where what a key switches depends on state the stream leaves behind (a mode
    // chosen by other keys), so that no fixed key sequence can undo a random stream: the run
    // after such a stream is checked for its survival only.
    bool resetsRestorePicture = true;
    // What the motion clip shows, and for how long.
    double clipSeconds = 5.0;
    std::vector<ClipStep> clip;
};

const std::vector<ProgramKeys>& AllPrograms();
// Throws std::invalid_argument for a program the table does not know.
const ProgramKeys& KeysOf(const std::string& program);

// Every key alone and with shift, a few to a frame, the camera moved, F1 twice, then Escape.
std::vector<std::string> TourScript(const ProgramKeys& keys);

// A random stream of streamFrames frames, then the toggles back, the resets and Escape.
struct RandomRun {
    std::vector<std::string> script;
    // The same frames without the stream: only the lasting keys, the same toggles back and the
    // same resets. Both runs show the same picture in resetFrame when the resets work.
    std::vector<std::string> reference;
    unsigned events = 0;      // events in the stream
    unsigned frames = 0;      // frames each run draws
    unsigned resetFrame = 0;  // the frame whose drain presses the resets
};

// Every key of the program with and without shift, F1, held keys, mouse motion where the
// camera has it, and now and then a burst of many events in one frame.
RandomRun MakeRandomRun(const ProgramKeys& keys, unsigned seed, unsigned streamFrames);

// At exactly 60 frames a second, frame f captured to folder/frameNNNNN.png, then Escape.
std::vector<std::string> ClipScript(const ProgramKeys& keys, double seconds, const std::string& folder);

// --- reference frames ------------------------------------------------------------------------

// A frame that a run captures, and its image below tests/references/ ("nuvaro/default").
struct ReferenceCapture {
    unsigned frame;
    std::string reference;
};

// One run of a program: its script, and the reference frames it shows.
struct ReferenceRun {
    std::string program;
    std::string name;  // what it shows, for a test's name ("one setting changed at a time")
    std::vector<std::string> script;
    std::vector<ReferenceCapture> captures;
};

// A stage of the light-probe programs' runs: 100 ms frames, and in each stage's frame keypad 0
// sets every parameter back before its keys, so that each stage shows its own keys' effect.
struct ReferenceStage {
    unsigned frame;
    std::string name;
    std::vector<std::string> keys;
    std::string reference;  // below tests/references/PROGRAM/
};

const std::vector<ReferenceStage>& ReferenceStagesOf(const std::string& program);

// Every reference frame that the keys reach (not those that need other data or a window of
// another size), in as few runs as the programs' tests take them.
const std::vector<ReferenceRun>& ReferenceRuns();
// Throws std::invalid_argument for a run the table does not have.
const ReferenceRun& ReferenceRunNamed(const std::string& program, const std::string& name);

}  // namespace driver_scripts
