/*
 * Keeps one picture on the device as ARGB bytes in Base64 text, with its size beside them.
 * savePhoto writes through Connection, while getPhoto opens the store itself and returns no
 * picture when a step fails. The two must agree on the store, the entry name, the keys and the
 * pixel order.
 */
#include "net/PhotoSO.h"

#include "net/Connection.h"
#include "utils/JsonRead.h"
#include "utils/Log.h"

#include "platform/storage/NamedStore.h"
#include "platform/vector/BitmapCodec.h"

#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include <string>
#include <vector>

namespace hd {

namespace {

// Names the store that savePhoto reaches through STORE_SUFFIX, so the two have to change together.
constexpr const char* STORE_NAME = "as/photoSO";
constexpr std::size_t BASE64_GROUP = 4;
constexpr std::size_t BYTES_PER_GROUP = 3;

std::string encodeBytes(const std::vector<std::uint8_t>& bytes)
{
    // Rounds up to whole groups and adds room for the NUL that EVP_EncodeBlock writes: 4 bytes
    // need 2 groups, so 8 characters and a buffer of 9. The resize below cuts the NUL off.
    std::string text((bytes.size() + BYTES_PER_GROUP - 1) / BYTES_PER_GROUP * BASE64_GROUP + 1, '\0');
    const int length =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(), static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

/// The bytes of Base64 text; none when the text is not Base64.
std::optional<std::vector<std::uint8_t>> decodeBytes(const std::string& text)
{
    if (text.size() % BASE64_GROUP != 0) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(text.size() / BASE64_GROUP * BYTES_PER_GROUP);
    const int length = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                       static_cast<int>(text.size()));
    if (length < 0) {
        return std::nullopt;
    }
    // The block decoder counts the padding as bytes.
    std::size_t padding = 0;
    // Eight characters ending in two "=" decode to 6 bytes, of which the last 2 are filler,
    // leaving 4.
    for (auto it = text.rbegin(); it != text.rend() && *it == '=' && padding < 2; ++it) {
        ++padding;
    }
    bytes.resize(static_cast<std::size_t>(length) - padding);
    return bytes;
}

} // namespace

void PhotoSO::savePhoto(const pf::Bitmap& bitmap)
{
    Json photo = Json::object();
    photo["width"] = bitmap.width();
    photo["height"] = bitmap.height();
    photo["byteArr"] = encodeBytes(pf::BitmapCodec::toArgb(bitmap));
    Json entry = Json::object();
    entry[ENTRY] = std::move(photo);
    Connection::save(entry, STORE_SUFFIX);
}

std::optional<pf::Bitmap> PhotoSO::getPhoto()
{
    // Read straight from the store: it is no game save, so nothing is refilled or added on the way.
    const pf::Ref<pf::NamedStore> store = pf::NamedStore::open(STORE_NAME);
    // Having no stored picture is an ordinary case and is not logged, unlike a damaged entry.
    if (!store || !store->has(ENTRY)) {
        return std::nullopt;
    }
    const Json photo = store->get(ENTRY);
    const Json* bytes = JsonRead::find(photo, "byteArr");
    if (!bytes || !bytes->is_string()) {
        Log::w("PhotoSO.getPhoto:: the stored picture has no pixels");
        return std::nullopt;
    }
    const std::optional<std::vector<std::uint8_t>> pixels = decodeBytes(bytes->get<std::string>());
    std::optional<pf::Bitmap> bitmap;
    // Text that is not Base64 leaves the bitmap empty and ends in the same warning as a wrong
    // size.
    if (pixels) {
        bitmap = pf::BitmapCodec::fromArgb(JsonRead::intAt(photo, "width"), JsonRead::intAt(photo, "height"), *pixels);
    }
    if (!bitmap) {
        Log::w("PhotoSO.getPhoto:: the stored picture does not match its size");
    }
    return bitmap;
}

} // namespace hd
