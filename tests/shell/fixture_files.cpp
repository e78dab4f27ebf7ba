#include "tests/shell/fixture_files.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

bool WriteAll(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

struct PictureSpec {
    const char* name;
    int width;
    int height;
    FixtureColor color;
};

constexpr PictureSpec kPictures[] = {
    {"fish.bmp", 64, 32, kFishColor},
    {"bullet.bmp", 64, 32, {250, 250, 250}},
    {"enemy_bullet.bmp", 64, 32, {250, 0, 250}},
    {"enemy_cancer.bmp", 128, 64, {120, 60, 20}},
    {"enemy_cancerbullet.bmp", 32, 32, {60, 250, 250}},
    {"enemy_jellyfish.bmp", 64, 128, {180, 120, 250}},
    {"enemy_kraken.bmp", 128, 128, {100, 100, 100}},
    {"enemy_seastar.bmp", 64, 64, {250, 90, 160}},
    {"titlescreen.bmp", 512, 512, kTitleColor},
    {"gameover.bmp", 512, 512, kGameOverColor},
    {"gamecompleted.bmp", 512, 512, kCompletedColor},
};

} // namespace

bool WriteBmp(const std::string& path, int width, int height, FixtureColor color) {
    const int rowBytes = (width * 3 + 3) & ~3;
    const auto pixelBytes = static_cast<std::uint32_t>(rowBytes * height);
    std::vector<std::uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    Put32(out, 54 + pixelBytes);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(height));
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);
    Put32(out, pixelBytes);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            out.push_back(color.blue);
            out.push_back(color.green);
            out.push_back(color.red);
        }
        for (int pad = width * 3; pad < rowBytes; ++pad) {
            out.push_back(0);
        }
    }
    return WriteAll(path, out);
}

bool WriteSquareWav(const std::string& path, int milliseconds, std::int16_t amplitude) {
    const std::uint32_t frames = static_cast<std::uint32_t>(44100 * milliseconds / 1000);
    std::vector<std::uint8_t> out;
    const char* riff = "RIFF";
    out.insert(out.end(), riff, riff + 4);
    Put32(out, 36 + frames * 2);
    const char* wave = "WAVEfmt ";
    out.insert(out.end(), wave, wave + 8);
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, 1);
    Put32(out, 44100);
    Put32(out, 44100 * 2);
    Put16(out, 2);
    Put16(out, 16);
    const char* data = "data";
    out.insert(out.end(), data, data + 4);
    Put32(out, frames * 2);
    for (std::uint32_t i = 0; i < frames; ++i) {
        // 441 Hz: 50 frames high, 50 low.
        const std::int16_t sample =
            (i / 50) % 2 == 0 ? amplitude : static_cast<std::int16_t>(-amplitude);
        Put16(out, static_cast<std::uint16_t>(sample));
    }
    return WriteAll(path, out);
}

bool WriteFixturePictures(const std::string& dir, const char* skip) {
    for (const PictureSpec& picture : kPictures) {
        if (skip != nullptr && std::strcmp(skip, picture.name) == 0) {
            continue;
        }
        if (!WriteBmp(dir + "/" + picture.name, picture.width, picture.height, picture.color)) {
            return false;
        }
    }
    return true;
}

std::string MakeTempDir(const char* tag) {
    // std::filesystem rather than mkdtemp, so that the Windows build has it.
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
        if (std::filesystem::create_directory(candidate, error) && !error) {
            return candidate.string();
        }
    }
    return std::string();
}

void RemoveDir(const std::string& dir) {
    if (dir.empty()) {
        return;
    }
    std::error_code error;
    std::filesystem::remove_all(dir, error);
}
