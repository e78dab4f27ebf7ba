// A fresh directory made current for the test, and the old one restored.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <string>

class ScopedTempDirectory {
  public:
    ScopedTempDirectory() {
        char pattern[] = "/tmp/gyre_graphics_XXXXXX";
        const char* made = mkdtemp(pattern);
        path_ = made != nullptr ? made : "";
        char* old = getcwd(nullptr, 0);
        previous_ = old != nullptr ? old : "/";
        std::free(old);
        ok_ = made != nullptr && chdir(path_.c_str()) == 0;
    }
    ~ScopedTempDirectory() {
        if (chdir(previous_.c_str()) != 0) {
            return;
        }
        const std::string command = "rm -rf '" + path_ + "'";
        if (!path_.empty() && std::system(command.c_str()) != 0) {
            return;
        }
    }
    ScopedTempDirectory(const ScopedTempDirectory&) = delete;
    ScopedTempDirectory& operator=(const ScopedTempDirectory&) = delete;

    bool ok() const { return ok_; }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
    std::string previous_;
    bool ok_ = false;
};
