/*
 * Runs programs through posix_spawnp and turns what the kernel reports of their end into one
 * shell-style number. StartChild builds the argument list, environment and redirections, spawns,
 * and hands back either a process id or a spawn error. Waiting reaps the child, so its status can
 * be collected once, by WaitForChild, ChildEnded or RunChildren.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <map>

extern char** environ;

namespace {

std::string NameOf(const std::string& assignment)
{
    // Without an '=' the find gives npos, so the whole text counts as the name.
    return assignment.substr(0, assignment.find('='));
}

// This process's environment with the child's changes.
std::vector<std::string> ChildEnvironment(const ChildProcess& child)
{
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable)
        variables.emplace_back(*variable);
    // Takes out every entry of that name, so a duplicate in the inherited environment cannot
    // survive.
    auto remove = [&variables](const std::string& name) {
        for (auto it = variables.begin(); it != variables.end();)
            it = NameOf(*it) == name ? variables.erase(it) : it + 1;
    };
    for (const std::string& name : child.removedEnvironment)
        remove(name);
    // Runs after the removals, so a name that is both removed and assigned ends up set; "A=1" then
    // "A=2" leaves only "A=2".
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

int ShellStatus(int waitStatus)
{
    // Exit code 3 gives 3; a child killed by signal 9 gives 128 + 9 = 137.
    return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
}

// The redirections, made in this order in the child before its program runs: the files are
// named from where this process runs, then the child changes folder.
class FileActions {
public:
    explicit FileActions(const ChildProcess& child)
    {
        posix_spawn_file_actions_init(&actions);
        const int flags = O_WRONLY | O_CREAT | O_TRUNC;
        posix_spawn_file_actions_addopen(&actions, 1, child.output.c_str(), flags, 0644);
        // Duplicating the descriptor shares one file offset. Opening the same path twice would
        // give two offsets starting at 0, and the streams would overwrite each other.
        if (child.errors == child.output)
            posix_spawn_file_actions_adddup2(&actions, 1, 2);
        else
            posix_spawn_file_actions_addopen(&actions, 2, child.errors.c_str(), flags, 0644);
        if (!child.directory.empty())
            posix_spawn_file_actions_addchdir_np(&actions, child.directory.c_str());
    }
    ~FileActions() { posix_spawn_file_actions_destroy(&actions); }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;

    const posix_spawn_file_actions_t* Get() const { return &actions; }

private:
    posix_spawn_file_actions_t actions;
};

}  // namespace

StartedChild StartChild(const ChildProcess& child)
{
    // A copy, because the pointer list needs writable strings; both string lists must stay alive
    // and unchanged until the spawn returns.
    std::vector<std::string> arguments = child.arguments;
    std::vector<std::string> environment = ChildEnvironment(child);
    const std::vector<char*> argumentPointers = Pointers(arguments);
    const std::vector<char*> environmentPointers = Pointers(environment);
    const FileActions actions(child);

    StartedChild started;
    started.startTime = std::chrono::steady_clock::now();
    pid_t pid = -1;
    started.spawnError = posix_spawnp(&pid, argumentPointers[0], actions.Get(), nullptr,
                                      argumentPointers.data(), environmentPointers.data());
    if (started.spawnError == 0)
        started.pid = pid;
    return started;
}

int WaitForChild(const StartedChild& started)
{
    return started.spawnError != 0 ? 127 : WaitForChild(started.pid);
}

int WaitForChild(pid_t pid)
{
    int status = 0;
    // A negative id must not reach waitpid, where -1 means any child and would reap someone
    // else's.
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
        return -1;
    return ShellStatus(status);
}

bool ChildEnded(pid_t pid, int& status)
{
    int raw = 0;
    // With WNOHANG waitpid gives 0 while the child still runs, so false covers that as well as an
    // error, and status is left untouched.
    if (pid < 0 || waitpid(pid, &raw, WNOHANG) != pid)
        return false;
    status = ShellStatus(raw);
    return true;
}

int RunChild(const ChildProcess& child)
{
    return WaitForChild(StartChild(child));
}

std::vector<int> RunChildren(const std::vector<ChildProcess>& children, unsigned jobs)
{
    std::vector<int> statuses(children.size(), -1);
    std::map<pid_t, size_t> running;
    size_t next = 0;
    while (next < children.size() || !running.empty()) {
        // Fills the free places before waiting. A child that cannot be spawned takes no place: its
        // 127 is stored at once.
        for (; next < children.size() && running.size() < jobs; ++next) {
            const StartedChild started = StartChild(children[next]);
            if (started.pid > 0)
                running[started.pid] = next;
            else
                statuses[next] = WaitForChild(started);
        }
        int status = 0;
        const pid_t done = wait(&status);
        // Reached when the last children all failed to spawn: nothing is left to wait for, and
        // their statuses are already stored.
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
