// Files that come from outside the game - pictures and sounds a player drops
// into its folder - read whole into memory, and only when they are what they
// claim to be: a regular file of bounded size. Plain C library and POSIX file
// calls that every backend's toolchain has; paths are UTF-8 everywhere, and
// on Windows opened through the wide call.
#pragma once

#include <cstddef>
#include <cstdint>

enum class FileFailure : std::uint8_t {
    None,
    NotFound,
    NotRegularFile,
    TooLarge,
    Unreadable,
    PathTooLong, // longer than the system's paths may be
};

struct FileBytes {
    std::uint8_t* data; // malloc'd; null when empty or failed
    std::size_t size;
};

// Reads the file at path into out when it is a regular file of at most
// maxBytes. The file is opened without blocking and measured from the open
// descriptor, so a FIFO or device neither blocks nor is read, and a file
// swapped between the check and the read is still the one checked. On
// failure out is empty. Release what it holds with ReleaseFileBytes.
FileFailure ReadOutsideFile(const char* path, std::size_t maxBytes, FileBytes* out);
void ReleaseFileBytes(FileBytes* bytes);
