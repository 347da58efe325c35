#pragma once

#include "ui/dialogs/level/BossEndDialog.h"

#include <memory>

namespace hd {

class Game;

/// The boss is defeated: the Mole King sits dazed, the cook raises his pot, and the score is shown. Below level 11
/// the button continues; from level 11 it shares the win on the player's wall.
class BossLevelCompletedResultsDialog : public BossEndDialog {
public:
    static constexpr std::string_view LAYOUT = "BossLevelCompleteInfoDialogMobile";
    static constexpr double COMPLETE_MS = 300;
    static constexpr int SHARE_FROM_LEVEL = 11;
    static constexpr double BOAST_REPORT_MS = 60000;
    /// The level score is shown in thousands.
    static constexpr int SCORE_FACTOR = 1000;

    static pf::Ref<BossLevelCompletedResultsDialog> getInstance();
    static bool exists() { return static_cast<bool>(_instance); }

    BossLevelCompletedResultsDialog();
    void showAtEnd(int endCode, std::shared_ptr<Game> game);
    void show() override;

    /// Run once, 300 ms after the first show has ended, even when the dialog hides sooner.
    std::function<void()> _onComplete;

    /// The button's action, as a tap runs it.
    void onShareButton();

protected:
    void afterShown() override;
    void onHideCompleteHandler() override;

private:
    void share();
    /// The post went out: the reports of the boast; it may come after the dialog has gone.
    static void onPostSuccess(int level);

    std::shared_ptr<Game> _gameData;
    int _reasonEnd = 0;
    int _scorePlayer = 0;
    int _scoreSeedsPlayer = 0;
    bool _completeStarted = false;
    static inline pf::Ref<BossLevelCompletedResultsDialog> _instance;
};

/// The phone form: its one layout in both orientations, with room for the top list.
class BossLevelCompletedResultsDialogMobile : public BossLevelCompletedResultsDialog {
protected:
    std::string_view parseUIClass() const override { return LAYOUT; }
};

} // namespace hd
