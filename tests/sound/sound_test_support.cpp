#include "tests/sound/sound_test_support.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

namespace {

void PutU16(std::string& out, std::uint32_t v) {
    out.push_back(static_cast<char>(v & 0xffu));
    out.push_back(static_cast<char>((v >> 8) & 0xffu));
}

void PutU32(std::string& out, std::uint32_t v) {
    PutU16(out, v & 0xffffu);
    PutU16(out, v >> 16);
}

} // namespace

void ScratchFolder::Enter() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/gyre_sound_XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::abort();
    }
    path = pattern;
    previous = std::filesystem::current_path().string();
    std::filesystem::current_path(path);
}

void ScratchFolder::Leave() {
    if (path.empty()) {
        return;
    }
    std::filesystem::current_path(previous);
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
    path.clear();
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

void WriteStereoWav(const std::string& path, const std::vector<StereoFrame>& frames) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(frames.size()) * 4;
    std::string out = "RIFF";
    PutU32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    PutU32(out, 16);
    PutU16(out, 1);
    PutU16(out, 2);
    PutU32(out, 44100);
    PutU32(out, 44100 * 4);
    PutU16(out, 4);
    PutU16(out, 16);
    out += "data";
    PutU32(out, dataBytes);
    for (const StereoFrame& frame : frames) {
        PutU16(out, static_cast<std::uint16_t>(frame.left));
        PutU16(out, static_cast<std::uint16_t>(frame.right));
    }
    WriteFile(path, out);
}

void UseDiskAudio(const std::string& captureFile) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", captureFile.c_str(), 1);
}

std::vector<StereoFrame> ReadCapture(const std::string& captureFile) {
    std::ifstream in(captureFile, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<StereoFrame> frames(bytes.size() / 4);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + 4 * i);
        frames[i].left = static_cast<std::int16_t>(p[0] | (p[1] << 8));
        frames[i].right = static_cast<std::int16_t>(p[2] | (p[3] << 8));
    }
    return frames;
}

bool WaitForCapture(const std::string& captureFile,
                    const std::function<bool(const std::vector<StereoFrame>&)>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        if (done(ReadCapture(captureFile))) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}
