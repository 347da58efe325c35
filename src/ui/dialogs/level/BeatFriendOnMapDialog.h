#pragma once

#include "ui/dialogs/Dialog.h"

#include <string>

namespace hd {

class SocApiUser;

/// Tells the player that a friend was passed on the map: the player's picture on the level stone ahead, the friend's
/// on the one behind, and a button that posts the news on the player's wall.
class BeatFriendOnMapDialog : public Dialog {
public:
    /// The dialog, made as its phone form on first use.
    static pf::Ref<BeatFriendOnMapDialog> instance();
    /// Shows the dialog for the friend, unless the tutorial overlay is up.
    static void showBeat(const pf::Ref<SocApiUser>& passed);

    void show() override;

    /// The passed friend.
    pf::Ref<SocApiUser> friendProfile;

protected:
    BeatFriendOnMapDialog() = default;
    void onHideCompleteHandler() override;
    /// Fills the texts; the phone form words them its own way.
    virtual void setTexts();
    void setText(std::string_view part, const std::string& text) const;
    std::string headerText() const;

    void onShare();
    void share();

private:
    bool _leaving = false;
};

/// The phone form: its own texts with both first names, and the connect button over the share button for a player
/// without a network.
class BeatFriendOnMapDialogMobile : public BeatFriendOnMapDialog {
public:
    static constexpr std::string_view LAYOUT = "FriendsPassedOnMapDialogMobile";
    BeatFriendOnMapDialogMobile();

protected:
    std::string_view parseUIClass() const override { return LAYOUT; }
    void setTexts() override;
    void beforeShow() override;
};

} // namespace hd
