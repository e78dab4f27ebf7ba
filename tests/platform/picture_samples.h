// Small pictures in every variant the loader reads, written by the tests'
// own encoders (no image library), each with the pixels it must decode to.
// They are the decoder tests' table and the picture fuzzer's seed corpus.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

struct SampleRgb {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
    bool operator==(const SampleRgb& other) const {
        return red == other.red && green == other.green && blue == other.blue;
    }
};

struct SampleImage {
    int width = 0;
    int height = 0;
    std::vector<SampleRgb> pixels; // top row first

    SampleRgb At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

SampleImage MakeImage(int width, int height, const std::function<SampleRgb(int x, int y)>& colorAt);

// --- BMP ---
struct BmpStyle {
    int bits = 24;       // 1, 4, 8, 16, 24, 32
    int compression = 0; // 0 none, 1 RLE8, 2 RLE4, 3 bit fields
    bool topDown = false;
    bool coreHeader = false; // the 12-byte header of old
    bool v5Header = false;   // masks inside a 124-byte header
    int paletteEntries = 0;  // 0: as many as the bits allow
};
// The image must have few enough colours for a palette of the bits. 16 bits
// are 5-6-5 with bit fields and 5-5-5 without.
Bytes EncodeBmp(const SampleImage& image, const BmpStyle& style);

// --- PNG ---
struct PngStyle {
    int colorType = 2; // 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGB + alpha
    int depth = 8;
    bool interlaced = false; // Adam7
    // Chunks written before the pixels (tRNS, gAMA...): type and data.
    std::vector<std::pair<std::string, Bytes>> chunks = {};
    // A 16-bit file's alpha samples as stored, in place of alphaAt's 8 bits
    // widened: for the values no 8-bit alpha widens to.
    std::function<std::uint16_t(int x, int y)> wideAlphaAt = nullptr;
};
// Stored (uncompressed) deflate blocks; alpha is 255 except where alphaAt
// says otherwise.
Bytes EncodePng(const SampleImage& image, const PngStyle& style,
                const std::function<std::uint8_t(int x, int y)>& alphaAt = nullptr);

// Adds a chunk with its CRC; for making damaged files from good ones.
void AppendPngChunk(Bytes* png, const char* type, const Bytes& data);
Bytes PngSignatureAndHeader(std::uint32_t width, std::uint32_t height, int depth, int colorType);

// --- GIF ---
struct GifStyle {
    bool interlaced = false;
    bool localTable = false;   // the frame's own table instead of a global one
    int transparentIndex = -1; // a graphic control extension before the frame
    int extraCodeBits = 0;     // a minimum code size beyond what the palette needs
    // The logical screen (0: the frame's size) and the frame's place on it.
    int screenWidth = 0;
    int screenHeight = 0;
    int left = 0;
    int top = 0;
    bool secondFrame = false; // a second frame of other colours after the first
};
Bytes EncodeGif(const SampleImage& image, const GifStyle& style);
// The LZW data of a frame: minimum code size, sub-blocks, terminator.
Bytes GifLzwBlocks(const std::vector<std::uint8_t>& indices, int minCodeSize);

// --- JPEG ---
// A baseline JPEG made of flat 8 x 8 blocks: every block one value per
// component (grey when components is 1, else Y, Cb, Cr), all sampled 1 x 1.
// Quantisation 1 keeps the values exact.
struct JpegBlockValue {
    std::uint8_t c[3];
};
Bytes EncodeBlockJpeg(int width, int height, int components,
                      const std::function<JpegBlockValue(int blockX, int blockY)>& valueAt,
                      int restartInterval = 0);
// A progressive grey JPEG, flat grey 128, sent in the 100 scans a decoder
// takes (the DC bit by bit, each AC coefficient alone, the first 23 of them
// in two steps): a small file whose decoding walks every block 100 times, so
// that it takes long in any build.
Bytes EncodeManyScanJpeg(int width, int height);
// The colour a decoder makes of a flat Y, Cb, Cr block (JFIF).
SampleRgb RgbOfYcc(int y, int cb, int cr);

// The JPEG with an EXIF segment after its start telling the orientation, in
// the byte order asked for.
Bytes WithExifOrientation(const Bytes& jpeg, int orientation, bool bigEndian);

struct PictureSample {
    std::string name; // with the extension of its format
    Bytes bytes;
    SampleImage expected; // what it decodes to; transparent pixels are black
    int tolerance;        // per channel
    // Pixels the file makes transparent, top row first; empty when none is.
    std::vector<bool> hidden = {};
};

// Every good sample, small enough to decode in well under a millisecond.
std::vector<PictureSample> PictureSamples();

bool WriteByteFile(const std::string& path, const Bytes& bytes);
Bytes ReadByteFile(const std::string& path);
