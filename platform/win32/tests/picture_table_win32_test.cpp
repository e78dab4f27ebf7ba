// The table of formats under Wine: every file that make_picture_table wrote
// with the Linux build shows here what it shows there. BMP, PNG and GIF the
// very same pixels, JPEG within what two decoders may differ by, and every
// refused file refused for the same reason. The PictureTable fixture
// (cmake/TestFixtures.cmake) writes the folder, which the windows test preset
// names in GYRE_PICTURE_TABLE.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <string>
#include <vector>

#include "platform/win32/windows_api_win32.h"

#include "platform/win32/utf16_win32.h"
#include "tests/platform/shown_pixels.h"

namespace {

// The table may lie in a folder named in any script: its name and its files
// are taken wide, as the game takes them.
std::string Utf8Environment(const wchar_t* name) {
    const wchar_t* value = _wgetenv(name);
    if (value == nullptr) {
        return std::string();
    }
    std::string utf8(Utf16ToUtf8(value, wcslen(value), nullptr, 0), '\0');
    Utf16ToUtf8(value, wcslen(value), utf8.data(), utf8.size());
    utf8.resize(std::strlen(utf8.c_str()));
    return utf8;
}

std::FILE* OpenUtf8(const std::string& path, const wchar_t* mode) {
    wchar_t wide[MAX_PATH];
    return Utf8ToUtf16(path.c_str(), wide, MAX_PATH) ? _wfopen(wide, mode) : nullptr;
}

// How far the two builds' JPEG decoders may part, by how much the file
// thins out its colour: both upsample it back, each its own way. Measured
// under Wine's decoder on the table's smooth photo (mean, most): 4:4:4 0.00
// and 1, 4:2:2 0.46 and 3, 4:2:0 0.65 and 5 (progressive alike), 4:1:1 2.75
// and 6, 4:1:0 3.10 and 9; sharp colour edges reach 15 levels at a pixel at
// 4:2:2 and 4:2:0. The README gives the same figures to players.
struct LossyTolerance {
    int hRatio; // luma samples to a chroma sample across
    int vRatio; // and down
    double meanLevels;
    int mostLevels;
};

constexpr LossyTolerance kLossyTolerances[] = {
    {1, 1, 0.25, 2}, {2, 1, 1.0, 16}, {2, 2, 1.0, 16}, {4, 1, 3.5, 16}, {4, 2, 4.0, 16},
};

// The colour thinning of a JPEG: the first component's sampling against the
// second's. 1 and 1 for a grey file, or for any file the table cannot read.
// Its frame marker, 0xC2 when progressive, comes back.
int ChromaRatio(const std::vector<std::uint8_t>& jpeg, int* h, int* v) {
    *h = 1;
    *v = 1;
    for (std::size_t i = 2; i + 16 < jpeg.size(); ++i) {
        const std::uint8_t marker = jpeg[i + 1];
        if (jpeg[i] != 0xFF || (marker != 0xC0 && marker != 0xC1 && marker != 0xC2)) {
            continue;
        }
        if (jpeg[i + 9] >= 3) {
            const int lumaH = jpeg[i + 11] >> 4;
            const int lumaV = jpeg[i + 11] & 15;
            const int chromaH = jpeg[i + 14] >> 4;
            const int chromaV = jpeg[i + 14] & 15;
            *h = chromaH > 0 ? lumaH / chromaH : 1;
            *v = chromaV > 0 ? lumaV / chromaV : 1;
        }
        return marker;
    }
    return 0;
}

const LossyTolerance* ToleranceOf(const std::vector<std::uint8_t>& jpeg, bool* progressive) {
    int h = 1;
    int v = 1;
    *progressive = ChromaRatio(jpeg, &h, &v) == 0xC2;
    for (const LossyTolerance& tolerance : kLossyTolerances) {
        if (tolerance.hRatio == h && tolerance.vRatio == v) {
            return &tolerance;
        }
    }
    return nullptr;
}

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
    std::FILE* in = OpenUtf8(dir + "\\table.txt", L"r");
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
    std::FILE* in = OpenUtf8(path, L"rb");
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
    const std::string folder = Utf8Environment(L"GYRE_PICTURE_TABLE");
    ASSERT_FALSE(folder.empty()) << "GYRE_PICTURE_TABLE names no folder: ctest --preset windows "
                                    "writes the table with the Linux build's make_picture_table";
    const std::string dir = WindowsPath(folder);
    const std::vector<Row> rows = ReadTable(dir);
    ASSERT_FALSE(rows.empty()) << "no table in " << dir;
    bool magick = false;
    bool samplings[std::size(kLossyTolerances)] = {};
    bool progressive = false;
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
        bool progressiveRow = false;
        const LossyTolerance* tolerance =
            ToleranceOf(ReadBytes(dir + "\\" + row.name), &progressiveRow);
        ASSERT_NE(tolerance, nullptr) << "a colour sampling the table has no tolerance for";
        samplings[tolerance - kLossyTolerances] = true;
        progressive = progressive || progressiveRow;
        std::printf("%s: colour at 1 in %d x %d, mean difference %.3f, most %d\n", row.name.c_str(),
                    tolerance->hRatio, tolerance->vRatio, mean, most);
        EXPECT_EQ(transparency, 0);
        EXPECT_LE(mean, tolerance->meanLevels);
        EXPECT_LE(most, tolerance->mostLevels);
    }
    EXPECT_TRUE(magick) << "the table holds no rows ImageMagick wrote";
    // The thinnings cameras and editors write, each in the table.
    for (const LossyTolerance& tolerance : kLossyTolerances) {
        EXPECT_TRUE(samplings[&tolerance - kLossyTolerances])
            << "no JPEG of " << tolerance.hRatio << ":" << tolerance.vRatio << " colour";
    }
    EXPECT_TRUE(progressive) << "no progressive JPEG";
}

} // namespace
