#pragma once

#include "data/SeedPacksList.h"
#include "ui/popup/BasePopUp.h"

#include <functional>
#include <string_view>
#include <vector>

namespace hd {

class Booster;
class Button;

/// The badge of a pack's bonus gold.
class MoneyBonus : public Container {
public:
    static constexpr std::string_view LAYOUT = "BonusMoney";
    static constexpr double X = 290;
    static constexpr double Y = 8;

    void setData(int bonus);
    void alignNormal() { setPosition(X, Y); }

protected:
    std::string_view parseUIClass() const override { return LAYOUT; }
};

/// One gold pack in the gold bank: its picture, its gold, its name and a buy button with the price; the button
/// hands the order to the store.
class BuySeedsPopupItem : public Container {
public:
    static constexpr std::string_view LAYOUT = "BuySeedsDialogItem";
    /// Frames between the tap on buy and the order.
    static constexpr int ORDER_DELAY_FRAMES = 15;

    explicit BuySeedsPopupItem(LayoutConfig config = {}) : Container(std::move(config)) {}

    virtual void setData(const SeedPack& pack);
    const SeedPack& pack() const { return _data; }
    void destruct() override;

protected:
    std::string_view parseUIClass() const override { return LAYOUT; }
    virtual void setDiscount();
    virtual void initButton();
    void onBuy();

    SeedPack _data;
    pf::Ref<Button> _buyBtn;
    pf::Ref<MoneyBonus> _bonus;
    /// The catalogue booster that comes with the pack, and its icon.
    pf::Ref<Booster> _booster;
    pf::Ref<pf::DisplayObject> _itemImage;
};

class BuySeedsPopupItemMobile : public BuySeedsPopupItem {
public:
    static constexpr std::string_view LAYOUT_LAND = "BuySeedsDialogItemMobile";
    static constexpr std::string_view LAYOUT_PORT = "BuySeedsDialogItemMobilePort";

    BuySeedsPopupItemMobile();
    void setData(const SeedPack& pack) override;

protected:
    std::string_view parseUIClass() const override { return _portrait ? LAYOUT_PORT : LAYOUT_LAND; }
    void setDiscount() override {}

private:
    bool _portrait = true;
};

/// The gold bank: the gold packs sold for real money, one row each, largest first. A completed purchase closes it,
/// stores the new gold and confirms with a toast; closing it drops the purchase that waited for gold.
class BuySeedsPopup : public BasePopUp {
public:
    static constexpr std::string_view LAYOUT = "BuySeedsDialogMobile";

    /// The bank, built with its rows when none exists.
    static pf::Ref<BuySeedsPopup> instance();
    static bool exists() { return static_cast<bool>(_instance); }
    /// The completion of a gold pack's purchase.
    static void buySeedsCallBack();

    /// Waits while a lesson's overlay is up: under it the bank's buttons and the back key would reach nothing.
    void show() override;

    const std::vector<pf::Ref<BuySeedsPopupItem>>& rows() const { return _rows; }

    static void resetForTests();

protected:
    std::string_view parseUIClass() const override { return LAYOUT; }
    virtual pf::Ref<BuySeedsPopupItem> makeRow() const { return pf::make<BuySeedsPopupItem>(); }
    virtual double itemHeight() const { return 91; }
    virtual double vGap() const { return 7; }
    /// The rows that the layout's column has room for; fewer stand in its middle.
    static constexpr int COLUMN_ROWS = 5;

    void initDialog() override;
    void onHideCompleteHandler() override;
    void destruct() override;

    static inline pf::Ref<BuySeedsPopup> _instance;

private:
    void destroyRows();

    std::vector<SeedPack> _packs;
    std::vector<pf::Ref<BuySeedsPopupItem>> _rows;
    /// The packs' holder and its place in the layout, before the rows were centred in it.
    pf::WeakRef<pf::DisplayObjectContainer> _holder;
    double _holderTop = 0;
};

/// The phone's bank: a layout and row sizes per orientation; it holds a timed level's clock while it is up.
class BuySeedsPopupMobile : public BuySeedsPopup {
public:
    static constexpr std::string_view LAYOUT_PORT = "BuySeedsDialogMobilePort";

    /// The level's clock, installed by the level screen: whether a timed level is on screen, and its stop and
    /// start. Empty links leave the clock alone.
    struct LevelClock {
        std::function<bool()> timedLevelOnScreen;
        /// Whether the level can run its clock again: it has not ended and no dialog stands over it.
        std::function<bool()> canResume;
        std::function<void()> stop;
        std::function<void()> start;
    };
    static LevelClock& levelClock();
    /// The install tracker's event of an opened bank.
    static inline std::function<void(std::string_view)> trackInstallEvent;

protected:
    std::string_view parseUIClass() const override;
    pf::Ref<BuySeedsPopupItem> makeRow() const override { return pf::make<BuySeedsPopupItemMobile>(); }
    double itemHeight() const override;
    double vGap() const override;
    void onShowCompleteHandler() override;
    void onHideCompleteHandler() override;
};

/// The announcement of gold that the backend returns; its button credits it. A lesson's dark layer lies over it,
/// where its button cannot be reached: asked for during a lesson it waits for the lesson's end, and a lesson that
/// comes up over it sends it back until then, the gold still owed.
class ReturnGoldPopup : public BasePopUp {
public:
    static constexpr std::string_view LAYOUT = "ReturnGold";

    /// A new popup on each call; none is kept.
    static pf::Ref<ReturnGoldPopup> instance();
    /// Sends back the announcement on screen, if any, to come again once the lesson has gone.
    static void waitForLesson();

protected:
    std::string_view parseUIClass() const override { return LAYOUT; }
    void initDialog() override;
    void onHideCompleteHandler() override;

private:
    void onUse();
    bool _used = false;
    /// Each popup holds itself while it is on screen.
    pf::Ref<ReturnGoldPopup> _self;

public:
    void show() override;
};

} // namespace hd
