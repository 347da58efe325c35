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
class LevelFailedLastChanceDialog : public Dialog {
public:
    static constexpr std::string_view LAYOUT = "assets.GUI_mob::NoMoreMoviesDialogMobile";
    static constexpr std::string_view LAYOUT_PORT = "assets.GUI_mob::NoMoreMoviesDialogMobilePort";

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
    std::string_view parseUIClass() const override;
    void initDialog() override;
    void onShowCompleteHandler() override;
    void onHideCompleteHandler() override;
    void onCloseTriggeredHandler() override;

private:
    void fill();
    void showGold();
    void applyNoPossibles();
    void arm();
    void onUse();
    void onBuy();
    void release();
    bool timed() const;

    std::shared_ptr<Game> _gameData;
    int _endGameType = 0;
    bool _noPossibles = false;
    bool _noPossiblesOnce = false;
    pf::Ref<Booster> _booster;
    int _curCount = -1;
    bool _pending = false;
    bool _continued = false;
    static inline pf::Ref<LevelFailedLastChanceDialog> _instance;
};

} // namespace hd
