// Setting a frame's uniforms by name: ten setters on one program, as a demonstration does every
// frame. The baseline makes the five calls of a plain by-name setter (save the current program,
// bind, look the location up, set, restore). ShaderProgram remembers locations per name, and
// either binds around the set only when the program is not already current ("through current",
// forced by hiding the driver's direct setters from GLEW) or sets the program's uniforms
// without binding it ("direct", where the driver offers it). Needs a display: run it under
// xvfb-run.
#include "ShaderProgram.h"
#include "Skeleton.h"

#include <GL/glew.h>
#include <SDL/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

const char* const vertexSource = "void main() { gl_Position = ftransform(); }\n";
const char* const fragmentSource = R"(
uniform float Time;
uniform float Exposure;
uniform float BloomFactor;
uniform float Gamma;
uniform vec2 PixelSize;
uniform vec3 LightColour;
uniform vec4 Fog;
uniform float Weights[9];
uniform mat4 ViewMatrix;
uniform int Mode;
void main()
{
    float weights = 0.0;
    for (int i = 0; i < 9; i++)
        weights += Weights[i];
    gl_FragColor = ViewMatrix * vec4(LightColour * (Time + Exposure + BloomFactor + Gamma), weights)
        + Fog + vec4(PixelSize, float(Mode), 0.0);
}
)";

const GLfloat nineWeights[9] = {0.0677841f, 0.0954044f, 0.121786f, 0.140999f, 0.148054f,
                                0.140999f, 0.121786f, 0.0954044f, 0.0677841f};
const GLfloat lightColour[3] = {1.0f, 0.9f, 0.8f};
const GLfloat identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

struct Programs {
    std::unique_ptr<ShaderProgram> target;  // whose uniforms are set
    std::unique_ptr<ShaderProgram> other;   // current while they are set
};

Programs& Shared()
{
    static Programs programs = [] {
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / "uniform_bench";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "bench.vert") << vertexSource;
        std::ofstream(folder / "bench.frag") << fragmentSource;
        const std::string vert = (folder / "bench.vert").string();
        const std::string frag = (folder / "bench.frag").string();
        Programs built;
        built.target = std::make_unique<ShaderProgram>(vert.c_str(), frag.c_str());
        built.other = std::make_unique<ShaderProgram>(vert.c_str(), frag.c_str());
        return built;
    }();
    return programs;
}

// A by-name setter with no memory: every call looks the location up again.
template <typename SetAt>
void SetByNameUncached(GLuint program, const char* name, SetAt setAt)
{
    GLint previous = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &previous);
    glUseProgram(program);
    setAt(glGetUniformLocation(program, name));
    glUseProgram(static_cast<GLuint>(previous));
}

void SetFrameUncached(GLuint program, float time)
{
    SetByNameUncached(program, "Time", [&](GLint l) { glUniform1f(l, time); });
    SetByNameUncached(program, "Exposure", [](GLint l) { glUniform1f(l, 1.5f); });
    SetByNameUncached(program, "BloomFactor", [](GLint l) { glUniform1f(l, 0.4f); });
    SetByNameUncached(program, "Gamma", [](GLint l) { glUniform1f(l, 2.2f); });
    SetByNameUncached(program, "PixelSize", [](GLint l) { glUniform2f(l, 1 / 640.0f, 1 / 480.0f); });
    SetByNameUncached(program, "LightColour", [](GLint l) { glUniform3fv(l, 1, lightColour); });
    SetByNameUncached(program, "Fog", [](GLint l) { glUniform4f(l, 0.1f, 0.2f, 0.3f, 1.0f); });
    SetByNameUncached(program, "Weights", [](GLint l) { glUniform1fv(l, 9, nineWeights); });
    SetByNameUncached(program, "ViewMatrix", [](GLint l) { glUniformMatrix4fv(l, 1, GL_FALSE, identity); });
    SetByNameUncached(program, "Mode", [](GLint l) { glUniform1i(l, 2); });
}

void SetFrameCached(ShaderProgram& program, float time)
{
    program.SetUniform1f("Time", time);
    program.SetUniform1f("Exposure", 1.5f);
    program.SetUniform1f("BloomFactor", 0.4f);
    program.SetUniform1f("Gamma", 2.2f);
    program.SetUniform2f("PixelSize", 1 / 640.0f, 1 / 480.0f);
    program.SetUniform3fv("LightColour", lightColour);
    program.SetUniform4f("Fog", 0.1f, 0.2f, 0.3f, 1.0f);
    program.SetUniform1fv("Weights", 9, nineWeights);
    program.SetUniformMatrix4fv("ViewMatrix", identity);
    program.SetUniform1i("Mode", 2);
}

const int uniformsPerFrame = 10;

// range(0): 0 = another program is current, 1 = the target program itself is current.
void SelectCurrent(const benchmark::State& state, Programs& programs)
{
    glUseProgram(state.range(0) == 0 ? programs.other->GetId() : programs.target->GetId());
}

void BM_FrameUniformsUncached(benchmark::State& state)
{
    Programs& programs = Shared();
    SelectCurrent(state, programs);
    float time = 0;
    for (auto _ : state) {
        SetFrameUncached(programs.target->GetId(), time);
        time += 0.016f;
    }
    glFinish();
    state.SetItemsProcessed(state.iterations() * uniformsPerFrame);
}
BENCHMARK(BM_FrameUniformsUncached)->ArgName("targetCurrent")->Arg(0)->Arg(1);

void BM_FrameUniformsCached(benchmark::State& state, bool direct)
{
    const GLboolean driverHasDirectUniforms = __GLEW_ARB_separate_shader_objects;
    if (direct && !driverHasDirectUniforms) {
        state.SkipWithError("the driver has no direct uniform setters");
        return;
    }
    __GLEW_ARB_separate_shader_objects = direct ? GL_TRUE : GL_FALSE;
    Programs& programs = Shared();
    SelectCurrent(state, programs);
    float time = 0;
    for (auto _ : state) {
        SetFrameCached(*programs.target, time);
        time += 0.016f;
    }
    glFinish();
    __GLEW_ARB_separate_shader_objects = driverHasDirectUniforms;
    state.SetItemsProcessed(state.iterations() * uniformsPerFrame);
}
BENCHMARK_CAPTURE(BM_FrameUniformsCached, throughCurrent, false)
    ->ArgName("targetCurrent")->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(BM_FrameUniformsCached, direct, true)->ArgName("targetCurrent")->Arg(0)->Arg(1);

}  // namespace

int main(int argc, char** argv)
{
    skeleton::ChooseVideoDriver();
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || SDL_SetVideoMode(64, 64, 0, SDL_OPENGL) == nullptr) {
        std::fprintf(stderr, "cannot open an OpenGL window: %s\n", SDL_GetError());
        return 1;
    }
    if (glewInit() != GLEW_OK || !GLEW_VERSION_2_0) {
        std::fprintf(stderr, "OpenGL 2.0 is not available\n");
        SDL_Quit();
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    Shared();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Shared().target.reset();
    Shared().other.reset();
    SDL_Quit();
    return 0;
}
