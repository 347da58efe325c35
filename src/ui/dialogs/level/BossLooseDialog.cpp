/*
 * Handles a lost boss level and the two ways on from it. Retry takes the latch, hides the dialog
 * and queues either the damage choice or the no-lives dialog, while close runs its hook and
 * returns to the map behind the curtain. The queued choice is remembered in _next, so that
 * onHideCompleteHandler can tell whether it is still coming and end the level if it is not.
 */
#include "ui/dialogs/level/BossLooseDialog.h"

#include "Display.h"
#include "data/Game.h"
#include "data/User.h"
#include "games/bubble/BubbleMain.h"
#include "platform/core/EventDispatcher.h"
#include "ui/buttons/Button.h"
#include "ui/dialogs/level/NoMoreLivesDialog.h"
#include "ui/dialogs/level/SelectBossDamage.h"
#include "ui/panels/LevelLoadingPanel.h"
#include "utils/JsonRead.h"
#include "utils/LangManager.h"

#include <algorithm>
#include <cstdlib>

namespace hd {

pf::Ref<BossLooseDialog> BossLooseDialog::instance()
{
    // A dialog that the dialogs' reset forgot is not reused.
    if (!_instance || !Dialog::isCreated(*_instance)) {
        _instance = pf::make<BossLooseDialogMobile>();
    }
    return _instance;
}

BossLooseDialog::BossLooseDialog()
{
    setName("BossLooseDialog");
}

std::string BossLooseDialog::levelId() const
{
    std::string id;
    // A record with the id 12 gives "12"; without a usable id the game's own number is used, and
    // without a game the text stays empty.
    if (game && game->currentLevelObj) {
        if (const Json* value = JsonRead::find(*game->currentLevelObj, "id")) {
            id = JsonRead::toText(*value);
        }
    }
    if (id.empty() && game) {
        id = std::to_string(game->level);
    }
    return id;
}

int BossLooseDialog::levelNumber() const
{
    // An empty id becomes 0 here, as atoi returns 0 for text that does not start with a number.
    return std::atoi(levelId().c_str());
}

void BossLooseDialog::show()
{
    const std::string levelId = this->levelId();
    setText("header", LangManager::get("game_level") + " " + levelId);
    setText("title_text", LangManager::get("level_not_complete"));
    setText("desc_text_2", LangManager::get("boss_win"));
    if (auto ok = child<Button>("ok_button")) {
        ok->setLabel(LangManager::get("button_retry"));
    }
    BossEndDialog::show();
}

void BossLooseDialog::afterShown()
{
    if (onComplete) {
        after(COMPLETE_MS, [this] {
            // Read again when the timer fires, since hiding clears the hook. The local copy keeps
            // the function alive if the call resets the member.
            if (std::function<void()> complete = onComplete) {
                complete();
            }
        });
    }
    topPlayers.open(*this, levelNumber());
    if (auto ok = child<Button>("ok_button")) {
        // Cleared before arming, so that a repeated show leaves one listener and not two.
        ok->removeEventListeners(pf::Event::TRIGGERED);
        ok->addEventListener(pf::Event::TRIGGERED, this, &BossLooseDialog::retry);
    }
}

void BossLooseDialog::retry()
{
    if (!takeWayOut()) {
        return;
    }
    hide();
    // The life count is tested after hide(), so this dialog leaves in both cases and only the
    // follow-up differs.
    if (User::player().life() <= 0) {
        std::string levelId = game ? std::to_string(game->level) : std::string();
        NoMoreLivesDialog::getInstance()->showAndStart(levelId);
        // Retry may be tapped on the level screen or on the map; only the first needs a switch.
        if (Display::getInstance().screen() != Display::MAP_SCREEN) {
            Display::switchScreen(Display::MAP_SCREEN, Display::Params{CURTAIN_FRAMES, {}, {}});
        }
        return;
    }
    SelectBossDamage::instance()->level = game ? game->level : 0;
    SelectBossDamage::instance()->show();
    // Kept for onHideCompleteHandler, which checks whether the choice is on screen or still
    // queued.
    _next = SelectBossDamage::instance();
}

void BossLooseDialog::onCloseTriggeredHandler()
{
    // Without this test a close tap after Retry would still run the close hook and switch to the
    // map.
    if (leaving() || hiding()) {
        return;
    }
    BossEndDialog::onCloseTriggeredHandler();
    // Moved out and cleared before it runs, so a hook that leads back here finds nothing to run
    // again.
    if (std::function<void()> closing = std::move(onClose)) {
        onClose = nullptr;
        closing();
    }
    LevelLoadingPanel::getInstance().show(
        [] {
            Display::switchScreen(Display::MAP_SCREEN, Display::Params{CURTAIN_FRAMES, {}, {}});
        },
        CURTAIN_FRAMES);
}

void BossLooseDialog::onHideCompleteHandler()
{
    // Holds the dialog until the end of the handler, as _instance may be the last other reference.
    pf::Ref<BossLooseDialog> me = self<BossLooseDialog>();
    onComplete = nullptr;
    onClose = nullptr;
    BossEndDialog::onHideCompleteHandler();
    // The choice that Retry asked for waits behind this dialog; the back key pressed meanwhile empties the queue.
    // Over a level that was given up, whose end is reported, the level then leaves as the choice's closing would
    // have made it leave, instead of staying on to be played with no report to come.
    if (pf::Ref<Dialog> next = std::move(_next); next && !next->onScreen() &&
                                                 std::find(queue().begin(), queue().end(), next) == queue().end() &&
                                                 Display::getInstance().screen() == Display::GAME_SCREEN) {
        // With no session left there is nothing to surrender.
        if (BubbleMain* session = BubbleMain::getInstance()) {
            session->surrender();
        }
    }
    if (_instance == me) {
        _instance = nullptr;
    }
}

} // namespace hd
