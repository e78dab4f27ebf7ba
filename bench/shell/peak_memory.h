// The process's peak resident memory, from the kernel's own account.
#pragma once

#include <cstdio>
#include <cstring>

inline long PeakResidentKilobytes() {
    FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) {
        return -1;
    }
    char line[256];
    long kilobytes = -1;
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::strncmp(line, "VmHWM:", 6) == 0) {
            std::sscanf(line + 6, "%ld", &kilobytes);
        }
    }
    std::fclose(status);
    return kilobytes;
}

// "peak_rss_kb N", where the system keeps the account.
inline void PrintPeakMemory() {
    const long kilobytes = PeakResidentKilobytes();
    if (kilobytes >= 0) {
        std::printf("peak_rss_kb %ld\n", kilobytes);
    }
}
