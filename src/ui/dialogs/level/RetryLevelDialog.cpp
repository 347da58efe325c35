/*
 * Drives the level-failed dialog and its three ways out: retry, invite or surrender, and close.
 * Each of them sets the shared _leaving flag before the dialog hides, so a later tap or back key
 * finds it set and returns. A retry lets the curtain call showNext once it covers the screen,
 * while closing has the curtain switch to the map. The instance lives until its hide completes,
 * where the listeners, the hooks and the static reference are released.
 */
#include "ui/dialogs/level/RetryLevelDialog.h"

#include "Display.h"
#include "net/socialapi/ZelSocApi.h"
#include "platform/core/Timer.h"
#include "platform/display/TextField.h"
#include "ui/Map.h"
#include "ui/buttons/Button.h"
#include "ui/buttons/DialogHeader.h"
#include "ui/dialogs/level/LevelInfoDialog.h"
#include "ui/dialogs/requests/SendInvitesToFriendsDialog.h"
#include "ui/panels/LevelLoadingPanel.h"
#include "utils/LangManager.h"

namespace hd {

pf::Ref<RetryLevelDialog> RetryLevelDialog::getInstance()
{
    if (!_instance) {
        _instance = pf::make<RetryLevelDialog>();
    }
    return _instance;
}

RetryLevelDialog::RetryLevelDialog()
{
    setName("RetryLevelDialog");
}

void RetryLevelDialog::initDialog()
{
    Dialog::initDialog();
    // The layout's places are stored before fill runs, because fill moves the retry button.
    if (auto ok = child("ok_button")) {
        _okX = ok->x();
    }
    if (auto invite = child("invite_button")) {
        _inviteX = invite->x();
    }
    fill();
}

// Runs from initDialog and again on every show, so level and hardcore may still be set after the
// dialog is made.
void RetryLevelDialog::fill()
{
    if (auto header = child<DialogHeader>("header")) {
        header->setLabel(LangManager::get("retry_level"));
    }
    if (auto text = child<pf::TextField>("failed_text")) {
        text->setText(LangManager::getText("level_failed", level));
    }
    if (auto text = child<pf::TextField>("desc_text")) {
        text->setText(LangManager::get(hardcore ? "retry_desk_hardcore" : "retry_desk"));
    }
    if (auto ok = child<Button>("ok_button")) {
        ok->setLabel(LangManager::get("button_retry"));
        // The old listeners go first, so that repeated fills leave a single one and a tap is
        // handled once.
        ok->removeEventListeners(pf::Event::TRIGGERED);
        ok->addEventListener(pf::Event::TRIGGERED, this, &RetryLevelDialog::onRetry);
    }
    if (auto invite = child<Button>("invite_button")) {
        // In hardcore this button surrenders instead of inviting, so it needs no network and stays
        // visible without one.
        invite->setLabel(LangManager::get(hardcore ? "surrender_hardcore" : "invite"));
        invite->removeEventListeners(pf::Event::TRIGGERED);
        invite->addEventListener(pf::Event::TRIGGERED, this, &RetryLevelDialog::onInvite);
        // Without a network no friend can be invited: the dialog offers only the retry, in the middle.
        const bool offered = hardcore || ZelSocApi::network != ZelSocApi::NO;
        invite->setVisible(offered);
        invite->setTouchable(offered);
        // The two buttons stand mirrored about the middle; alone, the retry takes the middle between their places.
        if (auto ok = child<Button>("ok_button")) {
            // With _okX at 300 and _inviteX at 100 the lone retry stands at 200. Working from the
            // stored places, not from ok->x(), keeps repeated fills from shifting it further.
            ok->setX(offered ? _okX : (_inviteX + _okX) / 2);
        }
    }
}

void RetryLevelDialog::show()
{
    fill();
    Dialog::show();
}

void RetryLevelDialog::onShowCompleteHandler()
{
    Dialog::onShowCompleteHandler();
    if (onComplete) {
        // The timer holds the dialog weakly and reads onComplete only when it fires. If the hide
        // completes within the wait, onHideCompleteHandler has cleared the hook and nothing runs.
        pf::Timer::after(COMPLETE_MS, pf::weak(this, [](RetryLevelDialog& self) {
                             // The copy keeps the function alive while it runs, even if it hides
                             // the dialog or replaces onComplete.
                             if (std::function<void()> complete = self.onComplete) {
                                 complete();
                             }
                         }));
    }
}

void RetryLevelDialog::onRetry()
{
    if (_leaving) {
        return;
    }
    _leaving = true;
    if (auto ok = child<Button>("ok_button")) {
        ok->removeEventListeners(pf::Event::TRIGGERED);
    }
    setTouchable(false);
    // In hardcore no restart is begun here: the dialog only hides, and the onClose hook runs when
    // the hide completes.
    if (!hardcore) {
        // Gone by then, the dialog still leaves the failed level for its start again.
        LevelLoadingPanel::getInstance().show(pf::unowned(
            [](const pf::WeakRef<RetryLevelDialog>& weak, int failed) {
                if (auto me = weak.lock()) {
                    me->showNext();
                } else {
                    // The dialog's own level can no longer be read here, so the restart uses the
                    // number bound by value when the player tapped.
                    Display::getInstance().hideMainGame();
                    LevelLoadingPanel::getInstance().canBeHidden = false;
                    LevelInfoDialog::restartLevel(failed);
                }
            },
            pf::WeakRef<RetryLevelDialog>(self<RetryLevelDialog>()), level));
    }
    hide();
}

void RetryLevelDialog::showNext()
{
    Display::getInstance().hideMainGame();
    // Cleared before the restart is asked for, so that anything restartLevel sets off at once
    // already finds the flag false.
    LevelLoadingPanel::getInstance().canBeHidden = false;
    LevelInfoDialog::restartLevel(level);
    if (Display::getInstance().screen() == Display::MAP_SCREEN && Map::exists()) {
        Map::getInstance()->updateMap();
    }
}

void RetryLevelDialog::onInvite()
{
    if (_leaving) {
        return;
    }
    if (auto invite = child<Button>("invite_button")) {
        invite->removeEventListeners(pf::Event::TRIGGERED);
    }
    if (hardcore) {
        // A hardcore surrender does not switch to the map here; what follows is up to the onClose
        // hook, run at the end of the hide.
        _leaving = true;
        hide();
        return;
    }
    // The web networks invite in batches; on the phone the invite picker comes up over the map once the curtain
    // has gone.
    if (ZelSocApi::network == ZelSocApi::OK) {
        SendInvitesToFriendsDialog::sendInviteRequestsOK();
    } else if (ZelSocApi::network == ZelSocApi::MM) {
        SendInvitesToFriendsDialog::sendInviteRequestsMM();
    } else {
        SendInvitesToFriendsDialog::getInstance()->showNext();
    }
    // Inviting also leaves the level, through the same path as the close button. _leaving must
    // still be false here, or that path would return at once.
    onCloseTriggeredHandler();
}

void RetryLevelDialog::runOnClose()
{
    // The hook is moved out and the field nulled before the call, so a hook that closes the dialog
    // again finds nothing to run. The explicit null is needed because a moved-from std::function
    // has no guaranteed state.
    if (std::function<void()> hook = std::move(onClose)) {
        onClose = nullptr;
        hook();
    }
}

void RetryLevelDialog::onCloseTriggeredHandler()
{
    // The close button and the back key both come here.
    if (_leaving) {
        return;
    }
    _leaving = true;
    Dialog::onCloseTriggeredHandler();
    runOnClose();
    LevelLoadingPanel::getInstance().show(
        [] {
            Display::switchScreen(Display::MAP_SCREEN, Display::Params{CURTAIN_FRAMES, {}, {}});
        },
        CURTAIN_FRAMES);
}

void RetryLevelDialog::onHideCompleteHandler()
{
    // This reference keeps the object alive once _instance is dropped, as destruct and runOnClose
    // still work on it.
    pf::Ref<RetryLevelDialog> me = self<RetryLevelDialog>();
    if (auto ok = child<Button>("ok_button")) {
        ok->removeEventListeners(pf::Event::TRIGGERED);
    }
    if (auto invite = child<Button>("invite_button")) {
        invite->removeEventListeners(pf::Event::TRIGGERED);
    }
    onComplete = nullptr;
    Dialog::onHideCompleteHandler();
    // Compared first, so that another dialog standing in the slot is not dropped.
    if (_instance == me) {
        _instance = nullptr;
    }
    destruct();
    // A retry and a hardcore surrender reach the hook here; after a close it has already run and
    // the field is empty.
    runOnClose();
}

} // namespace hd
