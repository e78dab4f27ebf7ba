// Writes the picture fuzzer's seed corpus into a folder: every sample
// picture of the decoder tests and every malformed picture that is a plain
// file.
#include <cstdio>
#include <string>

#include "tests/platform/malformed_files.h"
#include "tests/platform/picture_samples.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    int written = 0;
    for (const PictureSample& sample : PictureSamples()) {
        if (!WriteByteFile(dir + "/" + sample.name, sample.bytes)) {
            std::fprintf(stderr, "cannot write %s\n", sample.name.c_str());
            return 1;
        }
        ++written;
    }
    for (const MalformedFile& row : MalformedFiles()) {
        if (row.kind != MalformedKind::Picture) {
            continue;
        }
        const Bytes bytes = MalformedBytes(row);
        if (!bytes.empty() && WriteByteFile(dir + "/malformed_" + row.name, bytes)) {
            ++written;
        }
    }
    std::printf("%d seeds in %s\n", written, dir.c_str());
    return 0;
}
