// Time and peak resident memory of one step, for the tests that bound what a
// hostile file may cost. The kernel's peak (VmHWM) is reset first, so the
// peak seen is the step's own.
#pragma once

#include <chrono>
#include <fstream>
#include <string>

struct ResourceProbe {
    std::chrono::steady_clock::time_point start;
    long rssKbBefore = 0;
};

struct ResourceUse {
    double seconds = 0;
    long peakGrowthKb = 0; // the peak during the step above what was resident before
};

inline long ProcStatusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.compare(0, key.size(), key) == 0) {
            return std::stol(line.substr(key.size()));
        }
    }
    return -1;
}

inline ResourceProbe StartProbe() {
    std::ofstream("/proc/self/clear_refs") << "5";
    ResourceProbe probe;
    probe.rssKbBefore = ProcStatusKb("VmRSS");
    probe.start = std::chrono::steady_clock::now();
    return probe;
}

inline ResourceUse EndProbe(const ResourceProbe& probe) {
    ResourceUse use;
    use.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - probe.start).count();
    use.peakGrowthKb = ProcStatusKb("VmHWM") - probe.rssKbBefore;
    return use;
}
