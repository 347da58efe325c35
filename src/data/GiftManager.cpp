/*
 * Keeps the library of known gifts and the player's received gifts, both filled by setData from
 * server JSON. Opening a gift goes out through RecordLinks, and so do the redraw and the content
 * dialog, so without those links only the lists change. Lookup by id searches the library, while
 * removal touches the received gifts.
 */
#include "data/GiftManager.h"

#include "data/RecordLinks.h"

#include "platform/core/Diagnostics.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace hd {

using namespace JsonRead;

namespace {

std::vector<Gift> readGifts(const Json& gifts)
{
    // An object is walked by its values, so its keys are lost. Entries that are not objects are
    // skipped.
    std::vector<Gift> read;
    if (!gifts.is_array() && !gifts.is_object()) {
        return read;
    }
    for (const Json& gift : gifts) {
        if (gift.is_object()) {
            read.push_back(Gift::read(gift));
        }
    }
    return read;
}

} // namespace

Gift Gift::read(const Json& gift)
{
    return Gift{textAt(gift, "id"), textAt(gift, "photo"), intAt(gift, "price"), textAt(gift, "title")};
}

GiftManager& GiftManager::instance()
{
    static GiftManager manager;
    return manager;
}

void GiftManager::openGift(const Gift& gift, std::function<void()> done, std::function<void()> failed)
{
    // The caller's gift may be an element of _gifts, which the erase below would destroy, so the
    // id is copied first. The received gift goes at once, without waiting for done or failed.
    std::string id = gift.id;
    if (RecordLinks::sendOpenGift) {
        RecordLinks::sendOpenGift(id, std::move(done), std::move(failed));
    }
    removeOpenedGift(id);
}

const Gift* GiftManager::getGiftById(std::string_view id) const
{
    // The pointer leads into _library, so a later setData with "gifts_lib" or a clear can leave it
    // dangling.
    pf::logLine(pf::LogLevel::Info, "getGiftById " + std::string(id));
    auto found = std::find_if(_library.begin(), _library.end(), [id](const Gift& g) { return sameId(g.id, id); });
    return found == _library.end() ? nullptr : &*found;
}

void GiftManager::setData(const Json& data)
{
    if (!data.is_object()) {
        return;
    }
    if (const Json* library = find(data, "gifts_lib")) {
        std::vector<Gift> added = readGifts(*library);
        // The library grows by appending, so with a repeated id getGiftById finds the older entry.
        // The received gifts below are replaced instead.
        _library.insert(_library.end(), added.begin(), added.end());
    }
    if (const Json* gifts = find(data, "user_gifts")) {
        _gifts = readGifts(*gifts);
    }
    RecordLinks::call(RecordLinks::giftsChanged);
    if (const Json* content = find(data, "gift_content"); content && RecordLinks::showGiftContent) {
        RecordLinks::showGiftContent(*content);
    }
}

void GiftManager::removeOpenedGift(std::string_view id)
{
    std::erase_if(_gifts, [id](const Gift& g) { return sameId(g.id, id); });
}

void GiftManager::haveSendGift()
{
    pf::logLine(pf::LogLevel::Info, "sended!!2");
    gift_to_buy.reset();
}

void GiftManager::clear()
{
    gift_to_buy.reset();
    _library.clear();
    _gifts.clear();
}

} // namespace hd
