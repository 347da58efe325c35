#pragma once

#include "ui/dialogs/lists/FriendData.h"

#include <functional>
#include <memory>
#include <optional>

namespace hd {

class Game;

/// What follows the end of a level: on a win the curtain, the map and the results with the dialogs that go with
/// them, then the report of the level to the game server; on a loss the last chance to go on, and when it is
/// declined the report and the level-failed dialog; on a surrender the curtain, the map and the report.
///
/// Each started level is reported once, whichever way it ends: a surrender of a level that was reported already
/// only goes back to the map.
class EndGameDialogManager {
public:
    EndGameDialogManager() = delete;

    static constexpr int CURTAIN_FRAMES = 30;
    static constexpr int FIRST_DETAILED_LEVELS = 10;
    static constexpr int FREE_BOOSTERS = 4;
    /// A friend passed on the map is announced after levels above this one.
    static constexpr int BRAG_ABOVE_LEVEL = 10;

    /// Sends "end_game"; the server link's Connection::endGame, replaced in tests.
    static inline std::function<void(int level, int score, int endCode, std::function<void()> onDone)> sendEndGame;

    static void setEndGameData(std::shared_ptr<Game> game, int endCode, bool isCherryBoomTime);
    /// The chain after a win or a loss.
    static void endGameDialogsMobile(const std::shared_ptr<Game>& game);
    /// The chain after a surrender.
    static void surrender();
    static void showRetryDialog();
    static void onBossLevelFailedLastChanceDialogClosed();
    static void endGameCallBack();
    /// The end report: "end_game" with the stored record, score and code, once per started level.
    static void endGameHandler();

    /// A new level has started: its end is still to be reported.
    static void levelStarted() { _reported = false; }
    static bool reported() { return _reported; }

    static const std::shared_ptr<Game>& gdata() { return _gdata; }
    static int typeEndGame() { return _typeEndGame; }
    static int gdataLevel() { return _gdataLevel; }
    static int oldLvl() { return _oldLvl; }

    /// The older chain: on a win the results at once, on a loss the last chance with the sounds of a loss. No flow
    /// calls it.
    static void endGameDialogs();
    static void checkDialogEndGame();

    static void resetForTests();

private:
    static void winNext();
    static void lossNext();
    static void onResultsShown();
    static void onLastChanceClosed();
    static void onShowFailGameComplete();
    static void onShowEndGameComplete();
    /// Sends the report unless this level was reported; true when it went.
    static bool report(std::function<void()> onDone);

    static inline std::shared_ptr<Game> _gdata;
    static inline int _typeEndGame = 0;
    static inline bool _isCherryBoomTime = false;
    static inline std::optional<FriendData> _friendMaxScoreOnCurrentLevel;
    static inline std::optional<FriendData> _friendBeforeTheTopCurrentLevel;
    static inline int _gdataLevel = 0;
    static inline int _oldLvl = 0;
    static inline bool _reported = false;
};

} // namespace hd
