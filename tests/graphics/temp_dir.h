// A fresh directory made current for the test, and the old one restored.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// A new folder under the system's temporary one; false when none could be
// made. Portable where mkdtemp is not (the Windows build).
inline bool MakeUniqueTempDirectory(const char* tag, std::string* made) {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) {
        return false;
    }
    const auto seed = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    for (unsigned long long attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate =
            base / (std::string(tag) + "_" + std::to_string(seed + attempt * 7919u));
        if (std::filesystem::create_directory(candidate, error) && !error) {
            *made = candidate.string();
            return true;
        }
    }
    return false;
}

// mkdir(name) returning 0 on success, on every system.
inline int MakeDirectory(const char* name) {
    std::error_code error;
    return std::filesystem::create_directory(name, error) && !error ? 0 : -1;
}

class ScopedTempDirectory {
  public:
    ScopedTempDirectory() {
        const bool made = MakeUniqueTempDirectory("gyre_graphics", &path_);
        char* old = getcwd(nullptr, 0);
        previous_ = old != nullptr ? old : "/";
        std::free(old);
        ok_ = made && chdir(path_.c_str()) == 0;
    }
    ~ScopedTempDirectory() {
        if (chdir(previous_.c_str()) != 0) {
            return;
        }
        std::error_code error;
        if (!path_.empty()) {
            std::filesystem::remove_all(path_, error);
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
