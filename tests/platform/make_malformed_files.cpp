// Writes the malformed pictures or sounds into a folder under the names the
// game looks for, for tests of the real program:
//   make_malformed_files pictures|sounds FOLDER [ROW]
// With ROW, only that row (by its name in the table); without, every row of
// the kind. Prints each name, its description and the expected refusal.
#include <cstdio>
#include <cstring>
#include <string>

#include "tests/platform/malformed_files.h"

int main(int argc, char** argv) {
    if (argc < 3 ||
        (std::strcmp(argv[1], "pictures") != 0 && std::strcmp(argv[1], "sounds") != 0)) {
        std::fprintf(stderr, "usage: %s pictures|sounds FOLDER [ROW]\n", argv[0]);
        return 2;
    }
    const MalformedKind kind =
        std::strcmp(argv[1], "pictures") == 0 ? MalformedKind::Picture : MalformedKind::Sound;
    const std::string dir = argv[2];
    int made = 0;
    for (const MalformedFile& row : MalformedFiles()) {
        if (row.kind != kind || (argc > 3 && std::strcmp(argv[3], row.name) != 0)) {
            continue;
        }
        if (!row.make(dir + "/" + row.name)) {
            std::fprintf(stderr, "cannot make %s\n", row.name);
            return 1;
        }
        std::printf("%s\t%s\t%s\n", row.name, row.what,
                    kind == MalformedKind::Picture ? PictureFailureText(row.pictureReason)
                                                   : "silent");
        ++made;
    }
    return made > 0 ? 0 : 1;
}
