// Studies one frame of a demonstration pass by pass. The program runs under the test driver
// (a 60 frames-a-second clock, its start-up settings, no events) and apitrace's tracer; the
// replayer then gives every pass's images at the call that completes them: PNG snapshots of
// the 8-bit colour targets, and state dumps with the float targets and the depth as floats.
// The frame-time benchmark's profile gives each pass's time. Written, all or nothing, into
// out/study/ unless --docs names another folder (tools/study.sh --update-docs: docs/study/):
//   NAME.png              the contact sheet: every image in frame order, labelled
//   NAME.md               one row a pass: inputs -> outputs, what it computes, ms and share
//   out/study/NAME/       the images at full size, and the trace
//
//   study NAME [FRAME] [--root DIR] [--docs DIR] [--tiles DIR] [--no-times] [--jobs N]
// FRAME counts from 0 (default 60, one second after the first frame); --root runs the program
// from another tree (with a changed shader, say), which holds the program in its bin/ as the
// tests' mirrors do (MirrorProgram); --no-times leaves the profile out. Needs an
// X display; tools/study.sh gives it one, and builds and installs what is needed.
#include "ChildProcess.h"
#include "ContactSheet.h"
#include "DisplayMapping.h"
#include "FramePasses.h"
#include "Machine.h"
#include "Png.h"
#include "ProgramList.h"
#include "StateDump.h"
#include "TextFiles.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Used when the command line gives no FRAME; it has to stay below runFrames, or ParseOptions would
// refuse its own default.
const unsigned defaultFrame = 60;
// Here it only bounds FRAME in ParseOptions: 0 to 299 are accepted. The traced run stops earlier,
// at the limit Trace writes for the studied frame.
const unsigned runFrames = 300;  // the run: 5 s at 60 frames a second
// Copied as text into the driver's script, so the step stays an exact fraction (16.666... ms)
// rather than a rounded decimal.
const char* const clockStep = "1000/60";
// WriteTable prints this and the warm-up count in the command it quotes, so the document names the
// run that was really made.
const unsigned profileFrames = 100;
// On the SDL 1.2 layer over SDL 2, the window passes draw straight into the window as on the
// classic library, not into a framebuffer of the layer's copied to it at the swap: the trace and
// the profile hold the program's own passes alone.
const char* const drawStraightToTheWindow = "SDL12COMPAT_OPENGL_SCALING=0";
const unsigned profileWarmup = 20;
const char* const regularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const boldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// A study that cannot be made: one line for the user, and the exit status.
struct StudyError : std::runtime_error {
    // Status 1 is for a study that failed on the way, 2 for a command line that was refused; main
    // returns it as the exit status.
    StudyError(const std::string& message, int status = 1) : std::runtime_error(message), status(status) {}
    int status;
};

// What the command line asked for. Empty docs and tiles, and 0 jobs, mean "not given":
// ParseOptions fills them in, so the study itself sees three absolute paths and at least one job.
struct Options {
    std::string program;
    unsigned frame = defaultFrame;
    fs::path root = DEMOS_SOURCE_ROOT;
    fs::path docs;
    fs::path tiles;
    bool times = true;
    unsigned jobs = 0;
};

std::string Usage()
{
    return "usage: study NAME [FRAME] [--root DIR] [--docs DIR] [--tiles DIR] [--no-times] [--jobs N]";
}

// Takes plain digits only, so "-1", "+5" and "" are refused. With at most 9 digits the largest
// value is 999999999, which fits a 32-bit unsigned and keeps stoul from throwing. On failure,
// value is left as it was.
bool ParseNumber(const std::string& text, unsigned& value)
{
    // all_of is true for an empty text, so emptiness needs its own test: stoul would throw on it.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
        text.size() > 9)
        return false;
    value = static_cast<unsigned>(std::stoul(text));
    return true;
}

// Sorts the arguments into options and positional ones, checks them, then fills in the defaults.
// Whatever it refuses is thrown as a StudyError of status 2, before any folder is made or program
// started.
Options ParseOptions(int argc, char** argv)
{
    Options options;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        // Takes the argument after the option and moves i past it, so that the loop does not see
        // it again as a positional one. An option at the very end has no value and ends in the
        // usage line.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                throw StudyError(Usage(), 2);
            return argv[++i];
        };
        if (argument == "--root")
            options.root = value();
        else if (argument == "--docs")
            options.docs = value();
        else if (argument == "--tiles")
            options.tiles = value();
        else if (argument == "--no-times")
            options.times = false;
        else if (argument == "--jobs") {
            // 0 is refused here because options.jobs uses it below to mean that no count was
            // given.
            if (!ParseNumber(value(), options.jobs) || options.jobs == 0)
                throw StudyError(Usage(), 2);
        } else if (argument.compare(0, 2, "--") == 0)
            throw StudyError(Usage(), 2);
        else
            positional.push_back(argument);
    }
    if (positional.empty() || positional.size() > 2)
        throw StudyError(Usage(), 2);
    options.program = positional[0];
    // Checked before the name becomes part of file and folder names, among them folders that are
    // removed and replaced.
    if (std::find(programNames.begin(), programNames.end(), options.program) == programNames.end()) {
        std::string names;
        for (const char* name : programNames)
            names += std::string(names.empty() ? "" : ", ") + name;
        throw StudyError("unknown program '" + options.program + "' (one of " + names + ")", 2);
    }
    // ParseNumber writes straight into options.frame; without a second positional argument the
    // default frame stays.
    if (positional.size() == 2 && !ParseNumber(positional[1], options.frame))
        throw StudyError("the frame must be a number of 0 or more, not '" + positional[1] + "'", 2);
    // Frames count from 0, so with 300 frames the last one accepted is 299.
    if (options.frame >= runFrames) {
        throw StudyError("frame " + std::to_string(options.frame) + " is past the run's end: the run is frames 0 to " +
                             std::to_string(runFrames - 1) + " (5 s at 60 frames a second)",
                         2);
    }
    // The child processes run in different directories (the source tree, the root, the work
    // folder), where a relative path would point somewhere else. The same holds for docs and tiles
    // below.
    options.root = fs::absolute(options.root);
    if (options.docs.empty())
        options.docs = fs::path(DEMOS_SOURCE_ROOT) / "out/study";
    // The default has a folder for each program. A folder given with --tiles is used as it stands,
    // and Commit replaces it whole, with whatever it held.
    if (options.tiles.empty())
        options.tiles = fs::path(DEMOS_SOURCE_ROOT) / "out/study" / options.program;
    options.docs = fs::absolute(options.docs);
    options.tiles = fs::absolute(options.tiles);
    // A third of the hardware threads, from 1 to 4: 12 threads give 4 jobs, 8 give 2. A machine
    // with 2 threads, or one that reports 0 for unknown, comes to 0 and is raised to 1.
    if (options.jobs == 0)
        options.jobs = std::clamp(std::thread::hardware_concurrency() / 3, 1u, 4u);
    return options;
}

// Returns the first match in PATH order, as a shell would find it, or "" when there is none. An
// unset PATH is searched as an empty one.
std::string FindOnPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        // An empty entry in PATH stands for the current directory.
        fs::path candidate = fs::path(folder.empty() ? "." : folder) / name;
        // Folders pass the X_OK test too, since for them it means they may be entered; the second
        // test keeps them out.
        if (access(candidate.c_str(), X_OK) == 0 && fs::is_regular_file(candidate))
            return candidate.string();
    }
    return "";
}

// --- the profile ------------------------------------------------------------------------------

struct ProfileRow {
    // As the benchmark writes it, "FBO 2 640x400 RGBA8: deferred/ssao.frag". FindFramePasses
    // compares it with Pass::ProfileName() character by character.
    std::string name;
    double milliseconds = 0.0;
    // In percent of the whole frame: 8.1, not 0.081.
    double share = 0.0;
};

// Empty when the study runs without times, so its readers test options.times first. Once
// FindFramePasses has compared the names, rows[i] belongs to pass number i + 1.
struct Profile {
    std::vector<ProfileRow> rows;  // the passes, then the swap
    double frameMilliseconds = 0.0;
};

// The benchmark's table: "| 3 | FBO 2 640x400 RGBA8: deferred/ssao.frag | 4.79 | 8.1 % |", then
// "| | whole frame | 59.38 | 100 % |".
Profile ReadProfile(const fs::path& path)
{
    // Each line is split at its bars. The leading bar makes cell 0 empty, so the number is cell 1,
    // the name 2, the milliseconds 3 and the share 4: five cells for a full row, as nothing
    // follows the last bar.
    Profile profile;
    for (const std::string& line : ReadLines(path)) {
        std::vector<std::string> cells;
        std::istringstream row(line);
        std::string cell;
        while (std::getline(row, cell, '|'))
            cells.push_back(Trim(cell));
        if (cells.size() < 5 || line.empty() || line[0] != '|')
            continue;
        char* end = nullptr;
        const double milliseconds = std::strtod(cells[3].c_str(), &end);
        // strtod leaves end at the start when it reads no number. That drops the table's heading
        // and the rule of dashes under it.
        if (end == cells[3].c_str())
            continue;
        // The whole-frame line has an empty number cell and is known by its name. Other lines
        // without a number are passed over; numbered ones become rows, their share read up to the
        // " %".
        if (cells[2] == "whole frame")
            profile.frameMilliseconds = milliseconds;
        else if (!cells[1].empty())
            profile.rows.push_back({cells[2], milliseconds, std::strtod(cells[4].c_str(), nullptr)});
    }
    return profile;
}

// --- descriptions -----------------------------------------------------------------------------

// "PROGRAM SHADER | sentence" or "PROGRAM SHADER#N | sentence" for the N-th pass of a shader
// that draws more than one pass of the frame; "PROGRAM SHADER[#N] CHANNEL | words" for what one
// channel of the pass holds ("alpha of colour 0", "depth").
std::map<std::string, std::string> ReadDescriptions(const fs::path& path)
{
    // Keys are kept as written before the bar, "PROGRAM SHADER#2 depth" for instance, and Describe
    // builds the same text to look them up. When a key comes twice, the later line wins.
    std::map<std::string, std::string> descriptions;
    for (const std::string& line : ReadLines(path)) {
        // The first bar splits the line, so the words after it may hold bars of their own.
        size_t bar = line.find(" | ");
        if (line.empty() || line[0] == '#' || bar == std::string::npos)
            continue;
        descriptions[Trim(line.substr(0, bar))] = Trim(line.substr(bar + 3));
    }
    return descriptions;
}

// The words for a pass, or for one of its channels (CHANNEL), the N-th pass of its shader's
// before the shader's own; "" when there are none.
std::string Describe(const std::map<std::string, std::string>& descriptions, const std::string& program,
                     const FramePasses& frame, const Pass& pass, const std::string& channel = "")
{
    // Counts the passes drawn by this shader and this pass's place among them. If a shader draws
    // passes 4 and 7, pass 7 gets count 2 and occurrence 2, and its words are looked for under
    // "#2" first.
    unsigned occurrence = 0, count = 0;
    for (const Pass& other : frame.passes) {
        if (other.program != pass.program)
            continue;
        ++count;
        if (other.number <= pass.number)
            ++occurrence;
    }
    const std::string key = program + " " + pass.program;
    const std::string suffix = channel.empty() ? "" : " " + channel;
    // end() stands for "not found yet", so a shader with a single pass goes straight to the plain
    // key, and a "#1" entry for it is not looked up.
    auto found = descriptions.end();
    if (count > 1)
        found = descriptions.find(key + "#" + std::to_string(occurrence) + suffix);
    // The shader's own words serve the passes that have no numbered entry.
    if (found == descriptions.end())
        found = descriptions.find(key + suffix);
    return found != descriptions.end() ? found->second : "";
}

// --- tiles ------------------------------------------------------------------------------------

struct Tile {
    std::string file;  // below the tiles folder
    SheetTile sheet;
};

// Pass 3 of "deferred/ssao.frag" becomes "03-deferred_ssao". The number comes first and has at
// least two digits, so up to 99 passes list in frame order.
std::string FileStem(const Pass& pass)
{
    std::string name = pass.program;
    size_t dot = name.rfind(".frag");
    if (dot != std::string::npos)
        name.erase(dot);
    // A slash would make the name point into a subfolder of the tiles folder, which nobody
    // creates.
    std::replace(name.begin(), name.end(), '/', '_');
    std::replace(name.begin(), name.end(), ' ', '_');
    char number[8];
    std::snprintf(number, sizeof number, "%02u", pass.number);
    return std::string(number) + "-" + name;
}

// "colour 0" becomes "colour0", for use in a file name.
std::string SlotWords(const PassImage& image)
{
    std::string words = image.slot;
    words.erase(std::remove(words.begin(), words.end(), ' '), words.end());
    return words;
}

std::string FramebufferWord(const Pass& pass)
{
    // Searching from index 4 skips "FBO " and stops at the blank after the number: "FBO 12 640x400
    // RGBA8" gives "FBO 12". This relies on the target starting with "FBO " whenever the pass is
    // not the window's.
    return pass.window ? "the window" : pass.target.substr(0, pass.target.find(' ', 4));
}

// Which images of earlier passes it reads, and what else: "reads passes 1 (colour 0, colour 1),
// 3 and 2 data textures; depth-tested against pass 6". Data textures are those this frame did
// not draw: the programs' files, glyphs, the probe.
std::string InputsText(const Pass& pass)
{
    std::vector<std::string> parts;
    // Gathers the slots read from the same pass and, being a map, lists the passes by number,
    // whatever the order of pass.reads.
    std::map<unsigned, std::vector<std::string>> byPass;
    for (const PassRead& read : pass.reads)
        byPass[read.pass].push_back(read.slot);
    std::string reads;
    for (const auto& [number, slots] : byPass) {
        // The first entry opens with "pass " or "passes ", depending on how many there are; later
        // ones are joined by a comma.
        reads += (reads.empty() ? byPass.size() > 1 ? "passes " : "pass " : ", ") + std::to_string(number);
        // A lone slot called just "colour" would tell the reader nothing more, so its brackets are
        // left out.
        if (!(slots.size() == 1 && slots[0] == "colour")) {
            reads += " (";
            for (size_t i = 0; i < slots.size(); ++i)
                reads += (i ? ", " : "") + slots[i];
            reads += ")";
        }
    }
    // Data textures join the passes with " and "; when there are no passes, the text is just "2
    // data textures".
    if (pass.otherTextures > 0) {
        reads += (reads.empty() ? "" : " and ") + std::to_string(pass.otherTextures) + " data texture" +
                 (pass.otherTextures == 1 ? "" : "s");
    }
    if (!reads.empty())
        parts.push_back("reads " + reads);
    // Passes count from 1, so 0 means that the pass draws over no earlier one; the same goes for
    // depthFrom.
    if (pass.drawnOver != 0)
        parts.push_back((pass.blended ? "adds to pass " : "draws over pass ") + std::to_string(pass.drawnOver));
    if (pass.depthFrom != 0)
        parts.push_back("depth-tested against pass " + std::to_string(pass.depthFrom));
    // The result stays empty for a pass without inputs. WriteTable then writes "the scene", and
    // MakeTiles leaves the caption line out.
    std::string text;
    for (size_t i = 0; i < parts.size(); ++i)
        text += (i ? "; " : "") + parts[i];
    return text;
}

// "FBO 2 640x400: colour 0 (RGBA8)", "the window 1280x800: colour, depth".
std::string OutputsText(const Pass& pass)
{
    std::string text = FramebufferWord(pass);
    // One size stands for the whole framebuffer, taken from the first image written.
    if (!pass.written.empty())
        text += " " + std::to_string(pass.written[0].width) + "x" + std::to_string(pass.written[0].height);
    text += ": ";
    for (size_t i = 0; i < pass.written.size(); ++i) {
        const PassImage& image = pass.written[i];
        text += (i ? ", " : "") + image.slot;
        if (!pass.window && !image.IsDepth())
            text += " (" + image.format + ")";
    }
    return text;
}

// The colour images first, by attachment, then the depth.
std::vector<PassImage> InShowingOrder(std::vector<PassImage> images)
{
    // Depth has attachment -1 and would sort first by its bare number; 1000 puts it behind the
    // colour attachments. MakeTiles needs this order, since a pass's first tile carries the notes.
    std::stable_sort(images.begin(), images.end(), [](const PassImage& a, const PassImage& b) {
        return (a.IsDepth() ? 1000 : a.attachment) < (b.IsDepth() ? 1000 : b.attachment);
    });
    return images;
}

// One pass's pictures and the notes that stand in for the pictures not worth making.
struct PassTiles {
    // In showing order. The first tile carries the caption lines that concern the whole pass.
    std::vector<Tile> tiles;
    std::vector<std::string> notes;
    std::vector<Tile> constantDepth;  // shown only when the pass has nothing else to show
};

// Makes one study. Make() calls the steps in a fixed order and they hand their results on through
// the members: Trace fills report and the window's size, FindFramePasses fills frame from the
// trace, Replay leaves images in the work folder, and MakeTiles turns them into the tiles that
// WriteSheet arranges. A step that cannot go on throws through Fail.
class Study {
public:
    explicit Study(const Options& options) : options(options) {}
    void Make();

private:
    fs::path Work(const std::string& name) const { return work / name; }
    // With a log, keeps a copy of it and names it in the message. It does not return, so the
    // callers need no code for going on after it.
    [[noreturn]] void Fail(const std::string& message, const fs::path& log = {});
    void CheckTools();
    void RunProfile();
    void Trace();
    void FindFramePasses();
    void Replay();
    void AddTiles(const Pass& pass, const PassImage& image, const std::map<std::string, FloatImage>& floats,
                  PassTiles& shown);
    void MakeTiles();
    void WriteSheet();
    void WriteTable();
    void Commit();

    Options options;
    // Holds all files until Commit. Make sets it and removes it again, so Work() means nothing
    // before that.
    fs::path work;
    fs::path binaryDir = DEMOS_BINARY_DIR;
    // The lines the test driver wrote during the traced run: the window's size, the number of
    // frames and the renderer are looked up in it.
    std::vector<std::string> report;
    // Taken from the traced run's report; FindPasses gets it as the size of the window's images,
    // WriteSheet as the shape of the pictures.
    int windowWidth = 0, windowHeight = 0;
    FramePasses frame;
    Profile profile;
    // Read when the Study is constructed, and from the source tree even when --root names another
    // one.
    const std::map<std::string, std::string> descriptions =
        ReadDescriptions(fs::path(DEMOS_SOURCE_ROOT) / "tools/study/passes.txt");
    // The tiles of all passes in frame order, with finished captions.
    std::vector<Tile> tiles;
};

void Study::Fail(const std::string& message, const fs::path& log)
{
    if (log.empty())
        throw StudyError(message);
    // The work folder goes; the log of what failed stays beside the tiles' folder.
    fs::path kept = options.tiles.parent_path() / (options.program + ".log");
    // A log that cannot be copied must not hide the failure being reported, so this error is
    // dropped. The copy has to come before the throw, because unwinding through Make removes the
    // work folder.
    std::error_code error;
    fs::copy_file(log, kept, fs::copy_options::overwrite_existing, error);
    throw StudyError(message + " (log: " + kept.string() + ")");
}

// Looks for what the later steps need before any of them runs, so that a missing font, for
// example, does not show up only after the profile and the replays.
void Study::CheckTools()
{
    // The later steps start both tools by bare name, so being on PATH is what counts.
    for (const char* tool : {"apitrace", "glretrace"}) {
        if (FindOnPath(tool).empty())
            Fail(std::string(tool) + " not found: install Debian's apitrace (tools/setup.sh does)");
    }
    if (std::getenv("DISPLAY") == nullptr)
        Fail("no X display to run the program on (tools/study.sh starts one)");
    for (const char* font : {regularFont, boldFont}) {
        if (!fs::exists(font))
            Fail(std::string("no font ") + font + ": install Debian's fonts-dejavu-core (tools/setup.sh does)");
    }
    if (!fs::exists(binaryDir / "bin" / options.program))
        Fail("no " + options.program + " in " + (binaryDir / "bin").string() + ": build it first");
    if (options.times && !fs::exists(binaryDir / "bench/frame_time"))
        Fail("no frame-time benchmark in " + binaryDir.string() + " (build it, or study with --no-times)");
}

void Study::RunProfile()
{
    if (!options.times)
        return;
    ChildProcess child;
    child.arguments = {(binaryDir / "bench/frame_time").string(), "--profile", options.program, "--frames",
                       std::to_string(profileFrames), "--warmup", std::to_string(profileWarmup)};
    child.directory = DEMOS_SOURCE_ROOT;
    // Trace sets the same variable. Without it in both runs the window passes could be cut or
    // named differently, and the comparison in FindFramePasses would fail.
    child.environment = {drawStraightToTheWindow};
    child.output = Work("profile.md");
    child.errors = Work("profile.log");
    if (RunChild(child) != 0)
        Fail("the frame-time profile of " + options.program + " failed", child.errors);
    profile = ReadProfile(child.output);
    // The benchmark can end with status 0 and still leave no readable row; its output is then kept
    // as the log.
    if (profile.rows.empty())
        Fail("the frame-time profile of " + options.program + " has no passes", child.output);
}

void Study::Trace()
{
    {
        // The braces close the stream, and so write the script out in full, before the program
        // that reads it is started.
        std::ofstream script(Work("script.txt"));
        script << "step " << clockStep << "\n";
        // Frame 60 gives a limit of 61: frames 0 to 60 make 61 frames, so the studied one is
        // complete in the trace.
        script << "limit " << options.frame + 1 << "\n";  // a close request in the frame after
        script << "report " << Work("report.txt").string() << "\n";
    }
    ChildProcess child;
    // A tree with programs of its own (a test's mirror) runs its own, which find their data there.
    fs::path program = options.root / "bin" / options.program;
    // A root without a program of its own, such as a tree with only changed shaders, uses the
    // built one. It still runs in that root, because child.directory is set to it.
    if (!fs::exists(program))
        program = binaryDir / "bin" / options.program;
    child.arguments = {"apitrace", "trace", "--output", Work("run.trace").string(), program.string()};
    child.directory = options.root;
    // The driver library is preloaded and is told by DEMO_DRIVER_SCRIPT where its script lies.
    child.environment = {"LD_PRELOAD=" DEMOS_DRIVER, "DEMO_DRIVER_SCRIPT=" + Work("script.txt").string(),
                         // A sanitizer build's runtime would want to be loaded first.
                         "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0", drawStraightToTheWindow};
    child.output = Work("program.out");
    child.errors = Work("program.log");
    const int status = RunChild(child);
    report = ReadLines(Work("report.txt"));
    if (status != 0)
        Fail(options.program + " ended with status " + std::to_string(status) + " under the tracer", child.errors);
    // The report gives width and height as two numbers. A missing line yields "", the reading
    // fails, and the study stops here rather than later with a window of size 0.
    std::istringstream window(FirstValueAfterWord(report, "window", ""));
    if (!(window >> windowWidth >> windowHeight))
        Fail(options.program + " showed no window under the tracer", child.errors);
}

void Study::FindFramePasses()
{
    // Stays 0 when the report has no such line, which the next test treats as a run that stopped
    // too early.
    unsigned frames = 0;
    std::istringstream(FirstValueAfterWord(report, "frames", "")) >> frames;
    // frames is a count and options.frame an index from 0: to study frame 60 at least 61 frames
    // are needed.
    if (frames <= options.frame) {
        Fail("frame " + std::to_string(options.frame) + " is past the run's end: " + options.program +
             " stopped after " + std::to_string(frames) + " frames");
    }
    // Frame 0 holds the whole start-up; the frames between it and the studied one only redraw
    // what the studied frame draws again (nothing the programs draw lasts from one frame to the
    // next), so the replays skip them.
    unsigned frameInTrace = 0;
    if (options.frame == 0) {
        // A copy and not a rename, because Commit still moves run.trace into the tiles folder.
        fs::copy_file(Work("run.trace"), Work("frame.trace"));
    } else {
        ChildProcess trim;
        // The list keeps two frames: for frame 60, "0,60" leaves frame 0 with the start-up and
        // frame 60, which becomes frame 1 of the new trace. Hence frameInTrace below.
        trim.arguments = {"apitrace", "trim", "--frames=0," + std::to_string(options.frame), "--output",
                          Work("frame.trace").string(), Work("run.trace").string()};
        trim.directory = work;
        trim.output = trim.errors = Work("trim.log");
        if (RunChild(trim) != 0)
            Fail("apitrace could not trim its trace", trim.errors);
        frameInTrace = 1;
    }
    ChildProcess child;
    // One call to a line and no colour codes, as FindPasses expects its text. The dump has to come
    // from frame.trace, the file Replay runs, since each pass's lastCall is a call number in it.
    child.arguments = {"apitrace", "dump", "--multiline=no", "--color=never", Work("frame.trace").string()};
    child.directory = work;
    child.output = Work("frame.dump");
    child.errors = Work("dump.log");
    if (RunChild(child) != 0)
        Fail("apitrace could not read its trace", child.errors);
    std::ifstream dump(child.output);
    // The shaders are matched against those of the root, because the program ran there.
    frame = FindPasses(dump, frameInTrace, windowWidth, windowHeight,
                       (options.root / "shaders").string());
    if (frame.passes.empty())
        Fail("frame " + std::to_string(options.frame) + " of " + options.program + " draws nothing");
    if (!options.times)
        return;
    // Each pass is a row of the profile, the swap the last.
    std::vector<ProfileRow> rows = profile.rows;
    // The swap is no pass, so it is taken off before the comparison. rows is a copy: profile.rows
    // keeps the swap for WriteTable.
    if (!rows.empty() && rows.back().name == "window: swap")
        rows.pop_back();
    // Runs to the longer of the two lists, so that a pass or row too many is found as well: with 9
    // passes and 8 rows, pass 9 is reported as 'nothing' in the profile. Once this loop is
    // through, profile.rows[number - 1] exists for every pass and is its own row.
    for (size_t i = 0; i < std::max(rows.size(), frame.passes.size()); ++i) {
        std::string traced = i < frame.passes.size() ? frame.passes[i].ProfileName() : "nothing";
        std::string profiled = i < rows.size() ? rows[i].name : "nothing";
        if (traced != profiled) {
            Fail("pass " + std::to_string(i + 1) + " is '" + traced + "' in the trace but '" + profiled +
                 "' in the profile");
        }
    }
}

// Prepares one replay that takes the snapshots of all passes, and one more for each pass with
// float or depth images, then hands them together to RunChildren.
void Study::Replay()
{
    std::vector<ChildProcess> children;
    ChildProcess snapshots;
    std::string calls;
    // A list such as "120,245,390", one call for each pass, so a single replay serves them all.
    for (const Pass& pass : frame.passes)
        calls += (calls.empty() ? "" : ",") + std::to_string(pass.lastCall);
    fs::create_directories(Work("snapshots"));
    // --mrt writes each colour attachment to a file of its own and --snapshot-alpha keeps the
    // alpha channel; AddTiles needs both.
    snapshots.arguments = {"glretrace",   "--mrt", "--snapshot-alpha", "--snapshot-prefix",
                           Work("snapshots").string() + "/", "--snapshot", calls,
                           Work("frame.trace").string()};
    snapshots.directory = work;
    snapshots.output = Work("snapshots.log");
    snapshots.errors = Work("snapshots.log");
    // Goes in first: statuses[0] is read below as the snapshots' result, and the state replays
    // follow from index 1.
    children.push_back(snapshots);
    // The pass numbers of the state replays. As the snapshots take index 0, children[i] belongs to
    // dumped[i - 1].
    std::vector<unsigned> dumped;
    for (const Pass& pass : frame.passes) {
        if (!pass.NeedsStateDump())
            continue;
        ChildProcess state;
        state.arguments = {"glretrace", "--dump-state=" + std::to_string(pass.lastCall), Work("frame.trace").string()};
        state.directory = work;
        // The replayer prints the state to its standard output, so the output file is itself the
        // dump that MakeTiles reads.
        state.output = Work("state-" + std::to_string(pass.number) + ".json");
        state.errors = Work("state-" + std::to_string(pass.number) + ".log");
        children.push_back(state);
        dumped.push_back(pass.number);
    }
    std::vector<int> statuses = RunChildren(children, options.jobs);
    if (statuses[0] != 0)
        Fail("the replay for the snapshots failed", children[0].errors);
    for (size_t i = 1; i < statuses.size(); ++i) {
        if (statuses[i] != 0)
            Fail("the replay for pass " + std::to_string(dumped[i - 1]) + "'s state failed", children[i].errors);
    }
}

// For pass 3 of "deferred/ssao.frag" and "colour0" the file is "03-deferred_ssao-colour0.png". The
// caption starts with three lines; MakeTiles may add more to a pass's first tile.
Tile MakeTile(const Pass& pass, const Image& picture, const std::string& file, const std::string& what,
              const std::string& mapping)
{
    Tile tile;
    tile.file = FileStem(pass) + "-" + file + ".png";
    tile.sheet.picture = picture;
    tile.sheet.caption = {std::to_string(pass.number) + "  " + pass.program, what, mapping};
    return tile;
}

// Turns one written image into tiles or notes. Depth and float colours come from floats, the
// pass's state dump; 8-bit colours come from the snapshot files. A colour image may add a second
// tile for its alpha.
void Study::AddTiles(const Pass& pass, const PassImage& image, const std::map<std::string, FloatImage>& floats,
                     PassTiles& shown)
{
    const std::string size = std::to_string(image.width) + "x" + std::to_string(image.height);
    const std::string where = pass.window ? "window " + size
                                          : FramebufferWord(pass) + " " + image.slot + ": " + size + " " + image.format;
    // Returns the first of the names that the dump holds, as a reference into floats and not a
    // copy. Fail does not return, so the lambda needs no return at its end.
    auto stateImage = [&](std::initializer_list<const char*> names) -> const FloatImage& {
        for (const char* name : names) {
            auto found = floats.find(name);
            if (found != floats.end())
                return found->second;
        }
        Fail("the state dump of pass " + std::to_string(pass.number) + " has no " + image.slot);
    };
    if (image.IsDepth()) {
        // Depth that shares its attachment with a stencil goes under the second name.
        const FloatImage& depth = pass.window ? stateImage({"GL_DEPTH_COMPONENT"})
                                              : stateImage({"GL_DEPTH_ATTACHMENT", "GL_DEPTH_STENCIL_ATTACHMENT"});
        DisplayedImage picture = ShowDepth(depth);
        Tile tile = MakeTile(pass, picture.picture, "depth", pass.window ? "window depth" : where, picture.mapping);
        // A depth with one value gives a flat picture, so a note takes its place; the tile is kept
        // aside in case the pass has nothing else.
        if (picture.constant) {
            const std::string why = Describe(descriptions, options.program, frame, pass, "depth");
            shown.notes.push_back("depth: " + picture.mapping + (why.empty() ? "" : ", " + why));
            shown.constantDepth.push_back(tile);
        } else {
            shown.tiles.push_back(tile);
        }
        return;
    }
    const std::string file = pass.window ? "window" : SlotWords(image);
    FloatImage values;
    Image alphaAsStored;
    if (image.IsFloat()) {
        // The string built here lives until the end of the statement, which is long enough for the
        // lookup through c_str().
        values = stateImage({("GL_COLOR_ATTACHMENT" + std::to_string(image.attachment)).c_str()});
        DisplayedImage picture = ShowColour(values);
        shown.tiles.push_back(MakeTile(pass, picture.picture, file, where, picture.mapping));
    } else {
        char name[32];
        // Has to match the replayer's file names: call 5321 and attachment 0 give
        // "0000005321-mrt0.png".
        std::snprintf(name, sizeof name, "%010u-mrt%d.png", pass.lastCall, image.attachment);
        Image picture;
        // The reader's own error would name only a file; the user gets the pass, the slot and the
        // replayer's log instead.
        try {
            picture = ReadPng(Work("snapshots/" + std::string(name)).string());
        } catch (const std::exception&) {
            Fail("the replay left no snapshot of pass " + std::to_string(pass.number) + "'s " + image.slot,
                 Work("snapshots.log"));
        }
        // As floats, so that SummariseAlpha below can judge 8-bit and float images alike.
        values = ToFloat(picture);
        alphaAsStored = AlphaAsGrey(picture);
        // The tile shows the colour alone. With the stored alpha, pixels of low alpha would look
        // faint or vanish in a viewer, so every fourth byte, from index 3, is set to 255. This is
        // done on a copy.
        Image opaque = picture;
        for (size_t i = 3; i < opaque.pixels.size(); i += 4)
            opaque.pixels[i] = 255;
        shown.tiles.push_back(MakeTile(pass, opaque, file, where, "8-bit, as stored"));
        // The window's alpha is not what a person sees.
        if (pass.window || image.format.find("RGBA") != 0)
            return;
    }
    const AlphaSummary alpha = SummariseAlpha(values);
    const std::string holds = Describe(descriptions, options.program, frame, pass, "alpha of " + image.slot);
    // Alpha ends in one of three ways: a picture of its own, a note under the colour image, or
    // nothing when there is neither a note nor a description for it.
    if (alpha.worthAPicture) {
        const std::string label = "alpha of " + image.slot + (holds.empty() ? "" : ": " + holds);
        if (image.IsFloat()) {
            // Channels count from 0, so 3 is alpha.
            DisplayedImage grey = ShowChannel(values, 3);
            shown.tiles.push_back(MakeTile(pass, grey.picture, file + "-alpha", label, grey.mapping));
        } else {
            shown.tiles.push_back(MakeTile(pass, alphaAsStored, file + "-alpha", label, "8-bit, as stored"));
        }
    } else if (!alpha.note.empty() || !holds.empty()) {
        // An alpha of 1 everywhere says nothing unless the pass meant it to hold something.
        const std::string note = alpha.note.empty() ? "alpha 1 everywhere" : alpha.note;
        // For example "colour 0: alpha 1 everywhere, " followed by the words from passes.txt.
        shown.notes.push_back(image.slot + ": " + note + (holds.empty() ? "" : ", " + holds));
    }
}

void Study::MakeTiles()
{
    fs::create_directories(Work("tiles"));
    for (const Pass& pass : frame.passes) {
        // Lives for one pass only, so the floats of the whole frame are never in memory together.
        std::map<std::string, FloatImage> floats;
        if (pass.NeedsStateDump()) {
            try {
                floats = ReadFramebufferFloats(Work("state-" + std::to_string(pass.number) + ".json").string());
            } catch (const std::exception& error) {
                Fail(error.what());
            }
        }
        PassTiles shown;
        for (const PassImage& image : InShowingOrder(pass.written))
            AddTiles(pass, image, floats, shown);
        // The pass wrote nothing but constant depth: its flat picture is better than none. From
        // here on there has to be at least one tile, as front() is used below.
        if (shown.tiles.empty())
            shown.tiles = shown.constantDepth;
        if (shown.tiles.empty())
            Fail("pass " + std::to_string(pass.number) + " left nothing to show");
        // A reference into the first tile: the notes, inputs and time concern the whole pass and
        // are written once, not under each of its pictures.
        std::vector<std::string>& caption = shown.tiles.front().sheet.caption;
        caption.insert(caption.end(), shown.notes.begin(), shown.notes.end());
        if (!InputsText(pass).empty())
            caption.push_back(InputsText(pass));
        if (options.times) {
            const ProfileRow& row = profile.rows[pass.number - 1];
            caption.push_back(Fixed(row.milliseconds, 2) + " ms, " + Fixed(row.share, 1) + " % of the frame");
        }
        for (Tile& tile : shown.tiles) {
            try {
                WritePng(Work("tiles/" + tile.file).string(), tile.sheet.picture);
            } catch (const std::exception& error) {
                Fail(error.what());
            }
            // Copied only now that the caption is complete; lines added to shown later would not
            // reach the sheet.
            tiles.push_back(tile);
        }
    }
}

// Frame 90 gives "frame 90, 1.50 s after the first", at the driver's 60 frames a second.
std::string FrameWords(unsigned frame)
{
    return "frame " + std::to_string(frame) + ", " + Fixed(frame / 60.0, 2) + " s after the first";
}

void Study::WriteSheet()
{
    std::string title = options.program + ", " + FrameWords(options.frame) + ": " +
                        std::to_string(frame.passes.size()) + " passes";
    if (options.times)
        title += ", " + Fixed(profile.frameMilliseconds, 1) + " ms with the GPU waited for after each";
    SheetLayout layout;
    // Height over width: 0.625 for a window of 1280x800.
    layout.pictureAspect = static_cast<float>(windowHeight) / static_cast<float>(windowWidth);
    std::vector<SheetTile> sheetTiles;
    for (const Tile& tile : tiles)
        sheetTiles.push_back(tile.sheet);
    try {
        WritePng(Work(options.program + ".png").string(),
                 ComposeSheet(title, sheetTiles, layout, regularFont, boldFont));
    } catch (const std::exception& error) {
        Fail(error.what());
    }
}

void Study::WriteTable()
{
    const std::string& name = options.program;
    // Closed when the function returns, and so complete on disk before Commit moves it.
    std::ofstream table(Work(name + ".md"));
    table << "# " << name << ": how a frame is made\n\n";
    table << "Every pass of " << FrameWords(options.frame) << " (the test driver's clock at 60 frames a "
          << "second, the program's start-up settings, no input), in the order the program draws them. "
          << "Each pass's images are in the contact sheet [" << name << ".png](" << name << ".png), replayed "
          << "from an apitrace trace at the call that completes them; `tools/study.sh " << name
          << "` makes both and leaves the images at full size in `out/study/" << name << "/`.\n\n";
    if (options.times) {
        table << "Times from `bench/frame_time --profile " << name << " --frames " << profileFrames
              << " --warmup " << profileWarmup << "` on " << MachineDescription() << ", "
              << FirstValueAfterWord(report, "renderer", "") << ". That run waits for the GPU after every pass, so "
              << "the passes add up to more than a frame of a timed run.\n\n";
    }
    table << "| # | pass | inputs → outputs | what it computes | ms | share |\n";
    table << "|---|---|---|---|---|---|\n";
    for (const Pass& pass : frame.passes) {
        const std::string what = Describe(descriptions, name, frame, pass);
        std::string inputs = InputsText(pass);
        // A pass that reads no image, covers none and tests against no earlier depth draws from
        // the program's geometry alone.
        table << "| " << pass.number << " | `" << pass.program << "` | " << (inputs.empty() ? "the scene" : inputs)
              << " → " << OutputsText(pass) << " | " << what << " | ";
        if (options.times) {
            const ProfileRow& row = profile.rows[pass.number - 1];
            table << Fixed(row.milliseconds, 2) << " | " << Fixed(row.share, 1) << " % |\n";
        } else {
            // The last two columns stay, empty, so that the row still has the six cells of the
            // heading.
            table << " |  |\n";
        }
    }
    if (options.times) {
        // The swap is still the last row here, as FindFramePasses took it off a copy only.
        const ProfileRow& swap = profile.rows.back();
        table << "| | buffer swap | | | " << Fixed(swap.milliseconds, 2) << " | " << Fixed(swap.share, 1) << " % |\n";
        table << "| | whole frame | | | " << Fixed(profile.frameMilliseconds, 2) << " | 100 % |\n";
    }
    // Puts into words what ShowColour, ShowDepth and SummariseAlpha do, so a change to those
    // mappings has to be carried over into this text.
    table << "\nHow the images show their values: 8-bit targets as they are stored. Float targets of values 0 "
          << "or more linearly, 0 black and the 99th percentile of the non-black pixels white; signed ones "
          << "(positions, logarithms) each channel from its own lowest (black) to its highest (white) "
          << "value. Depth from its own range, the nearest pixel white, the farthest dark grey, the "
          << "cleared value black. Each image's mapping is written under it. An alpha channel that holds "
          << "data gets an image of its own; one that only marks where a pass drew, repeats red or holds "
          << "one value nearly everywhere is named under the colour image instead.\n";
}

// Moves a finished file or folder into place, replacing what was there.
void MoveInto(const fs::path& from, const fs::path& to)
{
    fs::create_directories(to.parent_path());
    std::error_code error;
    // Cleared first because a rename cannot replace a folder that has files in it. An error here
    // is not looked at: the rename below overwrites it and fails in turn if the old folder is in
    // the way.
    fs::remove_all(to, error);
    fs::rename(from, to, error);
    if (error) {
        // Another file system: copy beside the target, then rename there.
        fs::path beside = to.parent_path() / ("." + to.filename().string() + ".new");
        // Clears what a broken-off copy may have left. These calls take no error code, so a
        // failure in the fallback is thrown and ends the study.
        fs::remove_all(beside);
        fs::copy(from, beside, fs::copy_options::recursive);
        // Both names are now in the same folder, so this is a plain rename and the target does not
        // appear half copied. The source stays behind and goes with the work folder.
        fs::rename(beside, to);
    }
}

void Study::Commit()
{
    // Has to come before the next line, which moves the tiles folder away with the trace in it.
    fs::rename(Work("run.trace"), Work("tiles/" + options.program + ".trace"));
    MoveInto(Work("tiles"), options.tiles);
    MoveInto(Work(options.program + ".md"), options.docs / (options.program + ".md"));
    MoveInto(Work(options.program + ".png"), options.docs / (options.program + ".png"));
    std::error_code error;
    fs::remove(options.tiles.parent_path() / (options.program + ".log"), error);  // an earlier failure's
}

// The order matters: FindFramePasses compares the trace with the profile, Replay needs its passes
// and their calls, and the sheet and table need the tiles and times. Commit comes last, so a
// failure before it leaves the earlier results where they were.
void Study::Make()
{
    CheckTools();
    // A hidden folder beside the tiles' folder, normally on the same file system, so that Commit
    // can rename rather than copy.
    work = options.tiles.parent_path() / ("." + options.program + ".partial");
    // A run that was killed leaves its work folder behind; old snapshots or states must not be
    // taken for this run's.
    fs::remove_all(work);
    fs::create_directories(work);
    // Removes the work folder on every way out, an exception from a step included. The error code
    // keeps the destructor from throwing, which during unwinding would end the program.
    struct Cleanup {
        fs::path folder;
        ~Cleanup()
        {
            std::error_code error;
            fs::remove_all(folder, error);
        }
    } cleanup{work};
    RunProfile();
    Trace();
    FindFramePasses();
    Replay();
    MakeTiles();
    WriteSheet();
    WriteTable();
    Commit();
}

}  // namespace

int main(int argc, char** argv)
{
    const auto start = std::chrono::steady_clock::now();
    try {
        // Inside the try, so that a refused command line is printed like other failures and
        // returns its status 2.
        Options options = ParseOptions(argc, argv);
        Study(options).Make();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("study: %s frame %u in %.1f s: %s, %s, %s/\n", options.program.c_str(), options.frame, seconds,
                    (options.docs / (options.program + ".png")).c_str(),
                    (options.docs / (options.program + ".md")).c_str(), options.tiles.c_str());
        return 0;
    } catch (const StudyError& error) {
        // Caught ahead of std::exception, its base: the other way round, the status would be lost
        // and usage errors would return 1.
        std::fprintf(stderr, "study: %s\n", error.what());
        return error.status;
    } catch (const std::exception& error) {
        // What the steps did not turn into a StudyError themselves, such as a file system error
        // from Commit.
        std::fprintf(stderr, "study: %s\n", error.what());
        return 1;
    }
}
