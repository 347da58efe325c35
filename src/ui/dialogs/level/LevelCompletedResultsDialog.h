#pragma once

#include "ui/dialogs/level/NoticeDialog.h"
#include <memory>

namespace hd {

class Game;

/// The results of a won level: the score and its stars.
// TODO: the dialog's own layout, texts and buttons come with the level-flow dialogs; until then it is a notice.
// It closes on its own once its completion has run.
class LevelCompletedResultsDialog : public NoticeDialog {
public:
    static pf::Ref<LevelCompletedResultsDialog> getInstance();

    LevelCompletedResultsDialog();
    void showAtEnd(int endCode, std::shared_ptr<Game> game);
    /// Starts the star reveal.
    void showStarProgress() { _starsShown = true; }
    bool starProgressShown() const { return _starsShown; }
    /// The stars of the record's score against its three targets.
    int stars() const;

    /// The dialog is showing: the map waits with the avatar's walk until it has gone.
    static inline bool isOnScreen = false;

    /// Run 200 ms + 250 ms per star + 250 ms after the show has ended.
    std::function<void()> onComplete;

protected:
    void afterShown() override;
    void onHideCompleteHandler() override;

private:
    std::shared_ptr<Game> _game;
    int _endCode = 0;
    bool _starsShown = false;
    static inline pf::Ref<LevelCompletedResultsDialog> _instance;
};

} // namespace hd
