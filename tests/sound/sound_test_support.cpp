/*
 * Writes stereo frames out as WAV fixtures, and turns the raw bytes of a capture file back into
 * frames. A test calls CaptureAudio before the sound plays, then hands the same path to
 * ReadCapture or WaitForCapture. The wait is a poll built on ReadCapture.
 */
#include "tests/sound/sound_test_support.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

#include "platform/testing/audio_capture.h"
#include "tests/support/test_files.h"

void WriteStereoWav(const std::string& path, const std::vector<StereoFrame>& frames) {
    std::vector<std::int16_t> samples;
    samples.reserve(frames.size() * 2);
    for (const StereoFrame& frame : frames) {
        samples.push_back(frame.left);
        samples.push_back(frame.right);
    }
    WriteWav(path, 44100, 2, samples);
}

void CaptureAudio(const std::string& captureFile) {
    CaptureAudioInFile(captureFile.c_str());
}

std::vector<StereoFrame> ReadCapture(const std::string& captureFile) {
    std::ifstream in(captureFile, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Integer division leaves out a frame that is only partly written: 10 bytes give 2 frames. A
    // file that cannot be opened gives none.
    std::vector<StereoFrame> frames(bytes.size() / 4);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + 4 * i);
        // Low byte first whatever the host's byte order: 0x34 0x12 becomes 0x1234.
        frames[i].left = static_cast<std::int16_t>(p[0] | (p[1] << 8));
        frames[i].right = static_cast<std::int16_t>(p[2] | (p[3] << 8));
    }
    return frames;
}

bool WaitForCapture(const std::string& captureFile,
                    const std::function<bool(const std::vector<StereoFrame>&)>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        // done gets every frame since the capture began, not just the new ones.
        if (done(ReadCapture(captureFile))) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}
