#pragma once

#include "net/LevelAnswer.h"
#include "ui/dialogs/Dialog.h"
#include "ui/dialogs/level/ShownLevel.h"
#include "ui/dialogs/lists/TopListSlot.h"
#include "utils/JsonRead.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace hd {

class BoostersList;
class SocApiUser;
class QuestConditions;
struct QuestConditionsData;

/// The dialog that opens a level from the map: the level's goals, the stars the player holds on it, room for the
/// friends' top list, and Play. Play hides it and the hide's end switches to the level and sends "new_game"; closing it
/// sends nothing. Only the phone form (LevelInfoDialogMobile) is made.
class LevelInfoDialog : public Dialog {
public:
    static constexpr int START_FRAMES = 60;
    static constexpr double CREATE_SHOW_MS = 30;
    static constexpr int HINT_LEVEL = 15;

    /// The dialog, made on first use; making it takes the loading curtain away.
    static pf::Ref<LevelInfoDialog> getInstanceInfo();
    /// The reply to a level request will open the dialog (the boss intro when boss).
    static void prepare(bool boss);
    /// Shows the dialog for the answer.
    static void createAndShow(bool boss, const LevelAnswer& levelData);
    /// Plays the level shown last once more (the retry dialog's way): with no life left the no-lives dialog opens
    /// for it over the map; otherwise "new_game" goes and the level starts behind the curtain.
    static void restartLevel(int fallbackLevel);

    /// The server's answer for the level to show.
    static const LevelAnswer& levelData() { return _shortLevelData; }
    /// The last level shown; it outlives the dialog.
    static const ShownLevel& fullLevelData() { return _shownLevel; }
    /// How many times a dialog was shown in this run.
    static inline int shown = 0;
    /// How many levels Play started in this run.
    static inline int started = 0;
    /// The level-15 hint was shown in this run.
    static inline bool helperWasShow = false;

    /// The stars shown for a level: none unless the player has passed it.
    static int starsFor(int levelId, const std::array<int, 3>& scoreTargets);

    void showLevelInfo(const LevelAnswer& answer);
    /// The same for a hard level: its record from the hard levels' file, no stars, and Play only while the map's
    /// button of the hard level is open. Nothing shows hard levels yet.
    void showHardcoreLevelInfo(const LevelAnswer& answer);
    /// The winner of a tournament on the dialog's winner block, where the layout has one: name, photo and the
    /// bonus text. Nothing shows tournaments yet.
    void showTournamentWinner(const SocApiUser& winner);
    bool hardcoreLevel() const { return _hardcoreLevel; }
    bool hardcoreLevelOpen() const { return _hardcoreLevelOpen; }
    void show() override;
    void hide() override;
    /// Play: the first way out wins; a second tap, or a tap after close, does nothing.
    void onPlayTriggeredHandler();
    /// The invite button, which the layout does not have: the dialog goes and the invitation to friends comes.
    void onInviteTriggeredHandler();
    bool startingLevel() const { return _startLevel; }
    /// The goal row while the dialog is up.
    const std::shared_ptr<QuestConditions>& conditions() const { return _conditions; }
    const TopListSlot& topList() const { return topPlayers; }
    /// The last answer's top list becomes the in-level panel's friends.
    static void passTopToPanel();
    /// The answer's top list becomes the in-level panel's friends; a "top" that is no list leaves it without any.
    static void passTopToPanel(const LevelAnswer::TopList& top);

protected:
    void initDialog() override;
    void onShowCompleteHandler() override;
    void onHideCompleteHandler() override;
    void onCloseTriggeredHandler() override;
    void onResize() override;

    void updateStars();
    void fillGoals();
    void startTheLevel();
    /// Play could not hide the dialog: the level starts all the same, once "new_game" has been answered.
    void onPlayFailed(const std::string& why);

    bool _startLevel = false;
    bool _leaving = false;
    bool _playWired = false;
    bool _hardcoreLevel = false;
    bool _hardcoreLevelOpen = false;
    bool _hideAsked = false;
    TopListSlot topPlayers;
    std::vector<std::shared_ptr<QuestConditionsData>> _goals;
    std::shared_ptr<QuestConditions> _conditions;
    /// The slot of the booster row before the level; the phone builds none, but a row put here goes with the dialog.
    pf::Ref<BoostersList> _boostersList;

    static inline pf::Ref<LevelInfoDialog> _instance;
    static inline LevelAnswer _shortLevelData;
    static inline ShownLevel _shownLevel;
    /// The answer of the dialog shown last; its top list goes to the in-level panel.
    static inline std::optional<LevelAnswer> paramTop;
};

/// The phone form: its own layout, room beside or under it for the top list.
class LevelInfoDialogMobile : public LevelInfoDialog {
public:
    static constexpr std::string_view LAYOUT = "assets.GUI_mob::LevelInfoDialogMobile";

    pf::Rectangle dialogBounds() const override { return TopListSlot::widened(Dialog::dialogBounds()); }

protected:
    std::string_view parseUIClass() const override { return LAYOUT; }
};

} // namespace hd
