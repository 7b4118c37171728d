// driver_script: prints a script for the test driver, from the table of the programs' keys.
//   driver_script programs                  the programs the table knows, one a line
//   driver_script tour NAME                 every key, the camera, F1, Escape (the memory check)
//   driver_script random NAME SEED FRAMES   a random stream and the resets after it
//   driver_script clip NAME FOLDER [SECONDS]   the motion clip, every frame captured into FOLDER
//   driver_script references                the runs that reach the reference frames, as JSON:
//                                           [{"program", "name", "script": [...],
//                                             "captures": [{"frame", "reference"}]}]
//   driver_script panel                     one panel control of each program, as JSON:
//                                           [{"program", "control", "throughPanel": [...],
//                                             "byKeys": [...], "frame"}]
#include "DriverScripts.h"
#include "PanelScripts.h"

#include <exception>
#include <iostream>
#include <string>
#include <vector>

namespace {

int Usage()
{
    std::cerr << "usage: driver_script programs | tour NAME | random NAME SEED FRAMES | "
                 "clip NAME FOLDER [SECONDS] | references | panel"
              << std::endl;
    return 2;
}

void Print(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        std::cout << line << "\n";
}

std::string Quoted(const std::string& text)
{
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

void PrintList(const std::vector<std::string>& items)
{
    std::cout << "[";
    for (size_t i = 0; i < items.size(); ++i)
        std::cout << (i ? ", " : "") << Quoted(items[i]);
    std::cout << "]";
}

void PrintPanelCases()
{
    const char* separator = "";
    std::cout << "[";
    for (const panel_scripts::PanelCase& c : panel_scripts::OneControlEach()) {
        std::cout << separator << "\n  {\"program\": " << Quoted(c.program) << ", \"control\": " << Quoted(c.control)
                  << ",\n   \"throughPanel\": ";
        PrintList(panel_scripts::CaseScript(c, true));
        std::cout << ",\n   \"byKeys\": ";
        PrintList(panel_scripts::CaseScript(c, false));
        std::cout << ",\n   \"frame\": " << panel_scripts::ComparedFrame(c) << "}";
        separator = ",";
    }
    std::cout << "\n]\n";
}

void PrintReferenceRuns()
{
    const char* runSeparator = "";
    std::cout << "[";
    for (const driver_scripts::ReferenceRun& run : driver_scripts::ReferenceRuns()) {
        std::cout << runSeparator << "\n  {\"program\": " << Quoted(run.program) << ", \"name\": " << Quoted(run.name)
                  << ",\n   \"script\": ";
        PrintList(run.script);
        std::cout << ",\n   \"captures\": [";
        for (size_t i = 0; i < run.captures.size(); ++i) {
            std::cout << (i ? ", " : "") << "{\"frame\": " << run.captures[i].frame
                      << ", \"reference\": " << Quoted(run.captures[i].reference) << "}";
        }
        std::cout << "]}";
        runSeparator = ",";
    }
    std::cout << "\n]\n";
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.empty())
        return Usage();
    try {
        const std::string& command = arguments[0];
        if (command == "programs" && arguments.size() == 1) {
            for (const driver_scripts::ProgramKeys& keys : driver_scripts::AllPrograms())
                std::cout << keys.program << "\n";
        } else if (command == "panel" && arguments.size() == 1) {
            PrintPanelCases();
        } else if (command == "references" && arguments.size() == 1) {
            PrintReferenceRuns();
        } else if (command == "tour" && arguments.size() == 2) {
            Print(driver_scripts::TourScript(driver_scripts::KeysOf(arguments[1])));
        } else if (command == "random" && arguments.size() == 4) {
            driver_scripts::RandomRun run = driver_scripts::MakeRandomRun(
                driver_scripts::KeysOf(arguments[1]), static_cast<unsigned>(std::stoul(arguments[2])),
                static_cast<unsigned>(std::stoul(arguments[3])));
            Print(run.script);
        } else if (command == "clip" && (arguments.size() == 3 || arguments.size() == 4)) {
            const driver_scripts::ProgramKeys& keys = driver_scripts::KeysOf(arguments[1]);
            const double seconds = arguments.size() == 4 ? std::stod(arguments[3]) : keys.clipSeconds;
            if (!(seconds > 0.0))
                return Usage();
            Print(driver_scripts::ClipScript(keys, seconds, arguments[2]));
        } else {
            return Usage();
        }
    } catch (const std::exception& error) {
        std::cerr << "driver_script: " << error.what() << std::endl;
        return 1;
    }
    return 0;
}
