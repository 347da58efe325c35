#pragma once

#include "platform/display/Bitmap.h"

#include <optional>

namespace hd {

/// The player's own picture kept on the device, so that the map can show it offline and rebuild it after the display
/// context is lost. It lives in the store "as/photoSO" as the entry "photo": "width", "height" and "byteArr", the
/// pixels row by row from the top left as alpha, red, green, blue, written as Base64 text.
class PhotoSO {
public:
    PhotoSO() = delete;

    static constexpr const char* STORE_SUFFIX = "photoSO";
    static constexpr const char* ENTRY = "photo";

    /// Stores a copy of the whole picture, replacing any earlier one.
    static void savePhoto(const pf::Bitmap& bitmap);
    /// A new picture made from the stored one; none when the store holds none, or one that does not add up.
    static std::optional<pf::Bitmap> getPhoto();
};

} // namespace hd
