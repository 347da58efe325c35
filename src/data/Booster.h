#pragma once

#include "utils/JsonRead.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hd {

/// One thing the player can buy or hold: a booster for the board, an amulet (a passive bonus, most of them timed), a
/// one-off purchase or a level pack. Built from one item of the boosters file, or of a sale the server sends, whose
/// numbers mostly come as text.
class Booster {
public:
    static constexpr std::string_view TYPE_BOOSTER = "booster";
    static constexpr std::string_view TYPE_AMULET = "amulet";
    static constexpr std::string_view TYPE_PURCHASE = "purchase";

    /// The first-purchase offer: its price in gold and how long it lasts, in seconds.
    struct FirstBuy {
        int price = 0;
        int expires = 0;
    };

    /// What a level pack adds to a level: seconds, moves and cherry bombs.
    struct PackData {
        int time = 0;
        int move = 0;
        int cherry = 0;
    };

    Booster() = default;
    explicit Booster(const Json& item);

    const std::string& id() const { return _id; }
    void setId(std::string value) { _id = std::move(value); }

    std::string name;
    int need = 0;
    std::string type;
    std::string image;
    /// The item's duration in seconds; held in 32 bits as the file's number wraps.
    int expires = 0;
    bool is_new = false;
    std::string shopDepartment;
    std::optional<FirstBuy> firstBuy;
    /// Milliseconds since 1970 until which the first purchase is offered; 0 when it never is.
    double endFirstBuy = 0;
    std::string atlasName;
    /// Hours until a free unit of a booster the player lacks; 0 for none.
    std::uint32_t time = 0;
    int discount_count = -1;
    /// The discount in percent shown on the shop's badge.
    int discount = -1;
    int discount_price = -1;
    /// The sale action the item belongs to.
    int stock_id = -1;
    std::optional<PackData> pack_data;
    /// Set by the shop when the item is sold inside a level at its level price.
    bool isLevelBooster = false;

    /// On sale at a discount.
    bool isAction() const { return discount_price > 0; }
    int getPrice() const { return isAction() ? discount_price : _price; }
    int getLevelPrice() const { return _levelPrice; }
    int getOldPrice() const { return _oldPrice; }
    /// Units per purchase; while on sale the sale's count, -1 when the sale names none.
    int getCount() const { return isAction() ? discount_count : _count; }
    /// The first-purchase price applies now.
    bool useFirst() const;
    bool outOfDate() const { return _outOfDate != 0; }
    /// The picture of the item in the icons atlas.
    std::string iconName() const { return "icon_" + name; }
    /// The language keys of the name and the description shown to the player; the file's own texts are not shown.
    std::string nameKey() const { return "booster_name_" + _id; }
    std::string descriptionKey() const { return "booster_description_" + _id; }
    /// The unit word for the item's duration, in the current language.
    std::string expires_dimensions() const;

private:
    std::string _id;
    int _price = 0;
    int _levelPrice = 0;
    int _oldPrice = 0;
    int _count = 0;
    int _outOfDate = 0;
};

} // namespace hd
