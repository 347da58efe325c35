#pragma once

#include "ui/dialogs/Dialog.h"
#include "ui/dialogs/lists/FriendData.h"
#include "ui/dialogs/lists/TopListSlot.h"

#include <memory>
#include <optional>
#include <string>

namespace pf {
class Timer;
}

namespace hd {

class Game;
class TopFriendsPanel;

/// Tells the player, after a won level from level 11 on, that the score beat the best an app friend holds on the
/// level: the player's picture and score on the high step, the friend's on the lower one, the next friend peeking in,
/// the friends' top list beside the dialog and a button that posts a brag on the player's wall.
class BeatFriendOnLevelDialog : public Dialog {
public:
    static constexpr int FROM_LEVEL = 11;
    static constexpr int FROM_SCORE = 10;
    static constexpr int SCORE_FACTOR = 1000;
    /// The wait for the network's report of the post, after which the brag counts as not posted.
    static constexpr double POST_WAIT_MS = 60000;

    /// The dialog, made as its phone form on first use.
    static pf::Ref<BeatFriendOnLevelDialog> instance();
    /// Shows the brag for the won level when it is level 11 or later and the level's best friend holds 10 or more.
    static void showBeat(const std::shared_ptr<Game>& game);
    static bool exists() { return static_cast<bool>(_instance); }

    /// The layout's bounds with the room for the top list.
    pf::Rectangle dialogBounds() const override { return TopListSlot::widened(Dialog::dialogBounds()); }
    void hide() override;

    /// The finished level's record.
    std::shared_ptr<Game> LevelData;
    /// The friends' top list beside the dialog, once it has come in.
    pf::Ref<TopFriendsPanel> topPlayers;
    /// The report of a post that never succeeded, pending until the post succeeds.
    pf::Ref<pf::Timer> timerId;

protected:
    BeatFriendOnLevelDialog() = default;
    void initDialog() override;
    void beforeShow() override;
    void onShowCompleteHandler() override;
    void onCloseTriggeredHandler() override;
    void onResize() override;
    void onHideCompleteHandler() override;

    /// The share button: a connectivity check, then the post and the hide.
    void onShare();
    void share();
    /// The player's best stored score on the level, 0 when the server sent none.
    int storedScore() const;
    void fill();
    bool _leaving = false;
    /// The best friend as shown; the top list that comes in later writes the level session's record again.
    std::optional<FriendData> _beaten;

private:
    static inline pf::Ref<BeatFriendOnLevelDialog> _instance;
};

/// The phone form: one layout for both orientations, the connect button over the share button for a player without
/// a network, and a hide that first lets the top list slide out.
class BeatFriendOnLevelDialogMobile : public BeatFriendOnLevelDialog {
public:
    static constexpr std::string_view LAYOUT = "BeatFriendOnLevelMobile";
    BeatFriendOnLevelDialogMobile();
    void hide() override;

protected:
    std::string_view parseUIClass() const override { return LAYOUT; }
    void beforeShow() override;
};

} // namespace hd
