#pragma once

#include "ui/dialogs/Dialog.h"

#include <string>

namespace hd {

class SocApiUser;

/// Tells the player that the leader of a tournament level was beaten: both pictures and scores, a VIP badge beside
/// whoever holds the amulet, and a button that posts the brag. No result of a tournament reaches the game yet, so
/// nothing opens it: checkShow does nothing and nothing sets the leader.
class BeatFriendOnTournament : public Dialog {
public:
    static constexpr std::string_view LAYOUT = "BeatFriendOnTournament";
    /// Tournament levels are numbered from 10001; the header shows the number less this.
    static constexpr int TOURNAMENT_LEVEL_BASE = 10000;
    static constexpr int SCORE_FACTOR = 1000;

    static pf::Ref<BeatFriendOnTournament> instance();
    /// Would show the brag for a tournament result; tournaments send none.
    static void checkShow(int level, int score);
    /// Loads the leader's profile through the active network and then shows the dialog.
    static void load();

    BeatFriendOnTournament();
    void show() override;

    static inline pf::Ref<SocApiUser> leaderTournament;
    static inline std::string _looser_id;
    static inline int _looser_score = 0;
    static inline int _winner_score = 0;
    static inline int _leveId = 0;

protected:
    std::string_view parseUIClass() const override { return LAYOUT; }
    void onHideCompleteHandler() override;

private:
    void setText(std::string_view part, const std::string& text) const;
    void onShare();
    bool _leaving = false;
    static inline pf::Ref<BeatFriendOnTournament> _instance;
};

} // namespace hd
