// The game's text is UTF-8 on every backend; the wide calls of Windows take
// UTF-16. Every conversion between the two goes through here, so that a
// folder named in any script reaches the system as it is named, whatever
// the ANSI code page. Included after <windows.h>.
#pragma once

#include <cstddef>

// text as UTF-16 into out, terminated, in at most capacity wide characters.
// False, out empty, when text is not UTF-8 or does not fit.
inline bool Utf8ToUtf16(const char* text, wchar_t* out, std::size_t capacity) {
    if (out == nullptr || capacity == 0) {
        return false;
    }
    out[0] = L'\0';
    if (text == nullptr || capacity > 0x7FFFFFFF) {
        return false;
    }
    const int written = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, out,
                                            static_cast<int>(capacity));
    if (written <= 0) {
        out[0] = L'\0';
        return false;
    }
    return true;
}

// Whether text is UTF-8 at all (a conversion that failed on a valid text
// failed for want of room).
inline bool IsUtf8(const char* text) {
    return text != nullptr &&
           MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, nullptr, 0) > 0;
}

// The first length characters of text as UTF-8 into out, terminated: the
// bytes written without the terminator; when out is null or too small,
// nothing written and the size needed with the terminator. 0 when text is
// not UTF-16 (a lone surrogate).
inline std::size_t Utf16ToUtf8(const wchar_t* text, std::size_t length, char* out,
                               std::size_t capacity) {
    if (text == nullptr || length > 0x7FFFFFFF) {
        return 0;
    }
    const int wide = static_cast<int>(length);
    if (wide == 0) {
        if (out != nullptr && capacity > 0) {
            out[0] = '\0';
            return 0;
        }
        return 1;
    }
    const int needed = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, wide, nullptr, 0,
                                           nullptr, nullptr);
    if (needed <= 0) {
        return 0;
    }
    if (out == nullptr || capacity < static_cast<std::size_t>(needed) + 1) {
        return static_cast<std::size_t>(needed) + 1;
    }
    WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, wide, out, needed, nullptr, nullptr);
    out[needed] = '\0';
    return static_cast<std::size_t>(needed);
}
