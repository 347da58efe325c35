#pragma once

#include "ui/dialogs/Dialog.h"

#include <memory>

namespace hd {

class Booster;
class Game;

/// The last chance after a lost level that is no boss level: five more moves, or more seconds on a timed level,
/// from stock (use) or for gold (buy). A continue gives them to the running level and hides without the close
/// handler; closing runs it. From the order until its outcome the buttons, the close button and the back key do
/// nothing, so one tap pays once and a late answer never revives a level that was closed.
///
/// Only the phone form below is ever built; this class names the wide layout and holds the logic.
class LevelFailedLastChanceDialog : public Dialog {
public:
    static constexpr std::string_view LAYOUT = "assets.GUI_mob::NoMoreMoviesDialogMobile";
    static constexpr std::string_view LAYOUT_PORT = "assets.GUI_mob::NoMoreMoviesDialogMobilePort";

    /// The one instance, built as the phone form on first use and dropped when it has hidden.
    static pf::Ref<LevelFailedLastChanceDialog> getInstance();
    /// Drops the instance; for tests.
    static void resetForTests() { _instance = nullptr; }
    static bool exists() { return static_cast<bool>(_instance); }

    LevelFailedLastChanceDialog();
    void showResults(int endCode, std::shared_ptr<Game> game, bool noPossibles = false);
    /// Shows the no-possible-move form once without keeping it; only the older end chain calls it.
    void showResultsNoPossibles(int endCode, std::shared_ptr<Game> game);
    /// The item was used or bought: the level goes on.
    void onBuyComplete();
    void hide() override;
    int endGameType() const { return _endGameType; }
    bool noPossibles() const { return _noPossibles; }
    /// An order is out and its outcome has not come.
    bool pending() const { return _pending; }

protected:
    std::string_view parseUIClass() const override { return LAYOUT; }
    void onShowCompleteHandler() override;
    void onHideCompleteHandler() override;
    void onCloseTriggeredHandler() override;

    /// Fills the texts, the picture and the buttons for the stored level and end code.
    void fill();
    /// The greyed form of a board without a possible move.
    void applyNoPossibles();
    /// Whether a level has been given to fill from.
    bool filled() const { return static_cast<bool>(_gameData); }

private:
    void showGold();
    void arm();
    void onUse();
    void onBuy();
    void release();
    bool timed() const;

    std::shared_ptr<Game> _gameData;
    int _endGameType = 0;
    bool _noPossibles = false;
    pf::Ref<Booster> _booster;
    int _curCount = -1;
    pf::Ref<pf::DisplayObject> _boosterImage;
    bool _pending = false;
    bool _continued = false;
    static inline pf::Ref<LevelFailedLastChanceDialog> _instance;
};

/// The phone form: a wide layout and a tall one, chosen by the orientation when it is built. After a turn the
/// rebuilt layout is filled again, keeps the no-move form when the level ended so, and its buttons are armed once
/// more when it stands shown.
class LevelFailedLastChanceDialogMobile : public LevelFailedLastChanceDialog {
protected:
    std::string_view parseUIClass() const override;
    void initDialog() override;
};

} // namespace hd
