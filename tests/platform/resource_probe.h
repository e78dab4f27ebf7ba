// Work and peak resident memory of one step, for the tests that bound what a
// hostile file may cost. The time is the thread's own processor time, not the
// wall clock, so a machine busy with other builds does not make a cheap file
// look dear. The kernel's peak (VmHWM) is reset first, so the peak seen is
// the step's own.
#pragma once

#include <ctime>
#include <fstream>
#include <string>

struct ResourceProbe {
    double cpuSecondsBefore = 0;
    long rssKbBefore = 0;
};

struct ResourceUse {
    double seconds = 0;    // processor time of the calling thread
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

inline double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

inline ResourceProbe StartProbe() {
    std::ofstream("/proc/self/clear_refs") << "5";
    ResourceProbe probe;
    probe.rssKbBefore = ProcStatusKb("VmRSS");
    probe.cpuSecondsBefore = ThreadCpuSeconds();
    return probe;
}

inline ResourceUse EndProbe(const ResourceProbe& probe) {
    ResourceUse use;
    use.seconds = ThreadCpuSeconds() - probe.cpuSecondsBefore;
    use.peakGrowthKb = ProcStatusKb("VmHWM") - probe.rssKbBefore;
    return use;
}
