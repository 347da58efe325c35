#pragma once

#include "ui/dialogs/level/NoticeDialog.h"
#include <memory>

namespace hd {

class Game;

/// The last chance after a lost level that is no boss level: more moves, or more seconds on a timed level, from
/// stock or for gold. A continue gives them to the running level and hides without the close handler; closing runs
/// it.
// TODO: the dialog's own layout, texts and buttons come with the level-flow dialogs; until then it is a notice.
// It declines on its own after a while.
class LevelFailedLastChanceDialog : public NoticeDialog {
public:
    static pf::Ref<LevelFailedLastChanceDialog> getInstance();

    LevelFailedLastChanceDialog();
    void showResults(int endCode, std::shared_ptr<Game> game, bool noPossibles = false);
    /// Shows the no-possible-move form once without keeping it; only the older end chain calls it.
    void showResultsNoPossibles(int endCode, std::shared_ptr<Game> game);
    /// The item was used or bought: the level goes on.
    void onBuyComplete();
    int endGameType() const { return _endGameType; }
    bool noPossibles() const { return _noPossibles; }

protected:
    void afterShown() override;
    void onHideCompleteHandler() override;

private:
    std::shared_ptr<Game> _gameData;
    int _endGameType = 0;
    bool _noPossibles = false;
    static inline pf::Ref<LevelFailedLastChanceDialog> _instance;
};

} // namespace hd
