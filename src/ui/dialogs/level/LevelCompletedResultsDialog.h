#pragma once

#include "platform/core/Timer.h"
#include "ui/dialogs/Dialog.h"
#include "ui/dialogs/lists/TopListSlot.h"

#include "utils/JsonRead.h"
#include <functional>

#include <memory>
#include <vector>

namespace pf {
class Sprite;
}

namespace hd {

class Button;
class Game;
class QuestConditions;
struct QuestConditionsData;

/// The results of a won level: its number, the score, the stars revealed one by one, and continue (or share from
/// player level 10). The friends' top list of the level sits in "top_holder", under the dialog on a tall screen and
/// beside it on a wide one. The completion set by the end chain runs at a fixed delay after the drop-in, whatever
/// becomes of the dialog afterwards; the first way out (continue, share, close, back key) wins.
class LevelCompletedResultsDialog : public Dialog {
public:
    static constexpr std::string_view LAYOUT = "assets.GUI_mob::LevelCompletedResultsDialogMobile";
    static constexpr double SHOW_STAR_INTERVAL = 250;
    static constexpr double BEFORE_STARS_MS = 200;
    static constexpr double AFTER_STARS_MS = 250;
    static constexpr int SHARE_FROM_LEVEL = 10;
    /// The post not confirmed by then is reported as such.
    static constexpr double BOAST_REPORT_MS = 60000;

    static pf::Ref<LevelCompletedResultsDialog> getInstance();
    /// Drops the instance; for tests.
    static void resetForTests()
    {
        _instance = nullptr;
        isOnScreen = false;
        if (_completion) {
            _completion->stop();
            _completion = nullptr;
        }
    }

    LevelCompletedResultsDialog();
    void showAtEnd(int endCode, std::shared_ptr<Game> game);
    /// Starts the star reveal; meant for the moment the loading curtain has gone.
    void showStarProgress();
    /// The reveal's first step: the first star, and the two later steps queued.
    void initStarTweenTimer();
    bool starProgressShown() const { return _starsShown; }
    /// The stars of the score by the map's rule.
    int stars() const { return _numStar; }
    /// The stars that stand revealed now.
    int starsVisible() const;
    void hide() override;
    /// The layout's bounds with the room for the top list.
    pf::Rectangle dialogBounds() const override { return TopListSlot::widened(Dialog::dialogBounds()); }
    const TopListSlot& topList() const { return _topPlayers; }

    /// The dialog is showing: the map waits with the avatar's walk until it has gone.
    static inline bool isOnScreen = false;
    /// Run 200 ms + 250 ms per star + 250 ms after the drop-in has ended.
    std::function<void()> onComplete;

protected:
    std::string_view parseUIClass() const override { return LAYOUT; }
    void initDialog() override;
    void onShow() override;
    void onShowCompleteHandler() override;
    void onHideCompleteHandler() override;
    void onCloseTriggeredHandler() override;
    void onResize() override;
    /// The phone's share: the connectivity check, the connect button without a network, else the wall post.
    virtual void onShareTriggeredHandler();
    /// A later step of the star reveal.
    virtual void onTimeToShowStarRecievedHandler();

    // Pieces that no path of the game starts.
    /// The level's goals in target form in "conditions_holder".
    void buildQuestConditions(const Json& level);
    /// The stars bob up and back for ever.
    void tweenStars();
    /// An empty layer at a star's place, for its sparkles.
    pf::Ref<pf::Sprite> emitStarParticles(const pf::DisplayObject& star);
    /// Hides the dialog.
    void onContinueTriggeredHandler();
    /// The layout's "next_button", where it has one.
    pf::Ref<Button> nextButton() const;

private:
    void fill();
    void placeTopHolder();
    void popStar(int number);
    void onContinue();
    void share();
    void destroyQuestConditions();

    std::shared_ptr<Game> _gameData;
    int _reasonEnd = 0;
    double _scorePlayer = 0;
    int _numStar = 0;
    int _playerLevel = 0;
    int _currentRecievedStarID = 1;
    /// A timer for the stars' reveal; the reveal runs on the frame queue, so none is made, and stopping it on the way
    /// out finds nothing to stop.
    pf::Ref<pf::Timer> _timerShowStar;
    bool _starsShown = false;
    bool _leaving = false;
    TopListSlot _topPlayers;
    /// The goal row of buildQuestConditions; never built on the game's paths.
    std::vector<std::shared_ptr<QuestConditionsData>> _goals;
    std::shared_ptr<QuestConditions> _conditions;
    static inline pf::Ref<LevelCompletedResultsDialog> _instance;
    /// The completion's timer, kept apart from the dialog, which may go first.
    static inline pf::Ref<pf::Timer> _completion;
};

} // namespace hd
