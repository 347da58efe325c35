/*
 * Runs the results of a won level from the filled-in score to the return to the map. showAtEnd()
 * stores the game and the player's level, fills the texts and shows the dialog; the end of the
 * drop-in starts the completion's timer and opens the top list. showStarProgress() is called
 * separately and reveals the stars step by step, with _currentRecievedStarID as the next one due.
 * The ways out meet in hide(), guarded by _leaving, where the list leaves before the dialog. The
 * final cleanup drops the instance, destructs the dialog and only then opens the map.
 */
#include "ui/dialogs/level/LevelCompletedResultsDialog.h"
#include "ui/dialogs/level/ShownLevel.h"

#include "data/Game.h"
#include "data/User.h"
#include "net/mobile/MobileNetworkingManager.h"
#include "net/mobile/NetworkChecker.h"
#include "net/mobile/RateBoxApp.h"
#include "net/socialapi/FriendsAppList.h"
#include "net/socialapi/Networks/SocApiNetwork.h"
#include "net/socialapi/Networks/WallPostImageType.h"
#include "net/socialapi/ZelSocApi.h"
#include "platform/core/Bind.h"
#include "platform/core/Timer.h"
#include "platform/display/Juggler.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/Transitions.h"
#include "platform/display/Tween.h"
#include "statistics/ZelStatistics.h"
#include "ui/Map.h"
#include "ui/ToolkitHooks.h"
#include "ui/buttons/Button.h"
#include "ui/buttons/DialogHeader.h"
#include "ui/dialogs/level/QuestConditions.h"
#include "ui/dialogs/lists/TopFriendsPanel.h"
#include "utils/Dim.h"
#include "utils/JsonRead.h"
#include "utils/LangManager.h"
#include "utils/MSound.h"
#include "utils/SoundManager.h"
#include "utils/TimeoutUtil.h"

#include <array>

namespace hd {

namespace {
constexpr int STAR_COUNT = 3;
// A popping star starts at 0.8 of its own scale and at half opacity, then returns to full size and
// opacity.
constexpr double POP_SCALE = 0.8;
constexpr double POP_ALPHA = 0.5;
constexpr double POP_TIME = 0.3;
// Frames between a tap on continue and the start of hiding.
constexpr int CONTINUE_FRAMES = 2;
// Wins of levels 1 to 10 are also reported one by one when the dialog has gone.
constexpr int DETAILED_LEVELS = 10;
constexpr double BOB_TIME = 0.7;
} // namespace

pf::Ref<LevelCompletedResultsDialog> LevelCompletedResultsDialog::getInstance()
{
    if (!_instance) {
        _instance = pf::make<LevelCompletedResultsDialog>();
    }
    return _instance;
}

LevelCompletedResultsDialog::LevelCompletedResultsDialog()
{
    setName("LevelCompletedResultsDialog");
}

void LevelCompletedResultsDialog::initDialog()
{
    Dialog::initDialog();
    // Without a game there is nothing to fill in yet; showAtEnd() fills the dialog itself once it
    // has stored one.
    if (_gameData) {
        fill();
    }
    placeTopHolder();
}

void LevelCompletedResultsDialog::placeTopHolder()
{
    // The top list stands under the dialog on a tall screen and at its right on a wide one.
    if (auto holder = child("top_holder")) {
        // The base bounds are taken on purpose: this class's own dialogBounds() already includes
        // the room for the list. With bounds at 0, 0 and a size of 600 by 800, the holder goes to
        // 0, 820 on a tall screen and to 620, 60 on a wide one.
        const pf::Rectangle own = Dialog::dialogBounds();
        if (Dim::isPortrait()) {
            holder->setPosition(own.x, own.y + own.height + 20);
        } else {
            holder->setPosition(own.x + own.width + 20, own.y + 60);
        }
    }
}

void LevelCompletedResultsDialog::showAtEnd(int endCode, std::shared_ptr<Game> game)
{
    _reasonEnd = endCode;
    _gameData = std::move(game);
    // Kept from this moment, before the completion runs, so that a later fill() makes the same
    // choice between share and continue even if the player's level has risen since.
    _playerLevel = User::player().level();
    fill();
    show();
}

void LevelCompletedResultsDialog::fill()
{
    const int level = _gameData ? _gameData->level : 0;
    if (auto header = child<DialogHeader>("header")) {
        header->setLabel(LangManager::get("game_level") + " " + std::to_string(level));
    }
    if (auto text = child<pf::TextField>("completed_text")) {
        text->setText(LangManager::get("message_quest_completed"));
    }
    _scorePlayer = _gameData ? _gameData->score() : 0;
    // The array starts at zeros and takes at most three targets: a shorter list leaves the rest at
    // 0, and a longer one is cut.
    std::array<int, 3> targets{};
    if (_gameData && _gameData->scoreTargets) {
        for (std::size_t i = 0; i < targets.size() && i < _gameData->scoreTargets->size(); ++i) {
            targets[i] = (*_gameData->scoreTargets)[i];
        }
    }
    _numStar = Map::getStar(static_cast<int>(_scorePlayer), targets);
    if (auto text = child<pf::TextField>("scoreText")) {
        text->setText(LangManager::get("label_score"));
    }
    if (auto text = child<pf::TextField>("scoreCountText")) {
        // The fraction is cut before the multiplication, so a score of 85.7 is shown as 85000.
        text->setText(std::to_string(static_cast<long long>(_scorePlayer) * 1000));
    }
    // The layout must contain both buttons: unlike the texts above, they are used without a null
    // test.
    pf::Ref<Button> share = getChild<Button>("btnShare");
    pf::Ref<Button> next = getChild<Button>("btnContinue");
    share->setLabel(LangManager::get("button_share"));
    next->setLabel(LangManager::get("button_continue"));
    share->removeEventListeners(pf::Event::TRIGGERED);
    next->removeEventListeners(pf::Event::TRIGGERED);
    // One of the two buttons is visible, and only that one gets a listener: at player level 9 it
    // is continue, at level 10 it is share.
    const bool canShare = _playerLevel >= SHARE_FROM_LEVEL;
    share->setVisible(canShare);
    next->setVisible(!canShare);
    if (canShare) {
        share->addEventListener(pf::Event::TRIGGERED, this, &LevelCompletedResultsDialog::onShareTriggeredHandler);
    } else {
        next->addEventListener(pf::Event::TRIGGERED, this, &LevelCompletedResultsDialog::onContinue);
    }
}

void LevelCompletedResultsDialog::onShow()
{
    // The stars start hidden, so that the reveal begins from an empty row each time the dialog is
    // shown.
    for (int n = 1; n <= STAR_COUNT; ++n) {
        if (auto star = child("star" + std::to_string(n))) {
            star->setVisible(false);
        }
    }
    Dialog::onShow();
}

void LevelCompletedResultsDialog::onShowCompleteHandler()
{
    isOnScreen = true;
    // With three stars the wait is 200 + 750 + 250 = 1200 ms, with one star 700 ms. It counts the
    // stars earned, not those already revealed.
    if (onComplete) {
        // On a real-time timer that outlives the dialog: the level's report must go whatever the player does.
        const double wait = BEFORE_STARS_MS + SHOW_STAR_INTERVAL * _numStar + AFTER_STARS_MS;
        constexpr auto report = [](const std::function<void()>& complete) {
            _completion = nullptr;
            complete();
        };
        _completion = pf::Timer::after(wait, pf::unowned(report, onComplete));
        // Handed over once: a second end of the drop-in finds it empty and starts no other timer.
        onComplete = nullptr;
    }
    // The list takes the player's new score; it slides in beside or under the dialog.
    if (_gameData) {
        _topPlayers.open(*this, _gameData->level, static_cast<int>(_scorePlayer), true);
    }
    Dialog::onShowCompleteHandler();
    // A way out may have been taken during the drop-in; touch is then turned off again after the
    // base step.
    if (_leaving) {
        setTouchable(false);
    }
}

void LevelCompletedResultsDialog::showStarProgress()
{
    _starsShown = true;
    initStarTweenTimer();
    // The counter names the star due next. popStar() moves it on, so it stands at 2 when the first
    // queued step runs.
    _currentRecievedStarID = 1;
    popStar(1);
}

void LevelCompletedResultsDialog::initStarTweenTimer()
{
    if (auto first = child("star1")) {
        first->setVisible(true);
    }
    // The interval in frames, cut to whole frames: 8 and 16 frames after the first star.
    const int step = static_cast<int>(SHOW_STAR_INTERVAL / 30);
    TimeoutUtil::timeout(step, this, [](LevelCompletedResultsDialog& self) { self.onTimeToShowStarRecievedHandler(); });
    TimeoutUtil::timeout(2 * step, this,
                         [](LevelCompletedResultsDialog& self) { self.onTimeToShowStarRecievedHandler(); });
}

void LevelCompletedResultsDialog::popStar(int number)
{
    pf::Ref<pf::DisplayObject> star = child("star" + std::to_string(number));
    // A star missing from the layout leaves the counter where it is.
    if (!star) {
        return;
    }
    star->setVisible(true);
    // The star's own scale is read before it is shrunk, since the tween has to return to it. A
    // star laid out at 0.5 starts at 0.4 and grows back to 0.5.
    const double scale = star->scaleX();
    pf::Juggler::main().removeTweens(star.get());
    star->setScale(scale * POP_SCALE);
    star->setAlpha(POP_ALPHA);
    auto pop = pf::make<pf::Tween>(star, POP_TIME, pf::Transitions::EASE_OUT_BACK);
    pop->scaleTo(scale);
    pop->fadeTo(1);
    pf::Juggler::main().add(pop);
    SoundManager::playSound(MSound::GET_STAR_IN_DIALOG);
    ++_currentRecievedStarID;
}

void LevelCompletedResultsDialog::onTimeToShowStarRecievedHandler()
{
    // The steps run from the frame queue, so the dialog may have left the screen before one comes
    // due.
    if (!onScreen() || !_gameData) {
        return;
    }
    if (auto first = child("star1")) {
        first->setVisible(true);
    }
    const int targets = _gameData->scoreTargets ? static_cast<int>(_gameData->scoreTargets->size()) : 0;
    if (_currentRecievedStarID == targets) {
        MobileNetworkingManager::submitScore(targets);
    }
    // With targets 30, 60, 90 and a score of 70, the first step passes 60 and pops star 2, and the
    // second fails at 90, so two stars stand. The counter is compared with the number of targets
    // first: with no targets that test ends the step before the list is read.
    if (_currentRecievedStarID > targets ||
        _scorePlayer < (*_gameData->scoreTargets)[static_cast<std::size_t>(_currentRecievedStarID - 1)]) {
        return;
    }
    popStar(_currentRecievedStarID);
}

int LevelCompletedResultsDialog::starsVisible() const
{
    // Counts what is on screen, so during the reveal it can be lower than stars(). A star missing
    // from the layout counts as none.
    int count = 0;
    for (int n = 1; n <= STAR_COUNT; ++n) {
        auto star = child("star" + std::to_string(n));
        count += star && star->visible() ? 1 : 0;
    }
    return count;
}

void LevelCompletedResultsDialog::onResize()
{
    Dialog::onResize();
    placeTopHolder();
    _topPlayers.onResize(*this);
    // Shows the earned stars at once, including those that the reveal has not reached yet.
    for (int n = 1; n <= _numStar; ++n) {
        if (auto star = child("star" + std::to_string(n))) {
            star->setVisible(true);
        }
    }
}

void LevelCompletedResultsDialog::onContinue()
{
    if (_leaving) {
        return;
    }
    // Set before the short wait, so a second tap or another button cannot start a second way out.
    _leaving = true;
    TimeoutUtil::timeout(CONTINUE_FRAMES, this, [](LevelCompletedResultsDialog& self) { self.hide(); });
}

void LevelCompletedResultsDialog::onShareTriggeredHandler()
{
    if (_leaving) {
        return;
    }
    // A failed probe shows the no-connection toast, and the dialog stays for another try.
    NetworkChecker::getInstance().checkNetwork(pf::weak(this,
                                                        [](LevelCompletedResultsDialog& self, bool online) {
                                                            if (online) {
                                                                self.share();
                                                            }
                                                        }),
                                               true);
}

void LevelCompletedResultsDialog::share()
{
    // Tested again because the answer to the connection check may come after the player has left
    // another way.
    if (_leaving || !_gameData) {
        return;
    }
    // This branch returns before _leaving is set, so the dialog stays usable while the player
    // connects.
    if (ZelSocApi::network == ZelSocApi::NO) {
        // Without a network the connect button takes the share button's place; after a login it gives it back.
        if (ToolkitHooks::coverWithSocNetworkButton) {
            ToolkitHooks::coverWithSocNetworkButton(*this, "btnShare", true);
        }
        return;
    }
    _leaving = true;
    const int level = _gameData->level;
    const int score = static_cast<int>(_scorePlayer);
    // The post counts the stars against the levels file's targets, by the map's rule.
    const int stars = Map::getStar(score, ShownLevel::of(level, Game::getLevelById(level)).scoreTargets);
    // Two stars on level 12 with a score of 85 take the text posting_i_have_harvest_2 with "12"
    // and "85%".
    const std::string message = LangManager::getText("posting_i_have_harvest_" + std::to_string(stars),
                                                     std::to_string(level), std::to_string(score) + "%");
    const WallPostImageType* picture = WallPostImageType::byName("LEVEL_COMPLETE_" + std::to_string(stars));
    // Reported as not confirmed unless the post confirms within the minute; the timer outlives the dialog.
    auto fallback = pf::Timer::after(
        BOAST_REPORT_MS,
        pf::unowned([](int won) { ZelStatistics::trackCustom(ZelStatistics::CUSTOM_LEVEL_WIN_BOAST, won, "0"); },
                    level));
    if (const pf::Ref<SocApiNetwork>& network = ZelSocApi::api()) {
        // The callback holds the level and the timer, not the dialog, which starts to hide right
        // after this. A confirmed post stops the timer, so its "0" report is not sent after the
        // "1".
        network->sendNoticeOnWall(ZelSocApi::network_user_id(), message,
                                  picture ? picture->id : WallPostImageType::LEVEL_COMPLETE.id, 0, [level, fallback] {
                                      ZelStatistics::trackPost(std::string(WallPostImageType::LEVEL_COMPLETE.name));
                                      if (fallback) {
                                          fallback->stop();
                                      }
                                      ZelStatistics::trackCustom(ZelStatistics::CUSTOM_LEVEL_WIN_BOAST, level, "1");
                                  });
    }
    hide();
}

void LevelCompletedResultsDialog::buildQuestConditions(const Json& level)
{
    // The former row goes first, so building again replaces it. With no goals, or without the
    // holder, no row is made.
    destroyQuestConditions();
    _goals = QuestConditionsStat::getConditionsDataList(level);
    auto holder = child<pf::DisplayObjectContainer>("conditions_holder");
    if (!_goals.empty() && holder) {
        _conditions = QuestConditions::makeTargetConditions(_goals, *holder);
    }
}

void LevelCompletedResultsDialog::destroyQuestConditions()
{
    // Can be called when nothing was built, as the cleanup after hiding does.
    if (_conditions) {
        _conditions->destroy();
        _conditions = nullptr;
    }
    _goals.clear();
}

void LevelCompletedResultsDialog::tweenStars()
{
    // Each star bobs up and back for ever, the first by a twentieth of its width, the others less and later.
    constexpr std::array<double, STAR_COUNT> share = {0.05, 0.03, 0.03};
    constexpr std::array<double, STAR_COUNT> delay = {0, 0.2, 0.4};
    for (int n = 1; n <= STAR_COUNT; ++n) {
        pf::Ref<pf::DisplayObject> star = child("star" + std::to_string(n));
        if (!star) {
            continue;
        }
        const std::size_t i = static_cast<std::size_t>(n - 1);
        // A star 100 wide rises by 5 if it is the first and by 3 if it is the second or third. A
        // repeat count of 0 means without end, so these tweens last until the cleanup removes
        // them.
        auto bob = pf::make<pf::Tween>(star, BOB_TIME, pf::Transitions::EASE_OUT);
        bob->animate("y", star->y() - star->width() * share[i]);
        bob->setDelay(delay[i]);
        bob->setReverse(true);
        bob->setRepeatCount(0);
        pf::Juggler::main().add(bob);
    }
}

pf::Ref<pf::Sprite> LevelCompletedResultsDialog::emitStarParticles(const pf::DisplayObject& star)
{
    // The layer where a star's sparkles would go; it stays empty.
    auto layer = pf::make<pf::Sprite>();
    layer->setPosition(star.x(), star.y());
    addChild(layer);
    return layer;
}

void LevelCompletedResultsDialog::onContinueTriggeredHandler()
{
    hide();
}

pf::Ref<Button> LevelCompletedResultsDialog::nextButton() const
{
    return child<Button>("next_button");
}

void LevelCompletedResultsDialog::onCloseTriggeredHandler()
{
    if (_leaving) {
        return;
    }
    // hide() does not test _leaving, so setting it here blocks the other ways out but not the
    // hiding itself.
    _leaving = true;
    Dialog::onCloseTriggeredHandler();
}

void LevelCompletedResultsDialog::hide()
{
    // Also set here, for a call that comes without passing one of the button handlers.
    _leaving = true;
    if (auto next = child<Button>("btnContinue")) {
        next->removeEventListeners(pf::Event::TRIGGERED);
    }
    if (auto share = child<Button>("btnShare")) {
        share->removeEventListeners(pf::Event::TRIGGERED);
    }
    setTouchable(false);
    if (!_topPlayers.shown()) {
        Dialog::hide();
        return;
    }
    // The list slides out first; with friends who play the dialog waits as long again before it leaves.
    const bool friends = !FriendsAppList::getFullFriendsInfo().empty();
    // The base hide() is named explicitly in these callbacks; a plain call would enter this
    // override again.
    _topPlayers.leave(pf::weak(this, [friends](LevelCompletedResultsDialog& self) {
        if (!friends) {
            self.Dialog::hide();
            return;
        }
        // The tween's duration is in seconds and the timer takes milliseconds.
        pf::Timer::after(TopFriendsPanel::TWEEN_DURATION * 1000,
                         pf::weak(&self, [](LevelCompletedResultsDialog& dialog) { dialog.Dialog::hide(); }));
    }));
}

void LevelCompletedResultsDialog::onHideCompleteHandler()
{
    // Keeps the dialog alive while the shared instance, perhaps the last other reference, is
    // dropped. The level is read here too, so the report below needs no game data.
    pf::Ref<LevelCompletedResultsDialog> me = self<LevelCompletedResultsDialog>();
    const int level = _gameData ? _gameData->level : 0;
    isOnScreen = false;
    _topPlayers.drop();
    if (_instance == me) {
        _instance = nullptr;
    }
    Dialog::onHideCompleteHandler();
    if (level >= 1 && level <= DETAILED_LEVELS) {
        ZelStatistics::trackCustom("detailed_track", 1, "level_" + std::to_string(level) + "_win");
    }
    destroyQuestConditions();
    if (_timerShowStar) {
        _timerShowStar->stop();
        _timerShowStar = nullptr;
    }
    // The tweens live in the main juggler, not in the dialog, so a pop still running or an endless
    // bob has to be removed by hand.
    for (int n = 1; n <= STAR_COUNT; ++n) {
        if (auto star = child("star" + std::to_string(n))) {
            pf::Juggler::main().removeTweens(star.get());
        }
    }
    destruct();
    // The dialog is out of the way and isOnScreen is already false when the map opens; the rating
    // dialog is asked for last.
    if (Map::exists()) {
        Map::getInstance()->mapOpen();
    }
    RateBoxApp::showRatingDialog(User::player().level());
}

} // namespace hd
