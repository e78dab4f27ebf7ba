/*
 * Reports the working directory through getcwd, trying the caller's buffer first and measuring a
 * heap-allocated copy only when that buffer is absent or too small.
 */
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/picture.h"

const char kPathSeparator = '/';

std::size_t PlatformCurrentDirectory(char* buffer, std::size_t capacity) {
    if (buffer != nullptr && capacity > 0 && getcwd(buffer, capacity) != nullptr) {
        return std::strlen(buffer);
    }
    if (buffer != nullptr && capacity > 0 && errno != ERANGE) {
        return 0;
    }
    // Too small: learn the size from a directory of any length.
    char* whole = getcwd(nullptr, 0);
    if (whole == nullptr) {
        return 0;
    }
    // For "/home" this gives 6, five characters plus the terminator.
    const std::size_t needed = std::strlen(whole) + 1;
    std::free(whole);
    return needed;
}
