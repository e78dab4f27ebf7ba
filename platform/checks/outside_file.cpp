#include "platform/checks/outside_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <cstdlib>

#ifdef _WIN32
#include "platform/win32/windows_api_win32.h"

#include <io.h>

#include "platform/win32/utf16_win32.h"
#else
#include <unistd.h>
#endif

namespace {

// Windows has no FIFOs to block on and no O_NONBLOCK; POSIX has no O_BINARY.
#ifndef O_NONBLOCK
constexpr int kNonBlocking = 0;
#else
constexpr int kNonBlocking = O_NONBLOCK;
#endif
#ifndef O_BINARY
constexpr int kBinary = 0;
#else
constexpr int kBinary = O_BINARY;
#endif
#ifndef O_CLOEXEC
constexpr int kCloseOnExec = 0;
#else
constexpr int kCloseOnExec = O_CLOEXEC;
#endif
#ifndef O_NOCTTY
constexpr int kNoTerminal = 0;
#else
constexpr int kNoTerminal = O_NOCTTY;
#endif

FileFailure FailureOfOpen(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return FileFailure::NotFound;
    case EISDIR:
    case ENXIO: // a socket, or a device with nothing behind it
        return FileFailure::NotRegularFile;
    case ENAMETOOLONG:
        return FileFailure::PathTooLong;
    default:
        return FileFailure::Unreadable;
    }
}

// The path is UTF-8 on every system. Windows' byte-string calls would read
// it in the ANSI code page, so there it is opened through the wide call.
int OpenPath(const char* path, int flags, FileFailure* failure) {
#ifdef _WIN32
    wchar_t wide[MAX_PATH];
    if (!Utf8ToUtf16(path, wide, MAX_PATH)) {
        // Not UTF-8 names no file; valid but longer than the system's paths.
        *failure = IsUtf8(path) ? FileFailure::PathTooLong : FileFailure::NotFound;
        return -1;
    }
    const int fd = _wopen(wide, flags);
#else
    const int fd = open(path, flags);
#endif
    if (fd < 0) {
        *failure = FailureOfOpen(errno);
    }
    return fd;
}

} // namespace

FileFailure ReadOutsideFile(const char* path, std::size_t maxBytes, FileBytes* out) {
    *out = FileBytes{nullptr, 0};
    if (path == nullptr || path[0] == '\0') {
        return FileFailure::NotFound;
    }
    FileFailure failure = FileFailure::None;
    const int fd =
        OpenPath(path, O_RDONLY | kNonBlocking | kBinary | kCloseOnExec | kNoTerminal, &failure);
    if (fd < 0) {
        return failure;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        close(fd);
        return FileFailure::Unreadable;
    }
    if (!S_ISREG(info.st_mode)) {
        close(fd);
        return FileFailure::NotRegularFile;
    }
    if (info.st_size < 0 || static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        close(fd);
        return info.st_size < 0 ? FileFailure::Unreadable : FileFailure::TooLarge;
    }
    const std::size_t size = static_cast<std::size_t>(info.st_size);
    if (size == 0) {
        close(fd);
        return FileFailure::None;
    }
    // One byte more than measured, to notice a file that grew since.
    auto* data = static_cast<std::uint8_t*>(std::malloc(size + 1));
    if (data == nullptr) {
        close(fd);
        return FileFailure::TooLarge;
    }
    std::size_t got = 0;
    bool failed = false;
    while (got < size + 1) {
        const std::size_t want = size + 1 - got;
        // Windows' read takes an unsigned count; keep each call far inside it.
        const unsigned chunk = want > (1u << 30) ? (1u << 30) : static_cast<unsigned>(want);
        const auto n = read(fd, data + got, chunk);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            failed = true;
            break;
        }
        if (n == 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    close(fd);
    // Shorter or longer than measured: it changed under us; take none of it.
    if (failed || got != size) {
        std::free(data);
        return FileFailure::Unreadable;
    }
    out->data = data;
    out->size = size;
    return FileFailure::None;
}

void ReleaseFileBytes(FileBytes* bytes) {
    if (bytes == nullptr) {
        return;
    }
    std::free(bytes->data);
    *bytes = FileBytes{nullptr, 0};
}
