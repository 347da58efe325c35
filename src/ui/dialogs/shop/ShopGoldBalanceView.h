#pragma once

#include "ui/Container.h"

#include <string_view>

namespace pf {
class Event;
}

namespace hd {

class Dialog;
struct SeedPack;

/// The player's gold with a "+" that opens the gold bank; it follows the player's record until destroyed.
class ShopGoldBalanceView : public Container {
public:
    static constexpr std::string_view LAYOUT = "UserBalanceShopViewArt";

    ShopGoldBalanceView();

    void setParentDialog(const pf::Ref<Dialog>& dialog) { _parentDialog = dialog; }
    void updateUserSeeds();
    void removeListenerFromBtn();
    void destruct() override;

protected:
    std::string_view parseUIClass() const override { return LAYOUT; }
    void construct() override;

private:
    void updateUserHandler(pf::Event& event);
    void onAdd();

    pf::WeakRef<Dialog> _parentDialog;
    bool _listening = false;
};

/// One gold pack with its discount, as the gold sale offers it.
class ShopSeedsItem : public Container {
public:
    static constexpr std::string_view LAYOUT = "ShopItemSeeds";

    void setData(const SeedPack& pack, int discount = 0);

protected:
    std::string_view parseUIClass() const override { return LAYOUT; }
};

} // namespace hd
