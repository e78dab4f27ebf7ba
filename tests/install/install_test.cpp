// cmake --install into a staging folder (DESTDIR, with a space in its
// name), then the installed command started from a folder of its own under a
// private X server, as a player would type it.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>

#include "shell/game_window.h"
#include "tests/install/command.h"
#include "tests/install/layout.h"
#include "tests/shell/fixture_files.h"
#include "tests/shell/x_session.h"
#include "tests/support/row_names.h"
#include "tests/support/test_files.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kTitle = kWindowTitle;

std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The value of KEY= in a desktop entry; "" when it has none.
std::string DesktopValue(const std::string& entry, const std::string& key) {
    const std::size_t at = entry.find("\n" + key + "=");
    if (at == std::string::npos) {
        return "";
    }
    const std::size_t from = at + key.size() + 2;
    return entry.substr(from, entry.find('\n', from) - from);
}

class InstalledGame : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        stage = MakeTempDir("staged install");
        const CommandResult install =
            RunCapture({GYRE_CMAKE, "--install", GYRE_BUILD_DIR}, {"DESTDIR=" + stage});
        installLog = install.out + install.err;
        installed = !stage.empty() && install.status == 0;
    }
    static void TearDownTestSuite() {
        if (!stage.empty()) {
            std::error_code ignored;
            fs::remove_all(stage, ignored);
        }
    }
    void SetUp() override { ASSERT_TRUE(installed) << installLog; }

    static fs::path Prefix() { return fs::path(stage + GYRE_INSTALL_PREFIX); }

    static std::string stage;
    static std::string installLog;
    static bool installed;
};

std::string InstalledGame::stage;
std::string InstalledGame::installLog;
bool InstalledGame::installed = false;

TEST_F(InstalledGame, PutsEveryFileInItsPlaceAndNothingElse) {
    std::set<std::string> expected;
    for (const InstalledFile& file : kInstalledFiles) {
        expected.insert(file.path);
        SCOPED_TRACE(file.path);
        const fs::path path = Prefix() / file.path;
        const fs::file_status status = fs::symlink_status(path);
        const fs::perms perms = status.permissions();
        switch (file.kind) {
        case FileKind::Program:
            ASSERT_TRUE(fs::is_regular_file(status));
            EXPECT_NE(perms & fs::perms::others_exec, fs::perms::none);
            break;
        case FileKind::Data:
            ASSERT_TRUE(fs::is_regular_file(status));
            EXPECT_NE(perms & fs::perms::others_read, fs::perms::none);
            EXPECT_EQ(perms & (fs::perms::owner_exec | fs::perms::others_exec), fs::perms::none);
            break;
        case FileKind::Link:
            ASSERT_TRUE(fs::is_symlink(status));
            // Relative, so that it holds in the staging folder and after it.
            EXPECT_TRUE(fs::read_symlink(path).is_relative());
            EXPECT_EQ(fs::canonical(path), fs::canonical(Prefix() / "games/gyrelance"));
            break;
        }
    }
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(stage)) {
        if (entry.is_directory() && !entry.is_symlink()) {
            continue;
        }
        const std::string relative = fs::relative(entry.path(), Prefix()).string();
        EXPECT_TRUE(expected.count(relative) == 1) << "unexpected file " << entry.path();
    }
}

TEST_F(InstalledGame, InstallsTheBuildsOwnPicturesSoundsAndIcons) {
    const fs::path data = GYRE_DATA_DIR;
    for (const InstalledFile& file : kInstalledFiles) {
        const fs::path installedPath = file.path;
        if (installedPath.parent_path() == "share/gyrelance") {
            const std::string built = ReadFile(data / installedPath.filename());
            EXPECT_FALSE(built.empty()) << installedPath;
            EXPECT_TRUE(ReadFile(Prefix() / installedPath) == built) << installedPath;
        }
    }
    for (const char* side : {"16", "32", "48", "64", "128", "256"}) {
        const fs::path icon = Prefix() / "share/icons/hicolor" / (std::string(side) + "x" + side) /
                              "apps/gyrelance.png";
        const std::string built =
            ReadFile(fs::path(GYRE_ICON_DIR) / ("gyrelance_" + std::string(side) + ".png"));
        EXPECT_FALSE(built.empty()) << side;
        EXPECT_TRUE(ReadFile(icon) == built) << icon;
    }
}

// The desktop finds the command on PATH and the icon in the hicolor theme by
// the names the entry gives; the software centre finds the entry by name.
TEST_F(InstalledGame, MenuEntryAndMetadataNameWhatIsInstalled) {
    const std::string entry = ReadFile(Prefix() / "share/applications/gyrelance.desktop");
    const std::string exec = DesktopValue(entry, "Exec");
    ASSERT_FALSE(exec.empty());
    const std::string command = exec.substr(0, exec.find(' '));
    EXPECT_TRUE(fs::exists(Prefix() / "bin" / command)) << command;
    EXPECT_TRUE(fs::exists(Prefix() / "games" / command)) << command;
    const std::string icon = DesktopValue(entry, "Icon");
    ASSERT_FALSE(icon.empty());
    for (const char* size : {"16x16", "32x32", "48x48", "64x64", "128x128", "256x256"}) {
        EXPECT_TRUE(fs::exists(Prefix() / "share/icons/hicolor" / size / "apps" / (icon + ".png")))
            << size;
    }
    const std::string metainfo =
        ReadFile(Prefix() / "share/metainfo/org.example.gyrelance.metainfo.xml");
    EXPECT_NE(metainfo.find("<id>org.example.gyrelance</id>"), std::string::npos);
    EXPECT_NE(metainfo.find("<launchable type=\"desktop-id\">gyrelance.desktop</launchable>"),
              std::string::npos);
    EXPECT_NE(metainfo.find("<release version=\"" GYRE_VERSION "\""), std::string::npos);
}

// The manual page's FILES section names where the files went: under the
// prefix, whether a DESTDIR stages them or --prefix moves them at install
// time.
std::string ManualPage(const fs::path& prefix) {
    return RunCapture({"gzip", "-dc", (prefix / "share/man/man6/gyrelance.6.gz").string()}).out;
}

TEST_F(InstalledGame, ManualPageNamesTheInstalledFoldersWithoutTheStage) {
    const std::string page = ManualPage(Prefix());
    EXPECT_NE(page.find(".I " GYRE_INSTALL_PREFIX "/share/gyrelance\n"), std::string::npos) << page;
    EXPECT_NE(page.find(".I " GYRE_INSTALL_PREFIX "/libexec/gyrelance/gyrelance\n"),
              std::string::npos)
        << page;
    EXPECT_EQ(page.find(stage), std::string::npos) << page;
}

TEST(InstallPrefix, ManualPageNamesThePrefixGivenAtInstallTime) {
    const ScopedTempDirectory dir("install prefix");
    ASSERT_TRUE(dir.ok());
    const std::string prefix = dir.path() + "/elsewhere";
    const CommandResult install =
        RunCapture({GYRE_CMAKE, "--install", GYRE_BUILD_DIR, "--prefix", prefix});
    ASSERT_EQ(install.status, 0) << install.out << install.err;
    const std::string page = ManualPage(prefix);
    EXPECT_NE(page.find(".I " + prefix + "/share/gyrelance\n"), std::string::npos) << page;
    EXPECT_NE(page.find(".I " + prefix + "/libexec/gyrelance/gyrelance\n"), std::string::npos)
        << page;
    EXPECT_EQ(page.find(".I " GYRE_INSTALL_PREFIX "/"), std::string::npos) << page;
}

// The title picture as the game shows it: the 512 x 512 picture centred in
// the 640 x 480 playfield, its top 32 rows hidden.
struct TitlePicture {
    int width = 0;
    int height = 0;
    std::vector<PixelRgb> pixels;
};

bool LoadTitle(const std::string& path, TitlePicture* out) {
    return ReadBmp24(path, &out->width, &out->height, &out->pixels);
}

// Root's PATH and most containers' lack games/; a player's has both.
struct Launch {
    const char* name;
    const char* folder; // under the prefix; put first on PATH
    const char* command;
};

void PrintTo(const Launch& launch, std::ostream* os) {
    *os << launch.name;
}

class InstalledCommand : public InstalledGame, public ::testing::WithParamInterface<Launch> {
  protected:
    void TearDown() override {
        game.Kill();
        x.Stop();
        RemoveDir(home);
    }
    XSession x;
    GameProcess game;
    std::string home;
};

TEST_P(InstalledCommand, ShowsTheTitleScreenFromAnotherFolderAndCloses) {
    TitlePicture title;
    ASSERT_TRUE(LoadTitle((Prefix() / "share/gyrelance/titlescreen.bmp").string(), &title));
    ASSERT_EQ(title.width, 512);
    ASSERT_EQ(title.height, 512);
    ASSERT_TRUE(x.Start());
    // An empty folder of its own: nothing the game needs is where it is typed.
    home = MakeTempDir("home");
    ASSERT_FALSE(home.empty());
    const char* path = std::getenv("PATH");
    const std::string searchPath =
        (Prefix() / GetParam().folder).string() + ":" + (path != nullptr ? path : "/usr/bin:/bin");
    ASSERT_TRUE(
        game.Start(GetParam().command, home, x.display(),
                   {"SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0", "PATH=" + searchPath}));

    // Polls until the game's window shows the installed title picture. A
    // game that finds no pictures closes before drawing any frame, which ends
    // the wait too.
    Window window = 0;
    int matching = 0;
    const int visible = 512 * 480;
    const bool shown = WaitUntil([&] {
        if (game.HasExited()) {
            return true;
        }
        window = x.FindWindow(kTitle);
        int wx = 0, wy = 0, width = 0, height = 0;
        if (window == 0 || !x.Geometry(window, &wx, &wy, &width, &height) || width != 640 ||
            height != 480) {
            return false;
        }
        const Screenshot shot = x.Shoot(wx + 64, wy, 512, 480);
        if (shot.width != 512) {
            return false;
        }
        matching = 0;
        for (int y = 0; y < 480; ++y) {
            for (int px = 0; px < 512; ++px) {
                const PixelRgb& want = title.pixels[static_cast<std::size_t>((y + 32) * 512 + px)];
                matching += shot.At(wx + 64 + px, wy + y) == want ? 1 : 0;
            }
        }
        // Every pixel on the reference driver; some slack for another one.
        return matching >= visible * 95 / 100;
    });
    ASSERT_FALSE(game.HasExited()) << "the game closed before its title screen showed\n"
                                   << game.Stderr();
    ASSERT_TRUE(shown) << "pixels like the title picture: " << matching << " of " << visible;
    x.RequestClose(window);
    int code = -1;
    ASSERT_TRUE(game.WaitExit(&code));
    EXPECT_EQ(code, 0) << game.Stderr();
}

const Launch kLaunches[] = {
    {"TypedWithBinOnPath", "bin", "gyrelance"},
    {"TypedWithGamesOnPath", "games", "gyrelance"},
};

INSTANTIATE_TEST_SUITE_P(Commands, InstalledCommand, ::testing::ValuesIn(kLaunches), RowName());

} // namespace
