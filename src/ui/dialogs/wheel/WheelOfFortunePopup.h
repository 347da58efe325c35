#pragma once

#include "data/WheelOfFortuneManager.h"
#include "ui/popup/BasePopUp.h"

#include <string>
#include <string_view>

namespace hd {

class BaseCheckBox;
class SocApiUser;

/// The prize the wheel stopped on, over the wheel: its picture and name, and the offer to share the win with one
/// friend who does not play yet (a request to that friend) or else on the wall. Take acts once and always closes the
/// popup, whether or not the network answers; closing refreshes the player from the server.
class WheelOfFortunePopup : public BasePopUp {
public:
    static constexpr std::string_view LAYOUT = "WheelPrizeDialog";

    static const pf::Ref<WheelOfFortunePopup>& getInstance();
    static bool exists() { return static_cast<bool>(_instance); }

    /// Fills the popup with the prize and shows it.
    void setPrize(const WheelOfFortuneManager::Prize& prize, int count);

    const WheelOfFortuneManager::Prize& prize() const { return _prize; }
    /// The friend offered for the share request, or null.
    const pf::Ref<SocApiUser>& randFriend() const { return _randFriend; }
    pf::Ref<BaseCheckBox> shareCheck() const;
    /// The prize's name as shown.
    std::string prizeName() const;

    static void resetForTests();

protected:
    std::string_view parseUIClass() const override { return LAYOUT; }
    void initDialog() override;
    void onHideCompleteHandler() override;

private:
    void chooseShareFriend();
    void onTake();
    void postOnWall();
    void dropPicture();

    WheelOfFortuneManager::Prize _prize;
    pf::Ref<SocApiUser> _randFriend;
    pf::Ref<pf::DisplayObject> _picture;
    bool _taken = false;

    static inline pf::Ref<WheelOfFortunePopup> _instance;
};

} // namespace hd
