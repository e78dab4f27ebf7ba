#include "platform/win32/windows_api_win32.h"

#include "platform/picture.h"
#include "platform/win32/utf16_win32.h"

const char kPathSeparator = '\\';

std::size_t PlatformCurrentDirectory(char* buffer, std::size_t capacity) {
    // Asked wide, so that a folder named outside the ANSI code page reads
    // as it is named; handed over in UTF-8, as every path of the game is.
    wchar_t wide[MAX_PATH];
    const DWORD length = GetCurrentDirectoryW(MAX_PATH, wide);
    if (length == 0 || length >= MAX_PATH) {
        return 0;
    }
    return Utf16ToUtf8(wide, length, buffer, capacity);
}
