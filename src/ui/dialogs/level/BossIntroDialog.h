#pragma once

#include "net/LevelAnswer.h"
#include "ui/dialogs/Dialog.h"
#include "ui/dialogs/level/ShownLevel.h"
#include "ui/dialogs/lists/TopListSlot.h"
#include "utils/JsonRead.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hd {

class TopFriendsPanel;

/// The boss level's start: the Mole King waits on his mound for the cook, the friends' top list beside, and Play,
/// which leads on to the choice of the extra damage. A boss level's answer to the level request opens it in place of
/// the level info dialog. Closing it only hides it; whatever way out is taken first wins.
class BossIntroDialog : public Dialog {
public:
    static constexpr int START_FRAMES = 60;

    /// The dialog, made on first use as its phone form; showing it takes the loading curtain away.
    static pf::Ref<BossIntroDialog> instance();
    static bool exists() { return static_cast<bool>(_instance); }

    /// The levels file's record of the boss level.
    static ShownLevel& level();
    /// The server's answer for the level: its "id" and "top".
    static LevelAnswer& param();
    /// The amulets of a start; always empty.
    static const std::vector<std::string>& amulets();
    /// An answer whose top list startLevelNow hands to the in-level panel; nothing fills it, so the panel keeps its
    /// friends.
    static std::optional<LevelAnswer>& paramTop();

    /// Keeps the answer, takes the level's record and shows the dialog.
    void startNewGame(const LevelAnswer& answer);
    /// Shows the dialog once more for the level it holds.
    void restartGame();
    /// Starts the held level at once behind the curtain, with no damage choice: "new_game" goes and its answer opens
    /// the level.
    static void startLevelNow();

    void show() override;
    void hide() override;
    /// Play, as its button does.
    void onPlayTriggeredHandler();

    const pf::Ref<TopFriendsPanel>& topPlayers() const { return _topPlayers; }

protected:
    void initDialog() override;
    void onShowCompleteHandler() override;
    void onCloseTriggeredHandler() override;
    void onHideCompleteHandler() override;
    /// The level's id as the header shows it.
    int levelId() const;

    pf::Ref<TopFriendsPanel> _topPlayers;
    bool _leaving = false;
    bool _playWired = false;
    /// The phone's hide was asked for and runs.
    bool _hideAsked = false;

    static inline pf::Ref<BossIntroDialog> _instance;
};

/// The phone's intro: room under it (portrait) or beside it (landscape) for the top list, the list swapped for the
/// other variant on a turn, and a hide that waits for the list to slide out.
class BossIntroDialogMobile : public BossIntroDialog {
public:
    static constexpr std::string_view LAYOUT = "assets.GUI_mob::BossLevelInfoDialogMobile";

    pf::Rectangle dialogBounds() const override { return TopListSlot::widened(Dialog::dialogBounds()); }
    /// Ignored unless the dialog stands on screen; starts 0.2 s after the request, once the list has slid out.
    void hide() override;

protected:
    std::string_view parseUIClass() const override { return LAYOUT; }
    void onResize() override;
};

} // namespace hd
