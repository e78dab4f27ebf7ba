// What many tests need around files: a colour, small BMP and WAV fixtures
// written by the tests themselves, and scratch folders that leave nothing
// behind.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct PixelRgb {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
    bool operator==(const PixelRgb& other) const {
        return red == other.red && green == other.green && blue == other.blue;
    }
};

// A 24-bit bottom-up BMP at 96 pixels per inch; colorAt(x, y) with y counted
// from the top row.
bool WriteBmp(const std::string& path, int width, int height,
              const std::function<PixelRgb(int x, int y)>& colorAt);
bool WriteBmp(const std::string& path, int width, int height, PixelRgb color);
// The 58 bytes of a 24-bit BMP whose header claims width x height pixels
// and holds four bytes of them: a picture that must be refused unread.
std::string BmpClaiming(std::uint32_t width, std::uint32_t height);
// An uncompressed 24-bit BMP as written above, pixels top row first; false
// for anything else.
bool ReadBmp24(const std::string& path, int* width, int* height, std::vector<PixelRgb>* pixels);
// 16-bit PCM, samples interleaved by channel: the file's bytes, or the file.
std::string WavBytes(int rate, int channels, const std::vector<std::int16_t>& samples);
bool WriteWav(const std::string& path, int rate, int channels,
              const std::vector<std::int16_t>& samples);
bool WriteBytes(const std::string& path, const std::string& bytes);
// The whole file; empty when it cannot be read.
std::string ReadBytes(const std::string& path);

// A fresh empty folder under $TMPDIR (or /tmp); empty when none can be made.
std::string MakeTempDir(const char* tag);
// The folder and everything in it.
void RemoveDir(const std::string& dir);

// A fresh folder made the current directory while it lives; the old one is
// current again and the folder gone afterwards.
class ScopedTempDirectory {
  public:
    explicit ScopedTempDirectory(const char* tag = "test");
    ~ScopedTempDirectory();
    ScopedTempDirectory(const ScopedTempDirectory&) = delete;
    ScopedTempDirectory& operator=(const ScopedTempDirectory&) = delete;

    bool ok() const { return ok_; }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
    // A path, not a string: on Windows it keeps a folder named outside the
    // ANSI code page as it is named.
    std::filesystem::path previous_;
    bool ok_ = false;
};
