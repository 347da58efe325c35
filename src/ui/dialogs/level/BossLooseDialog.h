#pragma once

#include "ui/dialogs/level/BossEndDialog.h"

#include <memory>

namespace hd {

class Game;

/// The boss level is given up: the Mole King dances with his crown. Retry goes through the boss-damage choice (or
/// the no-lives dialog when no life is left); the close button runs the close hook once and goes back to the map.
class BossLooseDialog : public BossEndDialog {
public:
    static constexpr std::string_view LAYOUT = "BossLooseDialogMobile";
    static constexpr double COMPLETE_MS = 200;
    static constexpr int CURTAIN_FRAMES = 30;

    static pf::Ref<BossLooseDialog> instance();
    static bool exists() { return static_cast<bool>(_instance); }

    BossLooseDialog();
    void show() override;

    std::shared_ptr<Game> game;
    /// Run once, by the close button only.
    std::function<void()> onClose;
    /// Run 200 ms after the show has ended.
    std::function<void()> onComplete;

    /// Retry, as its button does.
    void retry();

protected:
    void afterShown() override;
    void onCloseTriggeredHandler() override;
    void onHideCompleteHandler() override;

private:
    /// The level's id, from its record, else the game's number.
    std::string levelId() const;
    int levelNumber() const;

    /// The boss-damage choice that Retry asked for, whose closing on the level screen leaves the level.
    pf::Ref<Dialog> _next;
    static inline pf::Ref<BossLooseDialog> _instance;
};

/// The phone form: its one layout in both orientations, with room for the top list.
class BossLooseDialogMobile : public BossLooseDialog {
protected:
    std::string_view parseUIClass() const override { return LAYOUT; }
};

} // namespace hd
