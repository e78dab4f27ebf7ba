// The table of formats: one row per variant of BMP, PNG, JPEG and GIF that
// players' tools write. The code's own samples (tests/platform/
// picture_samples.h) and, where the machine has ImageMagick, the files it
// writes with real compression, subsampling, progressive scans and inks. Each
// row's size and digest are checked on Linux; make_picture_table writes the
// same rows for the Windows build's tests under Wine, which must show the
// same pictures.
#pragma once

#include <string>
#include <vector>

#include "tests/platform/picture_samples.h"

struct PictureTableRow {
    std::string name;
    Bytes bytes;
    bool lossy; // JPEG: two decoders may differ, the more the thinner its colour
};

// Every row; ImageMagick's only when *why stays empty (it tells what was
// missing or failed). scratch is a folder for ImageMagick's work.
std::vector<PictureTableRow> PictureTableRows(const std::string& scratch, std::string* why);
