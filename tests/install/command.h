// Runs a command to its end and keeps what it printed, for the tests that
// drive cmake, dpkg-deb and the validators.
#pragma once

#include <string>
#include <vector>

struct CommandResult {
    int status = -1; // the exit status, 128 + signal, or -1 when it never ran
    std::string out;
    std::string err;
};

// argv[0] is looked up in PATH; extraEnv holds NAME=value settings that
// replace or add to this process's environment.
CommandResult RunCapture(const std::vector<std::string>& argv,
                         const std::vector<std::string>& extraEnv = {});
