/*
 * Builds the table of damaged or odd picture and sound files, each with the refusal a loader is
 * expected to give. Most rows come from a function that makes bytes in memory: it takes a good
 * sample or a handmade header, then patches one field, cuts the end or adds a bad piece. The
 * PICTURE and SOUND macros wrap such a function into one that writes a path. A few rows act on the
 * path itself, as a pipe, a folder, a link or a sparse file does. Callers walk MalformedFiles(),
 * write a whole kind with MakeMalformedFiles, or get one row's content from MalformedBytes.
 */
#include "tests/platform/malformed_files.h"

#include "tests/support/test_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "tests/platform/picture_samples.h"

namespace {

// Low byte first, as BMP, GIF and WAV store numbers. Bits above the sixteenth are dropped.
void Put16Le(Bytes* b, std::uint32_t v) {
    b->push_back(static_cast<std::uint8_t>(v & 0xFFu));
    b->push_back(static_cast<std::uint8_t>((v >> 8) & 0xFFu));
}
void Put32Le(Bytes* b, std::uint32_t v) {
    Put16Le(b, v & 0xFFFFu);
    Put16Le(b, v >> 16);
}
// Overwrites four bytes in place, where Put32Le appends. There is no bounds check, so at + 4 must
// not pass the end.
void Set32Le(Bytes* b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        (*b)[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((v >> (8 * i)) & 0xFFu);
    }
}
void Set16Le(Bytes* b, std::size_t at, std::uint32_t v) {
    (*b)[at] = static_cast<std::uint8_t>(v & 0xFFu);
    (*b)[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFFu);
}
// High byte first, for the fields of a JPEG.
void Set16Be(Bytes* b, std::size_t at, std::uint32_t v) {
    (*b)[at] = static_cast<std::uint8_t>((v >> 8) & 0xFFu);
    (*b)[at + 1] = static_cast<std::uint8_t>(v & 0xFFu);
}
// The terminating zero is left out, so the file holds just the visible text.
Bytes Text(const char* text) {
    return Bytes(text, text + std::strlen(text));
}
// Takes its own copy, so the caller's bytes stay whole. A size beyond the end would pad with zeros
// instead of cutting.
Bytes Cut(Bytes b, std::size_t size) {
    b.resize(size);
    return b;
}

// --- pictures ---

SampleImage Flat(int width, int height) {
    // A gradient rather than one colour: pixel (2, 3) is 18, 27, 90. The values stay within a byte
    // up to coordinate 28, and the pictures made here are at most 16 wide.
    return MakeImage(width, height, [](int x, int y) {
        return SampleRgb{static_cast<std::uint8_t>(x * 9), static_cast<std::uint8_t>(y * 9), 90};
    });
}
SampleImage TwoColours(int width, int height) {
    // A checkerboard of exactly two colours, so that it fits the two-entry palettes below.
    return MakeImage(width, height, [](int x, int y) {
        return (x + y) % 2 ? SampleRgb{250, 10, 10} : SampleRgb{10, 10, 250};
    });
}

// A BMP file header and BITMAPINFOHEADER, nothing after: 54 bytes.
Bytes BmpHeader(std::int32_t width, std::int32_t height, int bits, int compression = 0) {
    // The builders below patch by these offsets: pixel start at 10, header size at 14, width at
    // 18, height at 22, planes at 26, bits at 28, compression at 30, data size at 34. The five
    // zeros at the end fill 34 to 53.
    Bytes b = {'B', 'M'};
    Put32Le(&b, 54);
    Put32Le(&b, 0);
    Put32Le(&b, 54);
    Put32Le(&b, 40);
    // The cast keeps the two's complement bits, so -16 is stored as F0 FF FF FF.
    Put32Le(&b, static_cast<std::uint32_t>(width));
    Put32Le(&b, static_cast<std::uint32_t>(height));
    Put16Le(&b, 1);
    Put16Le(&b, static_cast<std::uint32_t>(bits));
    Put32Le(&b, static_cast<std::uint32_t>(compression));
    for (int i = 0; i < 5; ++i) {
        Put32Le(&b, 0);
    }
    return b;
}
// Only the field at 28 changes. The rest of the sample stays as encoded, which leaves the bit
// count as the reason to refuse it.
Bytes BmpWithBits(int bits) {
    Bytes b = EncodeBmp(Flat(8, 8), {});
    Set16Le(&b, 28, static_cast<std::uint32_t>(bits));
    return b;
}
// An 8-bit RLE picture 8 x 4 with two palette entries, then the given runs.
Bytes Rle8(const Bytes& runs, bool topDown = false) {
    // Only the headers and the palette of the sample are kept. The pixels start at 54 + 2 * 4 =
    // 62, where the resize cuts and the runs go in. The compression and data size fields must then
    // be set to match them.
    Bytes b = EncodeBmp(TwoColours(8, 4), {8, 0, false, false, false, 2});
    const std::size_t pixels = 54 + 2 * 4;
    b.resize(pixels);
    b.insert(b.end(), runs.begin(), runs.end());
    Set32Le(&b, 30, 1); // RLE8
    Set32Le(&b, 34, static_cast<std::uint32_t>(runs.size()));
    if (topDown) {
        // A negative height means rows stored from the top down.
        Set32Le(&b, 22, static_cast<std::uint32_t>(-4));
    }
    return b;
}
// As Rle8, but with 4-bit pixels and compression 2, which is RLE4.
Bytes Rle4(const Bytes& runs) {
    Bytes b = EncodeBmp(TwoColours(8, 4), {4, 0, false, false, false, 2});
    b.resize(54 + 2 * 4);
    b.insert(b.end(), runs.begin(), runs.end());
    Set32Le(&b, 30, 2);
    Set32Le(&b, 34, static_cast<std::uint32_t>(runs.size()));
    return b;
}

Bytes PngOfSize(std::uint32_t width, std::uint32_t height, int depth = 8, int colorType = 2) {
    Bytes png = PngSignatureAndHeader(width, height, depth, colorType);
    // The data is a correct zlib stream of nothing: a two-byte header, one final stored block of
    // length 0 and the checksum 1. Whatever size the header claims, no pixel bytes come out. The
    // file is 8 + 25 + 23 + 12 = 68 bytes.
    AppendPngChunk(&png, "IDAT", {0x78, 0x01, 0x01, 0x00, 0x00, 0xFF, 0xFF, 0, 0, 0, 1});
    AppendPngChunk(&png, "IEND", {});
    return png;
}
Bytes PngGood() {
    return EncodePng(Flat(16, 16), {2, 8});
}

// A GIF screen and frame of the size, a 4-colour global table and LZW data.
Bytes GifOfSize(std::uint32_t width, std::uint32_t height, const Bytes& lzwBlocks,
                bool table = true) {
    Bytes gif = {'G', 'I', 'F', '8', '9', 'a'};
    Put16Le(&gif, width);
    Put16Le(&gif, height);
    // 0x81 is the flag for a global table plus the size 1, which means 2^(1+1) = 4 colours, the 12
    // bytes below. The frame's own flags are 0, so without this table there is none at all.
    gif.push_back(table ? 0x81 : 0x00);
    gif.push_back(0);
    gif.push_back(0);
    if (table) {
        gif.insert(gif.end(), {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255});
    }
    gif.push_back(0x2C);
    Put16Le(&gif, 0);
    Put16Le(&gif, 0);
    Put16Le(&gif, width);
    Put16Le(&gif, height);
    gif.push_back(0);
    gif.insert(gif.end(), lzwBlocks.begin(), lzwBlocks.end());
    gif.push_back(0x3B);
    return gif;
}
// LZW codes of the given width packed into sub-blocks after a code size.
Bytes LzwCodes(int minCodeSize, const std::vector<std::pair<std::uint32_t, int>>& codes) {
    // Codes are packed from the low bit up. The codes 4 and 5 at 3 bits make 4 + (5 << 3) = 0x2C,
    // so with minimum size 2 the result is 02 01 2C 00.
    Bytes packed;
    std::uint32_t acc = 0;
    int bits = 0;
    for (const auto& [code, width] : codes) {
        acc |= code << bits;
        bits += width;
        while (bits >= 8) {
            packed.push_back(static_cast<std::uint8_t>(acc & 0xFFu));
            acc >>= 8;
            bits -= 8;
        }
    }
    if (bits > 0) {
        // Bits short of a whole byte still go out, with zeros above them.
        packed.push_back(static_cast<std::uint8_t>(acc));
    }
    Bytes out = {static_cast<std::uint8_t>(minCodeSize)};
    // A sub-block's length is a single byte, hence at most 255 bytes in each. The zero length
    // after the loop ends the chain.
    for (std::size_t at = 0; at < packed.size(); at += 255) {
        const std::size_t n = std::min<std::size_t>(255, packed.size() - at);
        out.push_back(static_cast<std::uint8_t>(n));
        out.insert(out.end(), packed.begin() + static_cast<long>(at),
                   packed.begin() + static_cast<long>(at + n));
    }
    out.push_back(0);
    return out;
}
// The codes a decoder must grow its table by, widening each code as the
// table does: clear, a literal, then ever longer chains (the code just being
// defined, as in "KwKwK"), strings of up to 3744 pixels, until a code beyond
// the table ends it. The frame (4096 x 1750) is just larger than the 7
// million pixels the chains make, so the bad code is reached.
Bytes GifDeepChainThenBadCode() {
    std::vector<std::pair<std::uint32_t, int>> codes;
    const std::uint32_t clear = 256;
    int width = 9;
    // With 8-bit literals, 256 is clear and 257 is end, so 258 is the first code the decoder
    // defines.
    std::uint32_t next = clear + 2;
    codes.push_back({clear, width});
    codes.push_back({1, width});
    while (next < 4000) {
        // Each code is the one the decoder is about to define: the previous string plus its own
        // first pixel. 258 stands for 2 pixels, 259 for 3, and so on, 7,006,896 in all with the
        // literal. The frame holds 7,168,000.
        codes.push_back({next, width});
        ++next;
        // The width must grow in step with the decoder's. Once 511 is sent, next is 512 = 1 << 9
        // and codes take 10 bits. The growth stops at 12 bits, the most GIF allows.
        if (next == (1u << width) && width < 12) {
            ++width;
        }
    }
    // This is 4040: it still fits in 12 bits but lies past the 4000 entries the table has reached.
    codes.push_back({next + 40, width});
    Bytes gif = {'G', 'I', 'F', '8', '9', 'a'};
    Put16Le(&gif, 4096);
    Put16Le(&gif, 1750);
    // 0x87 announces a global table of 2^(7+1) = 256 colours, which the loop below fills.
    gif.push_back(0x87);
    gif.push_back(0);
    gif.push_back(0);
    for (int i = 0; i < 256; ++i) {
        gif.insert(gif.end(), {static_cast<std::uint8_t>(i), 0, 0});
    }
    gif.push_back(0x2C);
    Put16Le(&gif, 0);
    Put16Le(&gif, 0);
    Put16Le(&gif, 4096);
    Put16Le(&gif, 1750);
    gif.push_back(0);
    const Bytes lzw = LzwCodes(8, codes);
    gif.insert(gif.end(), lzw.begin(), lzw.end());
    gif.push_back(0x3B);
    return gif;
}

Bytes JpegGood() {
    return EncodeBlockJpeg(32, 32, 3, [](int bx, int by) {
        return JpegBlockValue{
            {static_cast<std::uint8_t>(bx * 60), static_cast<std::uint8_t>(by * 60), 100}};
    });
}
// The offset of a marker's first byte in a JPEG made by EncodeBlockJpeg.
std::size_t JpegMarkerAt(const Bytes& jpeg, std::uint8_t marker) {
    // Finds the first place where the two bytes stand together. When the marker is missing it
    // returns the size, and callers add offsets to the result unchecked, so the marker has to be
    // there.
    for (std::size_t i = 0; i + 1 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == marker) {
            return i;
        }
    }
    return jpeg.size();
}
Bytes JpegWithSize(std::uint32_t width, std::uint32_t height) {
    Bytes jpeg = JpegGood();
    // From the frame marker's 0xFF, the precision is at 4, the height at 5, the width at 7 and the
    // component count at 9. Three bytes for each component follow from 10: identifier, sampling,
    // quantization table. Height comes before width, and the scan still holds data for 32 x 32.
    const std::size_t sof = JpegMarkerAt(jpeg, 0xC0);
    Set16Be(&jpeg, sof + 5, height);
    Set16Be(&jpeg, sof + 7, width);
    return jpeg;
}

// --- sounds ---

Bytes Wav(std::uint32_t format, std::uint32_t channels, std::uint32_t rate, std::uint32_t bits,
          std::uint32_t dataBytes, std::size_t presentBytes, std::uint32_t blockAlign = 0) {
    // Bytes for one sample of all channels: 2 channels of 16 bits give 4. A caller passes its own
    // value to break the rule, or where the division would give 0.
    const std::uint32_t align = blockAlign != 0 ? blockAlign : channels * bits / 8;
    Bytes b = Text("RIFF");
    Put32Le(&b, 36 + dataBytes);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32Le(&b, 16);
    Put16Le(&b, format);
    Put16Le(&b, channels);
    Put32Le(&b, rate);
    Put32Le(&b, rate * align);
    Put16Le(&b, align);
    Put16Le(&b, bits);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    // The length claimed and the bytes written are separate parameters, so a row can promise more
    // than it holds.
    Put32Le(&b, dataBytes);
    for (std::size_t i = 0; i < presentBytes; ++i) {
        // As 16-bit samples every pair reads 0x7090, or 28816. As 8-bit samples they swing between
        // 144 and 112, around the middle of 128.
        b.push_back(static_cast<std::uint8_t>(i % 2 ? 0x70 : 0x90)); // loud
    }
    return b;
}

// --- the special files ---

bool MakeFifo(const std::string& path) {
    // Opening a pipe for reading normally waits for a writer, and none comes, so a loader has to
    // look at the file's type first.
    return mkfifo(path.c_str(), 0600) == 0;
}
bool MakeFolder(const std::string& path) {
    return mkdir(path.c_str(), 0700) == 0;
}
// The content is a good picture, which leaves the permissions as the only obstacle. Mode 0 does
// not stop a superuser, and the two rows made this way are the ones whose last field is true.
bool MakeUnreadable(const std::string& path) {
    return WriteByteFile(path, PngGood()) && chmod(path.c_str(), 0) == 0;
}
// The target's name is built from the link's own and nothing creates it, so following the link
// finds no file.
bool MakeDanglingLink(const std::string& path) {
    return symlink((path + ".nowhere").c_str(), path.c_str()) == 0;
}
// Sparse: the size is there at once without writing it.
bool MakeLargeFile(const std::string& path, off_t size, const Bytes& start) {
    // The start goes first, because writing it after truncate could replace the long file with a
    // short one. truncate then adds a hole that reads as zeros.
    if (!WriteByteFile(path, start)) {
        return false;
    }
    return truncate(path.c_str(), size) == 0;
}
// 67,108,865 bytes, one more than 64 MB. The good picture at the start leaves the size as the
// thing to refuse.
bool MakeOver64Mb(const std::string& path) {
    return MakeLargeFile(path, (off_t{64} << 20) + 1, PngGood());
}
// 16,777,217 bytes, starting with a plausible 44-byte header that claims 16 MB of samples.
bool MakeWavOver16Mb(const std::string& path) {
    return MakeLargeFile(path, (off_t{16} << 20) + 1, Wav(1, 1, 44100, 16, 16u << 20, 0));
}

// The builder is a template argument, so each one yields an ordinary function of a path, the same
// shape as MakeFifo and the others. A lambda with a capture would not convert to a plain pointer.
template <Bytes (*Build)()> bool WriteBuilt(const std::string& path) {
    return WriteByteFile(path, Build());
}

// Fillers for the column that belongs to the other kind.
constexpr PictureFailure kNoPicture = PictureFailure::None;
constexpr SoundFailure kNoSound = SoundFailure::None;

// Row builders, one function each so the table can hold plain pointers.
Bytes XpmAsBmp() { // one pixel of a colour the file never defines
    return Text("/* XPM */\nstatic char*x[]={\"1 1 1 1\",\"a c #ff0000\",\"b\"};\n");
}
Bytes SvgHuge() {
    // Drawn at the claimed size with four bytes a pixel, this would take about 17 GB. The expected
    // refusal is for the format, so that size must not matter.
    return Text("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"65535\" height=\"65535\">"
                "<rect width=\"9\" height=\"9\"/></svg>\n");
}
Bytes SvgSlow() {
    return Text("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30000\" height=\"30000\"/>");
}
Bytes SvgTall() {
    // Under two million pixels in all: only the height is extreme.
    return Text("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"3\" height=\"642221\"/>\n");
}
// Used by both kinds: as a picture its format is unknown, as a sound it is not a WAV. The same
// goes for PlainText.
Bytes Empty() {
    return {};
}
Bytes PlainText() {
    return Text("fish\n");
}

Bytes Bmp40000() {
    // The pixels would take 40000 * 40000 * 4 = 6.4 billion bytes, more than 32 bits can count,
    // while the file ends with its header.
    return BmpHeader(40000, 40000, 32);
}
Bytes Bmp65535() {
    return BmpHeader(65535, 65535, 24);
}
Bytes BmpZeroWidth() {
    return BmpHeader(0, 16, 24);
}
Bytes BmpNegativeWidth() {
    // A negative height has a meaning in BMP, rows from the top down. A negative width has none.
    return BmpHeader(-16, 16, 24);
}
Bytes BmpHeightIntMin() {
    // The one negative height whose sign cannot be flipped in 32 bits, since 2^31 does not fit a
    // signed int.
    return BmpHeader(16, static_cast<std::int32_t>(0x80000000u), 24);
}
Bytes BmpPixelsBeyondEnd() {
    // The claimed pixels need 8192 * 3 * 8192 = 201,326,592 bytes, and 100 follow the header. Both
    // sides are within the limits, so the missing data is what must be noticed.
    Bytes b = BmpHeader(8192, 8192, 24);
    b.resize(b.size() + 100, 0x55);
    return b;
}
Bytes BmpOffsetBeyondEnd() {
    Bytes b = EncodeBmp(Flat(8, 8), {});
    Set32Le(&b, 10, 1u << 30);
    return b;
}
Bytes BmpTruncatedPixels() {
    return Cut(EncodeBmp(Flat(16, 16), {}), 54 + 100);
}
Bytes BmpTruncatedHeader() {
    // 20 bytes end two bytes into the width, which starts at 18.
    return Cut(EncodeBmp(Flat(16, 16), {}), 20);
}
Bytes BmpBits0() {
    return BmpWithBits(0);
}
Bytes BmpBits7() {
    return BmpWithBits(7);
}
Bytes BmpBits64() {
    return BmpWithBits(64);
}
Bytes BmpUnknownHeader() {
    Bytes b = EncodeBmp(Flat(8, 8), {});
    // The field at 14 is the info header's own length, by which a reader chooses the layout of the
    // fields after it.
    Set32Le(&b, 14, 64);
    return b;
}
Bytes BmpJpegInside() {
    Bytes b = EncodeBmp(Flat(8, 8), {});
    // Compression 4 says that the pixel data is an embedded JPEG.
    Set32Le(&b, 30, 4);
    return b;
}
Bytes BmpOverlappingMasks() {
    Bytes b = EncodeBmp(Flat(8, 8), {32, 3});
    // In a bit-field BMP the red, green and blue masks follow the header at 54, 58 and 62. This
    // sets green to bits 8 to 11 and 16 to 23, which reach into another channel.
    Set32Le(&b, 54 + 4, 0x00FF0F00);
    return b;
}
Bytes BmpPaletteIndexOutOfRange() {
    Bytes b = EncodeBmp(TwoColours(8, 4), {8, 0, false, false, false, 2});
    // The pixels start at 62, after the two palette entries, so this is the sixth pixel of the
    // first stored row. Only the indices 0 and 1 have a colour.
    b[54 + 8 + 5] = 9;
    return b;
}
Bytes BmpTwoPlanes() {
    Bytes b = EncodeBmp(Flat(8, 8), {});
    // The planes field at 26 has to be 1 in a BMP.
    Set16Le(&b, 26, 2);
    return b;
}
Bytes Rle8RunPastRow() {
    // A pair is a count and an index. A count of 0 starts an escape instead: 0 ends the row, 1
    // ends the picture, 2 moves the position, and 3 or more announces that many literal pixels.
    return Rle8({20, 1, 0, 1});
}
Bytes Rle8DeltaPastPicture() {
    // The escape moves 3 pixels across and 9 rows on, then the picture ends.
    return Rle8({0, 2, 3, 9, 0, 1});
}
Bytes Rle8AbsolutePastData() {
    return Rle8({0, 40, 1, 0});
}
Bytes Rle8EndsEarly() {
    // Two full rows of 8 with a row end between them, and no end-of-picture code. An early end
    // marked by 0, 1 would be a different case.
    return Rle8({8, 1, 0, 0, 8, 0});
}
Bytes Rle8TopDown() {
    // The format allows RLE only for pictures stored bottom row first.
    return Rle8({8, 1, 0, 1}, true);
}
Bytes Rle8LinesPastTop() {
    // Six row ends for four rows, then the end code.
    return Rle8({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1});
}
Bytes Rle4RunPastRow() {
    // Nine pixels that alternate between the two halves of 0x10, so indices 1 and 0.
    return Rle4({9, 0x10, 0, 1});
}

Bytes Png48HugeChunk() { // the header, then a chunk that says 512 MB and the end of the file
    // The length 0x20000000 is 536,870,912, and 7 bytes of data follow the chunk's type. A reader
    // that allocates by the claimed length asks for 512 MB on the word of a 48-byte file.
    Bytes png = PngSignatureAndHeader(16, 16, 8, 2);
    png.insert(png.end(),
               {0x20, 0x00, 0x00, 0x00, 'z', 'T', 'X', 't', 'a', 0, 0, 'x', 0x9C, 0x01, 0x02});
    return png;
}
Bytes Png65535() {
    return PngOfSize(65535, 65535);
}
Bytes PngZeroHeight() {
    return PngOfSize(16, 0);
}
Bytes PngTooManyPixels() {
    // 2^14 by 2^13 pixels at one bit each, only 16 MB when packed. Neither side is refused by
    // itself: the expected reason is the product. The 8192 x 8192 rows, at 2^26 pixels, are
    // expected to fail later, as damaged.
    return PngOfSize(16384, 8192, 1, 0);
}
Bytes PngBadDepth() {
    // Colour type 2 is RGB, which PNG allows at 8 or 16 bits a sample.
    return PngOfSize(16, 16, 4, 2);
}
Bytes PngTruncatedInIdat() {
    const Bytes good = PngGood();
    return Cut(good, good.size() / 2);
}
Bytes PngNoEnd() {
    const Bytes good = PngGood();
    // IEND has no data, so it is 12 bytes: length, type and CRC.
    return Cut(good, good.size() - 12);
}
Bytes PngClaimsMuchTinyData() {
    // 8192 * 8192 * 4 is over 268 million bytes of pixels, and the stream unpacks to none.
    return PngOfSize(8192, 8192, 8, 6);
}
Bytes PngBadCrc() {
    Bytes good = PngGood();
    // IEND takes the last 12 bytes and the CRC the 4 before it, so 5 further back is the last byte
    // of the data, part of the zlib checksum. The stored CRC stays and no longer matches.
    good[good.size() - 12 - 5] ^= 0x5A; // the IDAT's CRC
    return good;
}
Bytes PngBadIdatCrcOnly() { // as xcsn0g01 of the PNG suite: the pixels intact, their CRC not
    Bytes good = PngGood();
    // Here the changed byte is the last one of the CRC itself.
    good[good.size() - 12 - 1] ^= 0x5A;
    return good;
}
Bytes PngBadHeaderCrc() { // as xhdn0g08: the header's fields intact, its CRC not
    Bytes good = PngGood();
    // The signature is 8 bytes, the chunk's length and type 8 more and its fields 13, so byte 29
    // is the first of the CRC.
    good[8 + 8 + 13] ^= 0x01;
    return good;
}
Bytes PngHeaderNotFirst() { // a gAMA before the header, which a forgiving reader skips
    const Bytes good = PngGood();
    // Splits the good file after its 8-byte signature and puts the gAMA chunk between. Nothing but
    // the order is wrong.
    Bytes png(good.begin(), good.begin() + 8);
    AppendPngChunk(&png, "gAMA", {0, 0, 0xB1, 0x8F});
    png.insert(png.end(), good.begin() + 8, good.end());
    return png;
}
Bytes PngBadTextCrc() { // an ancillary chunk's CRC, which decoders only warn of
    const Bytes good = PngGood();
    // 33 bytes are the signature and the whole IHDR chunk (4 + 4 + 13 + 4). The flipped bit is in
    // the last byte appended, the end of the text chunk's CRC.
    Bytes png(good.begin(), good.begin() + 33);
    AppendPngChunk(&png, "tEXt", {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 'f', 'i', 's', 'h'});
    png.back() ^= 0x10;
    png.insert(png.end(), good.begin() + 33, good.end());
    return png;
}
Bytes PngGarbageDeflate() {
    Bytes png = PngSignatureAndHeader(16, 16, 8, 2);
    // 0xA7 already fails as the first byte of a zlib header: its low half names method 7, where
    // deflate is 8.
    AppendPngChunk(&png, "IDAT", Bytes(900, 0xA7));
    AppendPngChunk(&png, "IEND", {});
    return png;
}

Bytes GifGood() {
    return EncodeGif(TwoColours(16, 16), {});
}
Bytes GifNoTrailer() {
    const Bytes good = GifGood();
    // The trailer is the single byte 0x3B at the end.
    return Cut(good, good.size() - 1);
}
Bytes GifSecondFrameCut() { // the first frame whole, the second cut inside its data
    Bytes gif = GifNoTrailer();
    // A full descriptor for a 16 x 16 frame, minimum code size 2 and a sub-block that says 10
    // bytes but has 3.
    gif.insert(gif.end(), {0x2C, 0, 0, 0, 0, 16, 0, 16, 0, 0, 2, 10, 0x8C, 0x2D, 0x99});
    return gif;
}
Bytes Gif65535() { // 35 bytes
    // Header, screen and a two-colour table, then the frame; one list, since
    // GCC 12 at -O2 takes an insert of a second list for an overflow.
    return Bytes{'G',  'I',  'F',  '8',  '9', 'a', 0xFF, 0xFF, 0xFF, 0xFF, 0x80, 0,
                 0,    0,    0,    0,    255, 255, 255,  0x2C, 0,    0,    0,    0,
                 0xFF, 0xFF, 0xFF, 0xFF, 0,   2,   2,    0x4C, 0x01, 0,    0x3B};
}
Bytes GifZeroWidth() {
    // With minimum code size 2, 4 is clear and 5 is end, both 3 bits wide. The data holds no
    // pixels, which agrees with a width of 0.
    return GifOfSize(0, 16, LzwCodes(2, {{4, 3}, {5, 3}}));
}
Bytes GifCodeBeyondTable() {
    // After clear and the literal 1, the next code to be defined is 6. Sending 6 would still be
    // legal, but 7 refers to nothing.
    return GifOfSize(16, 16, LzwCodes(2, {{4, 3}, {1, 3}, {7, 3}, {5, 3}}));
}
Bytes GifCodeSize12() {
    // The clear code would be 1 << 12 = 4096, which needs 13 bits, while GIF codes have at most
    // 12.
    return GifOfSize(16, 16, LzwCodes(12, {{4096, 13}}));
}
Bytes GifCodeSize0() {
    // Codes would start at one bit, where clear is 1 and the end code, 2, does not fit.
    return GifOfSize(16, 16, LzwCodes(0, {{1, 1}}));
}
Bytes GifTruncatedData() {
    const Bytes good = EncodeGif(TwoColours(32, 32), {});
    return Cut(good, good.size() * 2 / 3);
}
Bytes GifNoPalette() {
    // The 16 indices are sound, but neither the screen nor the frame has colours for them.
    return GifOfSize(4, 4, GifLzwBlocks(std::vector<std::uint8_t>(16, 1), 2), false);
}
// One pixel of the index in a frame of 1s, with a 4-colour table.
Bytes GifWithIndex(std::uint8_t index) {
    std::vector<std::uint8_t> indices(16, 1);
    // Pixel 9 of a 4 x 4 frame is row 2, column 1. The code size must be 3, because at size 2 the
    // value 4 would be the clear code and not an index.
    indices[9] = index;
    return GifOfSize(4, 4, GifLzwBlocks(indices, 3));
}
Bytes GifIndexBeyondPalette() {
    return GifWithIndex(6);
}
Bytes GifIndexAtPaletteSize() {
    // The boundary case: the valid indices are 0 to 3, so 4 is the first one outside.
    return GifWithIndex(4);
}
Bytes GifNoImage() {
    return Bytes{'G', 'I', 'F', '8', '9', 'a', 4, 0, 4, 0, 0, 0, 0, 0x3B};
}
Bytes GifClaimsMuchTinyData() {
    // Clear, one pixel and the end code, for a frame of 67,108,864 pixels.
    return GifOfSize(8192, 8192, LzwCodes(2, {{4, 3}, {1, 3}, {5, 3}}));
}
Bytes GifDeepChain() {
    return GifDeepChainThenBadCode();
}

Bytes Jpeg65535() {
    return JpegWithSize(65535, 65535);
}
Bytes JpegZeroHeight() {
    return JpegWithSize(32, 0);
}
Bytes JpegTruncatedScan() {
    const Bytes good = JpegGood();
    const std::size_t scan = JpegMarkerAt(good, 0xDA);
    // Keeps the headers whole and half of what follows from the scan marker on, so the fault
    // appears only once decoding is under way.
    return Cut(good, scan + (good.size() - scan) / 2);
}
Bytes JpegNoFrame() {
    return Bytes{0xFF, 0xD8, 0xFF, 0xD9};
}
Bytes JpegLossless() {
    Bytes jpeg = JpegGood();
    // Changes the marker's second byte from baseline (0xC0) to lossless (0xC3). The segment after
    // it stays the same.
    jpeg[JpegMarkerAt(jpeg, 0xC0) + 1] = 0xC3;
    return jpeg;
}
Bytes Jpeg12Bit() {
    Bytes jpeg = JpegGood();
    jpeg[JpegMarkerAt(jpeg, 0xC0) + 4] = 12;
    return jpeg;
}
Bytes JpegClaimsMuchTinyData() {
    // The frame now covers 65,536 times the area that the scan has data for.
    return JpegWithSize(8192, 8192);
}
Bytes JpegZeroSampling() {
    Bytes jpeg = JpegGood();
    // The first component's sampling byte: the high half is horizontal, now 0, and the low half
    // vertical, 1. Scaling by this factor would divide by zero.
    jpeg[JpegMarkerAt(jpeg, 0xC0) + 11] = 0x01;
    return jpeg;
}
Bytes JpegSegmentPastEnd() {
    Bytes jpeg = Cut(JpegGood(), 30);
    return jpeg;
}
Bytes JpegUndefinedTable() {
    Bytes jpeg = JpegGood();
    // From the scan marker, 4 is the component count, 5 the first component's identifier and 6 its
    // tables, with DC in the high half and AC in the low.
    jpeg[JpegMarkerAt(jpeg, 0xDA) + 6] =
        0x11; // the first component's tables: 1 and 1, never defined
    return jpeg;
}

Bytes JpegNoEnd() {
    const Bytes good = JpegGood();
    return Cut(good, good.size() - 2);
}
Bytes JpegQuantTableMissing() {
    Bytes jpeg = JpegGood();
    jpeg[JpegMarkerAt(jpeg, 0xC0) + 12] = 3; // the first component's table: 3, never defined
    return jpeg;
}
Bytes JpegScanUnknownComponent() {
    Bytes jpeg = JpegGood();
    // No component in the frame has this identifier, so the scan refers to nothing.
    jpeg[JpegMarkerAt(jpeg, 0xDA) + 5] = 0x77;
    return jpeg;
}
Bytes JpegRepeatedComponent() {
    Bytes jpeg = JpegGood();
    const std::size_t sof = JpegMarkerAt(jpeg, 0xC0);
    jpeg[sof + 13] = jpeg[sof + 10]; // the second component's identifier is the first's
    return jpeg;
}

Bytes Wav1Hz() {
    // 1000 samples at 1 Hz last 1000 seconds. Converting them to 44100 Hz would turn 2000 bytes
    // into 44.1 million samples.
    return Wav(1, 1, 1, 16, 2000, 2000);
}
Bytes Wav1HzChosenLength() {
    // The length is just below 2^31, and adding the 36 header bytes passes it. Far fewer bytes are
    // there than claimed, yet the expected refusal is still the rate.
    return Wav(1, 2, 1, 16, 0x7FFFFFF0u, 84000);
}
Bytes Wav10Mb8Bit() {
    // 10,485,760 bytes at 8000 a second last 1310 seconds. The file is under the 16 MB at which
    // the size alone is refused, so the duration has to be checked.
    return Wav(1, 1, 8000, 8, 10u << 20, std::size_t{10} << 20);
}
Bytes WavDataPastEnd() {
    return Wav(1, 1, 44100, 16, 1u << 20, 4000);
}
Bytes WavFloat() {
    // Format 3 is IEEE float, where 1 is plain PCM.
    return Wav(3, 1, 44100, 32, 4000, 4000);
}
Bytes WavAdpcm() {
    // The block size is given because 4 bits times one channel over 8 would round down to 0.
    return Wav(2, 1, 44100, 4, 4000, 4000, 256);
}
Bytes Wav24Bit() {
    return Wav(1, 1, 44100, 24, 3000, 3000);
}
Bytes Wav6Channels() {
    return Wav(1, 6, 44100, 16, 4800, 4800);
}
Bytes Wav200kHz() {
    return Wav(1, 1, 200000, 16, 4000, 4000);
}
Bytes Wav4000Hz() {
    return Wav(1, 1, 4000, 16, 4000, 4000);
}
Bytes WavNoSamples() {
    return Wav(1, 1, 44100, 16, 0, 0);
}
Bytes WavWrongBlockAlign() {
    // Two channels of 16 bits need 4 bytes a block, and the header says 3.
    return Wav(1, 2, 44100, 16, 4000, 4000, 3);
}
Bytes WavFormatCut() {
    // The format fields start at 20 and take 16 bytes, so 10 of them are left.
    return Cut(Wav(1, 1, 44100, 16, 4000, 4000), 30);
}
Bytes WavDataBeforeFormat() {
    Bytes b = Text("RIFF");
    Put32Le(&b, 100);
    // The data chunk follows WAVE directly, so its bytes come before anything says how to read
    // them.
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'd', 'a', 't', 'a'});
    Put32Le(&b, 4);
    b.insert(b.end(), {1, 2, 3, 4});
    return b;
}

// The reason is looked up inside PictureFailure and the builder among the functions here, so one
// name such as PngNoEnd can serve as both. The last field is false for each row made this way.
#define PICTURE(name, what, reason, build)                                                         \
    {                                                                                              \
        name, what, MalformedKind::Picture, PictureFailure::reason, kNoSound, &WriteBuilt<build>,  \
            false                                                                                  \
    }
#define SOUND(name, what, reason, build)                                                           \
    {                                                                                              \
        name, what, MalformedKind::Sound, kNoPicture, SoundFailure::reason, &WriteBuilt<build>,    \
            false                                                                                  \
    }

} // namespace

// Built on the first call and kept for the rest of the run, so callers may hold on to the
// reference and its rows. Each row's name is also its file name, so a new one must differ from the
// others.
const std::vector<MalformedFile>& MalformedFiles() {
    static const std::vector<MalformedFile> rows = {
        PICTURE("xpm_named_bmp.bmp", "57-byte XPM text, one pixel of an undefined colour",
                UnknownFormat, XpmAsBmp),
        PICTURE("svg_65535.bmp", "104-byte SVG claiming 65535 x 65535", UnknownFormat, SvgHuge),
        PICTURE("svg_slow.bmp", "70-byte SVG claiming 30000 x 30000", UnknownFormat, SvgSlow),
        PICTURE("svg_3x642221.bmp", "SVG of 3 x 642221", UnknownFormat, SvgTall),
        PICTURE("empty.bmp", "an empty file", UnknownFormat, Empty),
        PICTURE("text.bmp", "five bytes of text", UnknownFormat, PlainText),
        {"fifo.bmp", "a named pipe", MalformedKind::Picture, PictureFailure::NotRegularFile,
         kNoSound, MakeFifo, false},
        {"folder.bmp", "a directory", MalformedKind::Picture, PictureFailure::NotRegularFile,
         kNoSound, MakeFolder, false},
        {"unreadable.bmp", "a file its reader may not read", MalformedKind::Picture,
         PictureFailure::Unreadable, kNoSound, MakeUnreadable, true},
        {"dangling.bmp", "a link to nothing", MalformedKind::Picture, PictureFailure::NotFound,
         kNoSound, MakeDanglingLink, false},
        {"over_64mb.bmp", "a file of 64 MB and one byte", MalformedKind::Picture,
         PictureFailure::FileTooLarge, kNoSound, MakeOver64Mb, false},

        PICTURE("bmp_40000.bmp", "54-byte BMP header claiming 40000 x 40000 x 32", TooLarge,
                Bmp40000),
        PICTURE("bmp_65535.bmp", "54-byte BMP header claiming 65535 x 65535", TooLarge, Bmp65535),
        PICTURE("bmp_zero_width.bmp", "BMP 0 pixels wide", NoPixels, BmpZeroWidth),
        PICTURE("bmp_negative_width.bmp", "BMP -16 pixels wide", NoPixels, BmpNegativeWidth),
        PICTURE("bmp_height_int_min.bmp", "BMP of height -2^31", TooLarge, BmpHeightIntMin),
        PICTURE("bmp_pixels_beyond_end.bmp", "BMP header of 8192 x 8192 x 24 and 100 bytes",
                Damaged, BmpPixelsBeyondEnd),
        PICTURE("bmp_offset_beyond_end.bmp", "BMP whose pixels start 1 GB in", Damaged,
                BmpOffsetBeyondEnd),
        PICTURE("bmp_truncated_pixels.bmp", "BMP cut inside its pixels", Damaged,
                BmpTruncatedPixels),
        PICTURE("bmp_truncated_header.bmp", "BMP cut inside its header", Damaged,
                BmpTruncatedHeader),
        PICTURE("bmp_bits_0.bmp", "BMP of 0 bits a pixel", Unsupported, BmpBits0),
        PICTURE("bmp_bits_7.bmp", "BMP of 7 bits a pixel", Unsupported, BmpBits7),
        PICTURE("bmp_bits_64.bmp", "BMP of 64 bits a pixel", Unsupported, BmpBits64),
        PICTURE("bmp_header_64.bmp", "BMP with a 64-byte info header", Unsupported,
                BmpUnknownHeader),
        PICTURE("bmp_two_planes.bmp", "BMP of two colour planes", BmpPlanes, BmpTwoPlanes),
        PICTURE("bmp_jpeg_inside.bmp", "BMP whose pixels are a JPEG", Unsupported, BmpJpegInside),
        PICTURE("bmp_overlapping_masks.bmp", "BMP bit fields whose masks overlap", Damaged,
                BmpOverlappingMasks),
        PICTURE("bmp_palette_index.bmp", "8-bit BMP, index 9 of a 2-colour palette", Damaged,
                BmpPaletteIndexOutOfRange),
        PICTURE("rle8_run_past_row.bmp", "RLE8 run of 20 in a row of 8", Damaged, Rle8RunPastRow),
        PICTURE("rle8_delta_past_picture.bmp", "RLE8 move 9 rows up in a picture of 4", Damaged,
                Rle8DeltaPastPicture),
        PICTURE("rle8_absolute_past_data.bmp", "RLE8 literal run of 40 bytes with 2 left", Damaged,
                Rle8AbsolutePastData),
        PICTURE("rle8_ends_early.bmp", "RLE8 data ending after 2 of 4 rows", Damaged,
                Rle8EndsEarly),
        PICTURE("rle8_top_down.bmp", "RLE8 with a negative height", Damaged, Rle8TopDown),
        PICTURE("rle8_lines_past_top.bmp", "RLE8 with more line ends than rows", Damaged,
                Rle8LinesPastTop),
        PICTURE("rle4_run_past_row.bmp", "RLE4 run of 9 in a row of 8", Damaged, Rle4RunPastRow),

        PICTURE("png_huge_chunk.png",
                "48-byte PNG: header, then a chunk claiming 512 MB, then end of file", Damaged,
                Png48HugeChunk),
        PICTURE("png_65535.png", "68-byte PNG claiming 65535 x 65535", TooLarge, Png65535),
        PICTURE("png_zero_height.png", "PNG 0 pixels high", NoPixels, PngZeroHeight),
        PICTURE("png_too_many_pixels.png", "PNG of 16384 x 8192 (2^27 pixels)", TooManyPixels,
                PngTooManyPixels),
        PICTURE("png_bad_depth.png", "PNG of RGB at 4 bits", Damaged, PngBadDepth),
        PICTURE("png_truncated.png", "PNG cut inside its IDAT", Damaged, PngTruncatedInIdat),
        PICTURE("png_no_end.png", "PNG without IEND", PngNoEnd, PngNoEnd),
        PICTURE("png_8192_tiny_data.png", "PNG claiming 8192 x 8192 RGBA from 11 bytes of data",
                Damaged, PngClaimsMuchTinyData),
        PICTURE("png_bad_crc.png", "PNG whose last IDAT byte changed and its CRC not", PngDataCrc,
                PngBadCrc),
        PICTURE("png_bad_idat_crc.png", "PNG whose IDAT CRC alone is wrong", PngDataCrc,
                PngBadIdatCrcOnly),
        PICTURE("png_bad_ihdr_crc.png", "PNG whose IHDR CRC alone is wrong", PngHeaderCrc,
                PngBadHeaderCrc),
        PICTURE("png_ihdr_not_first.png", "PNG with a gAMA chunk before IHDR", PngHeaderNotFirst,
                PngHeaderNotFirst),
        PICTURE("png_bad_text_crc.png", "PNG whose tEXt chunk's CRC is wrong", PngChunkCrc,
                PngBadTextCrc),
        PICTURE("png_garbage_deflate.png", "PNG whose IDAT is not deflate data", Damaged,
                PngGarbageDeflate),

        PICTURE("gif_65535.gif", "35-byte GIF claiming 65535 x 65535", TooLarge, Gif65535),
        PICTURE("gif_zero_width.gif", "GIF frame 0 pixels wide", NoPixels, GifZeroWidth),
        PICTURE("gif_code_beyond_table.gif", "GIF LZW code beyond the table", Damaged,
                GifCodeBeyondTable),
        PICTURE("gif_deep_chain.gif", "GIF LZW chains 4000 long, then a code beyond the table",
                Damaged, GifDeepChain),
        PICTURE("gif_code_size_12.gif", "GIF LZW minimum code size 12", Damaged, GifCodeSize12),
        PICTURE("gif_code_size_0.gif", "GIF LZW minimum code size 0", Damaged, GifCodeSize0),
        PICTURE("gif_truncated.gif", "GIF cut inside its LZW data", Damaged, GifTruncatedData),
        PICTURE("gif_no_palette.gif", "GIF with no colour table at all", Damaged, GifNoPalette),
        PICTURE("gif_palette_index.gif", "GIF index 6 of a 4-colour table", Damaged,
                GifIndexBeyondPalette),
        PICTURE("gif_palette_index_at_size.gif", "GIF index 4 of a 4-colour table", Damaged,
                GifIndexAtPaletteSize),
        PICTURE("gif_no_image.gif", "GIF with no frame", Damaged, GifNoImage),
        PICTURE("gif_no_trailer.gif", "GIF without its trailer", GifNoTrailer, GifNoTrailer),
        PICTURE("gif_second_frame_cut.gif", "GIF cut inside its second frame", GifBlockCut,
                GifSecondFrameCut),
        PICTURE("gif_8192_tiny_data.gif", "GIF claiming 8192 x 8192 from 2 bytes of data", Damaged,
                GifClaimsMuchTinyData),

        PICTURE("jpeg_65535.jpg", "JPEG claiming 65535 x 65535", TooLarge, Jpeg65535),
        PICTURE("jpeg_zero_height.jpg", "JPEG 0 pixels high", NoPixels, JpegZeroHeight),
        PICTURE("jpeg_truncated.jpg", "JPEG cut inside its scan", JpegNoEnd, JpegTruncatedScan),
        PICTURE("jpeg_no_end.jpg", "JPEG without its end marker", JpegNoEnd, JpegNoEnd),
        PICTURE("jpeg_quant_table_missing.jpg", "JPEG using a quantization table never defined",
                JpegQuantTableMissing, JpegQuantTableMissing),
        PICTURE("jpeg_scan_unknown_component.jpg", "JPEG scan naming a component not in its frame",
                JpegComponentMismatch, JpegScanUnknownComponent),
        PICTURE("jpeg_repeated_component.jpg", "JPEG frame giving two components one identifier",
                JpegComponentMismatch, JpegRepeatedComponent),
        PICTURE("jpeg_no_frame.jpg", "JPEG of a start and an end", Damaged, JpegNoFrame),
        PICTURE("jpeg_lossless.jpg", "lossless JPEG (SOF3)", Unsupported, JpegLossless),
        PICTURE("jpeg_12_bit.jpg", "12-bit JPEG", Unsupported, Jpeg12Bit),
        PICTURE("jpeg_8192_tiny_data.jpg", "JPEG claiming 8192 x 8192 with data for 32 x 32",
                Damaged, JpegClaimsMuchTinyData),
        PICTURE("jpeg_zero_sampling.jpg", "JPEG with a sampling factor of 0", Damaged,
                JpegZeroSampling),
        PICTURE("jpeg_segment_past_end.jpg", "JPEG cut inside a header segment", Damaged,
                JpegSegmentPastEnd),
        PICTURE("jpeg_undefined_table.jpg", "JPEG scan using a Huffman table never defined",
                Damaged, JpegUndefinedTable),

        SOUND("wav_1hz.wav", "WAV claiming 1 Hz", RateOutOfRange, Wav1Hz),
        SOUND("wav_1hz_long.wav", "WAV claiming 1 Hz with a chosen data length", RateOutOfRange,
              Wav1HzChosenLength),
        SOUND("wav_10mb_8bit.wav", "10 MB 8-bit WAV (22 minutes at 8000 Hz)", TooLong, Wav10Mb8Bit),
        SOUND("wav_data_past_end.wav", "WAV whose data chunk says 1 MB, 4000 bytes there", Damaged,
              WavDataPastEnd),
        SOUND("wav_float.wav", "32-bit float WAV", NotPcm, WavFloat),
        SOUND("wav_adpcm.wav", "ADPCM WAV", NotPcm, WavAdpcm),
        SOUND("wav_24bit.wav", "24-bit PCM WAV", UnsupportedLayout, Wav24Bit),
        SOUND("wav_6_channels.wav", "6-channel WAV", UnsupportedLayout, Wav6Channels),
        SOUND("wav_200khz.wav", "WAV at 200000 Hz", RateOutOfRange, Wav200kHz),
        SOUND("wav_4000hz.wav", "WAV at 4000 Hz", RateOutOfRange, Wav4000Hz),
        SOUND("wav_no_samples.wav", "WAV of no samples", NoSamples, WavNoSamples),
        SOUND("wav_block_align.wav", "WAV whose block size does not fit its format", Damaged,
              WavWrongBlockAlign),
        SOUND("wav_format_cut.wav", "WAV cut inside its format chunk", Damaged, WavFormatCut),
        SOUND("wav_data_before_format.wav", "WAV with samples before the format", Damaged,
              WavDataBeforeFormat),
        SOUND("wav_empty.wav", "an empty file", NotWav, Empty),
        SOUND("wav_text.wav", "five bytes of text", NotWav, PlainText),
        {"wav_over_16mb.wav", "a WAV file of 16 MB and one byte", MalformedKind::Sound, kNoPicture,
         SoundFailure::FileTooLarge, MakeWavOver16Mb, false},
        {"wav_fifo.wav", "a named pipe", MalformedKind::Sound, kNoPicture,
         SoundFailure::NotRegularFile, MakeFifo, false},
        {"wav_folder.wav", "a directory", MalformedKind::Sound, kNoPicture,
         SoundFailure::NotRegularFile, MakeFolder, false},
        {"wav_unreadable.wav", "a file its reader may not read", MalformedKind::Sound, kNoPicture,
         SoundFailure::Unreadable, MakeUnreadable, true},
    };
    return rows;
}

bool MakeMalformedFiles(const std::string& dir, MalformedKind kind) {
    bool ok = true;
    for (const MalformedFile& row : MalformedFiles()) {
        if (row.kind == kind) {
            // make comes before ok, so one failure does not skip the remaining rows. The folder
            // must already exist.
            ok = row.make(dir + "/" + row.name) && ok;
        }
    }
    return ok;
}

// Makes the row in a temporary folder of its own and reads it back. An empty result means that the
// row has no plain content, that making it failed, or that the file really is empty, and the
// caller cannot tell which.
std::vector<unsigned char> MalformedBytes(const MalformedFile& row) {
    const std::string dir = MakeTempDir("malformed");
    if (dir.empty()) {
        return {};
    }
    const std::string path = dir + "/" + row.name;
    Bytes bytes;
    struct stat info {};
    // lstat looks at the link itself, and the type test keeps a pipe from being opened and waited
    // on. The mode is tested rather than the read tried, so a superuser gets the same answer for
    // the mode 0 rows. The size limit leaves out the sparse files.
    if (row.make(path) && lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        (info.st_mode & 0444) != 0 && info.st_size < (off_t{16} << 20)) {
        bytes = ReadByteFile(path);
    }
    // Reached whether or not the row could be made, so no folder is left behind.
    RemoveDir(dir);
    return bytes;
}
