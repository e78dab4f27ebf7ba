#include "platform/win32/windows_api_win32.h"

#include "platform/picture.h"

const char kPathSeparator = '\\';

std::size_t PlatformCurrentDirectory(char* buffer, std::size_t capacity) {
    // GetCurrentDirectoryA answers exactly as we promise: the length, or the
    // size needed with its terminator when the buffer is too small.
    const DWORD fits = capacity > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<DWORD>(capacity);
    return static_cast<std::size_t>(GetCurrentDirectoryA(fits, buffer));
}
