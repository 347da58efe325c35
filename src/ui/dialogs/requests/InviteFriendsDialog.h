#pragma once

#include "ui/dialogs/Dialog.h"

#include <vector>

namespace pf {
class Sprite;
}

namespace hd {

class RoadBlockFriendItem;

/// The invite offer: up to three friends who do not play yet, drawn at random, and a button that leads on to the
/// invite picker (or, on the web networks that invite in batches, invites at once). One gold coin per friend.
class InviteFriendsDialog : public Dialog {
public:
    static constexpr std::string_view LAYOUT = "InviteFriendsDialog";
    /// Days between two offers, for the start-window scheduler.
    static constexpr int DELAY_SHOW = 7;
    static constexpr int ROW_FRIENDS = 3;
    static constexpr double TILE_GAP = 25;
    static constexpr double SECOND_DESC_DROP = 2;

    static pf::Ref<InviteFriendsDialog> getInstance();
    static bool exists() { return static_cast<bool>(_instance); }
    /// Drops the instance; for tests.
    static void resetForTests() { _instance = nullptr; }
    /// The player has a friend who does not play.
    static bool canShow();

    InviteFriendsDialog();

    const std::vector<pf::Ref<RoadBlockFriendItem>>& rowTiles() const { return _tiles; }

protected:
    std::string_view parseUIClass() const override { return LAYOUT; }
    void initDialog() override;
    void onHideCompleteHandler() override;

private:
    void onInvite();
    void releaseRow();

    pf::Ref<pf::Sprite> _row;
    std::vector<pf::Ref<RoadBlockFriendItem>> _tiles;

    static inline pf::Ref<InviteFriendsDialog> _instance;
};

} // namespace hd
