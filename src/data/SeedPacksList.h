#pragma once

#include "data/Booster.h"
#include "utils/JsonRead.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hd {

/// One gold pack of the gold bank, sold for real money.
struct SeedPack {
    /// The ordered item is "coins_pack_" followed by it.
    std::string id;
    /// The price in real money as shown, such as "0.99".
    std::string price;
    /// The crossed-out price, "" for none.
    std::string old_price;
    int count = 0;
    /// Gold on top of count.
    int bonus = 0;
    /// The percent off that a sale pack's badge shows, 0 for none.
    int discount = 0;
    /// The language key of the pack's name.
    std::string title;
    std::string icon_name;
    /// A first-purchase pack, offered until the player's first such purchase.
    bool action = false;
    /// A periodic sale pack, which comes with `booster` for free until `end_date`.
    bool period = false;
    std::optional<Booster> booster;
    /// Server seconds since 1970 at which a periodic sale ends; 0 when the file's date is no number.
    std::int64_t end_date = 0;

    static SeedPack read(const Json& pack);
    /// The name under which the pack is ordered from the store.
    std::string itemName() const { return "coins_pack_" + id; }
};

/// The gold packs of the gold bank, read once from the gold packs file: the full list, largest pack first, and the
/// first-purchase packs, which take its place while the player has bought none of them.
class SeedPacksList {
public:
    SeedPacksList() = delete;

    /// Reads the file's object of packs; later calls change nothing.
    static void initList(const Json& packs);
    static bool loaded() { return _loaded; }
    /// The packs on offer: the first-purchase packs while they apply, else the full list.
    static const std::vector<SeedPack>& getList();
    static const SeedPack* getSeedPackById(std::string_view id);
    /// A first-purchase pack exists and the player has bought none.
    static bool needActionPack();
    /// The first-purchase packs replace the full list: more than one of them and none bought yet.
    static bool needActionFirstPurchase();
    /// The player bought a first-purchase pack: from now on the full list applies.
    static void makingPurchase();
    /// Queues the sale of every periodic pack whose sale still runs.
    static void checkAction();

    /// Forgets the packs; for a fresh start and tests.
    static void clear();

private:
    static bool _loaded;
    static bool _hasActionPack;
    static std::vector<SeedPack> _packs;
    static std::optional<std::vector<SeedPack>> _firstPurchase;
};

} // namespace hd
