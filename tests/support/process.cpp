/*
 * Runs child programs through posix_spawnp and turns the way they end into a single number.
 * StartProcess wraps the command with EndingWithTest, redirects its streams and returns a pid,
 * which WaitProcess then reaps. OutputOf chains the two around a temporary file. Every pid that
 * StartProcess hands out needs one WaitProcess, or the ended child stays a zombie.
 */
#include "tests/support/process.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

std::string NameOf(const std::string& setting) {
    return setting.substr(0, setting.find('='));
}

// The result points into the strings themselves, so they must outlive it and stay unchanged while
// it is in use. The closing null is how exec finds the end of argv and envp.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings) {
        out.push_back(s.data());
    }
    out.push_back(nullptr);
    return out;
}

// A test program that starts servers ends with whatever runs it (ctest, a
// shell), so that its own children, ending with it, end too.
[[maybe_unused]] const bool kEndsWithItsRunner = prctl(PR_SET_PDEATHSIG, SIGTERM) == 0;

} // namespace

std::vector<std::string> EndingWithTest(std::vector<std::string> argv) {
    // The "--" ends setpriv's own options, so that the program's arguments are not taken for them.
    argv.insert(argv.begin(), {"setpriv", "--pdeathsig", "TERM", "--"});
    return argv;
}

std::vector<std::string> EnvironmentWith(const std::vector<std::string>& settings,
                                         const std::vector<std::string>& removed) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        const std::string name = NameOf(entry);
        bool replaced = false;
        for (const std::string& s : settings) {
            replaced = replaced || NameOf(s) == name;
        }
        // A name in both lists is still set: this drops only the inherited value, and the settings
        // are added afterwards.
        for (const std::string& r : removed) {
            replaced = replaced || r == name;
        }
        if (!replaced) {
            env.push_back(entry);
        }
    }
    // Of two settings of one name the later counts.
    for (std::size_t i = 0; i < settings.size(); ++i) {
        // With A=1, B=2, A=3 the first entry is skipped and B=2, A=3 are kept.
        bool later = false;
        for (std::size_t j = i + 1; j < settings.size(); ++j) {
            later = later || NameOf(settings[j]) == NameOf(settings[i]);
        }
        if (!later) {
            env.push_back(settings[i]);
        }
    }
    return env;
}

pid_t StartProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                   const std::string& out, const std::string& err, int closeInChild) {
    if (argv.empty()) {
        return -1;
    }
    std::vector<std::string> argvCopy = EndingWithTest(argv);
    std::vector<std::string> envCopy = env;
    std::vector<char*> args = Pointers(argvCopy);
    std::vector<char*> envp = Pointers(envCopy);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (!out.empty()) {
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
    }
    if (!err.empty() && err == out) {
        // Sharing descriptor 1 gives both streams one file offset. Opening the file a second time
        // would let them overwrite each other.
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    } else if (!err.empty()) {
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
    }
    if (closeInChild >= 0) {
        posix_spawn_file_actions_addclose(&actions, closeInChild);
    }
    pid_t pid = -1;
    // posix_spawnp returns the error number itself, so 0 means success.
    const int failed = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0 ? pid : -1;
}

int ExitStatusOf(int status) {
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    // A program ended by SIGTERM, signal 15, gives 143.
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

int WaitProcess(pid_t pid) {
    // waitpid takes -1 to mean any child, so a failed StartProcess must be stopped here.
    if (pid <= 0) {
        return -1;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        // A signal handled during the wait is no end of the child, so the wait starts again.
        if (errno != EINTR) {
            return -1;
        }
    }
    return ExitStatusOf(status);
}

std::string OutputOf(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
    // A file rather than a pipe: a program that fills a pipe nobody reads
    // while we wait would never end.
    const char* base = std::getenv("TMPDIR");
    std::string name = std::string(base != nullptr ? base : "/tmp") + "/gyre_output_XXXXXX";
    const int fd = mkstemp(name.data());
    if (fd < 0) {
        return "";
    }
    // mkstemp is needed only to reserve a unique name; the child opens the file again by that
    // name.
    close(fd);
    WaitProcess(StartProcess(argv, env, name));
    std::ifstream in(name, std::ios::binary);
    std::string output{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::remove(name.c_str());
    return output;
}
