#pragma once

#include "utils/JsonRead.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hd {

/// A gift: its id, its picture in the icons atlas and, for one sold in the shop, its price in gold and the key of
/// its title in the texts.
struct Gift {
    std::string id;
    std::string photo;
    int price = 0;
    std::string title;

    static Gift read(const Json& gift);
};

/// The gifts between friends: the one the player chose in the shop to send, the library of gifts there are, and the
/// gifts the player received.
class GiftManager {
public:
    static GiftManager& instance();

    /// The gift chosen in the shop; the send-gift dialog charges and shows its price.
    std::optional<Gift> gift_to_buy;

    /// Opens a gift from a friend on the server and drops it from the player's gifts; failed runs in place of done
    /// when the exchange fails.
    void openGift(const Gift& gift, std::function<void()> done, std::function<void()> failed = {});
    const Gift* getGiftById(std::string_view id) const;
    /// Adds "gifts_lib" to the library, takes "user_gifts" as the player's gifts and shows a "gift_content".
    void setData(const Json& data);
    void removeOpenedGift(std::string_view id);
    /// The chosen gift went out.
    void haveSendGift();
    const std::vector<Gift>& getGiftsList() const { return _gifts; }
    const std::vector<Gift>& getGiftsLib() const { return _library; }

    void clear();

private:
    std::vector<Gift> _library;
    std::vector<Gift> _gifts;
};

} // namespace hd
