// Every input that ever failed the picture path, replayed through the loader:
// the malformed table's pictures, made by code, and the files the fuzzer
// found, kept in tests/platform/picture_regressions/. None may crash, raise a
// sanitizer report, take long or much memory, and each either loads or says
// why not.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/picture.h"
#include "tests/platform/malformed_files.h"
#include "tests/platform/picture_samples.h"
#include "tests/platform/resource_probe.h"
#include "tests/support/test_files.h"

namespace {

struct Regression {
    std::string name;
    Bytes bytes;
};

std::vector<Regression> KnownInputs() {
    std::vector<Regression> inputs;
    for (const MalformedFile& row : MalformedFiles()) {
        if (row.kind == MalformedKind::Picture) {
            const Bytes bytes = MalformedBytes(row);
            if (!bytes.empty() || std::string(row.name).rfind("empty", 0) == 0) {
                inputs.push_back({std::string("table/") + row.name, bytes});
            }
        }
    }
    DIR* folder = opendir(GYRE_PICTURE_REGRESSIONS);
    if (folder != nullptr) {
        while (dirent* entry = readdir(folder)) {
            const std::string name = entry->d_name;
            if (name == "." || name == ".." ||
                (name.size() > 3 && name.compare(name.size() - 3, 3, ".md") == 0)) {
                continue;
            }
            inputs.push_back({"found/" + name,
                              ReadByteFile(std::string(GYRE_PICTURE_REGRESSIONS) + "/" + name)});
        }
        closedir(folder);
    }
    return inputs;
}

TEST(PictureRegressions, EveryKnownInputLoadsOrSaysWhyQuickly) {
    ScopedTempDirectory dir;
    ASSERT_TRUE(dir.ok());
    const std::vector<Regression> inputs = KnownInputs();
    ASSERT_GT(inputs.size(), 50u);
    for (const Regression& input : inputs) {
        SCOPED_TRACE(input.name);
        ASSERT_TRUE(WriteByteFile("input", input.bytes));
        const std::string path = dir.path() + "/input";
        PictureFailure failure = PictureFailure::None;
        const ResourceProbe probe = StartProbe();
        Picture* picture = PictureLoadPath(path.c_str(), &failure);
        const ResourceUse use = EndProbe(probe);
        EXPECT_EQ(picture == nullptr, failure != PictureFailure::None);
        PictureRelease(picture);
        EXPECT_LT(use.seconds, 2.0);
        EXPECT_LT(use.peakGrowthKb, 48 * 1024);
    }
}

} // namespace
