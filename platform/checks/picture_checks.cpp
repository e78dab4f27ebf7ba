/*
 * Decides from a picture's raw bytes whether it is whole and within limits, and fills a
 * PictureHeader with its size and layout, without decoding a pixel. The caller gets the bytes, for
 * instance through ReadPictureFile, and hands them to CheckPictureBytes, which picks one format
 * check by the leading bytes. The PNG, JPEG and GIF checks walk the file's blocks from front to
 * back, put the promised size through CheckPictureSize before computing with it, and weigh that
 * size against the bytes present. The only shared state is the constant CRC table; a refusal is a
 * bare PictureFailure or goes through Refuse with a formatted detail.
 */
#include "platform/checks/picture_checks.h"

#include <cstring>

#include "platform/checks/bmp_pixels.h"
#include "platform/checks/outside_file.h"
#include "platform/checks/refusal.h"

namespace {

// All eight bytes have to match. The 0D 0A pair and the lone 0A change when a transfer converts
// line ends, so a file spoiled that way no longer matches and ends as UnknownFormat.
constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// The size is compared first, so memcmp does not read past a buffer shorter than the prefix. The
// caller gives n itself, which keeps a string literal's closing zero out of the comparison.
bool StartsWith(const std::uint8_t* bytes, std::size_t size, const void* prefix, std::size_t n) {
    return size >= n && std::memcmp(bytes, prefix, n) == 0;
}

// Gives the defaults a plain 8-bit upright picture needs; the checks then overwrite what their
// format knows better, such as PNG depth or JPEG orientation. PNG, JPEG and GIF call it after
// CheckPictureSize has accepted the sides, so the narrowing to 32 bits works on bounded values.
PictureHeader HeaderOf(PictureFormat format, std::int64_t width, std::int64_t height) {
    PictureHeader header{};
    header.format = format;
    header.width = header.shownWidth = static_cast<std::int32_t>(width);
    header.height = header.shownHeight = static_cast<std::int32_t>(height);
    header.channelBits = 8;
    header.sampleDepth = 8;
    // 1 is the EXIF value for a picture stored upright, so formats without EXIF need no special
    // case.
    header.orientation = 1;
    // -1 stands for no transparent colour, because 0 is a valid palette index.
    header.gifFrame.transparentIndex = -1;
    return header;
}

// Deflate turns at most 2 bits into 258 bytes.
constexpr std::uint64_t kDeflateMaxRatio = 1032;

// The CRC-32 of PNG chunks (ISO 3309, reflected, polynomial 0xEDB88320).
struct CrcTable {
    std::uint32_t entries[256];
};

// Runs at compile time, so no check can meet an unfilled table. Each entry is its index after
// eight bit steps: 128 shifts down to 1 in seven steps, and the eighth turns it into 0xEDB88320.
constexpr CrcTable MakeCrcTable() {
    CrcTable table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table.entries[n] = c;
    }
    return table;
}

constexpr CrcTable kCrcTable = MakeCrcTable();

// A chunk's CRC covers its type and data, not its length.
bool ChunkCrcMatches(const std::uint8_t* chunk, std::size_t dataLength) {
    // chunk points at the length field, and the caller must already know that dataLength + 12
    // bytes from there are inside the file. The register starts as all ones and is inverted at the
    // end, as PNG requires. A chunk without data, such as IEND, is still summed over its four type
    // bytes.
    std::uint32_t crc = 0xFFFFFFFFu;
    const std::uint8_t* covered = chunk + 4;
    for (std::size_t i = 0; i < dataLength + 4; ++i) {
        crc = kCrcTable.entries[(crc ^ covered[i]) & 0xFFu] ^ (crc >> 8);
    }
    return (crc ^ 0xFFFFFFFFu) == ReadBe32(covered + dataLength + 4);
}

// Checks the header at fixed offsets first, then walks all the chunks from byte 8, so IHDR passes
// through the loop a second time. The header argument is filled only after the last check has
// passed.
PictureFailure CheckPng(const std::uint8_t* bytes, std::size_t size, const PictureLimits& limits,
                        PictureHeader* header) {
    // Signature, then IHDR: length, type, 13 bytes of fields, CRC. Each
    // decoder forgives its own faults (one decodes past a CRC error, one
    // reads a header anywhere), so what the format protects is checked here.
    if (size < 8 + 12) {
        return Refuse(PictureFailure::Damaged, "its %u bytes end before the PNG header does",
                      static_cast<unsigned>(size));
    }
    // The 20 bytes made sure of above reach past the type field at 12 to 15. Testing the type
    // before the full header length lets a short file that opens with another chunk be told apart
    // from one that is merely cut.
    if (std::memcmp(bytes + 12, "IHDR", 4) != 0) {
        return PictureFailure::PngHeaderNotFirst;
    }
    // 33 bytes are the signature's 8 plus 4 of length, 4 of type, 13 of fields and 4 of CRC. The
    // fixed offsets below and the CRC read depend on this test and on the length being 13.
    if (size < 8 + 25) {
        return Refuse(PictureFailure::Damaged, "its %u bytes end before the PNG header does",
                      static_cast<unsigned>(size));
    }
    if (ReadBe32(bytes + 8) != 13) {
        return Refuse(PictureFailure::Damaged, "its IHDR chunk is %u bytes long, not 13",
                      static_cast<unsigned>(ReadBe32(bytes + 8)));
    }
    if (!ChunkCrcMatches(bytes + 8, 13)) {
        return PictureFailure::PngHeaderCrc;
    }
    const std::uint8_t* ihdr = bytes + 16;
    // Each side is an unsigned 32-bit number, up to 4294967295. Held in 64 signed bits it stays
    // positive and reaches CheckPictureSize as the header wrote it.
    const std::int64_t width = ReadBe32(ihdr);
    const std::int64_t height = ReadBe32(ihdr + 4);
    const std::uint32_t depth = ihdr[8];
    const std::uint32_t colorType = ihdr[9];
    std::uint32_t channels = 0;
    bool depthOk = false;
    // Sets the samples per pixel for the size estimate further down and the depths allowed with
    // each colour type. A palette picture counts one channel, since it stores one index per pixel.
    // An unknown type leaves depthOk false and is refused with the same message as a bad depth.
    switch (colorType) {
    case 0:
        channels = 1;
        depthOk = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        break;
    case 3:
        channels = 1;
        depthOk = depth == 1 || depth == 2 || depth == 4 || depth == 8;
        break;
    case 2:
    case 4:
    case 6:
        channels = colorType == 2 ? 3 : (colorType == 4 ? 2 : 4);
        depthOk = depth == 8 || depth == 16;
        break;
    default:
        break;
    }
    if (!depthOk) {
        return Refuse(PictureFailure::Damaged,
                      "its header gives colour type %u with %u bits, which PNG does not have",
                      colorType, depth);
    }
    if (ihdr[10] != 0 || ihdr[11] != 0 || ihdr[12] > 1) {
        return Refuse(PictureFailure::Damaged,
                      "its header names compression %u, filter %u and interlace %u; PNG has "
                      "only 0, 0 and 0 or 1",
                      ihdr[10], ihdr[11], ihdr[12]);
    }
    // Comes before the row arithmetic, which multiplies these sides by each other, by the channels
    // and by the depth.
    const PictureFailure sized = CheckPictureSize(width, height, limits);
    if (sized != PictureFailure::None) {
        return sized;
    }
    // Every chunk up to IEND lies inside the file with its CRC right, so no
    // reader is ever asked for bytes past its end or given altered ones.
    std::uint64_t idatBytes = 0;
    PngKeyColor key{false, 0, 0, 0};
    std::size_t at = 8;
    for (;;) {
        // Landing exactly on the end means that every chunk so far was whole and only IEND is
        // missing, which gets its own failure. Between 1 and 11 left-over bytes cannot hold a
        // chunk and count as damage instead.
        if (at == size) {
            return PictureFailure::PngNoEnd;
        }
        if (size - at < 12) {
            return Refuse(PictureFailure::Damaged,
                          "its chunks end at byte %u without the IEND chunk that closes a PNG",
                          static_cast<unsigned>(at));
        }
        const std::uint64_t length = ReadBe32(bytes + at);
        const std::uint8_t* type = bytes + at + 4;
        // The length is compared with what is left, not added to the position, so a huge value
        // cannot wrap around. With 100 bytes and a chunk at 60, a length of 28 ends exactly at the
        // end of the file and 29 is refused. This also keeps at from passing size, which the
        // subtractions at the top of the loop rely on.
        if (length > 0x7FFFFFFFu || length > size - at - 12) {
            return Refuse(PictureFailure::Damaged,
                          "its chunk at byte %u promises %u bytes, past the end of the file",
                          static_cast<unsigned>(at), static_cast<unsigned>(length));
        }
        // Noted before the CRC test so that a mismatch can be reported as damaged pixel data or as
        // damage elsewhere.
        const bool data = std::memcmp(type, "IDAT", 4) == 0;
        if (!ChunkCrcMatches(bytes + at, static_cast<std::size_t>(length))) {
            return data ? PictureFailure::PngDataCrc : PictureFailure::PngChunkCrc;
        }
        if (data) {
            // Pixel data may be split over several IDAT chunks, so their lengths are summed. The
            // sum also tells the tRNS branch whether pixel data has begun: a tRNS after it is
            // ignored.
            idatBytes += length;
        } else if (idatBytes == 0 && std::memcmp(type, "tRNS", 4) == 0) {
            // A grey or RGB file's one transparent colour; a palette's alphas
            // are the decoders'. A chunk of the wrong length says nothing.
            const std::uint8_t* chunkData = type + 4;
            if (colorType == 0 && length == 2) {
                // The grey level is repeated for red, green and blue, so a grey key has the same
                // form as an RGB one. It keeps the file's own sample scale: a 2-bit grey of 3 is
                // stored as 3, not 255.
                const auto grey = static_cast<std::uint16_t>(ReadBe16(chunkData));
                key = PngKeyColor{true, grey, grey, grey};
            } else if (colorType == 2 && length == 6) {
                key = PngKeyColor{true, static_cast<std::uint16_t>(ReadBe16(chunkData)),
                                  static_cast<std::uint16_t>(ReadBe16(chunkData + 2)),
                                  static_cast<std::uint16_t>(ReadBe16(chunkData + 4))};
            }
        }
        // 12 covers the length, type and CRC around the data. After IEND the loop stops, so bytes
        // that follow it are not looked at.
        at += static_cast<std::size_t>(length) + 12;
        if (std::memcmp(type, "IEND", 4) == 0) {
            break;
        }
    }
    // Pixel data that even deflate's best case cannot make out of the IDAT
    // bytes is missing, whatever the header says.
    const std::uint64_t rowBytes = (static_cast<std::uint64_t>(width) * channels * depth) / 8;
    // A lower bound on the unpacked size: part bytes are dropped and the filter byte of each row
    // is left out. A 1-bit row of 10 pixels counts as 1 byte although it takes 2, so the estimate
    // errs towards accepting.
    const std::uint64_t leastRaw = rowBytes * static_cast<std::uint64_t>(height);
    // Needs its own test, because the added 1 in the next comparison would let a small picture
    // through with no pixel data at all.
    if (idatBytes == 0) {
        return Refuse(PictureFailure::Damaged, "its chunks hold no pixel data (no IDAT chunk)");
    }
    // A 1000 x 1000 RGB picture of 8 bits needs at least 3000000 bytes. With 2906 IDAT bytes, 2907
    // * 1032 = 3000024 is enough; with 2905 the product is 2998992 and the file is refused.
    if ((idatBytes + 1) * kDeflateMaxRatio < leastRaw) {
        return Refuse(PictureFailure::Damaged,
                      "its header promises %u x %u pixels, more than its %u bytes of pixel data "
                      "can hold",
                      static_cast<unsigned>(width), static_cast<unsigned>(height),
                      static_cast<unsigned>(idatBytes));
    }
    *header = HeaderOf(PictureFormat::Png, width, height);
    // channelBits is 8 or 16, with the small depths counted as 8, while sampleDepth keeps the
    // depth the file states, down to 1. The key colour is on the scale of sampleDepth.
    header->channelBits = static_cast<std::uint8_t>(depth == 16 ? 16 : 8);
    header->sampleDepth = static_cast<std::uint8_t>(depth);
    header->pngKey = key;
    return PictureFailure::None;
}

// Marks the tables of a DHT segment's payload; false when it is malformed.
bool DefineHuffmanTables(const std::uint8_t* p, std::size_t length, bool (&defined)[2][4]) {
    // One segment may hold several tables back to back, so the loop runs until the payload is used
    // up exactly. An empty payload defines nothing and is accepted.
    std::size_t at = 0;
    while (at < length) {
        // A table opens with one byte for class and number and 16 counts, one for each code length
        // from 1 to 16 bits. The symbols follow, one byte per code, so a table of 12 codes takes
        // 29 bytes.
        if (length - at < 17) {
            return false;
        }
        const std::uint32_t tableClass = p[at] >> 4;
        const std::uint32_t number = p[at] & 15u;
        std::size_t codes = 0;
        for (int i = 1; i <= 16; ++i) {
            codes += p[at + i];
        }
        // Class and number come from four bits each and can reach 15, so they are bounded before
        // they index the 2 x 4 array. The symbols are measured against the rest of the segment
        // before the position moves over them.
        if (tableClass > 1 || number > 3 || codes > 256 || codes > length - at - 17) {
            return false;
        }
        defined[tableClass][number] = true;
        at += 17 + codes;
    }
    return true;
}

// Whether every table a scan header names is defined: DC tables when the
// scan starts at coefficient 0, AC tables when it reaches past it.
bool ScanTablesDefined(const std::uint8_t* p, std::size_t length, const bool (&defined)[2][4]) {
    // The payload is a count, two bytes per component and three closing bytes, so a scan of three
    // components needs 10. The count has to be readable before it can be used to work out that
    // length.
    if (length < 1) {
        return false;
    }
    const std::size_t components = p[0];
    if (length < 1 + 2 * components + 3) {
        return false;
    }
    const std::uint32_t firstCoefficient = p[1 + 2 * components];
    const std::uint32_t lastCoefficient = p[2 + 2 * components];
    for (std::size_t c = 0; c < components; ++c) {
        // The second byte of each pair names the DC table in its high half and the AC table in its
        // low half.
        const std::uint32_t dc = p[2 + 2 * c] >> 4;
        const std::uint32_t ac = p[2 + 2 * c] & 15u;
        // A scan over coefficients 0 to 63 needs both tables, while a progressive first scan over
        // 0 to 0 needs only DC tables, and its AC numbers are not looked at. The range test stands
        // before the array access because the number can be as high as 15.
        if (firstCoefficient == 0 && (dc > 3 || !defined[0][dc])) {
            return false;
        }
        if (lastCoefficient > 0 && (ac > 3 || !defined[1][ac])) {
            return false;
        }
    }
    return true;
}

// Marks the tables of a DQT segment's payload; false when it is malformed.
bool DefineQuantTables(const std::uint8_t* p, std::size_t length, bool (&defined)[4]) {
    std::size_t at = 0;
    while (at < length) {
        // The high half of the byte chooses entries of one or two bytes, so the 64 entries take 64
        // or 128 bytes. The low half is the table's number, bounded to 3 before it is used as an
        // index.
        const std::uint32_t precision = p[at] >> 4;
        const std::uint32_t number = p[at] & 15u;
        const std::size_t tableBytes = precision == 0 ? 64 : 128;
        if (precision > 1 || number > 3 || tableBytes > length - at - 1) {
            return false;
        }
        defined[number] = true;
        at += 1 + tableBytes;
    }
    return true;
}

// From the end of the first scan's header to the end marker: entropy-coded
// data (in which a 0xFF is always followed by 0 or a restart marker) and the
// segments between later scans, each inside the file. A file cut anywhere
// lacks the end marker, and decoders differ on what they show of it.
PictureFailure CheckJpegRunsToEnd(const std::uint8_t* bytes, std::size_t size, std::size_t at) {
    while (at < size) {
        if (bytes[at] != 0xFF) {
            ++at;
            continue;
        }
        ++at;
        // A marker may be preceded by any number of 0xFF fill bytes, so the whole run counts as
        // one marker start.
        while (at < size && bytes[at] == 0xFF) {
            ++at;
        }
        if (at >= size) {
            break;
        }
        const std::uint32_t marker = bytes[at++];
        // These carry no length. 0xFF 0x00 is a data byte of 0xFF written with a stuffed zero, and
        // 0xD0 to 0xD7 are restart markers inside the pixel data. Reading a length after them
        // would jump to a random place.
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            continue;
        }
        // The walk ends at the first end marker; bytes after it are not examined.
        if (marker == 0xD9) {
            return PictureFailure::None;
        }
        if (marker == 0xD8) {
            return Refuse(PictureFailure::Damaged, "its data starts a second JPEG at byte %u",
                          static_cast<unsigned>(at - 2));
        }
        if (size - at < 2) {
            break;
        }
        // A JPEG length counts its own two bytes, so less than 2 is malformed and 2 is an empty
        // segment. For a later scan header, adding it lands in that scan's coded data, which the
        // same loop then passes over.
        const std::size_t length = ReadBe16(bytes + at);
        if (length < 2 || length > size - at) {
            return Refuse(PictureFailure::Damaged,
                          "its segment at byte %u promises %u bytes, past the end of the file",
                          static_cast<unsigned>(at - 2), static_cast<unsigned>(length));
        }
        at += length;
    }
    return PictureFailure::JpegNoEnd;
}

// What the first scan's header names: components of the frame, each once,
// whose quantization tables have been defined.
PictureFailure CheckScanComponents(const std::uint8_t* p, std::size_t length,
                                   const std::uint8_t (&frameIds)[4],
                                   const std::uint8_t (&frameQuant)[4], std::uint32_t frameCount,
                                   const bool (&quantDefined)[4]) {
    // An empty payload counts as zero components and so ends as a mismatch without a read.
    // frameCount is at most 4, which bounds every index used below.
    const std::size_t components = length >= 1 ? p[0] : 0;
    if (components < 1 || components > frameCount || length < 1 + 2 * components) {
        return PictureFailure::JpegComponentMismatch;
    }
    bool used[4] = {};
    for (std::size_t c = 0; c < components; ++c) {
        // frameCount itself serves as the mark for not found. Keeping the last match is enough,
        // since CheckJpeg has refused frames in which two components share an id.
        std::uint32_t found = frameCount;
        for (std::uint32_t f = 0; f < frameCount; ++f) {
            found = frameIds[f] == p[1 + 2 * c] ? f : found;
        }
        // used catches a scan that names a component twice: with frame ids 1, 2 and 3, a scan
        // listing 1 and 1 fails on its second entry.
        if (found == frameCount || used[found]) {
            return PictureFailure::JpegComponentMismatch;
        }
        used[found] = true;
        // The table number is a whole byte from the frame header, so it is bounded here before it
        // indexes the four flags.
        if (frameQuant[found] > 3 || !quantDefined[frameQuant[found]]) {
            return PictureFailure::JpegQuantTableMissing;
        }
    }
    return PictureFailure::None;
}

// Gathers tables and the frame header segment by segment until the first scan, where it judges
// what that scan names and hands the rest to CheckJpegRunsToEnd. The header argument is already
// filled when the frame header passes, so a caller must go by the returned failure and not by the
// header's contents.
PictureFailure CheckJpeg(const std::uint8_t* bytes, std::size_t size, const PictureLimits& limits,
                         PictureHeader* header) {
    // Steps over the 0xFF 0xD8 that CheckPictureBytes matched. The third byte it matched is the
    // 0xFF that starts the first segment.
    std::size_t at = 2;
    std::uint8_t orientation = 0; // none seen yet
    bool frameSeen = false;
    bool huffmanCoded = false;
    bool tableDefined[2][4] = {}; // DC and AC Huffman tables by number
    bool quantDefined[4] = {};
    std::uint8_t frameIds[4] = {};
    std::uint8_t frameQuant[4] = {};
    std::uint32_t frameCount = 0;
    for (;;) {
        // Like the decoder, step over anything up to the next marker.
        while (at < size && bytes[at] != 0xFF) {
            ++at;
        }
        while (at < size && bytes[at] == 0xFF) {
            ++at;
        }
        if (at >= size) {
            return Refuse(PictureFailure::Damaged, "its segments end before its pixel data begins");
        }
        const std::uint32_t marker = bytes[at++];
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            continue; // no length follows
        }
        // A scan before the frame header is refused because there would be no components or size
        // to hold it against. The reported position, at - 2, is the 0xFF just before the marker
        // byte.
        if (marker == 0xD8 || marker == 0xD9 || (marker == 0xDA && !frameSeen)) {
            return Refuse(PictureFailure::Damaged,
                          marker == 0xD8   ? "its data starts a second JPEG at byte %u"
                          : marker == 0xD9 ? "its data ends at byte %u before any pixels"
                                           : "its pixel data at byte %u comes before its frame "
                                             "header",
                          static_cast<unsigned>(at - 2));
        }
        if (size - at < 2) {
            return Refuse(PictureFailure::Damaged, "its last segment is cut off at the end");
        }
        const std::size_t length = ReadBe16(bytes + at);
        if (length < 2 || length > size - at) {
            return Refuse(PictureFailure::Damaged,
                          "its segment at byte %u promises %u bytes, past the end of the file",
                          static_cast<unsigned>(at - 2), static_cast<unsigned>(length));
        }
        const std::uint8_t* segment = bytes + at + 2;
        if (marker == 0xDA) {
            // The first scan: every Huffman table it names must have been
            // defined. Decoders differ on a file that leaves them out (some
            // take stock tables, some refuse, some paint garbage), so none
            // is given one.
            if (huffmanCoded && !ScanTablesDefined(segment, length - 2, tableDefined)) {
                // Arithmetic-coded frames leave huffmanCoded false and skip this demand, since
                // they use no Huffman tables.
                return Refuse(PictureFailure::Damaged,
                              "its first scan names a Huffman table the file never defines");
            }
            // Runs after the table test, with the ids and table numbers the frame header left
            // behind. Only when the scan agrees with them does the walk go on, from the first byte
            // after the scan header.
            const PictureFailure scan = CheckScanComponents(segment, length - 2, frameIds,
                                                            frameQuant, frameCount, quantDefined);
            return scan != PictureFailure::None ? scan
                                                : CheckJpegRunsToEnd(bytes, size, at + length);
        }
        // Definitions add up over all segments before the first scan, and may come before or after
        // the frame header.
        if (marker == 0xC4 && !DefineHuffmanTables(segment, length - 2, tableDefined)) {
            return Refuse(PictureFailure::Damaged, "its Huffman table at byte %u is malformed",
                          static_cast<unsigned>(at - 2));
        }
        if (marker == 0xDB && !DefineQuantTables(segment, length - 2, quantDefined)) {
            return Refuse(PictureFailure::Damaged, "its quantization table at byte %u is malformed",
                          static_cast<unsigned>(at - 2));
        }
        // Frame headers occupy 0xC0 to 0xCF except three: 0xC4 defines Huffman tables, 0xC8 is
        // reserved and 0xCC sets up arithmetic coding.
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        // A second frame would overwrite the component ids and the size that have already been
        // checked.
        if (frame && frameSeen) {
            return Refuse(PictureFailure::Damaged, "its data has a second frame header at byte %u",
                          static_cast<unsigned>(at - 2));
        }
        if (!frame) {
            // The first EXIF segment tells how the picture stands.
            if (marker == 0xE1 && orientation == 0 && length >= 8 &&
                std::memcmp(segment, "Exif\0\0", 6) == 0) {
                // The length of at least 8 tested above covers the two length bytes and the six of
                // the EXIF mark; the reader gets the payload without the length bytes.
                orientation = ReadExifOrientation(segment, length - 2);
            }
            at += length;
            continue;
        }
        // Baseline, extended, progressive; Huffman or arithmetic coded.
        const bool huffman = marker == 0xC0 || marker == 0xC1 || marker == 0xC2;
        // 0xC9 and 0xCA are the arithmetic-coded frames that are let through. Of the rest, 0xC3,
        // 0xC7, 0xCB and 0xCF are lossless, which leaves 0xC5, 0xC6, 0xCD and 0xCE as the
        // hierarchical ones.
        if (!huffman && marker != 0xC9 && marker != 0xCA) {
            return Refuse(PictureFailure::Unsupported,
                          marker == 0xC3 || marker == 0xC7 || marker == 0xCB || marker == 0xCF
                              ? "its frame is lossless JPEG, which the game does not read"
                              : "its frame is hierarchical JPEG, which the game does not read");
        }
        // 8 bytes are the length itself, the precision, two bytes each for height and width, and
        // the component count. Each component adds three more, so a colour frame of three needs
        // 17.
        if (length < 8) {
            return Refuse(PictureFailure::Damaged, "its frame header is %u bytes long, too short",
                          static_cast<unsigned>(length));
        }
        const std::uint32_t precision = segment[0];
        const std::int64_t height = ReadBe16(segment + 1);
        const std::int64_t width = ReadBe16(segment + 3);
        const std::uint32_t components = segment[5];
        if (components < 1 || components > 4 || length < 8 + 3 * components) {
            return Refuse(PictureFailure::Damaged,
                          "its frame header names %u colour components; a JPEG has 1 to 4",
                          components);
        }
        std::uint32_t hMax = 1;
        std::uint32_t vMax = 1;
        for (std::uint32_t c = 0; c < components; ++c) {
            // Each component is three bytes: its id, its sampling with horizontal in the high half
            // and vertical in the low, and its quantization table's number.
            const std::uint32_t h = segment[6 + 3 * c + 1] >> 4;
            const std::uint32_t v = segment[6 + 3 * c + 1] & 15u;
            if (h < 1 || h > 4 || v < 1 || v > 4) {
                return Refuse(PictureFailure::Damaged,
                              "its component %u is sampled %u x %u; a JPEG samples 1 to 4 each way",
                              c + 1, h, v);
            }
            frameIds[c] = segment[6 + 3 * c];
            frameQuant[c] = segment[6 + 3 * c + 2];
            // CheckScanComponents finds components by id, so ids have to be unique within a frame.
            for (std::uint32_t earlier = 0; earlier < c; ++earlier) {
                if (frameIds[earlier] == frameIds[c]) {
                    return PictureFailure::JpegComponentMismatch;
                }
            }
            hMax = h > hMax ? h : hMax;
            vMax = v > vMax ? v : vMax;
        }
        // Comes after the structural tests, so a malformed header of another precision is reported
        // as damaged and not as an unsupported kind.
        if (precision != 8) {
            return Refuse(PictureFailure::Unsupported,
                          "its samples are of %u bits; the game reads 8-bit JPEG only", precision);
        }
        // A height of 0 is refused here as NoPixels, even though JPEG has a way to give the height
        // after the scan.
        const PictureFailure sized = CheckPictureSize(width, height, limits);
        if (sized != PictureFailure::None) {
            return sized;
        }
        if (huffman) {
            // Each 8 x 8 block of the first component takes at least one bit
            // of Huffman code, so a file far too short for its size is cut.
            const std::uint64_t h0 = segment[7] >> 4;
            const std::uint64_t v0 = segment[7] & 15u;
            // The first component may be stored smaller than the picture, by its sampling over the
            // largest sampling, rounded up. At 1920 wide with sampling 1 against 2 it has 960
            // columns.
            const std::uint64_t columns =
                (static_cast<std::uint64_t>(width) * h0 + hMax - 1) / hMax;
            const std::uint64_t rows = (static_cast<std::uint64_t>(height) * v0 + vMax - 1) / vMax;
            const std::uint64_t blocks = ((columns + 7) / 8) * ((rows + 7) / 8);
            // For 1920 x 1080 with the first component at full size there are 240 * 135 = 32400
            // blocks, so a file under 4050 bytes is refused. The whole file's size is used, which
            // leans towards accepting. Arithmetic coding can spend less than a bit on a block, so
            // the test is kept to Huffman frames.
            if (static_cast<std::uint64_t>(size) * 8 < blocks) {
                return Refuse(PictureFailure::Damaged,
                              "its header promises %u x %u pixels, more than its %u bytes can hold",
                              static_cast<unsigned>(width), static_cast<unsigned>(height),
                              static_cast<unsigned>(size));
            }
        }
        *header = HeaderOf(PictureFormat::Jpeg, width, height);
        // The orientation is copied here, so it comes from EXIF data ahead of the frame header. It
        // has to be set before the shown size, which is worked out from it.
        header->orientation = orientation == 0 ? 1 : orientation;
        TurnedSize(header->width, header->height, header->orientation, &header->shownWidth,
                   &header->shownHeight);
        // Set last, once the frame has passed every test, because this flag is what allows a scan
        // to be accepted.
        frameSeen = true;
        huffmanCoded = huffman;
        frameCount = components;
        at += length;
    }
}

// Steps over data sub-blocks (a length byte, that many bytes, until a zero
// length); false when they run past the end. *total gets the data bytes.
bool SkipSubBlocks(const std::uint8_t* bytes, std::size_t size, std::size_t* at,
                   std::uint64_t* total) {
    // For the bytes 3, a, b, c, 0 the position moves on by 5 and *total grows by 3. The total is
    // added to and not reset, so callers start it at zero. On success *at stands just past the
    // closing zero.
    for (;;) {
        // Also catches data that ends right after a full sub-block, where the zero length that
        // should close it is missing.
        if (*at >= size) {
            return false;
        }
        const std::size_t length = bytes[(*at)++];
        if (length == 0) {
            return true;
        }
        if (length > size - *at) {
            return false;
        }
        *at += length;
        *total += length;
    }
}

// The blocks after the first frame, up to the trailer, each whole: the
// Windows decoder reads every frame's layout when it opens a file, giflib
// only the first frame, so a file cut in a later frame is refused here.
PictureFailure CheckGifRunsToTrailer(const std::uint8_t* bytes, std::size_t size, std::size_t at) {
    for (;;) {
        if (at >= size) {
            return PictureFailure::GifNoTrailer;
        }
        const std::uint32_t introducer = bytes[at++];
        std::uint64_t ignored = 0;
        if (introducer == 0x3B) {
            return PictureFailure::None;
        }
        // An extension and a frame differ only in what precedes their sub-blocks. Each branch
        // steps over that part and leaves the position at the first length byte for the shared
        // call below.
        if (introducer == 0x21) {
            if (at >= size) {
                return PictureFailure::GifBlockCut;
            }
            ++at; // the label
        } else if (introducer == 0x2C) {
            // Nine bytes describe the frame and one more holds the LZW code size, so a frame
            // without its own colour table has all it needs before its sub-blocks.
            if (size - at < 10) {
                return PictureFailure::GifBlockCut;
            }
            const std::uint32_t flags = bytes[at + 8];
            at += 9;
            if ((flags & 0x80u) != 0) {
                const std::size_t tableBytes = 3u * (2u << (flags & 7u));
                // Equality is refused too, because the code size byte has to follow the table. The
                // low three flag bits give 2 to 256 entries of three bytes, so a value of 7 means
                // 768 bytes.
                if (tableBytes >= size - at) {
                    return PictureFailure::GifBlockCut;
                }
                at += tableBytes;
            }
            ++at; // the LZW code size
        } else {
            return PictureFailure::GifBlockCut;
        }
        if (!SkipSubBlocks(bytes, size, &at, &ignored)) {
            return PictureFailure::GifBlockCut;
        }
    }
}

PictureFailure CheckGif(const std::uint8_t* bytes, std::size_t size, const PictureLimits& limits,
                        PictureHeader* header) {
    // 13 bytes are the six of the signature and the seven that describe the screen, so the fixed
    // offsets up to 10 below can be read.
    if (size < 13) {
        return Refuse(PictureFailure::Damaged, "its %u bytes end before the GIF header does",
                      static_cast<unsigned>(size));
    }
    const std::int64_t screenWidth = ReadLe16(bytes + 6);
    const std::int64_t screenHeight = ReadLe16(bytes + 8);
    const std::uint32_t screenFlags = bytes[10];
    std::size_t at = 13;
    const bool globalTable = (screenFlags & 0x80u) != 0;
    // Until a colour table or control block says otherwise there is no palette and no transparent
    // index, and the frame sits at the screen's corner.
    GifFrameLayout layout{0, 0, 0, 0, -1};
    if (globalTable) {
        const std::size_t tableBytes = 3u * (2u << (screenFlags & 7u));
        if (tableBytes > size - at) {
            return Refuse(PictureFailure::Damaged,
                          "its colour table of %u entries runs past the end of the file",
                          2u << (screenFlags & 7u));
        }
        // The palette is kept as an offset into the file's bytes, so whoever uses it needs those
        // same bytes at hand.
        layout.paletteOffset = at;
        layout.paletteEntries = 2u << (screenFlags & 7u);
        at += tableBytes;
    }
    for (;;) {
        if (at >= size) {
            return Refuse(PictureFailure::Damaged, "its data ends before its first frame");
        }
        const std::uint32_t introducer = bytes[at++];
        if (introducer == 0x21) { // extension: a label, then sub-blocks
            std::uint64_t ignored = 0;
            if (at >= size) {
                return Refuse(PictureFailure::Damaged, "its data ends inside an extension block");
            }
            // A graphic control block: flags, delay, transparent index.
            const bool control = bytes[at] == 0xF9;
            ++at;
            // The control block's sub-block must be exactly 4 bytes long: flags, two of delay and
            // the index. The position is not moved, so SkipSubBlocks still starts from the length
            // byte. When several control blocks come before the frame, the last well-formed one
            // counts, and it can also clear an earlier index.
            if (control && size - at >= 5 && bytes[at] == 4) {
                const bool transparent = (bytes[at + 1] & 1u) != 0;
                layout.transparentIndex = transparent ? bytes[at + 4] : -1;
            }
            if (!SkipSubBlocks(bytes, size, &at, &ignored)) {
                return Refuse(PictureFailure::Damaged,
                              "its extension block runs past the end of the file");
            }
            continue;
        }
        if (introducer != 0x2C) { // the trailer, or nothing a GIF has, before any picture
            return Refuse(PictureFailure::Damaged,
                          introducer == 0x3B
                              ? "its data ends (the trailer at byte %u) before any frame"
                              : "its byte %u is neither a frame nor an extension",
                          static_cast<unsigned>(at - 1));
        }
        if (size - at < 10) {
            return Refuse(PictureFailure::Damaged,
                          "its first frame's header is cut off at the end");
        }
        const std::int64_t left = ReadLe16(bytes + at);
        const std::int64_t top = ReadLe16(bytes + at + 2);
        const std::int64_t width = ReadLe16(bytes + at + 4);
        const std::int64_t height = ReadLe16(bytes + at + 6);
        const std::uint32_t flags = bytes[at + 8];
        at += 9;
        const PictureFailure sized = CheckPictureSize(width, height, limits);
        if (sized != PictureFailure::None) {
            return sized;
        }
        const bool localTable = (flags & 0x80u) != 0;
        if (localTable) {
            const std::size_t tableBytes = 3u * (2u << (flags & 7u));
            if (tableBytes > size - at) {
                return Refuse(
                    PictureFailure::Damaged,
                    "its frame's colour table of %u entries runs past the end of the file",
                    2u << (flags & 7u));
            }
            // A frame's own colour table replaces the file's, as GIF gives it precedence.
            layout.paletteOffset = at;
            layout.paletteEntries = 2u << (flags & 7u);
            at += tableBytes;
        }
        if (!localTable && !globalTable) {
            return Refuse(PictureFailure::Damaged,
                          "its frame has no colour table, and the file none for it either");
        }
        // The ten bytes tested for the frame header cover the code size only when no colour table
        // stood between them, so it is tested again.
        if (at >= size) {
            return Refuse(PictureFailure::Damaged, "its data ends before the frame's pixels");
        }
        const std::uint32_t codeSize = bytes[at++];
        if (codeSize < 2 || codeSize > 8) {
            return Refuse(PictureFailure::Damaged,
                          "its pixel data starts with code size %u; GIF has 2 to 8", codeSize);
        }
        std::uint64_t dataBytes = 0;
        if (!SkipSubBlocks(bytes, size, &at, &dataBytes)) {
            return Refuse(PictureFailure::Damaged, "its pixel data runs past the end of the file");
        }
        // An LZW code of at least three bits stands for at most 4096 pixels.
        const std::uint64_t mostPixels = (dataBytes * 8 / 3 + 1) * 4096;
        // One data byte allows (8 / 3 + 1) * 4096 = 12288 pixels in whole numbers, so 100 x 100
        // passes and 200 x 100 is refused. The added 1 makes up for the division rounding down.
        if (mostPixels < static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height)) {
            return Refuse(PictureFailure::Damaged,
                          "its frame promises %u x %u pixels, more than its %u bytes of pixel "
                          "data can hold",
                          static_cast<unsigned>(width), static_cast<unsigned>(height),
                          static_cast<unsigned>(dataBytes));
        }
        // The frame on its screen; a frame that does not fit on it, or a
        // screen of no size, is shown alone, as web browsers do.
        const bool fits = left + width <= screenWidth && top + height <= screenHeight;
        *header = HeaderOf(PictureFormat::Gif, width, height);
        // A frame 50 wide at left 60 reaches 110 and does not fit a screen 100 wide, so it keeps
        // its own size as the shown size, with left and top at 0. A screen of size 0 cannot fit a
        // frame of at least one pixel, so it takes the same path.
        if (fits) {
            // The screen can be far larger than the frame on it, so it has to meet the limits on
            // its own.
            const PictureFailure screenSized = CheckPictureSize(screenWidth, screenHeight, limits);
            if (screenSized != PictureFailure::None) {
                return screenSized;
            }
            header->shownWidth = static_cast<std::int32_t>(screenWidth);
            header->shownHeight = static_cast<std::int32_t>(screenHeight);
            layout.left = static_cast<std::int32_t>(left);
            layout.top = static_cast<std::int32_t>(top);
        }
        header->gifFrame = layout;
        // The header is already filled at this point, so a fault in a later block shows only in
        // the returned failure.
        return CheckGifRunsToTrailer(bytes, size, at);
    }
}

PictureFailure CheckBmp(const std::uint8_t* bytes, std::size_t size, const PictureLimits& limits,
                        PictureHeader* header) {
    // ParseBmpLayout does the checking and gets the limits for it. Its layout is used here only
    // for the two sides and only on success; on failure the header keeps its zero size.
    BmpLayout layout{};
    const PictureFailure failure = ParseBmpLayout(bytes, size, limits, &layout);
    if (failure == PictureFailure::None) {
        *header = HeaderOf(PictureFormat::Bmp, layout.width, layout.height);
    }
    return failure;
}

} // namespace

PictureFailure CheckPictureSize(std::int64_t width, std::int64_t height,
                                const PictureLimits& limits) {
    // Sides are whatever a header holds, from -2^31 to 2^32; a double holds
    // them exactly, and prints alike with every C library.
    const double w = static_cast<double>(width);
    const double h = static_cast<double>(height);
    // The order matters: empty or negative sides go first, then each side's limit, and only then
    // the product, which could overflow for unbounded sides.
    if (width < 1 || height < 1) {
        return Refuse(PictureFailure::NoPixels, "its header promises %.0f x %.0f pixels", w, h);
    }
    if (width > limits.maxSide || height > limits.maxSide) {
        return Refuse(PictureFailure::TooLarge, "its header promises %.0f x %.0f pixels", w, h);
    }
    // Both at most 2^31 here, so the product fits.
    if (width * height > limits.maxPixels) {
        // With the limits PictureFailureText names, 8192 x 8192 is exactly 67108864 pixels and
        // passes, while 16384 x 8192 has sides within bounds but 134217728 pixels and is refused
        // here.
        return Refuse(PictureFailure::TooManyPixels,
                      "its header promises %.0f x %.0f pixels, %.0f in all", w, h, w * h);
    }
    return PictureFailure::None;
}

// The content alone decides the format; no file name comes into it. The header is first reset to
// defaults with zero size, so nothing from an earlier picture survives a refusal. The signatures
// exclude one another, so the order of the tests does not affect the result.
PictureFailure CheckPictureBytes(const std::uint8_t* bytes, std::size_t size,
                                 const PictureLimits& limits, PictureHeader* header) {
    *header = HeaderOf(PictureFormat::Bmp, 0, 0);
    // An empty file reads without failure and gives a null pointer, so it arrives here and is
    // reported as an unknown format.
    if (bytes == nullptr || size == 0) {
        return PictureFailure::UnknownFormat;
    }
    if (StartsWith(bytes, size, "BM", 2)) {
        return CheckBmp(bytes, size, limits, header);
    }
    if (StartsWith(bytes, size, kPngSignature, sizeof kPngSignature)) {
        return CheckPng(bytes, size, limits, header);
    }
    // Two bytes are the JPEG start marker, and the third is the 0xFF that any following segment
    // must begin with.
    if (StartsWith(bytes, size, "\xFF\xD8\xFF", 3)) {
        return CheckJpeg(bytes, size, limits, header);
    }
    if (StartsWith(bytes, size, "GIF87a", 6) || StartsWith(bytes, size, "GIF89a", 6)) {
        return CheckGif(bytes, size, limits, header);
    }
    return PictureFailure::UnknownFormat;
}

// Translates each file failure into the matching picture failure, so callers deal with one enum.
// Success says only that the bytes were read; they still have to go through CheckPictureBytes.
// What out holds is released with ReleaseFileBytes.
PictureFailure ReadPictureFile(const char* path, const PictureLimits& limits, FileBytes* out) {
    switch (ReadOutsideFile(path, limits.maxFileBytes, out)) {
    case FileFailure::None:
        return PictureFailure::None;
    case FileFailure::NotFound:
        return PictureFailure::NotFound;
    case FileFailure::NotRegularFile:
        return PictureFailure::NotRegularFile;
    case FileFailure::TooLarge:
        return PictureFailure::FileTooLarge;
    case FileFailure::PathTooLong:
        return PictureFailure::PathTooLong;
    // Leaves the switch for the return below, which also serves a value outside the enum.
    case FileFailure::Unreadable:
        break;
    }
    return PictureFailure::Unreadable;
}

// Returns string literals, so the caller must not free them. The figures in the texts are written
// out, while the checks use the PictureLimits passed in, so a change to those limits has to be
// made here as well.
const char* PictureFailureText(PictureFailure failure) {
    switch (failure) {
    case PictureFailure::None:
        return "no failure";
    case PictureFailure::NotFound:
        return "no such file";
    case PictureFailure::NotRegularFile:
        return "not a regular file";
    case PictureFailure::FileTooLarge:
        return "more than 64 MB";
    case PictureFailure::Unreadable:
        return "cannot be read";
    case PictureFailure::UnknownFormat:
        return "not a BMP, PNG, JPEG or GIF file";
    case PictureFailure::NoPixels:
        return "less than one pixel wide or high";
    case PictureFailure::TooLarge:
        return "larger than 16384 pixels on a side";
    case PictureFailure::TooManyPixels:
        return "more than 67108864 pixels in all";
    case PictureFailure::Unsupported:
        return "a kind of BMP, PNG, JPEG or GIF the game does not read";
    case PictureFailure::Damaged:
        return "damaged or truncated";
    case PictureFailure::OutOfMemory:
        return "too large for the memory left";
    case PictureFailure::PathTooLong:
        return "the path of the game's folder is too long for the system";
    case PictureFailure::PngHeaderNotFirst:
        return "damaged: its first chunk is not the PNG header (IHDR)";
    case PictureFailure::PngHeaderCrc:
        return "damaged: the checksum (CRC) of its PNG header (IHDR) is wrong";
    case PictureFailure::PngDataCrc:
        return "damaged: the checksum (CRC) of its pixel data (an IDAT chunk) is wrong";
    case PictureFailure::PngChunkCrc:
        return "damaged: the checksum (CRC) of one of its other PNG chunks is wrong";
    case PictureFailure::PngNoEnd:
        return "damaged: it lacks the PNG end chunk (IEND)";
    case PictureFailure::JpegNoEnd:
        return "damaged: it lacks the JPEG end marker";
    case PictureFailure::JpegQuantTableMissing:
        return "damaged: it uses a JPEG quantization table it never defines";
    case PictureFailure::JpegComponentMismatch:
        return "damaged: its JPEG frame and scan disagree on the colour components";
    case PictureFailure::GifBlockCut:
        return "damaged: a GIF block after its first picture is cut short or unknown";
    case PictureFailure::GifNoTrailer:
        return "damaged: it lacks the GIF trailer";
    case PictureFailure::BmpPlanes:
        return "damaged: its BMP header gives other than one colour plane";
    }
    // Reached only by a value that has no case above, so the caller gets a usable text even then.
    return "cannot be loaded";
}
