#pragma once

#include "ui/dialogs/Dialog.h"

#include <functional>
#include <string_view>
#include <vector>

namespace pf {
class Sprite;
}

namespace hd {

class HScroll;
class ShopItemAmuletMobile;

/// The shop: the items sold for gold outside a level, as tiles in a scroller, with the player's gold. Closing it
/// drops the purchase that waited for gold.
class ShopDialog : public Dialog {
public:
    /// The current shop; a phone shop is made, hidden and unfilled, when there is none.
    static pf::Ref<ShopDialog> getInstance();
    /// The current shop or null.
    static pf::Ref<ShopDialog> instance() { return _instance; }

    /// True from show until the shop has finished hiding; the back key reads it.
    static inline bool ShopDialogMobileShow = false;

    void show() override;
    void hide() override;
    virtual void updateCoinsCounter();

    static void resetForTests();

protected:
    static inline pf::Ref<ShopDialog> _instance;
};

class ShopDialogMobile : public ShopDialog {
public:
    static constexpr std::string_view LAYOUT = "ShopDialogMobile";
    static constexpr std::string_view LAYOUT_PORT = "ShopDialogMobilePort";
    static constexpr double DEFAULT_TILE_WIDTH = 780;
    static constexpr double DEFAULT_TILE_HEIGHT = 440;

    const std::vector<pf::Ref<ShopItemAmuletMobile>>& tiles() const { return _tiles; }
    pf::Ref<HScroll> scroller() const { return _scroll; }

    /// Whether the catalogue item goes into the shop.
    static bool isListed(const class Booster& item);

    void destruct() override;

    /// What the shop does outside itself: the map panel's flag that a window is on its way; empty until installed.
    static inline std::function<void()> onClosed;

protected:
    std::string_view parseUIClass() const override;
    void onShowCompleteHandler() override;
    void onHideCompleteHandler() override;
    void recreate() override;

private:
    friend class ShopDialog;
    void fill();
    void buildTiles();
    void teardownTiles();
    void onPageRight();
    void onPageLeft();

    pf::Ref<pf::Sprite> _holder;
    pf::Ref<HScroll> _scroll;
    std::vector<pf::Ref<ShopItemAmuletMobile>> _tiles;
    double _tileWidth = DEFAULT_TILE_WIDTH;
    double _tileHeight = DEFAULT_TILE_HEIGHT;
    bool _scrollSet = false;
    bool _pagesArmed = false;
};

} // namespace hd
