/*
 * Runs a program with its output sent to two temporary files, waits for it to end and returns its
 * status and both texts. The environment is merged first, then the files are made, the child is
 * spawned and waited for, and only then are the files read and removed. A result that never
 * reaches a finished child keeps its initial status of -1.
 */
#include "tests/install/command.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Gives "" for a file that is empty or cannot be opened.
std::string ReadAndRemove(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    std::remove(path.c_str());
    return text.str();
}

// A fresh empty file under the temp directory; its name, or "" on failure.
std::string TempFile() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/gyre_output_XXXXXX";
    // mkstemp writes the chosen name over the X's, so it needs a writable buffer ending in a null.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0) {
        return "";
    }
    // Only the name is kept; the child opens the file again by path.
    close(fd);
    return name.data();
}

} // namespace

CommandResult RunCapture(const std::vector<std::string>& argv,
                         const std::vector<std::string>& extraEnv) {
    CommandResult result;
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        // Keeps the '=' so that only whole names match: "PATH=" matches "PATH=/x" but not
        // "PATHS=1".
        const std::string name = entry.substr(0, entry.find('=') + 1);
        bool replaced = false;
        for (const std::string& extra : extraEnv) {
            replaced = replaced || extra.compare(0, name.size(), name) == 0;
        }
        if (!replaced) {
            env.push_back(entry);
        }
    }
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());

    // Files rather than pipes: a command that fills one stream while we wait
    // on the other cannot stall.
    const std::string outPath = TempFile();
    const std::string errPath = TempFile();
    if (outPath.empty() || errPath.empty()) {
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A command that reads its input meets the end of file at once instead of waiting on the
    // terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_TRUNC, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_TRUNC, 0);
    // The spawn call takes non-const pointers. Those in argp and envp point into args and env,
    // which must stay unchanged until it returns.
    std::vector<std::string> args = argv;
    std::vector<char*> argp;
    for (std::string& a : args) {
        argp.push_back(a.data());
    }
    argp.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : env) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned == 0) {
        int status = 0;
        // A signal can interrupt the wait before the child ends; without the retry, status would
        // not be the child's.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        // An exit with 3 gives 3; a death by signal 9 gives 128 + 9 = 137.
        result.status = WIFEXITED(status)     ? WEXITSTATUS(status)
                        : WIFSIGNALED(status) ? 128 + WTERMSIG(status)
                                              : -1;
    }
    // Also done when the spawn failed, so that the files do not stay behind.
    result.out = ReadAndRemove(outPath);
    result.err = ReadAndRemove(errPath);
    return result;
}
