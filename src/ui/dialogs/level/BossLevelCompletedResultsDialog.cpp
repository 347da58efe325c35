/*
 * Shows the score of a won boss level and leads out through one button. showAtEnd copies the
 * result from the game, show fills the texts and arms the button, and afterShown starts the
 * completion timer and opens the top list. The button either hides the dialog or goes through the
 * login and network checks to share. Work that must outlast the dialog, such as the completion and
 * the boast reports, is bound so that hiding does not cancel it.
 */
#include "ui/dialogs/level/BossLevelCompletedResultsDialog.h"

#include "Main.h"
#include "data/Game.h"
#include "net/mobile/NetworkChecker.h"
#include "net/socialapi/Networks/SocApiNetwork.h"
#include "net/socialapi/Networks/WallPostImageType.h"
#include "net/socialapi/ZelSocApi.h"
#include "platform/core/Bind.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/Timer.h"
#include "statistics/ZelStatistics.h"
#include "ui/ToolkitHooks.h"
#include "ui/buttons/Button.h"
#include "ui/social/SocNetworkButtonMobile.h"
#include "utils/LangManager.h"

namespace hd {

pf::Ref<BossLevelCompletedResultsDialog> BossLevelCompletedResultsDialog::getInstance()
{
    // A dialog that the dialogs' reset forgot is not reused.
    if (!_instance || !Dialog::isCreated(*_instance)) {
        _instance = pf::make<BossLevelCompletedResultsDialogMobile>();
    }
    return _instance;
}

BossLevelCompletedResultsDialog::BossLevelCompletedResultsDialog()
{
    setName("BossLevelCompletedResultsDialog");
}

void BossLevelCompletedResultsDialog::showAtEnd(int endCode, std::shared_ptr<Game> game)
{
    _reasonEnd = endCode;
    _gameData = std::move(game);
    // Without a game both scores are 0, and show() then uses level 0, which makes the button a
    // plain continue.
    _scorePlayer = _gameData ? _gameData->score() : 0;
    _scoreSeedsPlayer = _gameData ? _gameData->scoreSeed : 0;
    show();
}

void BossLevelCompletedResultsDialog::show()
{
    BossEndDialog::show();
    const int level = _gameData ? _gameData->level : 0;
    setText("header", LangManager::get("game_level") + " " + std::to_string(level));
    setText("title_text", LangManager::get("boss_dead"));
    setText("score_text", LangManager::get("label_score"));
    // Widened before the multiplication: a score of 3000000 becomes 3000000000, which is past the
    // range of a 32-bit int.
    setText("scoreCountText", std::to_string(static_cast<long long>(_scorePlayer) * SCORE_FACTOR));
    if (auto button = child<Button>("btnShare")) {
        // Level 10 gets the continue label and level 11 the share label; onShareButton tests the
        // same limit, so the two must change together.
        button->setLabel(LangManager::get(level < SHARE_FROM_LEVEL ? "button_continue_2" : "button_share"));
        // Old listeners go first, because a second show() of this instance would otherwise make
        // one tap act twice.
        button->removeEventListeners(pf::Event::TRIGGERED);
        button->addEventListener(pf::Event::TRIGGERED, this, &BossLevelCompletedResultsDialog::onShareButton);
    }
}

void BossLevelCompletedResultsDialog::afterShown()
{
    // The latch stops a second show from starting another timer while the first still waits.
    if (_onComplete && !_completeStarted) {
        _completeStarted = true;
        // Keeps itself alive: the report of the level's end goes out even when the dialog has hidden by then.
        pf::Timer::after(COMPLETE_MS, pf::keep(this, [](BossLevelCompletedResultsDialog& dialog) {
                             // The callback is moved out and the member cleared before the call,
                             // so it cannot run twice, even if it reaches this dialog again.
                             if (std::function<void()> complete = std::move(dialog._onComplete)) {
                                 dialog._onComplete = nullptr;
                                 complete();
                             }
                         }));
    }
    if (_gameData) {
        topPlayers.open(*this, _gameData->level, _scorePlayer, true);
    }
}

void BossLevelCompletedResultsDialog::onShareButton()
{
    const int level = _gameData ? _gameData->level : 0;
    if (level < SHARE_FROM_LEVEL) {
        if (takeWayOut()) {
            if (auto button = child<Button>("btnShare")) {
                button->removeEventListeners(pf::Event::TRIGGERED);
            }
            hide();
        }
        return;
    }
    // Only looks at the latch and does not take it: the login or network check may still fail, and
    // the button must then work for another try. share() takes it.
    if (leaving() || hiding()) {
        return;
    }
    if (ZelSocApi::network == ZelSocApi::NO) {
        // The shared connect button takes the share button's place, open at once.
        if (const pf::Ref<SocNetworkButtonMobile>& connect = Main::socNetworkButtonInstance) {
            connect->init({this, child("btnShare"), nullptr});
            connect->show();
        }
        return;
    }
    // The answer may come later, so the binding is weak and a dialog that has gone shares nothing.
    NetworkChecker::getInstance().checkNetwork(pf::weak(this,
                                                        [](BossLevelCompletedResultsDialog& self, bool online) {
                                                            if (online) {
                                                                self.share();
                                                            }
                                                        }),
                                               true);
}

void BossLevelCompletedResultsDialog::share()
{
    // Two taps before the network answer lead to two calls here; the first takes the way out and
    // the second returns, so one post is sent.
    if (!takeWayOut()) {
        return;
    }
    const int level = _gameData ? _gameData->level : 0;
    const std::string message = LangManager::getText("posting_boss_complete", std::to_string(level));
    // Bound to no owner and given the level by value, so the report goes out a minute later though
    // the dialog has long hidden. It does not depend on the post: it carries "0", while a
    // successful post reports "1" separately.
    pf::Timer::after(
        BOAST_REPORT_MS,
        pf::unowned([](int won) { ZelStatistics::trackCustom(ZelStatistics::CUSTOM_LEVEL_WIN_BOAST, won, "0"); },
                    level));
    if (const pf::Ref<SocApiNetwork>& network = ZelSocApi::api()) {
        // The success callback copies the level and calls a static method, so it touches no dialog
        // state.
        network->sendNoticeOnWall(ZelSocApi::network_user_id(), message, WallPostImageType::LEVEL_COMPLETE_BOSS.id, 0,
                                  [level] { onPostSuccess(level); });
    }
    if (auto button = child<Button>("btnShare")) {
        button->removeEventListeners(pf::Event::TRIGGERED);
    }
    hide();
}

void BossLevelCompletedResultsDialog::onPostSuccess(int level)
{
    ZelStatistics::trackPost(std::string(WallPostImageType::LEVEL_COMPLETE.name));
    ZelStatistics::trackCustom(ZelStatistics::CUSTOM_LEVEL_WIN_BOAST, level, "1");
}

void BossLevelCompletedResultsDialog::onHideCompleteHandler()
{
    // Keeps the object alive while the static reference is dropped. The comparison spares a newer
    // dialog that may have taken _instance meanwhile.
    pf::Ref<BossLevelCompletedResultsDialog> me = self<BossLevelCompletedResultsDialog>();
    BossEndDialog::onHideCompleteHandler();
    if (_instance == me) {
        _instance = nullptr;
    }
}

} // namespace hd
