#include "tests/install/command.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "tests/support/process.h"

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
    // Files rather than pipes: a command that fills one stream while we wait
    // on the other cannot stall.
    const std::string outPath = TempFile();
    const std::string errPath = TempFile();
    if (outPath.empty() || errPath.empty()) {
        return result;
    }
    result.status = WaitProcess(StartProcess(argv, EnvironmentWith(extraEnv), outPath, errPath));
    result.out = ReadAndRemove(outPath);
    result.err = ReadAndRemove(errPath);
    return result;
}
