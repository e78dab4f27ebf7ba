// The table of formats under Wine: every file that make_picture_table wrote
// with the Linux build shows here what it shows there. BMP, PNG and GIF the
// very same pixels, JPEG within what two decoders may differ by, and every
// refused file refused for the same reason. scripts/test_windows.sh makes
// the folder and names it in GYRE_PICTURE_TABLE.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/platform/shown_pixels.h"

namespace {

// Two JPEG decoders agree within a mean of one level a channel and no
// channel more than 16 levels apart (as tests/platform/picture_table.h).
constexpr double kLossyMeanLevels = 1.0;
constexpr int kLossyMostLevels = 16;

struct Row {
    std::string name;
    int width = 0;
    int height = 0;
    int reason = 0;
    std::uint64_t digest = 0;
    bool lossy = false;
};

// The folder as Wine names it: Unix paths lie on drive Z.
std::string WindowsPath(std::string path) {
    if (!path.empty() && path[0] == '/') {
        path = "Z:" + path;
    }
    for (char& c : path) {
        c = c == '/' ? '\\' : c;
    }
    return path;
}

std::vector<Row> ReadTable(const std::string& dir) {
    std::vector<Row> rows;
    std::FILE* in = std::fopen((dir + "\\table.txt").c_str(), "r");
    if (in == nullptr) {
        return rows;
    }
    char name[256];
    Row row;
    int lossy = 0;
    while (std::fscanf(in, "%255s %d %d %d %" SCNx64 " %d", name, &row.width, &row.height,
                       &row.reason, &row.digest, &lossy) == 6) {
        row.name = name;
        row.lossy = lossy != 0;
        rows.push_back(row);
    }
    std::fclose(in);
    return rows;
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) {
        return bytes;
    }
    std::uint8_t buffer[65536];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    std::fclose(in);
    return bytes;
}

TEST(PictureTableUnderWine, EveryFileShowsWhatTheLinuxBuildShows) {
    const char* folder = std::getenv("GYRE_PICTURE_TABLE");
    ASSERT_NE(folder, nullptr) << "GYRE_PICTURE_TABLE names no folder: scripts/test_windows.sh "
                                  "writes the table with the Linux build's make_picture_table";
    const std::string dir = WindowsPath(folder);
    const std::vector<Row> rows = ReadTable(dir);
    ASSERT_FALSE(rows.empty()) << "no table in " << dir;
    bool magick = false;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        magick = magick || row.name.rfind("im_", 0) == 0;
        const ShownPixels shown = LoadShownPixels(dir + "\\" + row.name);
        EXPECT_EQ(static_cast<int>(shown.failure), row.reason)
            << PictureFailureText(shown.failure) << " instead of "
            << PictureFailureText(static_cast<PictureFailure>(row.reason));
        if (row.reason != 0 || shown.failure != PictureFailure::None) {
            continue;
        }
        ASSERT_EQ(shown.width, row.width);
        ASSERT_EQ(shown.height, row.height);
        if (!row.lossy) {
            EXPECT_EQ(DigestOf(shown), row.digest);
            continue;
        }
        const std::vector<std::uint8_t> linux = ReadBytes(dir + "\\" + row.name + ".shown");
        ASSERT_EQ(linux.size(), shown.bgra.size());
        double sum = 0;
        int most = 0;
        int transparency = 0;
        for (std::size_t i = 0; i < linux.size(); ++i) {
            if (i % 4 == 3) {
                transparency += linux[i] != shown.bgra[i];
                continue;
            }
            const int d = std::abs(static_cast<int>(linux[i]) - static_cast<int>(shown.bgra[i]));
            sum += d;
            most = d > most ? d : most;
        }
        const double mean = sum / static_cast<double>(linux.size() / 4 * 3);
        std::printf("%s: mean difference %.3f, most %d\n", row.name.c_str(), mean, most);
        EXPECT_EQ(transparency, 0);
        EXPECT_LE(mean, kLossyMeanLevels);
        EXPECT_LE(most, kLossyMostLevels);
    }
    EXPECT_TRUE(magick) << "the table holds no rows ImageMagick wrote";
}

} // namespace
