#include "tests/shell/shot_speed.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "tests/shell/fixture_files.h"

namespace {

// A shot flies with its bottom edge on the fish's, 50 pixels above the
// playfield's bottom, and is 64 x 32: a row through its middle, from the top.
constexpr int kShotRow = 480 - 50 - 16;
constexpr int kShotWidth = 64;
// Where a shot is first drawn, a few pixels either way (the fish's right
// edge, 383, plus the step of the frame that fired it), and where it is last
// seen whole.
constexpr int kFirstLeft = 380;
constexpr int kLastWholeLeft = 640 - kShotWidth;

struct Sample {
    double seconds;
    int shotLeft; // -1: no shot in the row; -2: one, but not whole
};

using Clock = std::chrono::steady_clock;

Sample Look(const XSession& x, int left, int top, Clock::time_point start) {
    const Clock::time_point before = Clock::now();
    const Screenshot row = x.Shoot(left, top + kShotRow, 640, 1);
    const Clock::time_point after = Clock::now();
    // The picture is of some moment while the server answered.
    const double seconds = std::chrono::duration<double>(before - start).count() +
                           std::chrono::duration<double>(after - before).count() / 2;
    int first = -1;
    int run = 0;
    for (int px = 0; px < 640; ++px) {
        if (row.At(left + px, top + kShotRow) == kShotColor) {
            if (first < 0) {
                first = px;
            }
            ++run;
        } else if (first >= 0) {
            break;
        }
    }
    if (first < 0) {
        return {seconds, -1};
    }
    // An enemy across it, or the right edge cutting it: not where it is.
    return {seconds, run == kShotWidth ? first : -2};
}

// The slope of the least-squares line through the samples, pixels a second.
double Slope(const std::vector<Sample>& samples) {
    double st = 0, sx = 0, stt = 0, stx = 0;
    for (const Sample& s : samples) {
        st += s.seconds;
        sx += s.shotLeft;
        stt += s.seconds * s.seconds;
        stx += s.seconds * s.shotLeft;
    }
    const double n = static_cast<double>(samples.size());
    return (n * stx - st * sx) / (n * stt - st * st);
}

} // namespace

ShotSpeed MeasureShotSpeed(const XSession& x, int left, int top) {
    constexpr int kLeastShots = 4;
    constexpr int kMostShots = 12;
    const Clock::time_point start = Clock::now();
    std::vector<double> speeds;
    auto enough = [&] {
        const int n = static_cast<int>(speeds.size());
        return n >= kMostShots ||
               (n >= kLeastShots &&
                *std::max_element(speeds.begin(), speeds.end()) >= kShotPixelsPerSecond * 0.97);
    };
    for (int attempt = 0; attempt < kMostShots * 2 && !enough(); ++attempt) {
        // Nothing in flight, then Space until a shot leaves the fish.
        if (!WaitUntil([&] { return Look(x, left, top, start).shotLeft == -1; }, 10.0)) {
            continue;
        }
        x.Xdotool({"keydown", "space"});
        const bool fired = WaitUntil(
            [&] {
                const int shot = Look(x, left, top, start).shotLeft;
                return shot >= kFirstLeft && shot < kFirstLeft + 40;
            },
            10.0);
        x.Xdotool({"keyup", "space"});
        if (!fired) {
            continue;
        }
        std::vector<Sample> track;
        const Clock::time_point limit = Clock::now() + std::chrono::seconds(5);
        while (Clock::now() < limit) {
            const Sample s = Look(x, left, top, start);
            if (s.shotLeft == -1) {
                break; // gone: off the field, or into an enemy
            }
            if (s.shotLeft >= kFirstLeft && s.shotLeft <= kLastWholeLeft) {
                track.push_back(s);
            }
        }
        // A track long enough to be a speed: a third of the way across.
        if (track.size() >= 10 && track.back().shotLeft - track.front().shotLeft >= 80) {
            speeds.push_back(Slope(track));
            std::printf(
                "shot %zu: %zu looks over %.0f px, %.1f px/s\n", speeds.size(), track.size(),
                static_cast<double>(track.back().shotLeft - track.front().shotLeft), speeds.back());
        }
    }
    if (speeds.empty()) {
        return {0.0, 0.0, 0};
    }
    std::sort(speeds.begin(), speeds.end());
    return {speeds.back(), speeds.front(), static_cast<int>(speeds.size())};
}
