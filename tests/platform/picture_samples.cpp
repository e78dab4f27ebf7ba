/*
 * Builds BMP, PNG, GIF and JPEG files byte by byte, without any image library, and pairs them with
 * the pixels a decoder must return. An image is made from a colour function, one of the encoders
 * turns it into a file as its style asks, and PictureSamples collects the bytes, the expected
 * pixels, the hidden pixels and the tolerance. The encoders prefer the plainest valid coding:
 * stored blocks for PNG, literal codes for GIF, flat blocks for JPEG. They check few of their
 * arguments, so an image must fit the depth and the table size that its style names. Two file
 * helpers at the end write and read whole files.
 */
#include "tests/platform/picture_samples.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace {

// Low byte first, as BMP and GIF store their numbers. Bits above the sixteenth are dropped.
void Put16Le(Bytes* b, std::uint32_t v) {
    b->push_back(static_cast<std::uint8_t>(v & 0xFFu));
    b->push_back(static_cast<std::uint8_t>((v >> 8) & 0xFFu));
}
void Put32Le(Bytes* b, std::uint32_t v) {
    Put16Le(b, v & 0xFFFFu);
    Put16Le(b, v >> 16);
}
// High byte first, as PNG and JPEG store their numbers.
void Put16Be(Bytes* b, std::uint32_t v) {
    b->push_back(static_cast<std::uint8_t>((v >> 8) & 0xFFu));
    b->push_back(static_cast<std::uint8_t>(v & 0xFFu));
}
void Put32Be(Bytes* b, std::uint32_t v) {
    Put16Be(b, v >> 16);
    Put16Be(b, v & 0xFFFFu);
}

// The distinct colours in order of first appearance.
std::vector<SampleRgb> PaletteOf(const SampleImage& image) {
    // The order of the entries matters to callers: a transparent index or a list of palette alphas
    // refers to it. Nothing limits the number of entries, so the image must not have more colours
    // than its depth can index.
    std::vector<SampleRgb> palette;
    for (const SampleRgb& c : image.pixels) {
        if (std::find(palette.begin(), palette.end(), c) == palette.end()) {
            palette.push_back(c);
        }
    }
    return palette;
}

// A colour that is missing gives the size of the palette. With the empty palette of a true-colour
// picture that is 0, and the callers then ignore it.
std::uint32_t IndexOf(const std::vector<SampleRgb>& palette, SampleRgb c) {
    return static_cast<std::uint32_t>(std::find(palette.begin(), palette.end(), c) -
                                      palette.begin());
}

// --- BMP ---

Bytes BmpRowsUncompressed(const SampleImage& image, const BmpStyle& style,
                          const std::vector<SampleRgb>& palette) {
    // A row is rounded up to whole groups of 32 bits: 13 pixels of 24 bits are 312 bits, (312 +
    // 31) / 32 is 10, so the row takes 40 bytes, the last of them padding. The buffer starts
    // zeroed, which also settles the padding.
    const std::size_t rowBytes = (static_cast<std::size_t>(image.width) * style.bits + 31) / 32 * 4;
    Bytes data(rowBytes * static_cast<std::size_t>(image.height), 0);
    for (int r = 0; r < image.height; ++r) {
        // Here r counts rows in the file and y rows in the picture. Unless the style is top-down,
        // the first row in the file is the bottom one.
        const int y = style.topDown ? r : image.height - 1 - r;
        std::uint8_t* row = data.data() + static_cast<std::size_t>(r) * rowBytes;
        for (int x = 0; x < image.width; ++x) {
            const SampleRgb c = image.At(x, y);
            const std::size_t column = static_cast<std::size_t>(x);
            switch (style.bits) {
            case 1:
            case 4:
            case 8: {
                const std::size_t bit = column * static_cast<std::size_t>(style.bits);
                // The leftmost pixel takes the highest bits. At 4 bits, column 0 is shifted by 4
                // and column 1 by 0. The index is joined to the byte with an OR, so one too large
                // for the depth would spill into its neighbour.
                const std::uint32_t shift = 8u - static_cast<std::uint32_t>(style.bits) - bit % 8u;
                row[bit / 8] =
                    static_cast<std::uint8_t>(row[bit / 8] | (IndexOf(palette, c) << shift));
                break;
            }
            case 16: {
                // Compression 3 means bit fields, here 5, 6 and 5 bits as in the masks EncodeBmp
                // writes; otherwise it is 5 bits a channel with the top bit clear. The low bits of
                // a channel are cut, so only colours made for these depths come back exactly.
                const std::uint32_t v =
                    style.compression == 3
                        ? (c.red >> 3) << 11 | (c.green >> 2) << 5 | (c.blue >> 3)
                        : (c.red >> 3) << 10 | (c.green >> 3) << 5 | (c.blue >> 3);
                row[column * 2] = static_cast<std::uint8_t>(v & 0xFFu);
                row[column * 2 + 1] = static_cast<std::uint8_t>(v >> 8);
                break;
            }
            case 24:
            case 32: {
                // With 32 bits the fourth byte is left at 0.
                const std::size_t step = static_cast<std::size_t>(style.bits / 8);
                row[column * step] = c.blue;
                row[column * step + 1] = c.green;
                row[column * step + 2] = c.red;
                break;
            }
            default:
                break;
            }
        }
    }
    return data;
}

// Runs of equal pixels, absolute runs for the rest, end of line, end of
// picture; RLE4 packs two pixels a byte, alternating.
Bytes BmpRowsRle(const SampleImage& image, const BmpStyle& style,
                 const std::vector<SampleRgb>& palette) {
    const bool four = style.compression == 2;
    Bytes data;
    for (int r = 0; r < image.height; ++r) {
        // The rows run from the bottom up whatever the style says of top-down.
        const int y = image.height - 1 - r;
        int x = 0;
        while (x < image.width) {
            int run = 1;
            // The count is a single byte, so a run ends at 255 pixels, and it does not cross into
            // the next row.
            while (x + run < image.width && run < 255 && image.At(x + run, y) == image.At(x, y)) {
                ++run;
            }
            // An absolute run is a zero byte followed by its count, but the counts 0, 1 and 2 in
            // that place mean end of line, end of picture and a jump. One or two pixels left in a
            // row are therefore written as coded runs, even of length 1.
            if (run >= 2 || image.width - x < 3) {
                const std::uint32_t index = IndexOf(palette, image.At(x, y));
                data.push_back(static_cast<std::uint8_t>(run));
                // In RLE4 a run alternates between the two halves of this byte, so one colour
                // needs the same index in both: index 3 gives 0x33.
                data.push_back(static_cast<std::uint8_t>(four ? (index << 4 | index) : index));
                x += run;
                continue;
            }
            // An absolute run of at least 3 pixels up to the next repeat.
            int count = 3;
            // The first three pixels are taken even if they repeat. After that the run stops
            // before a pixel that equals its right neighbour, because a coded run can start there.
            while (x + count < image.width && count < 255 &&
                   !(x + count + 1 < image.width &&
                     image.At(x + count, y) == image.At(x + count + 1, y))) {
                ++count;
            }
            data.push_back(0);
            data.push_back(static_cast<std::uint8_t>(count));
            Bytes literal;
            for (int i = 0; i < count; ++i) {
                const std::uint32_t index = IndexOf(palette, image.At(x + i, y));
                if (four) {
                    // An even pixel opens a new byte in its high half, and the odd pixel after it
                    // fills the low half.
                    if (i % 2 == 0) {
                        literal.push_back(static_cast<std::uint8_t>(index << 4));
                    } else {
                        literal.back() = static_cast<std::uint8_t>(literal.back() | index);
                    }
                } else {
                    literal.push_back(static_cast<std::uint8_t>(index));
                }
            }
            // Absolute runs are padded to an even number of bytes: five RLE4 pixels take 3 bytes
            // and are followed by one zero. Without it a decoder would read the next code one byte
            // off.
            if (literal.size() % 2 == 1) {
                literal.push_back(0);
            }
            data.insert(data.end(), literal.begin(), literal.end());
            x += count;
        }
        // Zero and 0 end a line, zero and 1 end the picture. The last row gets only the second.
        data.push_back(0);
        data.push_back(r + 1 == image.height ? 1 : 0);
    }
    return data;
}

// --- PNG ---

std::uint32_t Crc32(const std::uint8_t* data, std::size_t n, std::uint32_t crc = 0xFFFFFFFFu) {
    // The table is built on the first call and kept. The register is returned as it stands,
    // without the final inversion, so callers must flip all bits themselves to get the value a PNG
    // chunk stores.
    static std::uint32_t table[256];
    static bool made = false;
    if (!made) {
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) {
                // One step of the bitwise CRC with its lowest bit first; eight steps make the
                // table entry of one byte value.
                c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            table[i] = c;
        }
        made = true;
    }
    for (std::size_t i = 0; i < n; ++i) {
        crc = table[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
    }
    return crc;
}

// Wraps the data in a zlib stream whose blocks are stored, not compressed, so the encoder needs no
// deflate of its own. 70000 bytes become one block of 65535 and one of 4465.
Bytes StoredZlib(const Bytes& raw) {
    // The two header bytes read as one number must be a multiple of 31: 0x7801 is 30721, or 31 *
    // 991.
    Bytes z = {0x78, 0x01};
    std::size_t at = 0;
    // The body runs at least once, so empty data still gets the one final block that a valid
    // stream needs.
    do {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        const bool last = at + n == raw.size();
        // The lowest bit marks the last block and the next two, both 0, mean stored. The rest of
        // the byte is padding, since a stored length starts on a byte boundary.
        z.push_back(last ? 1 : 0);
        Put16Le(&z, static_cast<std::uint32_t>(n));
        // The length is repeated with its bits inverted, and a decoder refuses the block if the
        // two do not match.
        Put16Le(&z, static_cast<std::uint32_t>(~n & 0xFFFFu));
        z.insert(z.end(), raw.begin() + static_cast<long>(at),
                 raw.begin() + static_cast<long>(at + n));
        at += n;
    } while (at < raw.size());
    // The Adler-32 checksum of the unpacked data, which closes the stream. The remainder is taken
    // after each byte, so the sums stay far below 32 bits.
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (std::uint8_t v : raw) {
        a = (a + v) % 65521u;
        b = (b + a) % 65521u;
    }
    Put32Be(&z, b << 16 | a);
    return z;
}

// The samples of one pixel at the style's depth, most significant first.
void PngPixelSamples(const PngStyle& style, SampleRgb c, std::uint8_t alpha, std::uint32_t index,
                     std::vector<std::uint32_t>* out) {
    const std::uint32_t top = (1u << style.depth) - 1u;
    // Rounds an 8-bit value to the nearest step of the depth. At depth 2, 170 gives (170 * 3 +
    // 127) / 255 = 2. At depth 16 it gives exactly v * 257, so 255 becomes 65535.
    auto scale = [&](std::uint8_t v) { return (v * top + 127u) / 255u; };
    switch (style.colorType) {
    case 0:
        // A grey picture takes its value from red alone, so the image must have three equal
        // channels.
        out->push_back(scale(c.red));
        break;
    case 3:
        out->push_back(index);
        break;
    case 4:
        out->push_back(scale(c.red));
        out->push_back(scale(alpha));
        break;
    case 2:
    case 6:
        out->push_back(scale(c.red));
        out->push_back(scale(c.green));
        out->push_back(scale(c.blue));
        if (style.colorType == 6) {
            out->push_back(scale(alpha));
        }
        break;
    default:
        break;
    }
}

// Filter-type-0 scanlines of the pixels (x0 + i * dx, y) for one pass row.
void PngScanline(const SampleImage& image, const PngStyle& style,
                 const std::function<std::uint8_t(int, int)>& alphaAt,
                 const std::vector<SampleRgb>& palette, int y, int x0, int dx, Bytes* raw) {
    // Each scanline starts with its filter type, and 0 means that the bytes are the samples
    // themselves.
    raw->push_back(0);
    std::vector<std::uint32_t> samples;
    for (int x = x0; x < image.width; x += dx) {
        const SampleRgb c = image.At(x, y);
        // Without an alpha function the pixel is opaque. The index counts only for palette
        // pictures.
        PngPixelSamples(style, c, alphaAt ? alphaAt(x, y) : 255, IndexOf(palette, c), &samples);
        // Replaces the alpha just added, which is the last sample in both of these colour types.
        // An 8-bit alpha widened by 257 goes from 32639 straight to 32896 and could not reach the
        // values next to one half.
        if (style.wideAlphaAt && style.depth == 16 &&
            (style.colorType == 4 || style.colorType == 6)) {
            samples.back() = style.wideAlphaAt(x, y);
        }
    }
    std::uint32_t acc = 0;
    int bits = 0;
    for (std::uint32_t s : samples) {
        if (style.depth == 16) {
            Put16Be(raw, s);
            continue;
        }
        // Depths of 1, 2, 4 and 8 divide a byte evenly, so the count meets 8 exactly and a sample
        // is not split between two bytes.
        acc = acc << style.depth | s;
        bits += style.depth;
        if (bits == 8) {
            raw->push_back(static_cast<std::uint8_t>(acc));
            acc = 0;
            bits = 0;
        }
    }
    // The last byte of a row is filled from its high end: 11 pixels of 1 bit leave 3 bits, which
    // move up by 5. The next scanline begins on a new byte.
    if (bits > 0) {
        raw->push_back(static_cast<std::uint8_t>(acc << (8 - bits)));
    }
}

// --- GIF ---

void PutBitsLsb(Bytes* out, std::uint32_t* acc, int* bits, std::uint32_t code, int width) {
    *acc |= code << *bits;
    *bits += width;
    // Codes fill a byte from its lowest bit up, as GIF wants: code 4 and then code 1, both 3 bits
    // wide, give 0x0C. Fewer than 8 bits stay behind, so the next code fits into the 32-bit
    // accumulator.
    while (*bits >= 8) {
        out->push_back(static_cast<std::uint8_t>(*acc & 0xFFu));
        *acc >>= 8;
        *bits -= 8;
    }
}

// The smallest number of bits whose power of two holds the entries, and at least 1, because a GIF
// colour table has no fewer than two colours: 1 and 2 entries give 1, 5 give 3.
int BitsFor(std::size_t entries) {
    int bits = 1;
    while ((std::size_t{1} << bits) < entries) {
        ++bits;
    }
    return bits;
}

// A GIF table has a power of two of entries, so the rest is filled with black. The indices of the
// real colours do not change.
void PutColorTable(Bytes* out, const std::vector<SampleRgb>& palette, int bits) {
    for (std::size_t i = 0; i < (std::size_t{1} << bits); ++i) {
        const SampleRgb c = i < palette.size() ? palette[i] : SampleRgb{0, 0, 0};
        out->push_back(c.red);
        out->push_back(c.green);
        out->push_back(c.blue);
    }
}

// --- JPEG ---

void PutMarkerSegment(Bytes* out, std::uint8_t marker, const Bytes& body) {
    out->push_back(0xFF);
    out->push_back(marker);
    // The length counts its own two bytes but not the marker before it.
    Put16Be(out, static_cast<std::uint32_t>(body.size() + 2));
    out->insert(out->end(), body.begin(), body.end());
}

// Writes a JPEG's entropy-coded bits, highest bit first, to the end of a byte string that the
// caller owns. Bits of an unfinished byte are held here, so Flush must come before a marker or any
// other byte is appended directly.
struct JpegBits {
    Bytes* out;
    std::uint32_t acc = 0;
    int bits = 0;
    void Put(std::uint32_t code, int width) {
        // A width of 0 writes nothing, which the end-of-band run of length 1 relies on.
        for (int i = width - 1; i >= 0; --i) {
            acc = acc << 1 | ((code >> i) & 1u);
            if (++bits == 8) {
                out->push_back(static_cast<std::uint8_t>(acc));
                // Inside the coded data an 0xFF would read as the start of a marker, so a zero
                // follows it to say that it is data.
                if (acc == 0xFF) {
                    out->push_back(0); // stuffed
                }
                acc = 0;
                bits = 0;
            }
        }
    }
    // Fills the open byte with one bits, as JPEG pads before a marker, and writes nothing on a
    // byte boundary. It goes through Put, so a byte that becomes 0xFF is stuffed like any other.
    void Flush() {
        while (bits != 0) {
            Put(1, 1);
        }
    }
};

} // namespace

SampleImage MakeImage(int width, int height,
                      const std::function<SampleRgb(int x, int y)>& colorAt) {
    SampleImage image;
    image.width = width;
    image.height = height;
    // Row by row from the top, the order that SampleImage::At and the encoders count on.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.pixels.push_back(colorAt(x, y));
        }
    }
    return image;
}

// The parts are file header, info header, masks if they stand apart, colour table, pixels. The
// pixels are encoded first because the headers carry their size.
Bytes EncodeBmp(const SampleImage& image, const BmpStyle& style) {
    const std::vector<SampleRgb> palette =
        style.bits <= 8 ? PaletteOf(image) : std::vector<SampleRgb>{};
    // A table has 2^bits entries unless the style names another number, which may be smaller than
    // the depth allows or larger than an index can reach.
    const std::uint32_t entries =
        style.bits > 8 ? 0
                       : static_cast<std::uint32_t>(style.paletteEntries > 0 ? style.paletteEntries
                                                                             : 1 << style.bits);
    const Bytes pixels = style.compression == 1 || style.compression == 2
                             ? BmpRowsRle(image, style, palette)
                             : BmpRowsUncompressed(image, style, palette);
    const std::uint32_t headerBytes = style.coreHeader ? 12 : (style.v5Header ? 124 : 40);
    // The 40-byte header has no room for the channel masks, so they follow it as 12 bytes. The
    // 124-byte header has fields for them.
    const bool masksAfter = style.compression == 3 && !style.v5Header;
    const std::uint32_t entryBytes = style.coreHeader ? 3 : 4;
    // An 8-bit picture with the plain header has its pixels at 14 + 40 + 256 * 4 = 1078, a 16-bit
    // one with bit fields at 14 + 40 + 12 = 66. This must agree with what is written below, or the
    // decoder starts at the wrong byte.
    const std::uint32_t offset = 14 + headerBytes + (masksAfter ? 12 : 0) + entries * entryBytes;
    Bytes b = {'B', 'M'};
    Put32Le(&b, offset + static_cast<std::uint32_t>(pixels.size()));
    Put32Le(&b, 0);
    Put32Le(&b, offset);
    Put32Le(&b, headerBytes);
    const std::uint32_t masks[3] = {0xF800, 0x07E0, 0x001F};
    const std::uint32_t masks32[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};
    const std::uint32_t* mask = style.bits == 16 ? masks : masks32;
    if (style.coreHeader) {
        Put16Le(&b, static_cast<std::uint32_t>(image.width));
        Put16Le(&b, static_cast<std::uint32_t>(image.height));
        Put16Le(&b, 1);
        Put16Le(&b, static_cast<std::uint32_t>(style.bits));
    } else {
        Put32Le(&b, static_cast<std::uint32_t>(image.width));
        // A negative height marks rows stored from the top down; as an unsigned number it keeps
        // the two's complement bits that the field needs.
        Put32Le(&b, static_cast<std::uint32_t>(style.topDown ? -image.height : image.height));
        Put16Le(&b, 1);
        Put16Le(&b, static_cast<std::uint32_t>(style.bits));
        Put32Le(&b, static_cast<std::uint32_t>(style.compression));
        Put32Le(&b, static_cast<std::uint32_t>(pixels.size()));
        // Pixels per metre in both directions, about 96 to the inch.
        Put32Le(&b, 3780);
        Put32Le(&b, 3780);
        // A count of 0 stands for the full table of 2^bits, so only an unusual size is stated.
        Put32Le(&b, style.paletteEntries > 0 ? entries : 0);
        Put32Le(&b, 0);
        if (style.v5Header) {
            for (int i = 0; i < 3; ++i) {
                Put32Le(&b, style.compression == 3 ? mask[i] : 0);
            }
            // The remaining fields of the long header are zero. The length compared includes the
            // 14 bytes of the file header.
            while (b.size() < 14 + headerBytes) {
                b.push_back(0);
            }
        }
    }
    if (masksAfter) {
        for (int i = 0; i < 3; ++i) {
            Put32Le(&b, mask[i]);
        }
    }
    // Entries beyond the image's own colours are black. If the table is smaller than the palette,
    // the later colours are cut and their indices point past it.
    for (std::uint32_t i = 0; i < entries; ++i) {
        const SampleRgb c = i < palette.size() ? palette[i] : SampleRgb{0, 0, 0};
        b.push_back(c.blue);
        b.push_back(c.green);
        b.push_back(c.red);
        // Entries have a fourth, unused byte except under the old 12-byte header, where they are 3
        // bytes long.
        if (!style.coreHeader) {
            b.push_back(0);
        }
    }
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

// A chunk is length, four letters of type, data and CRC. The length counts the data alone, while
// the CRC covers type and data; the start is therefore noted after the length.
void AppendPngChunk(Bytes* png, const char* type, const Bytes& data) {
    Put32Be(png, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = png->size();
    png->insert(png->end(), type, type + 4);
    png->insert(png->end(), data.begin(), data.end());
    const std::uint32_t crc = Crc32(png->data() + start, png->size() - start) ^ 0xFFFFFFFFu;
    Put32Be(png, crc);
}

// Writes the sizes as they are given, without comparing them to anything, and stops after the
// header chunk. The last three header bytes mean the standard compression, the standard filters
// and no interlacing.
Bytes PngSignatureAndHeader(std::uint32_t width, std::uint32_t height, int depth, int colorType) {
    Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Bytes ihdr;
    Put32Be(&ihdr, width);
    Put32Be(&ihdr, height);
    ihdr.push_back(static_cast<std::uint8_t>(depth));
    ihdr.push_back(static_cast<std::uint8_t>(colorType));
    ihdr.push_back(0);
    ihdr.push_back(0);
    ihdr.push_back(0);
    AppendPngChunk(&png, "IHDR", ihdr);
    return png;
}

Bytes EncodePng(const SampleImage& image, const PngStyle& style,
                const std::function<std::uint8_t(int x, int y)>& alphaAt) {
    Bytes png = PngSignatureAndHeader(static_cast<std::uint32_t>(image.width),
                                      static_cast<std::uint32_t>(image.height), style.depth,
                                      style.colorType);
    // Byte 28 is the last of the header's data: 8 bytes of signature, 8 of length and type, then
    // 12 data bytes before it.
    png[8 + 8 + 12] = style.interlaced ? 1 : 0;
    // The header's CRC again, now that the interlace byte may have changed.
    const std::uint32_t crc = Crc32(png.data() + 12, 17) ^ 0xFFFFFFFFu;
    // Cuts the file back to 29 bytes, which drops the old CRC. The new one was taken over 17
    // bytes, 4 of type and 13 of data.
    png.resize(8 + 8 + 13);
    Put32Be(&png, crc);
    const std::vector<SampleRgb> palette =
        style.colorType == 3 ? PaletteOf(image) : std::vector<SampleRgb>{};
    if (style.colorType == 3) {
        Bytes plte;
        for (const SampleRgb& c : palette) {
            plte.push_back(c.red);
            plte.push_back(c.green);
            plte.push_back(c.blue);
        }
        AppendPngChunk(&png, "PLTE", plte);
    }
    // The extra chunks go behind the palette and before the pixels. That is the place for a
    // palette's transparency, which a decoder can apply only once it knows the entries.
    for (const auto& chunk : style.chunks) {
        AppendPngChunk(&png, chunk.first.c_str(), chunk.second);
    }
    Bytes raw;
    if (!style.interlaced) {
        for (int y = 0; y < image.height; ++y) {
            PngScanline(image, style, alphaAt, palette, y, 0, 1, &raw);
        }
    } else {
        // The seven passes of Adam7: the first column and row of each and the steps between them.
        // In an 11 x 6 picture the first pass takes columns 0 and 8 of row 0, and the last takes
        // rows 1, 3 and 5 in full.
        const int x0[7] = {0, 4, 0, 2, 0, 1, 0};
        const int y0[7] = {0, 0, 4, 0, 2, 0, 1};
        const int dx[7] = {8, 8, 4, 4, 2, 2, 1};
        const int dy[7] = {8, 8, 8, 4, 4, 2, 2};
        for (int pass = 0; pass < 7; ++pass) {
            // Without this a narrow picture would get filter bytes for rows that have no pixels,
            // and the decoder would lose its place. A pass that starts below the picture needs no
            // such test, as its row loop does not run.
            if (x0[pass] >= image.width) {
                continue; // an empty pass has no rows at all
            }
            for (int y = y0[pass]; y < image.height; y += dy[pass]) {
                PngScanline(image, style, alphaAt, palette, y, x0[pass], dx[pass], &raw);
            }
        }
    }
    AppendPngChunk(&png, "IDAT", StoredZlib(raw));
    AppendPngChunk(&png, "IEND", {});
    return png;
}

Bytes GifLzwBlocks(const std::vector<std::uint8_t>& indices, int minCodeSize) {
    // Literal codes only, with a clear code before the table would grow the
    // code width: what every decoder reads and no table lookup can miss.
    const std::uint32_t clear = 1u << minCodeSize;
    // One bit more than the literals need, to make room for the clear code and the end code behind
    // it.
    const int width = minCodeSize + 1;
    // After a clear, each literal but the first adds an entry to the decoder's table, starting at
    // clear + 2. With a minimum of 8 bits, 253 literals fill it up to 510, short of the 512 at
    // which codes would grow to 10 bits. With 2 bits only one literal fits between clears. The
    // indices must all be below the clear code.
    const std::size_t perClear = std::max<std::size_t>(1, (std::size_t{1} << minCodeSize) - 3);
    Bytes lzw;
    std::uint32_t acc = 0;
    int bits = 0;
    for (std::size_t i = 0; i < indices.size(); ++i) {
        // True for the first index as well, so the stream opens with a clear code.
        if (i % perClear == 0) {
            PutBitsLsb(&lzw, &acc, &bits, clear, width);
        }
        PutBitsLsb(&lzw, &acc, &bits, indices[i], width);
    }
    // The end code is the one after clear. It is written even for no indices, so there is data for
    // at least one block.
    PutBitsLsb(&lzw, &acc, &bits, clear + 1, width);
    if (bits > 0) {
        lzw.push_back(static_cast<std::uint8_t>(acc & 0xFFu));
    }
    Bytes out = {static_cast<std::uint8_t>(minCodeSize)};
    // The coded bytes are cut into blocks of at most 255, each led by its length; a length of 0
    // ends the list.
    for (std::size_t at = 0; at < lzw.size(); at += 255) {
        const std::size_t n = std::min<std::size_t>(255, lzw.size() - at);
        out.push_back(static_cast<std::uint8_t>(n));
        out.insert(out.end(), lzw.begin() + static_cast<long>(at),
                   lzw.begin() + static_cast<long>(at + n));
    }
    out.push_back(0);
    return out;
}

Bytes EncodeGif(const SampleImage& image, const GifStyle& style) {
    const std::vector<SampleRgb> palette = PaletteOf(image);
    const int tableBits = BitsFor(palette.size());
    Bytes gif = {'G', 'I', 'F', '8', '9', 'a'};
    // The screen is as large as the image unless the style sets its own size, which may be larger
    // or smaller than the frame.
    Put16Le(&gif,
            static_cast<std::uint32_t>(style.screenWidth > 0 ? style.screenWidth : image.width));
    Put16Le(&gif,
            static_cast<std::uint32_t>(style.screenHeight > 0 ? style.screenHeight : image.height));
    // The top bit announces a global table and the low three bits hold its size as a power of two
    // less one: five colours need 3 bits, so the byte is 0x82 and the table has 8 entries.
    gif.push_back(static_cast<std::uint8_t>(style.localTable ? 0 : 0x80 | (tableBits - 1)));
    gif.push_back(0);
    gif.push_back(0);
    if (!style.localTable) {
        PutColorTable(&gif, palette, tableBits);
    }
    // The control block must stand before the frame that it applies to. Its flag 1 says that the
    // transparent index counts, and the index follows PaletteOf's order of first appearance.
    if (style.transparentIndex >= 0) {
        gif.insert(gif.end(),
                   {0x21, 0xF9, 4, 1, 0, 0, static_cast<std::uint8_t>(style.transparentIndex), 0});
    }
    gif.push_back(0x2C);
    Put16Le(&gif, static_cast<std::uint32_t>(style.left));
    Put16Le(&gif, static_cast<std::uint32_t>(style.top));
    Put16Le(&gif, static_cast<std::uint32_t>(image.width));
    Put16Le(&gif, static_cast<std::uint32_t>(image.height));
    gif.push_back(static_cast<std::uint8_t>((style.localTable ? 0x80 | (tableBits - 1) : 0) |
                                            (style.interlaced ? 0x40 : 0)));
    if (style.localTable) {
        PutColorTable(&gif, palette, tableBits);
    }
    std::vector<int> rows;
    if (style.interlaced) {
        // Interlaced rows are stored in four passes, given here as first row and step. Six rows
        // come in the order 0, 4, 2, 1, 3, 5.
        for (const auto& pass : {std::pair<int, int>{0, 8}, {4, 8}, {2, 4}, {1, 2}}) {
            for (int y = pass.first; y < image.height; y += pass.second) {
                rows.push_back(y);
            }
        }
    } else {
        for (int y = 0; y < image.height; ++y) {
            rows.push_back(y);
        }
    }
    std::vector<std::uint8_t> indices;
    for (int y : rows) {
        for (int x = 0; x < image.width; ++x) {
            indices.push_back(static_cast<std::uint8_t>(IndexOf(palette, image.At(x, y))));
        }
    }
    // GIF allows no minimum code size below 2, even for two colours. Extra bits make the codes
    // wider than the table needs, which a decoder must accept.
    const Bytes data = GifLzwBlocks(indices, std::max(2, tableBits + style.extraCodeBits));
    gif.insert(gif.end(), data.begin(), data.end());
    if (style.secondFrame) {
        // The whole image again, every index one further on: a game shows
        // the first frame only.
        gif.insert(gif.end(), {0x21, 0xF9, 4, 0, 10, 0, 0, 0});
        gif.push_back(0x2C);
        Put16Le(&gif, static_cast<std::uint32_t>(style.left));
        Put16Le(&gif, static_cast<std::uint32_t>(style.top));
        Put16Le(&gif, static_cast<std::uint32_t>(image.width));
        Put16Le(&gif, static_cast<std::uint32_t>(image.height));
        gif.push_back(static_cast<std::uint8_t>(0x80 | (tableBits - 1)));
        std::vector<SampleRgb> other = palette;
        // The table moves on by one entry and the indices stay the same, so the second frame
        // differs from the first in every pixel of an image with distinct colours. A decoder that
        // shows the wrong frame fails the comparison.
        std::rotate(other.begin(), other.begin() + 1, other.end());
        PutColorTable(&gif, other, tableBits);
        const Bytes more = GifLzwBlocks(indices, std::max(2, tableBits));
        gif.insert(gif.end(), more.begin(), more.end());
    }
    gif.push_back(0x3B);
    return gif;
}

Bytes EncodeBlockJpeg(int width, int height, int components,
                      const std::function<JpegBlockValue(int blockX, int blockY)>& valueAt,
                      int restartInterval) {
    // The picture is made of 8 x 8 blocks of one value each: only the average of a block, its DC
    // coefficient, is coded, so the decoded pixels are known but for rounding. There is room for
    // at most three components.
    Bytes jpeg = {0xFF, 0xD8};
    Bytes dqt = {0x00};
    // A quantisation table of ones keeps the coefficients as they are.
    dqt.insert(dqt.end(), 64, 1);
    PutMarkerSegment(&jpeg, 0xDB, dqt);
    Bytes sof = {8};
    Put16Be(&sof, static_cast<std::uint32_t>(height));
    Put16Be(&sof, static_cast<std::uint32_t>(width));
    sof.push_back(static_cast<std::uint8_t>(components));
    for (int c = 0; c < components; ++c) {
        // All components are sampled 1 x 1, so the colour channels have full resolution and one
        // coding unit holds one block of each component.
        sof.insert(sof.end(), {static_cast<std::uint8_t>(c + 1), 0x11, 0});
    }
    PutMarkerSegment(&jpeg, 0xC0, sof);
    // DC: categories 0 to 11, each a 4-bit code; AC: only end-of-block, "0".
    Bytes dht = {0x00, 0, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (std::uint8_t category = 0; category < 12; ++category) {
        dht.push_back(category);
    }
    dht.insert(dht.end(), {0x10, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00});
    PutMarkerSegment(&jpeg, 0xC4, dht);
    if (restartInterval > 0) {
        Bytes dri;
        Put16Be(&dri, static_cast<std::uint32_t>(restartInterval));
        PutMarkerSegment(&jpeg, 0xDD, dri);
    }
    Bytes sos = {static_cast<std::uint8_t>(components)};
    for (int c = 0; c < components; ++c) {
        sos.insert(sos.end(), {static_cast<std::uint8_t>(c + 1), 0x00});
    }
    sos.insert(sos.end(), {0, 63, 0});
    PutMarkerSegment(&jpeg, 0xDA, sos);
    JpegBits bits{&jpeg};
    int previous[3] = {0, 0, 0};
    // A started block counts as a whole one: 21 pixels need 3 columns, and the decoder cuts off
    // the surplus.
    const int columns = (width + 7) / 8;
    const int rows = (height + 7) / 8;
    int mcu = 0;
    int restarts = 0;
    for (int by = 0; by < rows; ++by) {
        for (int bx = 0; bx < columns; ++bx, ++mcu) {
            // At a restart the open byte is filled up, a marker numbered 0 to 7 in turn is
            // written, and the predictions go back to 0. The decoder resets its own at the marker,
            // so keeping the old ones here would shift all later blocks.
            if (restartInterval > 0 && mcu > 0 && mcu % restartInterval == 0) {
                bits.Flush();
                jpeg.push_back(0xFF);
                jpeg.push_back(static_cast<std::uint8_t>(0xD0 + (restarts++ % 8)));
                previous[0] = previous[1] = previous[2] = 0;
            }
            const JpegBlockValue value = valueAt(bx, by);
            for (int c = 0; c < components; ++c) {
                // Quantisation 1: the DC coefficient is 8 times the level-shifted value.
                const int dc = (value.c[c] - 128) * 8;
                // Only the change from the same component's previous block is coded. Values from 0
                // to 255 give coefficients from -1024 to 1016, so a change is at most 2040 and its
                // category at most 11, the last one in the table.
                const int diff = dc - previous[c];
                previous[c] = dc;
                const int magnitude = diff < 0 ? -diff : diff;
                int category = 0;
                // The category is the number of bits in the magnitude: 704 lies between 512 and
                // 1023 and gives 10. No change gives 0 and needs no further bits.
                while ((1 << category) <= magnitude) {
                    ++category;
                }
                bits.Put(static_cast<std::uint32_t>(category), 4);
                if (category > 0) {
                    // Negative changes are stored shifted up so that their top bit is 0. A first
                    // block of value 40 has the change (40 - 128) * 8 = -704, category 10, and is
                    // sent as -704 + 1023 = 319.
                    const int extra = diff < 0 ? diff + (1 << category) - 1 : diff;
                    bits.Put(static_cast<std::uint32_t>(extra), category);
                }
                bits.Put(0, 1); // end of block
            }
        }
    }
    bits.Flush();
    jpeg.push_back(0xFF);
    jpeg.push_back(0xD9);
    return jpeg;
}

// Makes a progressive grey picture with very many scans that say nothing: all coefficients stay 0.
// A small file thus makes a decoder go over all the blocks a hundred times.
Bytes EncodeManyScanJpeg(int width, int height) {
    Bytes jpeg = {0xFF, 0xD8};
    Bytes dqt = {0x00};
    dqt.insert(dqt.end(), 64, 1);
    PutMarkerSegment(&jpeg, 0xDB, dqt);
    Bytes sof = {8};
    Put16Be(&sof, static_cast<std::uint32_t>(height));
    Put16Be(&sof, static_cast<std::uint32_t>(width));
    sof.insert(sof.end(), {1, 1, 0x11, 0});
    PutMarkerSegment(&jpeg, 0xC2, sof); // progressive
    // DC: category 0 only, code "0". AC: the end-of-band runs EOB0 to EOB14,
    // code r in 4 bits for EOBr.
    Bytes dht = {0x00, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00};
    dht.insert(dht.end(), {0x10, 0, 0, 0, 15, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // The symbol has the run class in its high half and 0 in its low half, which makes it an
    // end-of-band run and not a coefficient.
    for (std::uint8_t r = 0; r < 15; ++r) {
        dht.push_back(static_cast<std::uint8_t>(r << 4));
    }
    PutMarkerSegment(&jpeg, 0xC4, dht);
    const long blocks = static_cast<long>((width + 7) / 8) * ((height + 7) / 8);
    // The 100 scans a decoder takes: the DC's top bits, then its 13 lower bits
    // one scan each; the first 23 AC coefficients in two scans each (all but
    // the lowest bit, then that bit), the other 40 in one.
    struct Scan {
        int band;
        int high; // Ah: the bits sent before
        int low;  // Al: the bits left for later
    };
    // The first scan sends the DC without its 13 lowest bits. With the 13 scans that add them, 46
    // for the first 23 AC bands and 40 for the others, the list comes to 100.
    std::vector<Scan> scans = {{0, 0, 13}};
    for (int low = 12; low >= 0; --low) {
        scans.push_back({0, low + 1, low});
    }
    for (int band = 1; band < 64; ++band) {
        scans.push_back({band, 0, band <= 23 ? 1 : 0});
        if (band <= 23) {
            scans.push_back({band, 1, 0});
        }
    }
    for (const Scan& scan : scans) {
        const auto band = static_cast<std::uint8_t>(scan.band);
        // The band is both the first and the last coefficient of the scan. The final byte holds
        // the high and low bit positions, four bits each.
        PutMarkerSegment(
            &jpeg, 0xDA,
            {1, 1, 0x00, band, band, static_cast<std::uint8_t>(scan.high << 4 | scan.low)});
        // A new writer for each scan, since the coded data of a scan starts on a byte boundary
        // behind its header.
        JpegBits bits{&jpeg};
        if (scan.band == 0) {
            // The first DC scan: no change from the last block ("0"); each
            // later one: the block's next bit, 0.
            for (long b = 0; b < blocks; ++b) {
                bits.Put(0, 1);
            }
        } else {
            // Every block empty in this band: runs of at most 32767 blocks.
            for (long left = blocks; left > 0;) {
                const long run = left < 32767 ? left : 32767;
                int r = 0;
                // Finds the class r whose runs go from 2^r to 2^(r+1) - 1. The rest is sent in r
                // bits: a run of 1000 is class 9 with 488 added to 512. The longest run, 32767, is
                // class 14, the last in the table. The second scan of a band is coded the same
                // way, as no earlier coefficient needs a correction bit.
                while ((2L << r) <= run) {
                    ++r;
                }
                bits.Put(static_cast<std::uint32_t>(r), 4);
                bits.Put(static_cast<std::uint32_t>(run - (1L << r)), r);
                left -= run;
            }
        }
        bits.Flush();
    }
    jpeg.push_back(0xFF);
    jpeg.push_back(0xD9);
    return jpeg;
}

SampleRgb RgbOfYcc(int y, int cb, int cr) {
    // Rounds first and then limits to a byte, because valid triples can leave the RGB range: (40,
    // 100, 160) gives red 85, green 27 and a blue of about -10, which becomes 0.
    auto clamp = [](double v) {
        const long r = std::lround(v);
        return static_cast<std::uint8_t>(r < 0 ? 0 : (r > 255 ? 255 : r));
    };
    return SampleRgb{clamp(y + 1.402 * (cr - 128)),
                     clamp(y - 0.344136 * (cb - 128) - 0.714136 * (cr - 128)),
                     clamp(y + 1.772 * (cb - 128))};
}

// Puts an APP1 segment directly behind the start marker and leaves the rest of the file unchanged.
// The byte order applies to the TIFF part only; the segment's own length is high byte first in
// both cases.
Bytes WithExifOrientation(const Bytes& jpeg, int orientation, bool bigEndian) {
    auto put16 = [bigEndian](Bytes* b, std::uint32_t v) {
        if (bigEndian) {
            b->push_back(static_cast<std::uint8_t>(v >> 8));
            b->push_back(static_cast<std::uint8_t>(v));
        } else {
            Put16Le(b, v);
        }
    };
    // The order of the two halves changes along with the order of the bytes inside them.
    auto put32 = [&](Bytes* b, std::uint32_t v) {
        if (bigEndian) {
            put16(b, v >> 16);
            put16(b, v & 0xFFFFu);
        } else {
            put16(b, v & 0xFFFFu);
            put16(b, v >> 16);
        }
    };
    Bytes exif = {'E', 'x', 'i', 'f', 0, 0};
    exif.push_back(bigEndian ? 'M' : 'I');
    exif.push_back(bigEndian ? 'M' : 'I');
    put16(&exif, 42);
    // The directory's offset, counted from the byte order mark and not from the start of the
    // segment: it follows the 8-byte header directly.
    put32(&exif, 8);
    // Two entries: a resolution unit first, so the orientation is not the
    // only one read, then the orientation; no next directory.
    put16(&exif, 2);
    put16(&exif, 0x0128);
    put16(&exif, 3);
    put32(&exif, 1);
    put16(&exif, 2);
    put16(&exif, 0);
    put16(&exif, 0x0112);
    put16(&exif, 3);
    put32(&exif, 1);
    // The value field has 4 bytes and a 16-bit value lies in its first two, whatever the byte
    // order, so the padding comes after it.
    put16(&exif, static_cast<std::uint32_t>(orientation));
    put16(&exif, 0);
    put32(&exif, 0);
    // Takes for granted that the file begins with the two bytes of the start marker.
    Bytes out(jpeg.begin(), jpeg.begin() + 2);
    out.push_back(0xFF);
    out.push_back(0xE1);
    out.push_back(static_cast<std::uint8_t>((exif.size() + 2) >> 8));
    out.push_back(static_cast<std::uint8_t>(exif.size() + 2));
    out.insert(out.end(), exif.begin(), exif.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

// Each sample holds a file name, the file, the expected pixels and a tolerance. Samples with
// transparent pixels also carry a flag for each pixel. The tolerance is 0 for BMP, PNG and GIF,
// which lose nothing, and 1 or 2 for JPEG.
std::vector<PictureSample> PictureSamples() {
    std::vector<PictureSample> samples;
    // Every pixel tells its place; a flip, shift or channel swap shows.
    const SampleImage rich = MakeImage(13, 7, [](int x, int y) {
        return SampleRgb{static_cast<std::uint8_t>(x * 19), static_cast<std::uint8_t>(y * 36),
                         static_cast<std::uint8_t>(255 - x * 7 - y * 3)};
    });
    auto paletted = [](int colours) {
        return MakeImage(11, 6, [colours](int x, int y) {
            // The image has 66 pixels, so a request for 200 colours gives at most 66 of them.
            // Different numbers give different colours, because the odd factor 37 does not repeat
            // a red value within 256 steps.
            const int i = (x * 5 + y * 3) % colours;
            return SampleRgb{static_cast<std::uint8_t>(i * 37 % 256),
                             static_cast<std::uint8_t>(i * 91 % 256),
                             static_cast<std::uint8_t>(255 - i * 13 % 256)};
        });
    };
    // Runs of one colour with single pixels between: RLE's two modes.
    const SampleImage runs = MakeImage(23, 5, [](int x, int y) {
        // The left 8 columns are one colour, the next 6 change from pixel to pixel, and the last 9
        // depend on the row alone. There are no more than five colours, so the same image fits
        // RLE4.
        const int i = x < 8 ? 1 : (x < 14 ? (x + y) % 5 : 3 + (y % 2));
        return SampleRgb{static_cast<std::uint8_t>(i * 50), static_cast<std::uint8_t>(200 - i * 30),
                         static_cast<std::uint8_t>(i * 20)};
    });
    const SampleImage grey = MakeImage(9, 5, [](int x, int y) {
        const auto v = static_cast<std::uint8_t>((x * 31 + y * 17) % 256);
        return SampleRgb{v, v, v};
    });
    auto greyOfDepth = [](int depth) {
        const int top = (1 << depth) - 1;
        return MakeImage(10, 4, [top](int x, int y) {
            // Spreads the levels of the depth evenly over 0 to 255: depth 2 has 0, 85, 170 and
            // 255. 255 is divisible by 1, 3 and 15, so nothing is rounded and the encoder finds
            // the same level again.
            const auto v = static_cast<std::uint8_t>(((x + y) % (top + 1)) * 255 / top);
            return SampleRgb{v, v, v};
        });
    };
    // Quantised to what 5 or 6 bits hold, so 16-bit pixels decode exactly.
    auto fiveSixFive = [](bool greenSix) {
        return MakeImage(7, 3, [greenSix](int x, int y) {
            const int r = (x * 4) % 32;
            const int g = greenSix ? (y * 21) % 64 : (y * 10) % 32;
            const int b = (31 - x * 3) % 32;
            const int gTop = greenSix ? 63 : 31;
            // Widened with rounding, as the decoder is expected to do it. Level 4 of 31 becomes
            // 33, and the encoder's shift by 3 gives back 4.
            return SampleRgb{static_cast<std::uint8_t>((r * 255 + 15) / 31),
                             static_cast<std::uint8_t>((g * 255 + gTop / 2) / gTop),
                             static_cast<std::uint8_t>((b * 255 + 15) / 31)};
        });
    };
    auto bmp = [&](const char* name, const SampleImage& image, BmpStyle style) {
        samples.push_back({std::string(name) + ".bmp", EncodeBmp(image, style), image, 0});
    };
    // The braces give, in order, the bits, the compression, top-down rows, the old core header,
    // the long V5 header and the number of palette entries.
    bmp("bmp24", rich, {});
    bmp("bmp24_top_down", rich, {24, 0, true});
    bmp("bmp32", rich, {32});
    bmp("bmp32_bit_fields", rich, {32, 3});
    bmp("bmp32_v5_bit_fields", rich, {32, 3, false, false, true});
    bmp("bmp16_555", fiveSixFive(false), {16});
    bmp("bmp16_565_bit_fields", fiveSixFive(true), {16, 3});
    bmp("bmp8", paletted(200), {8});
    bmp("bmp8_short_palette", paletted(7), {8, 0, false, false, false, 7});
    // The table holds more entries than 8 bits can index. The pixels start behind all 300 of them,
    // at byte 1254, so a decoder that skips only 256 reads colours as pixels.
    bmp("bmp8_palette_of_300", paletted(200), {8, 0, false, false, false, 300});
    bmp("bmp8_top_down", paletted(30), {8, 0, true});
    bmp("bmp4", paletted(16), {4});
    bmp("bmp1", paletted(2), {1});
    bmp("bmp8_core_header", paletted(40), {8, 0, false, true});
    bmp("bmp24_core_header", rich, {24, 0, false, true});
    bmp("bmp_rle8", runs, {8, 1});
    bmp("bmp_rle4", runs, {4, 2});

    auto png = [&](const char* name, const SampleImage& image, PngStyle style) {
        samples.push_back({std::string(name) + ".png", EncodePng(image, style), image, 0});
    };
    // The braces begin with the colour type and the bit depth. The types are 0 for grey, 2 for
    // RGB, 3 for a palette, 4 for grey with alpha and 6 for RGB with alpha.
    png("png_rgb8", rich, {2, 8});
    png("png_rgb16", rich, {2, 16});
    png("png_rgb8_interlaced", rich, {2, 8, true});
    png("png_rgb16_interlaced", rich, {2, 16, true});
    png("png_palette8", paletted(200), {3, 8});
    png("png_palette4", paletted(16), {3, 4});
    png("png_palette1_interlaced", paletted(2), {3, 1, true});
    png("png_grey8", grey, {0, 8});
    png("png_grey1", greyOfDepth(1), {0, 1});
    png("png_grey2", greyOfDepth(2), {0, 2});
    png("png_grey4_interlaced", greyOfDepth(4), {0, 4, true});
    png("png_grey16", grey, {0, 16});
    // Alpha does not change the colours the game draws.
    const auto halfAlpha = [](int x, int) { return static_cast<std::uint8_t>(x % 2 ? 128 : 255); };
    // The alphas are 128 and 255, neither below half, so no pixel is hidden and the flags stay
    // empty.
    samples.push_back({"png_rgba8.png", EncodePng(rich, {6, 8}, halfAlpha), rich, 0});
    samples.push_back({"png_grey_alpha8.png", EncodePng(grey, {4, 8}, halfAlpha), grey, 0});
    // Sixteen bits are scaled to eight as stored.
    samples.push_back({"png_rgba16.png", EncodePng(rich, {6, 16}, halfAlpha), rich, 0});

    // Transparency as the file says: alpha below half, a tRNS colour, a
    // palette's alphas. Transparent pixels come out all zero.
    auto hide = [](const SampleImage& image, const std::function<bool(int, int)>& hiddenAt) {
        // Starts from the whole image and blanks the hidden pixels in the copy. Name and bytes are
        // left for the caller to fill in.
        PictureSample sample{"", {}, image, 0};
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const bool hidden = hiddenAt(x, y);
                sample.hidden.push_back(hidden);
                if (hidden) {
                    sample.expected.pixels[static_cast<std::size_t>(y * image.width + x)] = {0, 0,
                                                                                             0};
                }
            }
        }
        return sample;
    };
    auto pngHiding = [&](const char* name, const SampleImage& image, const PngStyle& style,
                         const std::function<std::uint8_t(int, int)>& alphaAt,
                         const std::function<bool(int, int)>& hiddenAt) {
        // Only the expectation is blanked. The file is encoded from the full image, so the hidden
        // pixels still have their colours in it and the decoder has to clear them.
        PictureSample sample = hide(image, hiddenAt);
        sample.name = std::string(name) + ".png";
        sample.bytes = EncodePng(image, style, alphaAt);
        samples.push_back(sample);
    };
    // Two steps on each side of the limit: 0 and 127 are hidden, 128 and 255 shown. In the 16-bit
    // file 127 becomes 32639 and 128 becomes 32896, so the same columns are hidden.
    const auto steppedAlpha = [](int x, int) {
        const std::uint8_t steps[4] = {0, 127, 128, 255};
        return steps[x % 4];
    };
    const auto belowHalf = [](int x, int) { return x % 4 < 2; };
    pngHiding("png_rgba8_alpha_steps", rich, {6, 8}, steppedAlpha, belowHalf);
    pngHiding("png_rgba16_alpha_steps", rich, {6, 16}, steppedAlpha, belowHalf);
    pngHiding("png_grey_alpha8_steps", grey, {4, 8}, steppedAlpha, belowHalf);
    // Half of sixteen bits: 32767 is below it, 32768 is not.
    PngStyle wideSteps{6, 16};
    wideSteps.wideAlphaAt = [](int x, int) {
        const std::uint16_t steps[4] = {0, 32767, 32768, 65535};
        return steps[x % 4];
    };
    pngHiding("png_rgba16_alpha_at_half", rich, wideSteps, nullptr, belowHalf);
    wideSteps.colorType = 4;
    pngHiding("png_grey_alpha16_alpha_at_half", grey, wideSteps, nullptr, belowHalf);
    const SampleImage five = paletted(5);
    const SampleRgb keyColour = five.At(0, 0);
    const auto isKey = [&](int x, int y) { return five.At(x, y) == keyColour; };
    // A transparent RGB colour is stored as three 16-bit numbers, high byte first, even when the
    // samples have 8 bits; the high bytes are then 0.
    const Bytes rgbKey8 = {0, keyColour.red, 0, keyColour.green, 0, keyColour.blue};
    pngHiding("png_rgb8_trns", five, {2, 8, false, {{"tRNS", rgbKey8}}}, nullptr, isKey);
    // Sixteen-bit samples are the 8-bit ones times 257; the key is compared
    // on all sixteen bits, so one step off hides nothing.
    auto wide = [](std::uint8_t v, int plus) {
        // With nothing added, 255 gives 65535, the same value that the encoder writes for a 16-bit
        // sample, so the key matches exactly.
        const std::uint32_t w = v * 257u + static_cast<std::uint32_t>(plus);
        return Bytes{static_cast<std::uint8_t>(w >> 8), static_cast<std::uint8_t>(w)};
    };
    auto rgbKey16 = [&](int plus) {
        Bytes key;
        for (std::uint8_t v : {keyColour.red, keyColour.green, keyColour.blue}) {
            const Bytes w = wide(v, plus);
            key.insert(key.end(), w.begin(), w.end());
        }
        return key;
    };
    pngHiding("png_rgb16_trns", five, {2, 16, false, {{"tRNS", rgbKey16(0)}}}, nullptr, isKey);
    pngHiding("png_rgb16_trns_one_off", five, {2, 16, false, {{"tRNS", rgbKey16(1)}}}, nullptr,
              [](int, int) { return false; });
    const SampleImage grey2 = greyOfDepth(2);
    // Grey 2 of 3 is 170 once widened.
    pngHiding("png_grey2_trns", grey2, {0, 2, false, {{"tRNS", {0, 2}}}}, nullptr,
              [&](int x, int y) { return grey2.At(x, y).red == 170; });
    // A key at the depth's largest value: grey 3 of 3, and white in RGB.
    pngHiding("png_grey2_trns_largest", grey2, {0, 2, false, {{"tRNS", {0, 3}}}}, nullptr,
              [&](int x, int y) { return grey2.At(x, y).red == 255; });
    const SampleImage someWhite = MakeImage(6, 3, [](int x, int y) {
        // The other colours share red and green with white and differ in blue alone, so a decoder
        // must compare all three channels before it hides a pixel.
        return (x + y) % 3 == 0 ? SampleRgb{255, 255, 255}
                                : SampleRgb{255, 255, static_cast<std::uint8_t>(40 * x)};
    });
    pngHiding("png_rgb8_trns_white", someWhite, {2, 8, false, {{"tRNS", {0, 255, 0, 255, 0, 255}}}},
              nullptr, [&](int x, int y) { return (x + y) % 3 == 0; });
    // The key is the grey at (3, 1), 3 * 31 + 17 = 110.
    pngHiding("png_grey8_trns", grey, {0, 8, false, {{"tRNS", {0, grey.At(3, 1).red}}}}, nullptr,
              [&](int x, int y) { return grey.At(x, y) == grey.At(3, 1); });
    // A palette's alphas: entry 0 clear, 1 just below half, 2 at half.
    pngHiding("png_palette8_trns", five, {3, 8, false, {{"tRNS", {0, 127, 128}}}}, nullptr,
              [&](int x, int y) {
                  // The list has three alphas for five entries. The entries without one are
                  // opaque, so only the first two colours disappear.
                  const SampleRgb c = five.At(x, y);
                  return c == five.pixels[0] || c == PaletteOf(five)[1];
              });
    // Gamma is not applied: the samples come back as stored, whatever the
    // file says of its colour space.
    png("png_gamma_1_0", rich, {2, 8, false, {{"gAMA", {0, 1, 0x86, 0xA0}}}});
    // The chunk stores gamma times 100000: 0x61A8 is 25000, or 0.25. Applied, it would change most
    // samples visibly.
    png("png_gamma_0_25_rgb16", rich, {2, 16, false, {{"gAMA", {0, 0, 0x61, 0xA8}}}});
    png("png_srgb", rich, {2, 8, false, {{"sRGB", {0}}}});

    auto gif = [&](const char* name, const SampleImage& image, GifStyle style) {
        // The transparent index shows nothing.
        const std::vector<SampleRgb> palette = PaletteOf(image);
        // An index of -1 means that nothing is transparent, and the sign is tested before the
        // number is compared as unsigned.
        PictureSample sample = hide(image, [&](int x, int y) {
            return style.transparentIndex >= 0 &&
                   IndexOf(palette, image.At(x, y)) ==
                       static_cast<std::uint32_t>(style.transparentIndex);
        });
        sample.name = std::string(name) + ".gif";
        sample.bytes = EncodeGif(image, style);
        samples.push_back(sample);
    };
    gif("gif", paletted(200), {});
    // The braces give, in order, interlacing, a local table, the transparent index, extra code
    // bits, the screen's width and height, the frame's left and top, and a second frame.
    gif("gif_interlaced", paletted(20), {true});
    gif("gif_local_table", paletted(5), {false, true});
    gif("gif_transparent", paletted(4), {false, false, 2});
    gif("gif_two_colours", paletted(2), {});
    // Three colours need 2 bits, so the 4 extra ones make a minimum code size of 6 and codes of 7
    // bits.
    gif("gif_wide_codes", paletted(3), {false, false, -1, 4});
    gif("gif_animated", paletted(6), {false, false, -1, 0, 0, 0, 0, 0, true});
    // A first frame smaller than its screen lies on it, the rest of the
    // screen transparent; one that does not fit is shown alone.
    {
        const SampleImage frame = paletted(7);
        const SampleImage screen = MakeImage(48, 32, [&](int x, int y) {
            // The 11 x 6 frame covers columns 10 to 20 and rows 8 to 13 of the 48 x 32 screen.
            const bool inside = x >= 10 && x < 10 + frame.width && y >= 8 && y < 8 + frame.height;
            return inside ? frame.At(x - 10, y - 8) : SampleRgb{0, 0, 0};
        });
        PictureSample placed = hide(screen, [&](int x, int y) {
            return !(x >= 10 && x < 10 + frame.width && y >= 8 && y < 8 + frame.height);
        });
        placed.name = "gif_smaller_first_frame.gif";
        placed.bytes = EncodeGif(frame, {false, false, -1, 0, 48, 32, 10, 8, true});
        samples.push_back(placed);
        // From (2, 2) the frame would reach column 12 of a screen 8 wide, so the expected picture
        // is the 11 x 6 frame itself.
        gif("gif_frame_past_screen", frame, {false, true, -1, 0, 8, 8, 2, 2});
        // Its transparent index on the screen shows nothing either.
        const std::vector<SampleRgb> palette = PaletteOf(frame);
        PictureSample both = hide(screen, [&](int x, int y) {
            const bool inside = x >= 10 && x < 10 + frame.width && y >= 8 && y < 8 + frame.height;
            return !inside || frame.At(x - 10, y - 8) == palette[1];
        });
        both.name = "gif_smaller_frame_transparent.gif";
        both.bytes = EncodeGif(frame, {false, false, 1, 0, 48, 32, 10, 8});
        samples.push_back(both);
    }
    gif("gif_interlaced_tall",
        MakeImage(3, 19,
                  [](int x, int y) {
                      // Red tells the row apart, up to 18 * 13 = 234. With 19 rows each of the
                      // four interlace passes has several rows, so a wrong order cannot go
                      // unnoticed.
                      return SampleRgb{static_cast<std::uint8_t>(y * 13),
                                       static_cast<std::uint8_t>(x * 80), 7};
                  }),
        {true});

    // JPEG: one value per 8 x 8 block.
    auto jpegBlocks = [](int bx, int by) {
        // The encoder and the expected image both call this function. In the widest sample the sum
        // reaches 260 and wraps to 4 in a byte, on both sides alike.
        return JpegBlockValue{{static_cast<std::uint8_t>(40 + bx * 50 + by * 20),
                               static_cast<std::uint8_t>(100 + bx * 10),
                               static_cast<std::uint8_t>(160 - by * 15)}};
    };
    auto jpegExpected = [&](int width, int height, int components) {
        return MakeImage(width, height, [&, components](int x, int y) {
            const JpegBlockValue v = jpegBlocks(x / 8, y / 8);
            // With one component only the first value is coded, and it shows as grey.
            return components == 1 ? SampleRgb{v.c[0], v.c[0], v.c[0]}
                                   : RgbOfYcc(v.c[0], v.c[1], v.c[2]);
        });
    };
    samples.push_back(
        {"jpeg_grey.jpg", EncodeBlockJpeg(24, 16, 1, jpegBlocks), jpegExpected(24, 16, 1), 1});
    samples.push_back(
        {"jpeg_colour.jpg", EncodeBlockJpeg(32, 24, 3, jpegBlocks), jpegExpected(32, 24, 3), 2});
    // Sizes that are no multiple of 8, and restart markers every two blocks.
    samples.push_back(
        {"jpeg_odd_size.jpg", EncodeBlockJpeg(21, 13, 3, jpegBlocks), jpegExpected(21, 13, 3), 2});
    // Five by two blocks with a restart after every second one make four markers, the first of
    // them in the middle of a row of blocks.
    samples.push_back({"jpeg_restarts.jpg", EncodeBlockJpeg(40, 16, 3, jpegBlocks, 2),
                       jpegExpected(40, 16, 3), 2});
    // EXIF orientations: which side of the shown picture the stored first
    // row and first column lie along, as the tag's definition puts it.
    enum Side { Top, Bottom, Left, Right };
    struct Orientation {
        int value;
        Side firstRow;
        Side firstColumn;
    };
    const Orientation orientations[] = {{1, Top, Left},     {2, Top, Right},  {3, Bottom, Right},
                                        {4, Bottom, Left},  {5, Left, Top},   {6, Right, Top},
                                        {7, Right, Bottom}, {8, Left, Bottom}};
    const SampleImage stored = jpegExpected(24, 16, 3);
    for (const Orientation& o : orientations) {
        // When the stored first row lies along the left or right side, the picture is turned and
        // its sides change places: 24 x 16 is shown as 16 x 24.
        const bool onSide = o.firstRow == Left || o.firstRow == Right;
        const int w = onSide ? stored.height : stored.width;
        const int h = onSide ? stored.width : stored.height;
        SampleImage shown = MakeImage(w, h, [](int, int) { return SampleRgb{0, 0, 0}; });
        for (int sy = 0; sy < stored.height; ++sy) {
            for (int sx = 0; sx < stored.width; ++sx) {
                // Stored row sy lies sy steps in from its side, column sx
                // sx steps in from its own.
                int x = 0;
                int y = 0;
                if (onSide) {
                    // For value 6 the first row lies on the right and the first column on top:
                    // stored pixel (0, 0) goes to (15, 0), and (5, 0) to (15, 5), a quarter turn
                    // clockwise.
                    x = o.firstRow == Left ? sy : w - 1 - sy;
                    y = o.firstColumn == Top ? sx : h - 1 - sx;
                } else {
                    y = o.firstRow == Top ? sy : h - 1 - sy;
                    x = o.firstColumn == Left ? sx : w - 1 - sx;
                }
                // Each stored pixel has a place of its own in the shown picture, so the black fill
                // is overwritten completely.
                shown.pixels[static_cast<std::size_t>(y * w + x)] = stored.At(sx, sy);
            }
        }
        const Bytes plain = EncodeBlockJpeg(24, 16, 3, jpegBlocks);
        // Even values are written high byte first and odd ones low byte first, so both byte orders
        // are read within the one series.
        samples.push_back({"jpeg_exif_" + std::to_string(o.value) + ".jpg",
                           WithExifOrientation(plain, o.value, o.value % 2 == 0), shown, 2});
    }
    return samples;
}

// Replaces an existing file. Empty bytes give an empty file and count as written.
bool WriteByteFile(const std::string& path, const Bytes& bytes) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        return false;
    }
    const bool written =
        bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // The file is closed even after a short write, since fclose stands first in the condition. Its
    // result counts too: buffered bytes may reach the disk only now, and fail.
    return std::fclose(out) == 0 && written;
}

// A file that cannot be opened gives the same empty result as an empty file, so a caller that must
// know the difference has to check for itself. A read error ends the loop like the end of the file
// and leaves the bytes read so far.
Bytes ReadByteFile(const std::string& path) {
    Bytes bytes;
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) {
        return bytes;
    }
    std::uint8_t buffer[65536];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    std::fclose(in);
    return bytes;
}
