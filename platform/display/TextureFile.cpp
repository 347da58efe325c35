/*
 * Turns a bitmap into a fixed header followed by one zstd-compressed block, and back again.
 * Decoding checks the header before it makes a bitmap, then requires the block to fill that bitmap
 * exactly.
 */
#include "platform/display/TextureFile.h"

#include <zstd.h>

#include <cstring>

namespace pf::TextureFile {

namespace {

constexpr char MAGIC[4] = {'H', 'D', 'T', 'X'};
constexpr std::uint32_t VERSION = 1;
constexpr std::size_t HEADER_SIZE = 20;
constexpr std::uint32_t MAX_SIDE = 16384;

void putWord(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    // Low byte first, whatever the machine's byte order: the value 1 goes out as 1, 0, 0, 0.
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

std::uint32_t getWord(const std::uint8_t* in)
{
    // Each byte is widened before its shift, since a byte of 128 or more shifted by 24 as a plain
    // int would reach the sign bit.
    return std::uint32_t(in[0]) | (std::uint32_t(in[1]) << 8) | (std::uint32_t(in[2]) << 16) |
           (std::uint32_t(in[3]) << 24);
}

std::optional<Bitmap> fail(std::string* error, const char* why)
{
    if (error != nullptr) {
        *error = why;
    }
    return std::nullopt;
}

} // namespace

std::vector<std::uint8_t> encode(const Bitmap& bitmap, int compressionLevel)
{
    std::vector<std::uint8_t> out(MAGIC, MAGIC + 4);
    putWord(out, VERSION);
    putWord(out, static_cast<std::uint32_t>(bitmap.width()));
    putWord(out, static_cast<std::uint32_t>(bitmap.height()));
    putWord(out, 0);
    std::size_t bound = ZSTD_compressBound(bitmap.byteSize());
    // Makes room for the worst case after the header; the vector is cut to the bytes really
    // written once compression succeeds.
    out.resize(HEADER_SIZE + bound);
    std::size_t written =
        ZSTD_compress(out.data() + HEADER_SIZE, bound, bitmap.data(), bitmap.byteSize(), compressionLevel);
    if (ZSTD_isError(written)) {
        return {};
    }
    out.resize(HEADER_SIZE + written);
    return out;
}

std::optional<Bitmap> decode(const std::vector<std::uint8_t>& bytes, std::string* error)
{
    if (bytes.size() < HEADER_SIZE || std::memcmp(bytes.data(), MAGIC, 4) != 0) {
        return fail(error, "not a texture file");
    }
    if (getWord(bytes.data() + 4) != VERSION) {
        return fail(error, "unknown texture file version");
    }
    std::uint32_t width = getWord(bytes.data() + 8);
    std::uint32_t height = getWord(bytes.data() + 12);
    // Checked before the bitmap is made, so damaged header bytes cannot ask for a huge allocation.
    if (width == 0 || height == 0 || width > MAX_SIDE || height > MAX_SIDE) {
        return fail(error, "bad texture size");
    }
    Bitmap bitmap(static_cast<int>(width), static_cast<int>(height));
    std::size_t size =
        ZSTD_decompress(bitmap.data(), bitmap.byteSize(), bytes.data() + HEADER_SIZE, bytes.size() - HEADER_SIZE);
    // A block that unpacks without error but is too short is refused too, as the last rows would
    // lack their pixels.
    if (ZSTD_isError(size) || size != bitmap.byteSize()) {
        return fail(error, "damaged texture data");
    }
    return bitmap;
}

} // namespace pf::TextureFile
