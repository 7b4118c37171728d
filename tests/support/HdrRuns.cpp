/*
 * Runs a program through scripted key presses, captures chosen frames and checks them by
 * brightness, by identical rows, against reference pictures or against drawn text. RunStages turns
 * a list of stages into one driver script and one process run; StagedRun keeps the pictures from
 * it, so that its later checks need no further run. ExpectReadOuts makes a single run of its own
 * and checks the text of each captured frame. Changes to the tree and the script must come before
 * Start, which writes the script out and launches the program.
 */
#include "HdrRuns.h"

#include "ReadOutPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace hdr_runs {

Script operator+(Script first, const Script& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// UseMirroredTree clears the run's tree and links it afresh, so a file replaced in the tree before
// this call is lost: replace shaders afterwards, as WithProbe does.
std::string UseProbe(ProgramRun& run, const Probe& probe)
{
    const std::string root = run.UseMirroredTree();
    WriteProbe(root + "/data/probes/velmora_probe.hdr", probe);
    return root;
}

double MeanLuminance(const Image& image)
{
    return MeanLuminance(image, {0, 0, image.width, image.height});
}

double MeanLuminance(const Image& image, const Box& box)
{
    // The last two tests refuse an empty box. A 0 x 0 picture gives the box 0,0 to 0,0, which
    // throws here instead of dividing by zero below.
    if (box.left < 0 || box.top < 0 || box.right > image.width || box.bottom > image.height ||
        box.left >= box.right || box.top >= box.bottom)
        throw std::out_of_range("MeanLuminance - the box " + std::to_string(box.left) + "," + std::to_string(box.top) +
                                " to " + std::to_string(box.right) + "," + std::to_string(box.bottom) +
                                " is not inside the " + std::to_string(image.width) + "x" +
                                std::to_string(image.height) + " picture");
    double sum = 0.0;
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x)
            sum += Luminance(image, x, y);
    }
    return sum / (static_cast<double>(box.right - box.left) * (box.bottom - box.top));
}

bool SameAbove(const Image& a, const Image& b, int rows)
{
    if (a.width != b.width || a.height != b.height || rows > a.height)
        return false;
    // Four values per pixel: 10 rows of a picture 64 pixels wide compare the first 64 * 10 * 4 =
    // 2560.
    const size_t bytes = static_cast<size_t>(a.width) * rows * 4;
    return std::equal(a.pixels.begin(), a.pixels.begin() + bytes, b.pixels.begin());
}

Comparison CompareReadOut(const Image& frame, const std::string& text, int above)
{
    static const ReadOutPicture font(DEMOS_SOURCE_ROOT "/data/fonts/blaklitn.ttf", 24);
    // The distance from the bottom edge becomes a row counted from the top: 40 above the bottom of
    // a 480-row frame is row 440.
    const Image expected = font.Draw(text, frame.width, frame.height, 10, frame.height - above);
    return CompareImages(frame, expected, {4, 0.0});
}

namespace {

ProgramRun RunStages(const std::string& program, const std::vector<Stage>& stages, const SetUp& setUp)
{
    ProgramRun run(program);
    if (setUp)
        setUp(run);
    run.Script(steadyStep);
    for (const Stage& stage : stages) {
        run.Script(At(stage.frame, "key kp0"));
        for (const std::string& line : stage.keys)
            run.Script(line);
        run.CaptureAt(stage.frame);
    }
    // The list must not be empty, and its last stage must have the highest frame: with 12 there,
    // the program quits in frame 13, after the capture.
    run.Script(At(stages.back().frame + 1, "quit"));
    EXPECT_EQ(run.Start(), 0) << run.err;
    return run;
}

}  // namespace

std::vector<Stage> ReferenceStagesThen(const std::string& program, const std::vector<Stage>& after)
{
    std::vector<Stage> stages;
    for (const driver_scripts::ReferenceStage& stage : driver_scripts::ReferenceStagesOf(program))
        stages.push_back({stage.frame, stage.name.c_str(), stage.keys, stage.reference.c_str()});
    stages.insert(stages.end(), after.begin(), after.end());
    return stages;
}

SetUp WithProbe(const Probe& probe, const std::vector<std::pair<std::string, std::string>>& shaders)
{
    // Both are captured by copy, because the function is called after the arguments given here may
    // be gone.
    return [probe, shaders](ProgramRun& run) {
        const std::string root = UseProbe(run, probe);
        for (const auto& [file, source] : shaders)
            ReplaceFile(root + "/" + file, source);
        run.Script(At(0, "key space"));
    };
}

StagedRun::StagedRun(const std::string& program, std::vector<Stage> stages, const SetUp& setUp)
    : program(program), stages(std::move(stages))
{
    // The parameter of the same name was moved from in the initializer list, so the body reads the
    // member through this.
    const ProgramRun run = RunStages(program, this->stages, setUp);
    folder = run.Folder();
    status = run.status;
    // A failed run still adds one empty picture per stage, which keeps frames and stages matched
    // by index.
    for (const Stage& stage : this->stages)
        frames.push_back(run.status == 0 ? run.Captured(stage.frame) : Image());
}

void StagedRun::RequireFrames() const
{
    if (status != 0)
        throw std::runtime_error("StagedRun - " + program + " ended with status " + std::to_string(status) +
                                 " before its stages' frames; see " + folder);
}

Image StagedRun::Frame(const std::string& name) const
{
    RequireFrames();
    for (size_t i = 0; i < stages.size(); ++i) {
        if (stages[i].name == name)
            return frames[i];
    }
    // This failure does not stop the test; the caller goes on with an empty picture.
    ADD_FAILURE() << "no stage " << name;
    return {};
}

void StagedRun::ExpectReferencesMatched() const
{
    RequireFrames();
    for (size_t i = 0; i < stages.size(); ++i) {
        const Stage& stage = stages[i];
        Comparison comparison = stage.reference
                                    ? CompareWithReference(frames[i], program + "/" + stage.reference, folder)
                                    : CompareImages(frames[i], frames.front());
        EXPECT_TRUE(comparison.matches) << stage.name << ": " << comparison.message;
    }
}

const char* const copyShader =
    "uniform sampler2D Tex0;\n"
    "void main() { gl_FragColor = texture2D(Tex0, gl_TexCoord[0].st); }\n";

ProgramRun ExpectReadOuts(const std::string& program, const std::vector<ReadOutCase>& cases, int above)
{
    ProgramRun run(program);
    UseProbe(run, Filled(1024, 512, 0.0f, 0.0f, 0.0f));
    run.Script(steadyStep);
    for (const ReadOutCase& readOut : cases) {
        for (const std::string& line : readOut.keys)
            run.Script(line);
        run.CaptureAt(readOut.frame);
    }
    run.Script(At(cases.back().frame + 1, "quit"));
    const int status = run.Start();
    EXPECT_EQ(status, 0) << run.err;
    // The failure is already recorded, and the captures of a run that ended early may not exist.
    if (status != 0)
        return run;
    for (const ReadOutCase& readOut : cases) {
        Comparison comparison = CompareReadOut(run.Captured(readOut.frame), readOut.text, above);
        EXPECT_TRUE(comparison.matches) << readOut.name << ": " << comparison.message;
    }
    return run;
}

}  // namespace hdr_runs
