// The frame study (tools/study, run by tools/study.sh) from outside: for each program, the
// passes it lists against the passes the program is made to draw, in order, and its last
// picture against the program's own capture of that frame; a broken pass shown where it is
// broken; bad input refused on one line, with nothing half written.
//
// The suite studies nuvaro, the cheapest program. All six, and mirrabel's broken occlusion:
//   cd build && STUDY_ALL=1 xvfb-run -a -s "-screen 0 1600x1200x24 -noreset" ctest -R Study
#include "CaseName.h"
#include "ProgramRun.h"
#include "ReferenceImage.h"
#include "TextFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool StudyAll()
{
    const char* all = std::getenv("STUDY_ALL");
    return all != nullptr && std::string(all) == "1";
}

// One run of the study tool, into the folder of the current test.
struct StudyRun {
    std::string folder;
    int status = -1;
    std::string out, err;

    StudyRun(const std::string& folder) : folder(folder) {}

    std::string Docs() const { return folder + "/docs"; }
    std::string Tiles(const std::string& program) const { return folder + "/tiles/" + program; }

    int Start(const std::vector<std::string>& arguments, const std::string& path = "")
    {
        std::string command = "env";
        if (!path.empty())
            command += " PATH=" + ShellQuote(path);
        command += " " + ShellQuote(STUDY_BINARY);
        for (const std::string& argument : arguments)
            command += " " + ShellQuote(argument);
        command += " >" + ShellQuote(folder + "/study.out") + " 2>" + ShellQuote(folder + "/study.err");
        int result = std::system(command.c_str());
        status = WIFEXITED(result) ? WEXITSTATUS(result) : 128 + WTERMSIG(result);
        out = ReadFile(folder + "/study.out");
        err = ReadFile(folder + "/study.err");
        return status;
    }

    // Studies the frame into this test's folder; the times only where the benchmark is built.
    int Study(const std::string& program, unsigned frame, const std::string& root = "")
    {
        std::vector<std::string> arguments = {program, std::to_string(frame), "--docs", Docs(), "--tiles",
                                              Tiles(program)};
        if (!root.empty())
            arguments.insert(arguments.end(), {"--root", root});
        if (!STUDY_WITH_TIMES || !root.empty())
            arguments.push_back("--no-times");
        return Start(arguments);
    }
};

struct TableRow {
    unsigned number;
    std::string pass;     // "toon/toon.frag -> 640x480: colour 0 (RGBA8), ...", the FBO's name left out
    std::string ms, share;
};

// The rows of the passes in the study's table, "| N | `shader` | inputs → outputs | ... |".
std::vector<TableRow> TableRows(const std::string& table)
{
    std::vector<TableRow> rows;
    static const std::regex row(R"(^\| (\d+) \| `([^`]+)` \| (.*) → (.*) \| (.*) \| (.*) \| (.*) \|$)");
    static const std::regex framebuffer(R"(^FBO \d+ )");
    for (const std::string& line : SplitLines(table)) {
        std::smatch match;
        if (std::regex_match(line, match, row)) {
            rows.push_back({static_cast<unsigned>(std::stoul(match[1])),
                            match[2].str() + " -> " + std::regex_replace(match[4].str(), framebuffer, ""),
                            match[6], match[7]});
        }
    }
    return rows;
}

// The full-size pictures the study wrote for one pass ("03-deferred_ssao-colour0.png"...).
std::vector<std::string> PassPictures(const std::string& tiles, unsigned pass)
{
    char prefix[8];
    std::snprintf(prefix, sizeof prefix, "%02u-", pass);
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(tiles)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0 && entry.path().extension() == ".png")
            files.push_back(name);
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Two pictures of one pass that must cover the same pixels: where the colour is not the clear
// colour, the depth is not the cleared value's black. The colour comes from the replayer's
// snapshots, the depth from its state dump: a picture turned upside down fails.
struct SameCoverage {
    const char* colour;
    const char* depth;
    uint8_t clearColour[3];
};

// The passes each program is made to draw by default, in order: fragment shader, then the
// target's size and the images the pass writes.
struct StudyCase {
    const char* program;
    std::vector<std::string> passes;
    bool inSuite;
    std::vector<SameCoverage> sameCoverage = {};
};

const std::string gbuffer = "1280x800: colour 0 (RGBA8), colour 1 (RGBA8), colour 2 (RGBA16F), depth";
const std::string halfSize8 = "640x400: colour 0 (RGBA8)";
const std::string lightBuffer = "1280x800: colour 0 (RGBA8)";
const std::string probe = "1024x512: colour 0 (RGBA16F)";

const StudyCase studyCases[] = {
    {"nuvaro",
     {"toon/toon.frag -> 640x480: colour 0 (RGBA8), colour 1 (RGBA8), depth",
      "toon/sobel.frag -> the window 640x480: colour, depth"},
     true,
     {{"01-toon_toon-colour0.png", "01-toon_toon-depth.png", {64, 64, 64}}}},
    {"kestalin",
     {"dof/first.frag -> 1280x800: colour 0 (RGBA), depth", "dof/second.frag -> 640x400: colour 0 (RGBA)",
      "dof/third.frag -> 640x400: colour 0 (RGBA)", "dof/fourth.frag -> 640x400: colour 0 (RGBA)",
      "dof/fifth.frag -> the window 1280x800: colour, depth"},
     false},
    // Mode 4: refraction and reflection into their targets, then the room and the water.
    {"becquin",
     {"water/parallaxclip.frag -> 1280x800: colour 0 (RGBA), depth",
      "water/parallaxclip.frag -> 1280x800: colour 0 (RGBA), depth",
      "water/parallaxclip.frag -> the window 1280x800: colour, depth",
      "water/water.frag -> the window 1280x800: colour, depth"},
     false},
    // The read-out's depth clear comes before it changes programs, so it counts with the tone
    // map, as in the frame-time profile.
    {"orsinek",
     {"simple.frag -> " + probe + ", depth", "hdr1/hipass.frag -> 512x256: colour 0 (RGBA16F)",
      "gaussianH.frag -> 512x256: colour 0 (RGBA16F)", "gaussianV.frag -> 512x256: colour 0 (RGBA16F)",
      "hdr1/tonemap.frag -> the window 1024x512: colour, depth", "simple.frag -> the window 1024x512: colour"},
     false},
    // The 1024 x 512 probe: a 256 x 128 quarter and five levels, 81 down to 1.
    {"parvissa",
     {"simple.frag -> " + probe + ", depth", "hdr2/luminance2x2.frag -> 256x128: colour 0 (RGBA16F)",
      "hdr2/luminance3x3.frag -> 81x81: colour 0 (RGBA16F)", "hdr2/luminance3x3.frag -> 27x27: colour 0 (RGBA16F)",
      "hdr2/luminance3x3.frag -> 9x9: colour 0 (RGBA16F)", "hdr2/luminance3x3.frag -> 3x3: colour 0 (RGBA16F)",
      "hdr2/luminance3x3.frag -> 1x1: colour 0 (RGBA16F)", "hdr2/brightpass.frag -> " + probe,
      "gaussianH.frag -> " + probe, "gaussianV.frag -> " + probe, "hdr2/tonemap.frag -> " + probe,
      "hdr2/addrgb.frag -> the window 1024x512: colour, depth", "simple.frag -> the window 1024x512: colour"},
     false},
    // The room and the statue into the geometry buffer; occlusion and its blur at half size;
    // the depth copied for the light volumes; the lights; the depth of field.
    {"mirrabel",
     {"deferred/gbuffer_iparallax.frag -> " + gbuffer, "deferred/gbuffer.frag -> " + gbuffer,
      "deferred/ssao.frag -> " + halfSize8, "gaussianH.frag -> " + halfSize8, "gaussianV.frag -> " + halfSize8,
      "blit -> 1280x800: depth", "deferred/ambient.frag -> " + lightBuffer,
      "deferred/directional.frag -> " + lightBuffer, "deferred/pointlight.frag -> " + lightBuffer,
      "deferred/spotlight.frag -> " + lightBuffer, "simple.frag -> " + halfSize8, "gaussianH.frag -> " + halfSize8,
      "gaussianV.frag -> " + halfSize8, "deferred/texmix.frag -> the window 1280x800: colour"},
     false},
};

const unsigned studiedFrame = 60;

class Study : public testing::TestWithParam<StudyCase> {};

TEST_P(Study, ListsThePassesInOrderAndEndsOnTheProgramsOwnFrame)
{
    const StudyCase& row = GetParam();
    if (!row.inSuite && !StudyAll())
        GTEST_SKIP() << "STUDY_ALL=1 studies " << row.program;
    ProgramRun capture(row.program);
    StudyRun study(capture.Folder());
    ASSERT_EQ(study.Study(row.program, studiedFrame), 0) << study.err;
    EXPECT_EQ(study.err, "");

    const std::string docs = study.Docs() + "/" + row.program;
    const std::vector<TableRow> rows = TableRows(ReadFile(docs + ".md"));
    std::vector<std::string> passes;
    for (const TableRow& tableRow : rows)
        passes.push_back(tableRow.pass);
    EXPECT_EQ(passes, row.passes);

    const Image sheet = ReadPng(docs + ".png");
    EXPECT_EQ(sheet.width, 900);
    double shares = 0.0;
    for (const TableRow& tableRow : rows) {
        EXPECT_FALSE(PassPictures(study.Tiles(row.program), tableRow.number).empty()) << tableRow.pass;
        if (STUDY_WITH_TIMES) {
            EXPECT_GT(std::stod(tableRow.ms), 0.0) << tableRow.pass;
            shares += std::stod(tableRow.share);
        }
    }
    if (STUDY_WITH_TIMES) {
        EXPECT_NEAR(shares, 100.0, 10.0) << "the passes' shares, the swap's left out";
    }

    for (const SameCoverage& pair : row.sameCoverage) {
        const Image colour = ReadPng(study.Tiles(row.program) + "/" + pair.colour);
        const Image depth = ReadPng(study.Tiles(row.program) + "/" + pair.depth);
        ASSERT_EQ(colour.width, depth.width);
        ASSERT_EQ(colour.height, depth.height);
        long drawn = 0, disagreeing = 0;
        for (int y = 0; y < colour.height; ++y) {
            for (int x = 0; x < colour.width; ++x) {
                const bool coloured = !std::equal(pair.clearColour, pair.clearColour + 3, colour.At(x, y));
                drawn += coloured;
                disagreeing += coloured != (Luminance(depth, x, y) > 0.0);
            }
        }
        EXPECT_GT(drawn, colour.width * colour.height / 10) << pair.colour;
        EXPECT_LT(disagreeing, colour.width * colour.height / 1000) << pair.colour << " and " << pair.depth;
    }

    // The last pass's picture of the window is the frame the program shows.
    ASSERT_FALSE(rows.empty());
    std::vector<std::string> last = PassPictures(study.Tiles(row.program), rows.back().number);
    auto window = std::find_if(last.begin(), last.end(), [](const std::string& name) {
        return name.size() > 11 && name.compare(name.size() - 11, 11, "-window.png") == 0;
    });
    ASSERT_NE(window, last.end());
    capture.Script("step 1000/60");
    const Image captured = capture.RunToFrame(studiedFrame);
    Comparison comparison = CompareImages(ReadPng(study.Tiles(row.program) + "/" + *window), captured);
    EXPECT_TRUE(comparison.matches) << comparison.message;
}

INSTANTIATE_TEST_SUITE_P(Programs, Study, testing::ValuesIn(studyCases),
                         [](const testing::TestParamInfo<StudyCase>& info) { return info.param.program; });

// A pass whose shader draws black: its picture in the study is black, and every picture of
// the passes before it is the same as in the study of the program intact.
struct BrokenCase {
    const char* program;
    const char* shader;
    unsigned pass;  // the broken pass's number
    bool inSuite;
};

const BrokenCase brokenCases[] = {
    {"nuvaro", "shaders/toon/sobel.frag", 2, true},
    {"mirrabel", "shaders/deferred/ssao.frag", 3, false},
};

class StudyOfABrokenPass : public testing::TestWithParam<BrokenCase> {};

TEST_P(StudyOfABrokenPass, ShowsItBlackAndThePassesBeforeItUnchanged)
{
    const BrokenCase& row = GetParam();
    if (!row.inSuite && !StudyAll())
        GTEST_SKIP() << "STUDY_ALL=1 studies " << row.program;
    // A few frames in: the study is the same at any frame.
    const unsigned frame = 2;
    ProgramRun run(row.program);
    StudyRun intact(run.Folder() + "/intact"), broken(run.Folder() + "/broken");
    fs::create_directories(intact.folder);
    fs::create_directories(broken.folder);
    const std::string tree = run.UseMirroredTree();
    ASSERT_EQ(intact.Study(row.program, frame, tree), 0) << intact.err;
    ReplaceFile(tree + "/" + row.shader, "#version 110\nvoid main() { gl_FragColor = vec4(0.0, 0.0, 0.0, 1.0); }\n");
    ASSERT_EQ(broken.Study(row.program, frame, tree), 0) << broken.err;

    // The same passes, and the same pictures before the broken one.
    const std::vector<TableRow> rows = TableRows(ReadFile(broken.Docs() + "/" + row.program + ".md"));
    const std::vector<TableRow> intactRows = TableRows(ReadFile(intact.Docs() + "/" + row.program + ".md"));
    ASSERT_EQ(rows.size(), intactRows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].pass, intactRows[i].pass);
    for (unsigned pass = 1; pass < row.pass; ++pass) {
        const std::vector<std::string> pictures = PassPictures(broken.Tiles(row.program), pass);
        ASSERT_EQ(pictures, PassPictures(intact.Tiles(row.program), pass)) << "pass " << pass;
        for (const std::string& name : pictures) {
            Comparison comparison = CompareImages(ReadPng(broken.Tiles(row.program) + "/" + name),
                                                  ReadPng(intact.Tiles(row.program) + "/" + name));
            EXPECT_TRUE(comparison.matches) << name << ": " << comparison.message;
        }
    }
    const std::vector<std::string> pictures = PassPictures(broken.Tiles(row.program), row.pass);
    ASSERT_FALSE(pictures.empty());
    const Image black = ReadPng(broken.Tiles(row.program) + "/" + pictures.front());
    const Image before = ReadPng(intact.Tiles(row.program) + "/" + pictures.front());
    long lit = 0, litBefore = 0;
    for (int y = 0; y < black.height; ++y) {
        for (int x = 0; x < black.width; ++x) {
            lit += Luminance(black, x, y) > 0.0;
            litBefore += Luminance(before, x, y) > 0.0;
        }
    }
    EXPECT_EQ(lit, 0) << pictures.front() << " should be black";
    EXPECT_GT(litBefore, black.width * black.height / 2) << "intact, " << pictures.front() << " is not black";
}

INSTANTIATE_TEST_SUITE_P(Programs, StudyOfABrokenPass, testing::ValuesIn(brokenCases),
                         [](const testing::TestParamInfo<BrokenCase>& info) { return info.param.program; });

// Input the study refuses: one line on standard error, a non-zero status, and no sheet, table or
// pictures, not even part of them; what an earlier study wrote stays as it was.
struct RefusedCase {
    const char* name;
    std::vector<std::string> arguments;
    const char* message;  // how the one line begins
    bool withoutApitrace;
    const char* missingFile;  // removed from a mirrored tree the program then runs from
};

const RefusedCase refusedCases[] = {
    {"UnknownProgram", {"nuvarro"}, "study: unknown program 'nuvarro' (one of mirrabel, ", false, nullptr},
    {"FramePastTheRunsEnd", {"nuvaro", "300"}, "study: frame 300 is past the run's end", false, nullptr},
    {"NotANumber", {"nuvaro", "sixty"}, "study: the frame must be a number", false, nullptr},
    {"MissingApitrace", {"nuvaro", "2"}, "study: apitrace not found", true, nullptr},
    {"ProgramFailsToStart", {"nuvaro", "2", "--no-times"}, "study: nuvaro ended with status 255 under the tracer",
     false, "shaders/toon/sobel.frag"},
};

class StudyRefuses : public testing::TestWithParam<RefusedCase> {};

TEST_P(StudyRefuses, WithOneLineAndNothingHalfWritten)
{
    const RefusedCase& row = GetParam();
    ProgramRun run("nuvaro");
    StudyRun study(run.Folder());
    std::vector<std::string> arguments = row.arguments;
    arguments.insert(arguments.end(), {"--docs", study.Docs(), "--tiles", study.Tiles("nuvaro")});
    if (row.missingFile != nullptr) {
        const std::string tree = run.UseMirroredTree();
        fs::remove(tree + "/" + row.missingFile);
        arguments.insert(arguments.end(), {"--root", tree});
    }
    // An earlier study's sheet, which a failed one must leave alone.
    fs::create_directories(study.Docs());
    const std::string earlier = "an earlier sheet";
    ReplaceFile(study.Docs() + "/nuvaro.png", earlier);
    std::string path;
    if (row.withoutApitrace) {
        // Everything the study runs, apitrace left out.
        path = run.Folder() + "/bin";
        fs::create_directories(path);
        fs::create_symlink("/usr/bin/glretrace", path + "/glretrace");
    }

    EXPECT_NE(study.Start(arguments, path), 0);
    EXPECT_EQ(study.err.rfind(row.message, 0), 0u) << study.err;
    EXPECT_EQ(std::count(study.err.begin(), study.err.end(), '\n'), 1) << study.err;
    EXPECT_EQ(ReadFile(study.Docs() + "/nuvaro.png"), earlier);
    EXPECT_FALSE(fs::exists(study.Docs() + "/nuvaro.md"));
    EXPECT_FALSE(fs::exists(study.Tiles("nuvaro")));
    for (const auto& entry : fs::directory_iterator(study.folder + (fs::exists(study.folder + "/tiles") ? "/tiles" : "")))
        EXPECT_EQ(entry.path().filename().string().find(".partial"), std::string::npos) << entry.path();
}

INSTANTIATE_TEST_SUITE_P(Study, StudyRefuses, testing::ValuesIn(refusedCases), CaseName());

}  // namespace
