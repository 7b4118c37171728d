#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

// A program run as a child process, its standard output and errors in files.
struct ChildProcess {
    std::vector<std::string> arguments;  // the program first; one without a slash is looked for on PATH
    std::string directory;               // where it runs; empty: where this process runs
    std::vector<std::string> removedEnvironment;  // names taken out of this process's environment
    std::vector<std::string> environment;         // then "NAME=VALUE", each replacing NAME, in order
    std::string output;  // made afresh; a relative path from where this process runs
    std::string errors;  // the same path as output: both into one file, in the order written
};

struct StartedChild {
    pid_t pid = -1;      // -1: there is no process to wait for
    int spawnError = 0;  // posix_spawn's error when there is none: its program could not be run
    std::chrono::steady_clock::time_point startTime;  // right before the spawn
};

// Starts the child by posix_spawn, which runs nothing of this process's own between its fork
// and the program, so a process with threads may start children too.
StartedChild StartChild(const ChildProcess& child);
// Waits for the child's end; its exit status as the shell gives it (128 + N for signal N), 127
// for a program that could not be run (not found, not executable, its files or folder out of
// reach).
int WaitForChild(const StartedChild& started);
// The same for a process id; -1 for no process (-1).
int WaitForChild(pid_t pid);
// Whether the started child has ended, without waiting; its status as the shell gives it then.
bool ChildEnded(pid_t pid, int& status);
// Starts the child and waits for it.
int RunChild(const ChildProcess& child);
// Runs the children, at most jobs at a time; their exit statuses in their order. It waits for any
// child of this process, so none may be running that someone else waits for.
std::vector<int> RunChildren(const std::vector<ChildProcess>& children, unsigned jobs);
