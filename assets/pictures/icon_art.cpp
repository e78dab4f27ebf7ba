#include "assets/pictures/icon_art.h"

#include <algorithm>

#include "assets/pictures/palette.h"
#include "assets/pictures/sprites.h"

namespace {

PixelImage fish;

constexpr int kSquare = 64;
constexpr int kSmallestAveraged = 32;

struct Box {
    int left, top, right, bottom; // right and bottom exclusive
};

// In units where a source pixel is sourceUnit long and an icon pixel
// iconUnit long: how much of icon pixel at lies over source pixel from.
std::int64_t Overlap(std::int64_t iconStart, std::int64_t iconUnit, int from,
                     std::int64_t sourceUnit) {
    const std::int64_t lo = std::max(iconStart, from * sourceUnit);
    const std::int64_t hi = std::min(iconStart + iconUnit, (from + 1) * sourceUnit);
    return hi > lo ? hi - lo : 0;
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

void Put(std::vector<std::uint8_t>& out, int side, int x, int y, Rgb c, std::uint8_t alpha) {
    std::uint8_t* p = &out[static_cast<std::size_t>(y * side + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = alpha;
}

// Sprite pixel (x, y) of the square; the key and the padding are clear.
bool SquarePixel(int x, int y, Rgb* c) {
    const int top = (kSquare - fish.height) / 2;
    if (!fish.Contains(x, y - top)) {
        return false;
    }
    *c = fish.Get(x, y - top);
    return *c != kKeyColor;
}

void Averaged(std::vector<std::uint8_t>& out, int side) {
    // A square pixel is side units long, an icon pixel kSquare units.
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            std::int64_t r = 0, g = 0, b = 0, covered = 0;
            for (int sy = y * kSquare / side; sy <= ((y + 1) * kSquare - 1) / side; ++sy) {
                for (int sx = x * kSquare / side; sx <= ((x + 1) * kSquare - 1) / side; ++sx) {
                    Rgb c{};
                    if (!SquarePixel(sx, sy, &c)) {
                        continue;
                    }
                    const std::int64_t w = Overlap(std::int64_t{x} * kSquare, kSquare, sx, side) *
                                           Overlap(std::int64_t{y} * kSquare, kSquare, sy, side);
                    r += w * c.r;
                    g += w * c.g;
                    b += w * c.b;
                    covered += w;
                }
            }
            if (covered == 0) {
                continue;
            }
            // Colour from the painted part only, so the clear border does not
            // darken the outline; the clear part shows as transparency.
            const std::int64_t whole = std::int64_t{kSquare} * kSquare;
            const Rgb c{static_cast<std::uint8_t>((r + covered / 2) / covered),
                        static_cast<std::uint8_t>((g + covered / 2) / covered),
                        static_cast<std::uint8_t>((b + covered / 2) / covered)};
            Put(out, side, x, y, c, static_cast<std::uint8_t>((covered * 255 + whole / 2) / whole));
        }
    }
}

Box PaintedBox() {
    Box box{fish.width, fish.height, 0, 0};
    for (int y = 0; y < fish.height; ++y) {
        for (int x = 0; x < fish.width; ++x) {
            if (fish.Get(x, y) != kKeyColor) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
        }
    }
    return box;
}

void Small(std::vector<std::uint8_t>& out, int side) {
    if (side < 3) {
        return; // no room for a fish inside its rim
    }
    const Box box = PaintedBox();
    const std::int64_t width = box.right - box.left;
    const std::int64_t height = box.bottom - box.top;
    // The fish fills the width inside a one-pixel rim. A sprite pixel is
    // inner units long, an icon pixel width units.
    const int inner = side - 2;
    const int rows =
        static_cast<int>(std::min<std::int64_t>((height * inner + width - 1) / width, inner));
    const int firstRow = (side - rows) / 2;
    const std::int64_t left = box.left * std::int64_t{inner};
    const std::int64_t top = box.top * std::int64_t{inner} - (rows * width - height * inner) / 2;
    std::vector<bool> painted(static_cast<std::size_t>(side * side), false);

    struct Vote {
        Rgb colour;
        std::int64_t weight;
    };
    std::vector<Vote> votes;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < inner; ++x) {
            const std::int64_t x0 = left + x * width;
            const std::int64_t y0 = top + y * width;
            votes.clear();
            std::int64_t covered = 0;
            for (std::int64_t sy = FloorDiv(y0, inner); sy * inner < y0 + width; ++sy) {
                for (std::int64_t sx = FloorDiv(x0, inner); sx * inner < x0 + width; ++sx) {
                    const int px = static_cast<int>(sx);
                    const int py = static_cast<int>(sy);
                    if (!fish.Contains(px, py) || fish.Get(px, py) == kKeyColor) {
                        continue;
                    }
                    const std::int64_t w =
                        Overlap(x0, width, px, inner) * Overlap(y0, width, py, inner);
                    covered += w;
                    const Rgb c = fish.Get(px, py);
                    auto same = std::find_if(votes.begin(), votes.end(),
                                             [c](const Vote& v) { return v.colour == c; });
                    if (same == votes.end()) {
                        votes.push_back({c, w});
                    } else {
                        same->weight += w;
                    }
                }
            }
            if (2 * covered < width * width) {
                continue;
            }
            // The first of equal votes wins, so the same pixels come every run.
            const Vote* best = &votes.front();
            for (const Vote& v : votes) {
                best = v.weight > best->weight ? &v : best;
            }
            Put(out, side, x + 1, y + firstRow, best->colour, 255);
            painted[static_cast<std::size_t>((y + firstRow) * side + x + 1)] = true;
        }
    }
    // The rim: every clear pixel beside the fish, in the fish's outline colour.
    auto isPainted = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < side && y < side &&
               painted[static_cast<std::size_t>(y * side + x)];
    };
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            if (!isPainted(x, y) && (isPainted(x - 1, y) || isPainted(x + 1, y) ||
                                     isPainted(x, y - 1) || isPainted(x, y + 1))) {
                Put(out, side, x, y, kFishOrange.outline, 255);
            }
        }
    }
}

} // namespace

std::vector<std::uint8_t> DrawFishIcon(int side) {
    if (side < 1 || side > kMaxIconSide) {
        return {};
    }
    DrawFish(fish);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(side * side) * 4, 0);
    if (side < kSmallestAveraged) {
        Small(out, side);
    } else {
        Averaged(out, side);
    }
    return out;
}
