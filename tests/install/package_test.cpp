// The Debian package, built by packaging/build-deb.sh from a release tree of
// its own, read back with dpkg-deb and judged by lintian. No root needed.
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "tests/install/command.h"
#include "tests/install/layout.h"
#include "tests/shell/fixture_files.h"

namespace fs = std::filesystem;

namespace {

// Command output ends in a newline that would otherwise become part of a path or an architecture
// name. Leading blanks stay, and a text of nothing but blanks comes back empty.
std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

// A final newline adds no extra line: "a\nb\n" gives two lines and an empty text gives none. Blank
// lines in between are kept.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Control fields by name; continuation lines keep their leading space.
std::map<std::string, std::string> ParseControl(const std::string& text) {
    std::map<std::string, std::string> fields;
    std::string current;
    for (const std::string& line : Lines(text)) {
        // This test comes before the search for a colon because a continuation line may hold a
        // colon itself and would then start a new field. The newline put back here lets the
        // description test split the field into lines again.
        if (!line.empty() && line[0] == ' ' && !current.empty()) {
            fields[current] += "\n" + line;
        } else if (const std::size_t colon = line.find(':'); colon != std::string::npos) {
            current = line.substr(0, colon);
            fields[current] = line.substr(line.find_first_not_of(' ', colon + 1));
        }
    }
    return fields;
}

// Package names in a Depends field, each alternative as a set of names.
std::vector<std::set<std::string>> DependencyNames(const std::string& depends) {
    std::vector<std::set<std::string>> names;
    std::istringstream items(depends);
    // Commas part the dependencies and bars the choices within one: "a (>= 1), b | c" gives {a}
    // and {b, c}. An empty field gives an empty vector.
    for (std::string item; std::getline(items, item, ',');) {
        std::set<std::string> alternatives;
        std::istringstream choices(item);
        for (std::string choice; std::getline(choices, choice, '|');) {
            std::istringstream words(choice);
            std::string name;
            // Reading a single word drops the version in brackets and the blanks around it, so
            // "libc6 (>= 2)" becomes "libc6".
            words >> name;
            alternatives.insert(name);
        }
        names.push_back(alternatives);
    }
    return names;
}

// The owner is user and group in one word, as in "root/root". The link target stays empty for
// anything but a link.
struct Entry {
    std::string mode;
    std::string owner;
    std::string linkTarget;
};

// The package is built, listed and unpacked once for the suite, and the tests share the results
// through the static members. They should only read them, since a change made by one test would be
// seen by the next.
class DebianPackage : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        const CommandResult build =
            RunCapture({GYRE_SOURCE_DIR "/packaging/build-deb.sh", GYRE_PACKAGE_BUILD_DIR});
        buildLog = build.out + build.err;
        // The script's standard output has to be the package's path and nothing else; any other
        // text there makes the check for a regular file fail.
        deb = Trimmed(build.out);
        // An empty path is the sign of a failed build. SetUp then fails each test with the build
        // log, and nothing is unpacked that would need removing.
        if (build.status != 0 || !fs::is_regular_file(deb)) {
            deb.clear();
            return;
        }
        fields = ParseControl(RunCapture({"dpkg-deb", "--field", deb}).out);
        for (const std::string& line : Lines(RunCapture({"dpkg-deb", "--contents", deb}).out)) {
            // mode owner size date time ./path [-> target]
            std::istringstream words(line);
            std::string size, date, time, path, arrow;
            Entry entry;
            // For a plain file the line ends after the path, so reading the arrow fails and leaves
            // the link target empty.
            words >> entry.mode >> entry.owner >> size >> date >> time >> path >> arrow >>
                entry.linkTarget;
            // Skips the root entry "./" and the directories, whose paths end in a slash, as the
            // layout table lists neither.
            if (path.size() > 2 && path.back() != '/') {
                contents[path.substr(2)] = entry; // without "./"
            }
        }
        unpacked = MakeTempDir("unpacked");
        RunCapture({"dpkg-deb", "--extract", deb, unpacked});
    }
    static void TearDownTestSuite() {
        if (!unpacked.empty()) {
            std::error_code ignored;
            fs::remove_all(unpacked, ignored);
        }
    }
    void SetUp() override { ASSERT_FALSE(deb.empty()) << buildLog; }

    static std::string deb;
    static std::string buildLog;
    static std::map<std::string, std::string> fields;
    static std::map<std::string, Entry> contents;
    static std::string unpacked;
};

std::string DebianPackage::deb;
std::string DebianPackage::buildLog;
std::map<std::string, std::string> DebianPackage::fields;
std::map<std::string, Entry> DebianPackage::contents;
std::string DebianPackage::unpacked;

TEST_F(DebianPackage, NamedVersionedAndFiledAsAGame) {
    const std::string arch = Trimmed(RunCapture({"dpkg", "--print-architecture"}).out);
    const std::pair<const char*, std::string> expected[] = {
        {"Package", "gyrelance"}, {"Version", GYRE_VERSION}, {"Architecture", arch},
        {"Section", "games"},     {"Priority", "optional"},
    };
    for (const auto& [name, value] : expected) {
        // A missing field reads as an empty string here, so it shows up as a mismatch under its
        // own name.
        EXPECT_EQ(fields[name], value) << name;
    }
    EXPECT_EQ(fs::path(deb).filename(), "gyrelance_" GYRE_VERSION "_" + arch + ".deb");
    // The pattern has to match the whole value, so text before the name or after the closing
    // bracket fails as well.
    EXPECT_TRUE(std::regex_match(fields["Maintainer"], std::regex("[^<>@]+ <[^<>@ ]+@[^<>@ ]+>")))
        << fields["Maintainer"];
    EXPECT_TRUE(std::regex_match(fields["Homepage"], std::regex("https://[^ ]+/")))
        << fields["Homepage"];
}

// Debian's rules for a description: a synopsis under 80 columns that is no
// sentence, starts with no article and does not repeat the package's name,
// then paragraphs of indented lines parted by " .".
TEST_F(DebianPackage, DescriptionHasASynopsisAndALongerText) {
    const std::vector<std::string> lines = Lines(fields["Description"]);
    // Four lines are the least that can hold a synopsis, a line of text, the " ." separator and a
    // line of a second paragraph.
    ASSERT_GE(lines.size(), 4u) << fields["Description"];
    const std::string& synopsis = lines[0];
    EXPECT_LT(synopsis.size(), 80u);
    EXPECT_NE(synopsis.back(), '.');
    // The blank after the article makes it a whole word: "a shooter" is caught, "arcade shooter"
    // is not.
    EXPECT_FALSE(std::regex_search(synopsis, std::regex("^(a|an|the) ", std::regex::icase)));
    EXPECT_FALSE(std::regex_search(synopsis, std::regex("gyrelance", std::regex::icase)));
    int paragraphs = 1;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // The separator " ." passes this too, being two characters with a full stop second. A
        // second leading blank would mark a line to be shown verbatim, which the text should not
        // have.
        EXPECT_TRUE(lines[i].size() > 1 && lines[i][0] == ' ' && lines[i][1] != ' ') << lines[i];
        EXPECT_LE(lines[i].size(), 80u) << lines[i];
        paragraphs += lines[i] == " ." ? 1 : 0;
    }
    EXPECT_GE(paragraphs, 2);
}

TEST_F(DebianPackage, DependsOnTheRuntimeLibrariesThatAreRealPackages) {
    const std::vector<std::set<std::string>> depends = DependencyNames(fields["Depends"]);
    std::set<std::string> all;
    for (const std::set<std::string>& alternatives : depends) {
        all.insert(alternatives.begin(), alternatives.end());
        // Each dependency names a package that exists: the build machine has
        // at least one of its choices installed.
        bool installed = false;
        // One installed choice is enough, and the queries stop at the first one found. A package
        // removed with its configuration left behind has another status and does not count.
        for (const std::string& name : alternatives) {
            installed = installed || RunCapture({"dpkg-query", "-W", "-f=${Status}", name})
                                             .out.find("install ok installed") != std::string::npos;
        }
        EXPECT_TRUE(installed) << *alternatives.begin();
    }
    // The libraries the game links (the picture decoders and X11's mode
    // switching among them), libGL that SDL loads for its window, and the
    // font the lives label asks for.
    for (const char* needed :
         {"libc6", "libstdc++6", "libsdl2-2.0-0", "libpng16-16", "libjpeg62-turbo", "libgif7",
          "libx11-6", "libxrandr2", "libfreetype6", "libfontconfig1", "libglu1-mesa", "libgl1",
          "fonts-liberation2"}) {
        // The set merges all alternatives, so a library counts whether it is required alone or is
        // one choice of several.
        EXPECT_EQ(all.count(needed), 1u) << needed << " missing from " << fields["Depends"];
    }
    for (const std::string& name : all) {
        // Only "-dev" is tied to the end of the name; the other words are caught anywhere in it.
        EXPECT_FALSE(std::regex_search(name, std::regex("-dev$|asan|ubsan|gtest|benchmark")))
            << name;
    }
}

// Wayland desktops that draw no title bars (GNOME) leave them to a libdecor
// plugin, which SDL finds only when one is installed.
TEST_F(DebianPackage, RecommendsADecorationPluginForWaylandDesktops) {
    const std::vector<std::set<std::string>> recommends = DependencyNames(fields["Recommends"]);
    // Both plugins must be choices of a single entry, "A | B". Listed with a comma they would make
    // two entries and fail here.
    ASSERT_EQ(recommends.size(), 1u) << fields["Recommends"];
    EXPECT_EQ(recommends[0],
              (std::set<std::string>{"libdecor-0-plugin-1-cairo", "libdecor-0-plugin-1"}));
}

TEST_F(DebianPackage, HoldsTheInstalledLayoutUnderUsrOwnedByRoot) {
    std::set<std::string> expected;
    for (const InstalledFile& file : kInstalledFiles) {
        const std::string path = std::string("usr/") + file.path;
        expected.insert(path);
        // This has to stop the test before contents[path] below, which would add a blank entry for
        // a missing path to the map all tests share.
        ASSERT_EQ(contents.count(path), 1u) << path;
        const Entry& entry = contents[path];
        const char* mode = file.kind == FileKind::Program ? "-rwxr-xr-x"
                           : file.kind == FileKind::Data  ? "-rw-r--r--"
                                                          : "lrwxrwxrwx";
        EXPECT_EQ(entry.mode, mode) << path;
        EXPECT_EQ(entry.owner, "root/root") << path;
        if (file.kind == FileKind::Link) {
            EXPECT_EQ(entry.linkTarget, "../games/gyrelance") << path;
        }
    }
    // The other direction: whatever the package holds beyond the table is reported by its path.
    for (const auto& [path, entry] : contents) {
        EXPECT_EQ(expected.count(path), 1u) << "unexpected " << path;
    }
}

// The package's program is the release build: stripped, no sanitizer
// runtime, linked with Debian's hardening.
TEST_F(DebianPackage, GameIsAStrippedHardenedReleaseBuild) {
    // This is the real binary under libexec, not the games/ command that the bin/ link points at.
    const std::string game = unpacked + "/usr/libexec/gyrelance/gyrelance";
    ASSERT_TRUE(fs::is_regular_file(game));
    const CommandResult dynamic = RunCapture({"readelf", "--dynamic", "--wide", game});
    ASSERT_EQ(dynamic.status, 0) << dynamic.err;
    EXPECT_NE(dynamic.out.find("libSDL2-2.0.so.0"), std::string::npos);
    EXPECT_EQ(dynamic.out.find("asan"), std::string::npos);
    EXPECT_EQ(dynamic.out.find("ubsan"), std::string::npos);
    // With immediate binding the loader resolves every symbol at start, so together with the
    // GNU_RELRO segment checked below the whole offset table can be made read-only.
    EXPECT_NE(dynamic.out.find("NOW"), std::string::npos) << "not linked with -z now";
    const CommandResult sections = RunCapture({"readelf", "--section-headers", "--wide", game});
    ASSERT_EQ(sections.status, 0) << sections.err;
    // Stripping leaves .dynsym in place, which the loader needs; its name does not contain
    // ".symtab", so the search does not trip over it.
    for (const char* section : {".symtab", ".debug_info", ".comment"}) {
        EXPECT_EQ(sections.out.find(section), std::string::npos) << section;
    }
    const CommandResult headers = RunCapture({"readelf", "--program-headers", "--wide", game});
    EXPECT_NE(headers.out.find("GNU_RELRO"), std::string::npos);
}

TEST_F(DebianPackage, LintianFindsNoErrorsOrWarnings) {
    // The option makes warnings count towards the exit status as well as errors. Lintian reads the
    // overrides file from inside the package, so tags listed there do not fail the test.
    const CommandResult lintian = RunCapture({"lintian", "--fail-on", "error,warning", deb});
    EXPECT_EQ(lintian.status, 0) << lintian.out << lintian.err;
}

} // namespace
