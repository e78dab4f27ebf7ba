/*
 * Builds BMP and WAV files byte by byte, reads 24-bit BMPs back, and makes and removes scratch
 * folders. The picture and sound writers assemble the whole file in a string through Put16 and
 * Put32, then pass it to WriteBytes, or return it as it is. ReadBmp24 takes its input from
 * ReadBytes and checks the header before it touches a pixel. ScopedTempDirectory ties MakeTempDir
 * and RemoveDir to an object's lifetime and changes the current directory of the whole process, so
 * relative paths in every thread follow it.
 */
#include "tests/support/test_files.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include <unistd.h>

namespace {

// Low byte first, as both BMP and WAV store their numbers, whatever the host's byte order.
void Put16(std::string& out, std::uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFFu));
    out.push_back(static_cast<char>((v >> 8) & 0xFFu));
}

void Put32(std::string& out, std::uint32_t v) {
    Put16(out, v & 0xFFFFu);
    Put16(out, v >> 16);
}

} // namespace

bool WriteBmp(const std::string& path, int width, int height,
              const std::function<PixelRgb(int x, int y)>& colorAt) {
    // BMP rows are padded to a multiple of four bytes: a width of 3 needs 9 bytes and takes 12, a
    // width of 4 needs exactly 12.
    const int rowBytes = (width * 3 + 3) & ~3;
    const auto imageBytes = static_cast<std::uint32_t>(rowBytes * height);
    std::string out = "BM";
    // The pixels start after 54 bytes, a 14-byte file header and a 40-byte info header. A 3 x 2
    // picture has 24 bytes of pixels, so the file size is 78.
    Put32(out, 54 + imageBytes);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(height));
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);
    Put32(out, imageBytes);
    Put32(out, 3780); // 96 pixels per inch
    Put32(out, 3780);
    Put32(out, 0);
    Put32(out, 0);
    for (int row = 0; row < height; ++row) {
        const int y = height - 1 - row; // the first row in the file is the bottom one
        for (int x = 0; x < width; ++x) {
            const PixelRgb c = colorAt(x, y);
            out.push_back(static_cast<char>(c.blue));
            out.push_back(static_cast<char>(c.green));
            out.push_back(static_cast<char>(c.red));
        }
        out.append(static_cast<std::size_t>(rowBytes - width * 3), '\0');
    }
    return WriteBytes(path, out);
}

bool WriteBmp(const std::string& path, int width, int height, PixelRgb color) {
    return WriteBmp(path, width, height, [color](int, int) { return color; });
}

std::string BmpClaiming(std::uint32_t width, std::uint32_t height) {
    std::string out = "BM";
    Put32(out, 58);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, width);
    Put32(out, height);
    Put16(out, 1);
    Put16(out, 24);
    // Zeros for the six 32-bit fields that end the info header, compression to colour counts; the
    // next four bytes stand as the pixel data.
    out.append(24, '\0');
    out.append(4, '\0');
    return out;
}

bool ReadBmp24(const std::string& path, int* width, int* height, std::vector<PixelRgb>* pixels) {
    const std::string file = ReadBytes(path);
    // Assembles a little-endian number from its highest byte down. It does not check the range, so
    // callers must know that the bytes are there.
    auto get = [&](std::size_t at, int bytes) {
        std::uint32_t v = 0;
        for (int b = bytes - 1; b >= 0; --b) {
            v = (v << 8) | static_cast<std::uint8_t>(file[at + static_cast<std::size_t>(b)]);
        }
        return v;
    };
    // The size test has to come first: the later terms index into the header and are skipped when
    // the file is shorter than 54 bytes.
    if (file.size() < 54 || file[0] != 'B' || file[1] != 'M' || get(28, 2) != 24 ||
        get(30, 4) != 0) {
        return false;
    }
    const auto w = static_cast<std::int32_t>(get(18, 4));
    const auto h = static_cast<std::int32_t>(get(22, 4));
    const std::size_t offset = get(10, 4);
    const std::size_t rowBytes =
        (static_cast<std::size_t>(w) * 3 + 3) & ~static_cast<std::size_t>(3);
    // A negative height, which marks a top-down BMP, is refused here too. The outputs are written
    // only after this test, so a refused file leaves them as they were.
    if (w <= 0 || h <= 0 || offset + rowBytes * static_cast<std::size_t>(h) > file.size()) {
        return false;
    }
    *width = w;
    *height = h;
    pixels->assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), PixelRgb{0, 0, 0});
    for (std::int32_t y = 0; y < h; ++y) {
        // Bottom-up: the first row in the file is the picture's last.
        const std::size_t row = offset + rowBytes * static_cast<std::size_t>(h - 1 - y);
        for (std::int32_t x = 0; x < w; ++x) {
            const std::size_t at = row + static_cast<std::size_t>(x) * 3;
            (*pixels)[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                      static_cast<std::size_t>(x)] = PixelRgb{
                static_cast<std::uint8_t>(file[at + 2]), static_cast<std::uint8_t>(file[at + 1]),
                static_cast<std::uint8_t>(file[at])};
        }
    }
    return true;
}

std::string WavBytes(int rate, int channels, const std::vector<std::int16_t>& samples) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    const auto blockAlign = static_cast<std::uint32_t>(channels * 2);
    std::string out = "RIFF";
    // The RIFF size leaves out its own first 8 bytes, so the 44-byte header counts as 36. Two
    // 16-bit samples make 4 data bytes, a size of 40 and a file of 48 bytes.
    Put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, static_cast<std::uint32_t>(channels));
    Put32(out, static_cast<std::uint32_t>(rate));
    // Bytes per second: 44100 Hz in stereo has 4 bytes a frame, which gives 176400.
    Put32(out, static_cast<std::uint32_t>(rate) * blockAlign);
    Put16(out, blockAlign);
    Put16(out, 16);
    out += "data";
    Put32(out, dataBytes);
    for (std::int16_t sample : samples) {
        Put16(out, static_cast<std::uint16_t>(sample));
    }
    return out;
}

bool WriteWav(const std::string& path, int rate, int channels,
              const std::vector<std::int16_t>& samples) {
    return WriteBytes(path, WavBytes(rate, channels, samples));
}

bool WriteBytes(const std::string& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so that the file is closed even after a short write. It also flushes the
    // buffer, so a full disk may show only here.
    return std::fclose(file) == 0 && written;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string MakeTempDir(const char* tag) {
    // std::filesystem rather than mkdtemp, which the Windows build lacks.
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) {
        return std::string();
    }
    const auto seed = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    for (unsigned long long attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate =
            base / ("gyre_" + std::string(tag) + "_" + std::to_string(seed + attempt * 7919u));
        // create_directory returns false for a folder that already exists, so a name in use moves
        // on to the next attempt and the folder returned is always newly made.
        if (std::filesystem::create_directory(candidate, error) && !error) {
            return candidate.string();
        }
    }
    return std::string();
}

void RemoveDir(const std::string& dir) {
    // MakeTempDir reports failure with an empty path, which may be passed here as it is.
    if (!dir.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
}

ScopedTempDirectory::ScopedTempDirectory(const char* tag) : path_(MakeTempDir(tag)) {
    std::error_code error;
    // The old directory has to be read before chdir replaces it, as the destructor returns to it.
    previous_ = std::filesystem::current_path(error);
    ok_ = !error && !path_.empty() && chdir(path_.c_str()) == 0;
}

ScopedTempDirectory::~ScopedTempDirectory() {
    std::error_code error;
    std::filesystem::current_path(previous_, error);
    // The folder is removed only once the process has left it; if the old directory cannot be
    // entered, it stays on disk.
    if (!error) {
        RemoveDir(path_);
    }
}
