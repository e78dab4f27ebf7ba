// Where an install puts each file, relative to its prefix; the Debian
// package holds the same under /usr.
#pragma once

// The kind fixes the exact mode string the package test expects: -rwxr-xr-x for Program,
// -rw-r--r-- for Data and lrwxrwxrwx for Link.
enum class FileKind {
    Program, // executable by everyone
    Data,    // readable by everyone, executable by no one
    Link,    // bin/gyrelance, pointing at the command in games/
};

// The path has neither a leading slash nor a prefix, so whoever reads it joins it to a root first:
// the package test looks up "usr/" + "games/gyrelance".
struct InstalledFile {
    const char* path;
    FileKind kind;
};

// The package test compares this list both ways: a row the package lacks fails, and so does a
// packaged file without a row, so adding or dropping an installed file means changing its row too.
// Directories get no rows, since the test skips them. Row order does not matter. A Link row does
// not say where it points; the test expects ../games/gyrelance of it.
inline constexpr InstalledFile kInstalledFiles[] = {
    {"games/gyrelance", FileKind::Program},
    {"bin/gyrelance", FileKind::Link},
    {"libexec/gyrelance/gyrelance", FileKind::Program},
    {"share/gyrelance/fish.bmp", FileKind::Data},
    {"share/gyrelance/bullet.bmp", FileKind::Data},
    {"share/gyrelance/enemy_bullet.bmp", FileKind::Data},
    {"share/gyrelance/enemy_cancer.bmp", FileKind::Data},
    {"share/gyrelance/enemy_cancerbullet.bmp", FileKind::Data},
    {"share/gyrelance/enemy_jellyfish.bmp", FileKind::Data},
    {"share/gyrelance/enemy_kraken.bmp", FileKind::Data},
    {"share/gyrelance/enemy_seastar.bmp", FileKind::Data},
    {"share/gyrelance/titlescreen.bmp", FileKind::Data},
    {"share/gyrelance/gameover.bmp", FileKind::Data},
    {"share/gyrelance/gamecompleted.bmp", FileKind::Data},
    {"share/gyrelance/enemy_shoot.wav", FileKind::Data},
    {"share/gyrelance/gameover.wav", FileKind::Data},
    {"share/gyrelance/hit.wav", FileKind::Data},
    {"share/gyrelance/loselife.wav", FileKind::Data},
    {"share/gyrelance/shoot.wav", FileKind::Data},
    {"share/applications/gyrelance.desktop", FileKind::Data},
    {"share/metainfo/org.example.gyrelance.metainfo.xml", FileKind::Data},
    {"share/icons/hicolor/16x16/apps/gyrelance.png", FileKind::Data},
    {"share/icons/hicolor/32x32/apps/gyrelance.png", FileKind::Data},
    {"share/icons/hicolor/48x48/apps/gyrelance.png", FileKind::Data},
    {"share/icons/hicolor/64x64/apps/gyrelance.png", FileKind::Data},
    {"share/icons/hicolor/128x128/apps/gyrelance.png", FileKind::Data},
    {"share/icons/hicolor/256x256/apps/gyrelance.png", FileKind::Data},
    {"share/man/man6/gyrelance.6.gz", FileKind::Data},
    {"share/doc/gyrelance/copyright", FileKind::Data},
    {"share/doc/gyrelance/changelog.gz", FileKind::Data},
    {"share/lintian/overrides/gyrelance", FileKind::Data},
};
