#pragma once

#include "ui/dialogs/Dialog.h"

#include <functional>
#include <string_view>
#include <vector>

namespace pf {
class Sprite;
}

namespace hd {

class Booster;
class HScroll;
class Pager;
class ShopGoldBalanceView;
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

    /// The tabbed shop of the wider layout, which the phone never builds: a tab per department, a pager of three
    /// by two tiles per tab and a gold balance view.
    static constexpr std::string_view LAYOUT = "ShopDialog";
    /// The same on a tall screen: the tiles take the whole width under the gold, which stands at the layout's
    /// "balance_placer".
    static constexpr std::string_view LAYOUT_TALL = "ShopDialogPort";
    enum class Tab { All, Super, Amulets, Boosters };
    static constexpr double BALANCE_X = 180;
    static constexpr double BALANCE_Y = 555;
    /// The width of the wide layout's pager frame, which the tiles fill at their base scale.
    static constexpr double PAGER_FRAME_WIDTH = 540;
    /// The items of a tab, in the order shown.
    static std::vector<pf::Ref<Booster>> tabList(Tab tab);
    /// The fixed order of the scrolled variant of the list.
    static std::vector<pf::Ref<Booster>> scrolledList();
    void showTab(Tab tab);
    Tab currentTab() const { return _tab; }
    const pf::Ref<Pager>& pager() const { return _pager; }
    const pf::Ref<ShopGoldBalanceView>& balanceView() const { return _balance; }
    void destruct() override;

protected:
    std::string_view parseUIClass() const override;
    void initDialog() override;

    static inline pf::Ref<ShopDialog> _instance;

private:
    void onTab(Tab tab);
    void dropPager();

    Tab _tab = Tab::All;
    /// The pager frame's width in this build's layout, read before any tile goes into it.
    double _pagerFrameWidth = PAGER_FRAME_WIDTH;
    pf::Ref<Pager> _pager;
    pf::Ref<ShopGoldBalanceView> _balance;
    bool _tabsArmed = false;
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

protected:
    // The phone's shop has no tabs: it leaves out the tabbed shop's own set-up.
    void initDialog() override { Dialog::initDialog(); } // NOLINT(bugprone-parent-virtual-call)

public:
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
