// The image-data readers: PNG through our own decoder, JPEG and the PNG size query through stb_image,
// DDS (A8R8G8B8 and DXT) and uncompressed BMP. Every size read from a file is checked against the
// bytes present and the renderer's texture size limit before anything is allocated.
#include "renderer/image_data.h"

#include "core/stream.h"
#include "platform/log.h"
#include "renderer/dds_decoder.h"
#include "renderer/image_bytes.h"
#include "renderer/png_decoder.h"
#include "renderer/renderer_types.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace Tovik {

namespace {

// Files larger than this are not read into memory by the image readers.
constexpr unsigned kMaxImageFileBytes = 512u << 20;

// Reads from the current position to the end of the stream. An empty remainder is not a failure:
// the result is true with an empty vector, and the callers that hand the bytes to stb_image test
// for that themselves. Only an oversized remainder gives false, and it is logged here.
bool ReadRest(IStreamReader& stream, std::vector<uint8_t>& bytes, const char* function)
{
    const unsigned size = stream.GetSize();
    const unsigned position = stream.Tell();
    // A position at or past the end gives 0; a plain unsigned subtraction would wrap to a huge
    // count.
    const unsigned left = position < size ? size - position : 0;
    if (left > kMaxImageFileBytes) {
        TOVIK_LOG(nullptr, LOG_ERROR, function, "'%s': %u bytes is too large for an image",
                  stream.GetName().c_str(), left);
        return false;
    }
    bytes.resize(left);
    // The second resize cuts the vector to what Read delivered, so a short read leaves no zero
    // bytes posing as file data: 100 bytes asked for and 60 read leave a size of 60.
    if (left)
        bytes.resize(stream.Read(bytes.data(), left));
    return true;
}

// Looks for a pHYs chunk before the first IDAT. Returns false for a damaged chunk list or a pHYs chunk
// that is not 9 bytes long; found tells whether one was seen.
bool FindPhys(const std::vector<uint8_t>& png, uint32_t& pixelsPerUnit, bool& found)
{
    found = false;
    // Chunks start after the 8-byte signature, whose content is not compared here. Each is a
    // 4-byte length, a 4-byte type, the data and a 4-byte checksum, so an IHDR with 13 data bytes
    // moves pos from 8 to 33.
    size_t pos = 8;
    if (png.size() < 8)
        return false;
    while (pos + 8 <= png.size()) {
        const uint32_t length = Be32(png.data() + pos);
        const uint8_t* type = png.data() + pos + 4;
        // This comes to pos + 8 + length > size: the data must be present, while the last chunk
        // may lack its checksum.
        if (length > 0x7FFFFFFFu || pos + 12 + size_t(length) > png.size() + 4)
            return false;
        // A pHYs chunk counts only before the image data, so the walk ends here with found still
        // false.
        if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0)
            return true;
        if (std::memcmp(type, "pHYs", 4) == 0) {
            if (length != 9 || pos + 8 + 9 > png.size())
                return false;
            // The first four data bytes are the horizontal count; the vertical count and the unit
            // byte are not read.
            pixelsPerUnit = Be32(png.data() + pos + 8);
            found = true;
            return true;
        }
        pos += 12 + size_t(length);
    }
    // Running out of chunks without an IDAT or IEND is not an error here, and pixelsPerUnit keeps
    // the caller's value.
    return true;
}

// stb_image trusts the counts of a JPEG's Huffman tables and writes past its tables when they add up to
// more than 256 codes. Walks every marker segment (skipping entropy-coded data) and checks each table
// first; false for such a table or a marker structure that does not hold together.
bool JpegTablesSafe(const uint8_t* jpeg, size_t size)
{
    if (size < 2 || jpeg[0] != 0xFF)
        return true; // stb_image reads a JPEG only from a marker at the first byte
    size_t pos = 0;
    while (pos + 1 < size) {
        if (jpeg[pos] != 0xFF) {
            ++pos; // entropy-coded data between markers
            continue;
        }
        const uint8_t marker = jpeg[pos + 1];
        // Extra 0xFF bytes may pad the space before a marker, so only one is skipped: the second
        // can itself open the marker.
        if (marker == 0xFF) {
            ++pos;
            continue;
        }
        // These codes carry no length field: a stuffed zero inside entropy-coded data, the restart
        // markers, the start of image and 0x01. Taking the next two bytes for a length would jump
        // to a wrong place.
        if (marker == 0x00 || (marker >= 0xD0 && marker <= 0xD8) || marker == 0x01) {
            pos += 2;
            continue;
        }
        if (marker == 0xD9)
            return true;
        if (pos + 4 > size)
            return true; // stb_image stops at the end of the data
        // The length counts its own two bytes but not the marker, so the segment ends at pos + 2 +
        // length and a value below 2 is impossible.
        const size_t length = (size_t(jpeg[pos + 2]) << 8) | jpeg[pos + 3];
        if (length < 2)
            return false;
        // A segment claiming more bytes than there are is clamped, so the table checks below stay
        // within the buffer.
        const size_t end = std::min(size, pos + 2 + length);
        if (marker == 0xC4) {
            // One segment may hold several tables. Each is a class and id byte, 16 counts of codes
            // per code length, then one value byte per code: counts adding up to 12 put the next
            // table 29 bytes further on.
            size_t p = pos + 4;
            while (p < end) {
                if (p + 17 > end)
                    return false;
                // Sixteen one-byte counts can add up to 16 x 255 = 4080, so the sum has to be
                // checked and not just the single counts.
                size_t codes = 0;
                for (int i = 0; i < 16; ++i)
                    codes += jpeg[p + 1 + i];
                if (codes > 256)
                    return false;
                p += 17 + codes;
            }
        }
        // After a start-of-scan segment this lands on the entropy-coded data, which the first
        // branch of the loop steps over up to the next 0xFF. A jump past the end finishes the
        // loop.
        pos = pos + 2 + length;
    }
    return true;
}

// Takes 64-bit values so that the signed sizes from stb_image and BMP headers and the unsigned
// ones from DDS headers can be tested before they are narrowed. Zero, negative and too large
// values fail first, so the casts lose nothing. The last argument is 4 even for the formats kept
// with 3 bytes per pixel.
bool SizeAccepted(int64_t width, int64_t height)
{
    return width > 0 && height > 0 && width <= 0xFFFFFFFF && height <= 0xFFFFFFFF &&
           IsTextureSizeAllowed(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 4);
}

} // namespace

// Null gives false. Data that does not begin with 0xFF gives true because there is no JPEG table
// to walk, so true does not mean that the data is a picture.
bool IsSafeForStbImage(const uint8_t* data, size_t size)
{
    return data && JpegTablesSafe(data, size);
}

// The strings are static, so the returned reference stays valid after the call. Codes from 6 up
// share the last entry.
const std::string& BmpCompressionName(uint32_t code)
{
    static const std::string kNames[] = {"RGB", "RLE8", "RLE4", "BITFIELDS", "JPEG", "PNG", "Unknown"};
    return kNames[code < 6 ? code : 6];
}

// The fields common to PNG files are set first, so a failure returns a header marked PNG with size
// 0 x 0. Callers have to tell failure by the size, not by the pointer.
std::shared_ptr<SImageHeader> SImageHeader::ReadPng(const std::shared_ptr<IStreamReader>& stream)
{
    if (!stream)
        return nullptr;
    auto header = std::make_shared<SImageHeader>();
    header->pixelSize = 4;
    header->format = "PNG";
    header->levelCount = 1;
    std::vector<uint8_t> bytes;
    if (!ReadRest(*stream, bytes, "SImageHeader::ReadPng"))
        return header;
    int width = 0, height = 0, components = 0;
    uint32_t pixelsPerUnit = 0;
    bool found = false;
    // The order matters: the length must fit the int that stb_image takes, and the table walk
    // precedes stbi_info_from_memory because stb_image picks its reader from the bytes, not from
    // the format expected here. A damaged chunk list refuses the header even when the size could
    // be read.
    if (bytes.empty() || bytes.size() > 0x7FFFFFFFu || !JpegTablesSafe(bytes.data(), bytes.size()) ||
        !stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &components) ||
        !FindPhys(bytes, pixelsPerUnit, found) || !SizeAccepted(width, height)) {
        return header;
    }
    header->width = width;
    header->height = height;
    // This is the size of the decoded picture at 4 bytes per pixel, not of the file: 100 x 50
    // gives 20000.
    header->dataSize = uint32_t(width) * uint32_t(height) * 4;
    // The count is taken as pixels per metre, and an inch is 0.0254 m: 3780 gives about 96.01.
    // Without a pHYs chunk dpi stays 0.
    if (found)
        header->dpi = static_cast<float>(static_cast<double>(pixelsPerUnit) * 0.0254);
    return header;
}

// Only a null stream gives a null pointer. Unlike the JPEG, DDS and BMP loaders, later failures
// return a picture without pixels, so callers must test the size or the pixels too.
std::shared_ptr<SImageData> SImageData::LoadPng(const std::shared_ptr<IStreamReader>& stream)
{
    if (!stream)
        return nullptr;
    auto image = std::make_shared<SImageData>();
    image->pixelSize = 4;
    image->format = "PNG";
    image->levelCount = 1;
    std::vector<uint8_t> bytes;
    if (!ReadRest(*stream, bytes, "SImageData::LoadPng"))
        return image;
    SPngInfo info;
    std::vector<uint8_t> rgba;
    DecodePng(info, bytes.data(), bytes.size(), rgba);
    // The buffer's length is compared as well as the error code, because the size fields and the
    // copied pixels must agree for later readers.
    if (info.error || rgba.size() != size_t(info.width) * info.height * 4) {
        TOVIK_LOG(nullptr, LOG_ERROR, "SImageData::LoadPng", "'%s' does not decode (error %d)",
                  stream->GetName().c_str(), info.error);
        return image;
    }
    image->width = static_cast<int32_t>(info.width);
    image->height = static_cast<int32_t>(info.height);
    image->dataSize = static_cast<uint32_t>(rgba.size());
    image->pixels.reset(new uint8_t[rgba.size()]);
    uint8_t* out = image->pixels.get();
    // The decoder delivers R, G, B, A and the alpha byte moves to the front: (10, 20, 30, 255)
    // becomes (255, 10, 20, 30).
    for (size_t i = 0; i < rgba.size(); i += 4) {
        out[i] = rgba[i + 3];
        out[i + 1] = rgba[i];
        out[i + 2] = rgba[i + 1];
        out[i + 3] = rgba[i + 2];
    }
    return image;
}

// Each step narrows what reaches the decoder: the start bytes, the Huffman tables, the size taken
// from the header alone, and only then the full decode. A failure at any of them gives a null
// pointer.
std::shared_ptr<SImageData> SImageData::LoadJpeg(const std::shared_ptr<IStreamReader>& stream)
{
    if (!stream)
        return nullptr;
    std::vector<uint8_t> bytes;
    if (!ReadRest(*stream, bytes, "SImageData::LoadJpeg") || bytes.empty() || bytes.size() > 0x7FFFFFFFu)
        return nullptr;
    // stb_image reads many formats, some without a magic and with sizes it trusts; only data that
    // starts as a JPEG (a start-of-image marker followed by another marker) is handed to it.
    if (bytes.size() < 3 || bytes[0] != 0xFF || bytes[1] != 0xD8 || bytes[2] != 0xFF) {
        TOVIK_LOG(nullptr, LOG_ERROR, "SImageData::LoadJpeg", "'%s' is not a JPEG file",
                  stream->GetName().c_str());
        return nullptr;
    }
    int width = 0, height = 0, components = 0;
    const int length = static_cast<int>(bytes.size());
    if (!JpegTablesSafe(bytes.data(), bytes.size()) ||
        !stbi_info_from_memory(bytes.data(), length, &width, &height, &components) ||
        !SizeAccepted(width, height)) {
        TOVIK_LOG(nullptr, LOG_ERROR, "SImageData::LoadJpeg", "'%s' is not a readable picture",
                  stream->GetName().c_str());
        return nullptr;
    }
    // The final 3 asks for R, G, B whatever the file holds, so a grey picture is expanded too. The
    // file's own channel count goes to components and is not used.
    uint8_t* decoded = stbi_load_from_memory(bytes.data(), length, &width, &height, &components, 3);
    if (!decoded) {
        TOVIK_LOG(nullptr, LOG_ERROR, "SImageData::LoadJpeg", "'%s' does not decode",
                  stream->GetName().c_str());
        return nullptr;
    }
    auto image = std::make_shared<SImageData>();
    image->width = width;
    image->height = height;
    image->pixelSize = 3;
    image->dataSize = uint32_t(width) * uint32_t(height) * 3;
    image->format = "JPEG";
    image->levelCount = 1;
    // The pixels are copied because the buffer from stb_image has to go back through
    // stbi_image_free, while the picture's unique_ptr releases its array with delete[].
    image->pixels.reset(new uint8_t[image->dataSize]);
    std::memcpy(image->pixels.get(), decoded, image->dataSize);
    stbi_image_free(decoded);
    return image;
}

// The header is judged first, then the layout: known uncompressed masks, then a DXT code. Only the
// top level is read, so the data of smaller levels stays unread in the stream.
std::shared_ptr<SImageData> SImageData::LoadDds(const std::shared_ptr<IStreamReader>& stream)
{
    if (!stream)
        return nullptr;
    const char* const function = "SImageData::LoadDds";
    uint8_t raw[kDdsHeaderBytes];
    const unsigned got = stream->Read(raw, sizeof raw);
    // A wrong magic returns null without a log entry, as it means another kind of file and not a
    // damaged DDS.
    if (got < 4 || Le32(raw) != kDdsMagic)
        return nullptr;
    if (got < sizeof raw) {
        TOVIK_LOG(nullptr, LOG_ERROR, function, "'%s': header cut short at byte %u",
                  stream->GetName().c_str(), got);
        return nullptr;
    }
    SDdsHeader header;
    ParseDdsHeader(raw, header);
    if (!SizeAccepted(header.width, header.height)) {
        TOVIK_LOG(nullptr, LOG_ERROR, function, "'%s': size %u x %u refused", stream->GetName().c_str(),
                  header.width, header.height);
        return nullptr;
    }
    // Counted from the position after the header, so the bytes left bound the reads that follow.
    const unsigned size = stream->GetSize();
    const unsigned position = stream->Tell();
    const size_t left = position < size ? size - position : 0;

    // The pixel buffer is allocated only once the file is known to hold the data it is filled from.
    auto makeImage = [&header] {
        auto image = std::make_shared<SImageData>();
        image->width = static_cast<int32_t>(header.width);
        image->height = static_cast<int32_t>(header.height);
        image->pixelSize = 4;
        image->dataSize = header.width * header.height * 4;
        image->levelCount = header.mipMapCount + 1;
        image->pixels.reset(new uint8_t[image->dataSize]());
        return image;
    };

    // Uncompressed layouts: A8R8G8B8, and R8G8B8 (24 bits, opaque), each pixel stored B, G, R (, A).
    const bool rgbMasks =
        header.redMask == 0x00FF0000u && header.greenMask == 0x0000FF00u && header.blueMask == 0x000000FFu;
    const bool argb = header.rgbBitCount == 32 && rgbMasks && header.alphaMask == 0xFF000000u;
    // Flag 4 marks a compression code. With it set, 24-bit masks are ignored and the DXT branch
    // below decides.
    const bool rgb = header.rgbBitCount == 24 && rgbMasks && !(header.formatFlags & 4);
    if (argb || rgb) {
        const size_t pixelBytes = argb ? 4 : 3;
        const size_t rowBytes = size_t(header.width) * pixelBytes;
        // A pitch of 0 is taken as rows without padding. A stated one may be larger: 5 pixels of 3
        // bytes take 15 bytes, and a pitch of 16 leaves one byte that is read but not copied.
        const size_t pitch = header.pitchOrLinearSize ? header.pitchOrLinearSize : rowBytes;
        // A pitch below the row size would let the inner loop run past the row buffer. The padding
        // of the last row counts as well, so it has to be in the file.
        if (pitch < rowBytes || pitch * header.height > left) {
            TOVIK_LOG(nullptr, LOG_ERROR, function,
                      "'%s': pitch %zu for %zu bytes of rows, %zu bytes in the file at offset %u",
                      stream->GetName().c_str(), pitch, rowBytes, left, position);
            return nullptr;
        }
        auto image = makeImage();
        std::vector<uint8_t> row(pitch);
        for (uint32_t y = 0; y < header.height; ++y) {
            if (stream->Read(row.data(), static_cast<unsigned>(pitch)) != pitch)
                return nullptr;
            uint8_t* out = image->pixels.get() + size_t(y) * header.width * 4;
            for (size_t x = 0; x < header.width; ++x) {
                const uint8_t* in = row.data() + x * pixelBytes;
                // The stored order is reversed: B, G, R, A of 1, 2, 3, 4 becomes 4, 3, 2, 1.
                // Without stored alpha the pixel is opaque.
                out[4 * x] = argb ? in[3] : 255;
                out[4 * x + 1] = in[2];
                out[4 * x + 2] = in[1];
                out[4 * x + 3] = in[0];
            }
        }
        image->format = argb ? "A8R8G8B8" : "R8G8B8";
        return image;
    }
    if (header.formatFlags & 4) {
        const int kind = DxtKind(header.fourCC);
        if (kind == 0) {
            TOVIK_LOG(nullptr, LOG_ERROR, function, "'%s': unsupported compression code",
                      stream->GetName().c_str());
            return nullptr;
        }
        // The byte count follows from the kind and the size; the header's own pitch or linear size
        // is not consulted for blocks.
        const size_t needed = DxtDataSize(kind, header.width, header.height);
        if (needed > left) {
            TOVIK_LOG(nullptr, LOG_ERROR, function, "'%s': %zu bytes of blocks needed, %zu in the file",
                      stream->GetName().c_str(), needed, left);
            return nullptr;
        }
        std::vector<uint8_t> blocks(needed);
        if (stream->Read(blocks.data(), static_cast<unsigned>(needed)) != needed)
            return nullptr;
        auto image = makeImage();
        DecodeDxt(kind, blocks.data(), header.width, header.height, image->pixels.get());
        image->format = kind == 1 ? "DXT1" : kind == 3 ? "DXT3" : "DXT5";
        return image;
    }
    // Reached by layouts with neither the known masks nor flag 4. The masks are logged so that the
    // layout can be told from the message.
    TOVIK_LOG(nullptr, LOG_ERROR, function,
              "'%s': pixel layout of %u bits (flags 0x%x, masks 0x%08x 0x%08x 0x%08x 0x%08x) is not read",
              stream->GetName().c_str(), header.rgbBitCount, header.formatFlags, header.redMask,
              header.greenMask, header.blueMask, header.alphaMask);
    return nullptr;
}

// Works through the fields in the order in which they decide the layout: header size, bit count,
// compression, picture size, colour table, row position. Offsets are compared with the stream's
// full size and handed to Seek unchanged, so the bitmap must start at the beginning of the stream.
std::shared_ptr<SImageData> SImageData::LoadBmp(const std::shared_ptr<IStreamReader>& stream)
{
    if (!stream)
        return nullptr;
    const char* const function = "SImageData::LoadBmp";
    // 14 bytes of file header and the first 40 of the information header.
    uint8_t headers[54];
    const unsigned got = stream->Read(headers, sizeof headers);
    if (got < 2 || headers[0] != 'B' || headers[1] != 'M')
        return nullptr;
    // The information header's size tells its kind before any of its fields is read: the 12-byte core
    // header of OS/2 bitmaps holds 16-bit sizes and its bit count where the later headers keep the width.
    const uint32_t infoSize = got >= 18 ? Le32(headers + 14) : 0;
    // Tested before the length check below, because a small bitmap of this kind can be shorter
    // than 54 bytes: its headers take only 14 + 12 = 26.
    if (got >= 18 && infoSize == 12) {
        TOVIK_LOG(nullptr, LOG_ERROR, function,
                  "'%s': an OS/2 bitmap (12-byte core header) is not read; save it as a Windows BMP",
                  stream->GetName().c_str());
        return nullptr;
    }
    if (got < sizeof headers) {
        TOVIK_LOG(nullptr, LOG_ERROR, function, "'%s': header cut short at byte %u",
                  stream->GetName().c_str(), got);
        return nullptr;
    }
    const uint32_t pixelOffset = Le32(headers + 10);
    const int32_t width = static_cast<int32_t>(Le32(headers + 18));
    const int32_t storedHeight = static_cast<int32_t>(Le32(headers + 22));
    const unsigned bitCount = headers[28] | (headers[29] << 8);
    const uint32_t compression = Le32(headers + 30);
    const uint32_t colourCount = Le32(headers + 46);
    // Later versions of the information header (108 and 124 bytes) only add fields after the first 40.
    if (infoSize < 40) {
        TOVIK_LOG(nullptr, LOG_ERROR, function, "'%s': information header of %u bytes: not read",
                  stream->GetName().c_str(), infoSize);
        return nullptr;
    }
    // 4 and 8 bits index a colour table; 24 bits hold B, G, R.
    const bool indexed = bitCount == 4 || bitCount == 8;
    if (!indexed && bitCount != 24) {
        TOVIK_LOG(nullptr, LOG_ERROR, function, "'%s': %u-bit pixels are not read (4, 8 and 24 bits are)",
                  stream->GetName().c_str(), bitCount);
        return nullptr;
    }
    if (compression != 0) {
        TOVIK_LOG(nullptr, LOG_ERROR, function, "'%s': compression %s: not read", stream->GetName().c_str(),
                  BmpCompressionName(compression).c_str());
        return nullptr;
    }
    // A negative height marks rows stored from the top down.
    const bool topDown = storedHeight < 0;
    // Widened before negating, because -2147483648 has no positive counterpart in 32 bits.
    const int64_t height = topDown ? -int64_t(storedHeight) : storedHeight;
    if (!SizeAccepted(width, height)) {
        TOVIK_LOG(nullptr, LOG_ERROR, function, "'%s': size %d x %d refused", stream->GetName().c_str(),
                  width, storedHeight);
        return nullptr;
    }
    const unsigned size = stream->GetSize();
    // The colour table follows the information header; the rows start at the pixel offset (or right
    // after the table when the offset is 0).
    const uint64_t tableStart = 14 + uint64_t(infoSize);
    uint32_t colours = 0;
    uint8_t palette[1024] = {};
    if (indexed) {
        const uint32_t entries = 1u << bitCount;
        // 4 bits give 16 entries and 8 bits 256. A stored count of 0 means the full table and a
        // larger one is cut down, so 4 x colours never exceeds the 1024-byte palette.
        colours = colourCount == 0 || colourCount > entries ? entries : colourCount;
        // The table must not run into the rows. With a 40-byte header it starts at 54, so a pixel
        // offset of 118 leaves room for (118 - 54) / 4 = 16 entries, whatever count is stored. A
        // nonzero offset before the table skips this and is refused further down.
        if (pixelOffset != 0 && pixelOffset >= tableStart)
            colours = static_cast<uint32_t>(std::min<uint64_t>(colours, (pixelOffset - tableStart) / 4));
        // The header size comes from the file and can be near 4 GiB, hence the 64-bit sum. Passing
        // this test also means that the offset fits the cast for Seek.
        if (tableStart + 4 * uint64_t(colours) > size) {
            TOVIK_LOG(nullptr, LOG_ERROR, function, "'%s': colour table at offset %llu cut short",
                      stream->GetName().c_str(), static_cast<unsigned long long>(tableStart));
            return nullptr;
        }
        stream->Seek(static_cast<unsigned>(tableStart));
        if (stream->Read(palette, 4 * colours) != 4 * colours) {
            TOVIK_LOG(nullptr, LOG_ERROR, function, "'%s': colour table cut short",
                      stream->GetName().c_str());
            return nullptr;
        }
    }
    const uint64_t rowsStart = pixelOffset != 0 ? pixelOffset : tableStart + 4 * uint64_t(colours);
    // For 24-bit pixels colours is 0, and the first test then keeps the rows out of the headers.
    // The second keeps the subtraction for left from wrapping.
    if (rowsStart < tableStart + 4 * uint64_t(colours) || rowsStart > size) {
        TOVIK_LOG(nullptr, LOG_ERROR, function, "'%s': pixel offset %u lies outside the file",
                  stream->GetName().c_str(), pixelOffset);
        return nullptr;
    }
    // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits take 15 bytes and are stored
    // in 16; 5 pixels of 4 bits take 3 bytes and are stored in 4.
    const size_t rowBytes = ((size_t(width) * bitCount + 7) / 8 + 3) & ~size_t(3);
    const size_t left = size - rowsStart;
    if (rowBytes * size_t(height) > left) {
        TOVIK_LOG(nullptr, LOG_ERROR, function,
                  "'%s': %zu bytes of rows needed, %zu in the file at offset %llu", stream->GetName().c_str(),
                  rowBytes * size_t(height), left, static_cast<unsigned long long>(rowsStart));
        return nullptr;
    }
    stream->Seek(static_cast<unsigned>(rowsStart));
    auto image = std::make_shared<SImageData>();
    image->width = width;
    image->height = static_cast<int32_t>(height);
    image->format = BmpCompressionName(compression);
    image->levelCount = 1;
    image->pixelSize = 24;
    image->dataSize = uint32_t(width) * uint32_t(height) * 3;
    image->pixels.reset(new uint8_t[image->dataSize]);
    std::vector<uint8_t> row(rowBytes);
    for (int64_t stored = 0; stored < height; ++stored) {
        // Rows are read in file order and only their destination changes: with a height of 3, the
        // first row of a bottom-up file goes to y = 2.
        const int64_t y = topDown ? stored : height - 1 - stored;
        if (stream->Read(row.data(), static_cast<unsigned>(rowBytes)) != rowBytes)
            return nullptr;
        uint8_t* out = image->pixels.get() + size_t(y) * width * 3;
        for (int32_t x = 0; x < width; ++x) {
            // An index past a short colour table gives black; 4-bit rows hold the left pixel in the high
            // nibble.
            const uint8_t* bgr = bitCount == 24 ? row.data() + 3 * x
                                 : bitCount == 8
                                     ? palette + 4 * row[x]
                                     : palette + 4 * ((row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0F);
            // Colour table entries are stored blue first, like 24-bit pixels, so one swap serves
            // all three cases. With 4 bits, x = 3 takes the low nibble of row[1].
            out[3 * x] = bgr[2];
            out[3 * x + 1] = bgr[1];
            out[3 * x + 2] = bgr[0];
        }
    }
    return image;
}

} // namespace Tovik
