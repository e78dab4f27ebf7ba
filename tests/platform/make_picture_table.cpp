// Writes the table of formats into a folder for the Windows build's tests
// under Wine, with what the Linux build shows of each file:
//   make_picture_table FOLDER
// Every row of tests/platform/picture_table.h as NAME, the pixels the Linux
// loader shows as NAME.shown (tests/platform/shown_pixels.h), every plain
// malformed picture as malformed_NAME, and table.txt with a line a file:
//   name width height reason digest lossy
// (reason the PictureFailure number, 0 when it loads). Fails when
// ImageMagick is missing: the Windows comparison needs its rows.
#include <cinttypes>
#include <cstdio>
#include <string>

#include "tests/platform/malformed_files.h"
#include "tests/platform/picture_table.h"
#include "tests/platform/shown_pixels.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    std::string why;
    std::vector<PictureTableRow> rows = PictureTableRows(dir, &why);
    if (!why.empty()) {
        std::fprintf(stderr, "make_picture_table: %s\n", why.c_str());
        return 1;
    }
    for (const MalformedFile& row : MalformedFiles()) {
        const std::vector<unsigned char> bytes = MalformedBytes(row);
        if (row.kind == MalformedKind::Picture && !bytes.empty()) {
            rows.push_back(
                {std::string("malformed_") + row.name, Bytes(bytes.begin(), bytes.end()), false});
        }
    }
    std::FILE* table = std::fopen((dir + "/table.txt").c_str(), "w");
    if (table == nullptr) {
        std::fprintf(stderr, "make_picture_table: cannot write %s/table.txt\n", dir.c_str());
        return 1;
    }
    int failed = 0;
    for (const PictureTableRow& row : rows) {
        const std::string path = dir + "/" + row.name;
        if (!WriteByteFile(path, row.bytes)) {
            std::fprintf(stderr, "make_picture_table: cannot write %s\n", path.c_str());
            ++failed;
            continue;
        }
        const ShownPixels shown = LoadShownPixels(path);
        if (!WriteByteFile(path + ".shown", shown.bgra)) {
            ++failed;
        }
        std::fprintf(table, "%s %d %d %d %016" PRIx64 " %d\n", row.name.c_str(), shown.width,
                     shown.height, static_cast<int>(shown.failure), DigestOf(shown),
                     row.lossy ? 1 : 0);
    }
    if (std::fclose(table) != 0) {
        ++failed;
    }
    std::printf("make_picture_table: %zu files in %s\n", rows.size(), dir.c_str());
    return failed == 0 ? 0 : 1;
}
