#include "ChildProcess.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>

extern char** environ;

namespace {

std::string NameOf(const std::string& assignment)
{
    return assignment.substr(0, assignment.find('='));
}

// This process's environment with the child's changes.
std::vector<std::string> ChildEnvironment(const ChildProcess& child)
{
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable)
        variables.emplace_back(*variable);
    auto remove = [&variables](const std::string& name) {
        for (auto it = variables.begin(); it != variables.end();)
            it = NameOf(*it) == name ? variables.erase(it) : it + 1;
    };
    for (const std::string& name : child.removedEnvironment)
        remove(name);
    for (const std::string& assignment : child.environment) {
        remove(NameOf(assignment));
        variables.push_back(assignment);
    }
    return variables;
}

// The null-terminated list that exec takes; it points into the strings.
std::vector<char*> Pointers(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (std::string& text : strings)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// In the child: a file for its output, kept above the standard descriptors and closed at the
// exec, so that the program has it as its output or errors only.
int OpenOutputFile(const char* path)
{
    int descriptor = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor >= 0 && descriptor <= 2)
        descriptor = fcntl(descriptor, F_DUPFD_CLOEXEC, 3);
    return descriptor;
}

int ShellStatus(int waitStatus)
{
    return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
}

}  // namespace

StartedChild StartChild(const ChildProcess& child)
{
    // All the child needs is made before the fork: after it, only calls safe there.
    std::vector<std::string> arguments = child.arguments;
    std::vector<std::string> environment = ChildEnvironment(child);
    const std::vector<char*> argumentPointers = Pointers(arguments);
    const std::vector<char*> environmentPointers = Pointers(environment);
    const bool oneFile = child.errors == child.output;

    StartedChild started;
    started.startTime = std::chrono::steady_clock::now();
    started.pid = fork();
    if (started.pid != 0)
        return started;
    const int output = OpenOutputFile(child.output.c_str());
    const int errors = oneFile ? output : OpenOutputFile(child.errors.c_str());
    if (output < 0 || errors < 0 || (!child.directory.empty() && chdir(child.directory.c_str()) != 0))
        _exit(127);
    dup2(output, 1);
    dup2(errors, 2);
    execvpe(argumentPointers[0], argumentPointers.data(), environmentPointers.data());
    _exit(127);
}

int WaitForChild(pid_t pid)
{
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
        return -1;
    return ShellStatus(status);
}

bool ChildEnded(pid_t pid, int& status)
{
    int raw = 0;
    if (pid < 0 || waitpid(pid, &raw, WNOHANG) != pid)
        return false;
    status = ShellStatus(raw);
    return true;
}

int RunChild(const ChildProcess& child)
{
    return WaitForChild(StartChild(child).pid);
}

std::vector<int> RunChildren(const std::vector<ChildProcess>& children, unsigned jobs)
{
    std::vector<int> statuses(children.size(), -1);
    std::map<pid_t, size_t> running;
    size_t next = 0;
    while (next < children.size() || !running.empty()) {
        for (; next < children.size() && running.size() < jobs; ++next) {
            const pid_t pid = StartChild(children[next]).pid;
            if (pid > 0)
                running[pid] = next;
        }
        int status = 0;
        const pid_t done = wait(&status);
        if (done < 0)
            break;
        auto found = running.find(done);
        if (found != running.end()) {
            statuses[found->second] = ShellStatus(status);
            running.erase(found);
        }
    }
    return statuses;
}
