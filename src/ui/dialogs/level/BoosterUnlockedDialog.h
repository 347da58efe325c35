#pragma once

#include "ui/dialogs/Dialog.h"

#include <string>
#include <string_view>

namespace hd {

class Booster;
class WallPostImageType;

/// Announces the booster or amulet that the player's next level opens, after the results of a won level on the map:
/// its icon, name and what it does, over light rays. From player level 11 its button posts the news on the player's
/// wall; below that it only goes on. When it has gone the map opens the info of the player's level by itself.
class BoosterUnlockedDialog : public Dialog {
public:
    /// Player levels above this one share instead of going on.
    static constexpr int SHARE_ABOVE_LEVEL = 10;

    /// The dialog, made as its phone form on first use.
    static pf::Ref<BoosterUnlockedDialog> getInstance();
    /// The picture of an unlock post for the item's name: that of the cat for a name without its own.
    static const WallPostImageType& wallPostFor(std::string_view itemName);

    /// Fills the dialog for the item and queues it.
    void showBooster(const pf::Ref<Booster>& item);
    const pf::Ref<Booster>& booster() const { return _booster; }
    /// The button shares rather than goes on.
    static bool shares();

    /// The picture of the last post.
    const WallPostImageType* wallPost = nullptr;

protected:
    BoosterUnlockedDialog() = default;
    void initDialog() override;
    void onShowCompleteHandler() override;
    void onHideCompleteHandler() override;

    void onOk();
    void onShare(bool online);
    /// The network has posted the news with the picture of that name.
    static void onPostSuccess(const std::string& picture);
    void fill();
    /// Takes the way out once: later taps of either button and the close button do nothing.
    bool takeWayOut();

    pf::Ref<Booster> _booster;
    pf::Ref<pf::DisplayObject> _boosterImage;
    bool _leaving = false;
};

/// The phone form: one layout for both orientations, the connect button over the share button for a player without
/// a network, and a close that refreshes the map first.
class BoosterUnlockedDialogMobile : public BoosterUnlockedDialog {
public:
    static constexpr std::string_view LAYOUT = "BoosterUnlockedDialogMobile";
    BoosterUnlockedDialogMobile();

protected:
    std::string_view parseUIClass() const override { return LAYOUT; }
    void beforeShow() override;
    void onCloseTriggeredHandler() override;
};

} // namespace hd
