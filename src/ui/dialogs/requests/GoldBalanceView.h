#pragma once

#include "ui/Container.h"

#include <string_view>

namespace pf {
class Sprite;
class Timer;
class Tween;
} // namespace pf

namespace hd {

class Dialog;

/// The player's gold beside a friend picker: the amount, a "+" that opens the gold bank and a sale sticker for the
/// first-purchase gold offer. It follows the player's record until it is destroyed; while isFreezing is set the
/// amount stands still (the wheel of fortune holds it while its prize is on the way).
class GoldBalanceView : public Container {
public:
    static constexpr std::string_view LAYOUT = "GoldBalanceViewArt";
    static constexpr double VIEW_SCALE = 0.6;
    static constexpr double SWAY_DEGREES = -4;
    static constexpr double SWAY_TIME = 1.5;
    static constexpr double SPARKLE_MS = 200;

    GoldBalanceView();
    ~GoldBalanceView() override;

    void setParentDialog(const pf::Ref<Dialog>& dialog) { _parentDialog = dialog; }
    void updateUserSeeds();
    void updateUserHandler();
    /// Wires the "+" and, while a first-purchase gold pack is on offer, the sticker.
    void addListenerFromBtn();
    void removeListenerFromBtn();
    /// Unwires and hides the sticker and stops its sparkle.
    void hideActionButton();
    /// Sways the sticker and sprinkles it with gold dust.
    void addMagicToSeedsSticker();
    void removeMagicToSeedsSticker();
    void destruct() override;

    bool isFreezing = false;
    pf::Point stickerCentre() const { return _stickerCentre; }

protected:
    std::string_view parseUIClass() const override { return LAYOUT; }
    void construct() override;

private:
    void onAdd();
    void onSale();

    pf::WeakRef<Dialog> _parentDialog;
    pf::Point _stickerCentre;
    pf::Ref<pf::Tween> _sway;
    pf::Ref<pf::Timer> _sparkle;
    pf::Ref<pf::Sprite> _dust;
    bool _listening = false;
    bool _saleArmed = false;
};

} // namespace hd
