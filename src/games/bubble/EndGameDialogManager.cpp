/*
 * Leads a finished level through its closing dialogs, the report of the result and the return to
 * the map. setEndGameData comes first, because the later steps read the game and the result code
 * it stores in shared static state. From endGameDialogsMobile a win passes through the loading
 * panel to winNext, whose results dialog completes in onShowEndGameComplete and the report. A loss
 * opens a last-chance offer, and closing it reports the loss before the next dialog.
 * endGameDialogs is a second entry, which settles an undecided code by the score and hands losses
 * to checkDialogEndGame. Whichever path reports first sets _reported, which stops later reports.
 */
#include "games/bubble/EndGameDialogManager.h"

#include "managers/PackManager.h"
#include "ui/dialogs/PackLevelFailedLastChanceDialog.h"

#include "Display.h"
#include "data/Booster.h"
#include "data/Game.h"
#include "data/LocationList.h"
#include "data/ShopListItems.h"
#include "data/User.h"
#include "data/WheelOfFortuneManager.h"
#include "games/bubble/BubbleField.h"
#include "games/bubble/BubbleMain.h"
#include "net/Connection.h"
#include "net/mobile/NetworkChecker.h"
#include "net/socialapi/FriendsAppList.h"
#include "net/socialapi/SocApiUser.h"
#include "net/socialapi/ZelSocApi.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/Random.h"
#include "statistics/ZelStatistics.h"
#include "ui/dialogs/Dialog.h"
#include "ui/dialogs/level/BeatFriendOnLevelDialog.h"
#include "ui/dialogs/level/BeatFriendOnMapDialog.h"
#include "ui/dialogs/level/BoosterUnlockedDialog.h"
#include "ui/dialogs/level/BossLevelCompletedResultsDialog.h"
#include "ui/dialogs/level/BossLevelFailedLastChanceDialog.h"
#include "ui/dialogs/level/BossLooseDialog.h"
#include "ui/dialogs/level/EpisodeCompletedDialog.h"
#include "ui/dialogs/level/LevelCompletedPopup.h"
#include "ui/dialogs/level/LevelCompletedResultsDialog.h"
#include "ui/dialogs/level/LevelFailedLastChanceDialog.h"
#include "ui/dialogs/level/RetryLevelDialog.h"
#include "ui/dialogs/wheel/WheelDialog.h"
#include "ui/event/GuiEvent.h"
#include "ui/panels/CounterPanel.h"
#include "ui/panels/LevelLoadingPanel.h"
#include "ui/panels/MainPanel.h"
#include "utils/Log.h"
#include "utils/MSound.h"
#include "utils/SoundManager.h"

#include <ctime>

namespace hd {

namespace {

void toMap()
{
    Display::switchScreen(Display::MAP_SCREEN, Display::Params{EndGameDialogManager::CURTAIN_FRAMES, {}, {}});
}

/// Runs once, however often the event comes.
class OnceListener : public pf::Object {
public:
    explicit OnceListener(std::function<void()> call) : _call(std::move(call)) {}
    void heard()
    {
        // The call is moved out before it runs, so an event raised again during the call finds
        // nothing to run, and the call survives if this listener is replaced meanwhile. A
        // moved-from std::function has no specified content, hence the explicit nullptr.
        if (std::function<void()> call = std::move(_call)) {
            _call = nullptr;
            call();
        }
    }

private:
    // Empty once the event has been heard.
    std::function<void()> _call;
};

// Owns the listener for the results dialog's WAS_SHOWN event, since addEventListener is handed a
// bare pointer. The next win replaces it.
pf::Ref<OnceListener>& resultsListener()
{
    static pf::Ref<OnceListener> listener;
    return listener;
}

// Owns the listener that starts the star progress when the loading panel has gone, apart from the
// other because both wait at the same time.
pf::Ref<OnceListener>& curtainListener()
{
    static pf::Ref<OnceListener> listener;
    return listener;
}

} // namespace

// Returns the shared state to its start, including the _reported latch and the sendEndGame
// replacement, which would otherwise carry over into the next use.
void EndGameDialogManager::resetForTests()
{
    _gdata.reset();
    _typeEndGame = 0;
    _isCherryBoomTime = false;
    _friendMaxScoreOnCurrentLevel.reset();
    _friendBeforeTheTopCurrentLevel.reset();
    _gdataLevel = 0;
    _oldLvl = 0;
    _reported = false;
    sendEndGame = nullptr;
    resultsListener().reset();
    curtainListener().reset();
}

// Stores what the dialogs and their later callbacks read. The friend records are copied from
// BubbleMain as they are at this moment.
void EndGameDialogManager::setEndGameData(std::shared_ptr<Game> game, int endCode, bool isCherryBoomTime)
{
    _gdata = std::move(game);
    _typeEndGame = endCode;
    _isCherryBoomTime = isCherryBoomTime;
    _friendMaxScoreOnCurrentLevel = BubbleMain::friendMaxScoreOnCurrentLevel;
    _friendBeforeTheTopCurrentLevel = BubbleMain::friendBeforeTheTopCurrentLevel;
}

void EndGameDialogManager::endGameDialogsMobile(const std::shared_ptr<Game>& game)
{
    if (game) {
        // Cleared first, so a second call does not append the same goals again. Without a counter
        // panel the list stays empty.
        game->currentQuestValues.clear();
        if (CounterPanel* goals = CounterPanel::instance()) {
            for (const auto& value : goals->getCurrentQuestValues()) {
                game->currentQuestValues.push_back({value.id, value.count});
            }
        }
    }
    // The code comes from setEndGameData, not from the game passed in. A win hands winNext to the
    // loading panel as its callback, while a loss goes on at once over the level.
    if (_typeEndGame == BubbleMain::END_GAME_WIN) {
        LevelLoadingPanel::getInstance().show(winNext, CURTAIN_FRAMES);
    } else {
        lossNext();
    }
}

// Switches to the map first and then opens the results there. Nothing is reported yet: that waits
// for the results dialog's completion callback.
void EndGameDialogManager::winNext()
{
    toMap();
    const int level = _gdata ? _gdata->level : 0;
    ZelStatistics::trackMission("won", level);
    if (level >= 1 && level <= FIRST_DETAILED_LEVELS) {
        ZelStatistics::trackCustom("detailed_track", 1, "level_" + std::to_string(level));
    }
    // Listeners and completion callbacks are in place before showAtEnd, so an event raised during
    // that call is not missed.
    resultsListener() = pf::make<OnceListener>(onResultsShown);
    if (_gdata && _gdata->isType(Game::ON_BOSS)) {
        pf::Ref<BossLevelCompletedResultsDialog> results = BossLevelCompletedResultsDialog::getInstance();
        results->addEventListener(Dialog::WAS_SHOWN, resultsListener().get(), &OnceListener::heard);
        results->_onComplete = onShowEndGameComplete;
        results->showAtEnd(_typeEndGame, _gdata);
    } else {
        pf::Ref<LevelCompletedResultsDialog> results = LevelCompletedResultsDialog::getInstance();
        // The listener lives in a static, so a strong reference in its lambda could keep a closed
        // dialog alive until the next win.
        pf::WeakRef<LevelCompletedResultsDialog> weakResults = results;
        curtainListener() = pf::make<OnceListener>([weakResults] {
            if (auto shown = weakResults.lock()) {
                shown->showStarProgress();
            }
        });
        LevelLoadingPanel::getInstance().addEventListener(LevelLoadingPanel::WAS_HIDEN, curtainListener().get(),
                                                          &OnceListener::heard);
        results->addEventListener(Dialog::WAS_SHOWN, resultsListener().get(), &OnceListener::heard);
        results->onComplete = onShowEndGameComplete;
        results->showAtEnd(_typeEndGame, _gdata);
    }
    const auto& best = BubbleMain::friendMaxScoreOnCurrentLevel;
    // The friend's score must be beaten, not just matched: against 1000 a score of 1000 shows
    // nothing, and 1001 does. This dialog also needs a social network.
    if (best && _gdata && best->currentLevelScore < _gdata->score() && ZelSocApi::network != ZelSocApi::NO) {
        BeatFriendOnLevelDialog::showBeat(_gdata);
    }
}

// Adds the booster and episode dialogs once the results are on show. It counts on player.level()
// not having been raised by this win yet, both for the booster of level + 1 and for the episode
// test.
void EndGameDialogManager::onResultsShown()
{
    if (_typeEndGame != BubbleMain::END_GAME_WIN || !_gdata) {
        return;
    }
    User& player = User::player();
    const int level = _gdata->level;
    // For a player at level 7, winning level 7 announces the booster of level 8, while replaying
    // level 5 announces nothing.
    if (pf::Ref<Booster> unlocked = ShopListItems::getInstance().getBoosterByLevel(player.level() + 1);
        unlocked && level >= player.level()) {
        BoosterUnlockedDialog::getInstance()->showBooster(unlocked);
        if (ShopListItems::isBoosterToAdd(unlocked->id())) {
            const std::string id = unlocked->id();
            // The id is captured by value, as the answer may come after this method has returned.
            // Offline or without a network the free boosters are granted through emulateBuy;
            // otherwise nothing is granted here.
            NetworkChecker::getInstance().checkNetwork([id](bool online) {
                if (!online || ZelSocApi::network == ZelSocApi::NO) {
                    Connection::emulateBuy(id, {}, true, FREE_BOOSTERS);
                }
            });
        }
    }
    LocationList& locations = LocationList::getInstance();
    const int location = locations.levelOfLocation(level);
    // Only the first win of a location's last level, at the player's own current level, completes
    // the episode. Location 0 stands for no location.
    if (location != 0 && level == locations.lastLevelOfLocation(location) && !player.isLevelPlayed(level) &&
        level == player.level()) {
        EpisodeCompletedDialog::_location = location;
        EpisodeCompletedDialog::getInstance()->show();
    }
}

// Offers a last chance and reports nothing itself. The callback set on the offer does that when it
// closes, so it has to be set before the offer is shown.
void EndGameDialogManager::lossNext()
{
    if (_gdata && _gdata->isType(Game::ON_BOSS)) {
        pf::Ref<BossLevelFailedLastChanceDialog> offer = BossLevelFailedLastChanceDialog::getInstance();
        offer->onHideComplete = onBossLevelFailedLastChanceDialogClosed;
        offer->deadBoard = _typeEndGame == BubbleMain::END_GAME_NO_POSSIBLES;
        offer->show();
        return;
    }
    pf::Ref<LevelFailedLastChanceDialog> offer = LevelFailedLastChanceDialog::getInstance();
    offer->onHideComplete = onLastChanceClosed;
    offer->showResults(_typeEndGame, _gdata, _typeEndGame == BubbleMain::END_GAME_NO_POSSIBLES);
}

void EndGameDialogManager::onBossLevelFailedLastChanceDialogClosed()
{
    // The declined offer reports the loss: only the report lets the next level's start cost a life again.
    report({});
    pf::Ref<BossLooseDialog> lost = BossLooseDialog::instance();
    lost->game = _gdata;
    // Without _gdata the report above sends nothing, and the dialog takes the running session's
    // game instead.
    if (!lost->game) {
        if (BubbleMain* session = BubbleMain::getInstance()) {
            lost->game = session->gdata();
        }
    }
    lost->onComplete = onShowFailGameComplete;
    lost->show();
}

void EndGameDialogManager::onLastChanceClosed()
{
    // The empty callback means that endGameCallBack, with its level and wheel checks, does not run
    // after this loss.
    report({});
    if (_isCherryBoomTime) {
        BubbleMain* session = BubbleMain::getInstance();
        // In cherry boom time the field goes on exploding its bombs, so the retry dialog is not
        // opened from here. If the session or its field is gone, the retry dialog comes at once.
        if (BubbleField* field = session ? session->field() : nullptr) {
            field->explodeExpiredCherryBombs();
            return;
        }
    }
    showRetryDialog();
}

void EndGameDialogManager::showRetryDialog()
{
    pf::Ref<RetryLevelDialog> failed = RetryLevelDialog::getInstance();
    failed->level = _gdata ? _gdata->level : 0;
    failed->hardcore = _gdata && _gdata->hardcore;
    failed->show();
    failed->onComplete = onShowFailGameComplete;
}

// Only tracks the failure in the statistics. The loss itself was reported when the last-chance
// offer closed.
void EndGameDialogManager::onShowFailGameComplete()
{
    if (_gdata) {
        ZelStatistics::trackMission("failed", _gdata->level, _gdata->getLvlCompletePercentForStat());
    }
}

void EndGameDialogManager::onShowEndGameComplete()
{
    Display::dispEvent(GuiEvent::END_GAME, _typeEndGame);
    endGameHandler();
}

// Reports the code that _typeEndGame already holds, as no code is set here. The report does not
// wait for the panel's callback to the map.
void EndGameDialogManager::surrender()
{
    LevelLoadingPanel::getInstance().show(toMap);
    endGameHandler();
}

void EndGameDialogManager::endGameHandler()
{
    // Checked here as well as in report, so that a repeated call plays no sound and does not
    // overwrite the level saved for a callback still on its way.
    if (_reported) {
        Log::add("endGame: the level was reported already");
        return;
    }
    Log::e("endGame");
    SoundManager::playSound(MSound::ZOOM_IN);
    if (_typeEndGame == BubbleMain::END_GAME_WIN) {
        Display::getInstance().setNeedUpdateMap(true);
    }
    // Both levels are saved before sending, because endGameCallBack runs later, when the player's
    // level may have risen and _gdata may hold another game.
    _gdataLevel = _gdata ? _gdata->level : 0;
    _oldLvl = User::player().level();
    report(endGameCallBack);
}

// Sends the result once and returns whether it did so. When it returns false, for a repeated
// report or no game, onDone is dropped without being called.
bool EndGameDialogManager::report(std::function<void()> onDone)
{
    if (_reported || !_gdata) {
        return false;
    }
    // Set before sending, so a callback that runs during the send and asks for a report again is
    // refused.
    _reported = true;
    // A function set in sendEndGame takes the place of the connection and must itself call onDone.
    if (sendEndGame) {
        sendEndGame(_gdata->level, _gdata->score(), _typeEndGame, std::move(onDone));
    } else {
        Connection::endGame(_gdata->level, _gdata->score(), _typeEndGame, std::move(onDone));
    }
    return true;
}

// Runs after the report and compares the player's level with the one saved before it, so the
// statistics and the friend dialog come only with a new level.
void EndGameDialogManager::endGameCallBack()
{
    User& player = User::player();
    if (_oldLvl < player.level()) {
        const pf::Ref<SocApiUser>& profile = player.socData;
        const std::time_t now = std::time(nullptr);
        // tm_year counts from 1900.
        const int year = std::gmtime(&now)->tm_year + 1900;
        ZelStatistics::trackCpu(profile ? profile->sex : "", profile ? profile->ageIn(year) : 0,
                                static_cast<std::int64_t>(FriendsAppList::appFriends().size()),
                                profile ? profile->country : "", player.level(), player.ab_test);
        for (const pf::Ref<SocApiUser>& friendProfile : FriendsAppList::getFullFriendsInfo()) {
            // Looks for a friend just overtaken: a player who rose from 4 to 5 has passed one at
            // level 4. Level 0 is left out, or it would match a player at level 1.
            if (friendProfile->level > 0 && friendProfile->level == player.level() - 1) {
                if (_gdataLevel > BRAG_ABOVE_LEVEL) {
                    BeatFriendOnMapDialog::showBeat(friendProfile);
                }
                // Ends the search at the first such friend, even when the level is too low for the
                // dialog, so at most one is shown.
                break;
            }
        }
    }
    // The wheel is offered once per map panel: the button it reveals stays shown while that panel lives.
    pf::Ref<MainPanel> panel = MainPanel::instance();
    pf::Ref<pf::DisplayObject> wheelButton = panel ? panel->child("wheelBtn") : nullptr;
    if (wheelButton && !wheelButton->visible() && WheelOfFortuneManager::canShow()) {
        wheelButton->setVisible(true);
        WheelDialog::instance()->addToShow();
    }
}

void EndGameDialogManager::endGameDialogs()
{
    if (_typeEndGame == BubbleMain::END_GAME_UNKNOWN_CLEAR && _gdata) {
        // The score must reach the first target: with a target of 1000, 999 is a clear without
        // score and 1000 is a win. A game without targets uses 0.
        const int first = _gdata->scoreTargets ? (*_gdata->scoreTargets)[0] : 0;
        _typeEndGame = _gdata->score() < first ? BubbleMain::END_GAME_CLEAR_NO_SCORE : BubbleMain::END_GAME_WIN;
    }
    if (_typeEndGame == BubbleMain::END_GAME_WIN) {
        toMap();
        LevelLoadingPanel::getInstance().show();
        return;
    }
    checkDialogEndGame();
}

void EndGameDialogManager::checkDialogEndGame()
{
    if (!_gdata) {
        return;
    }
    const int level = _gdata->level;
    if (_typeEndGame == BubbleMain::END_GAME_WIN) {
        ZelStatistics::trackMission("won", level);
        // A hard level shows no results dialog whose completion could report the win, so its
        // branch calls the report directly.
        if (!_gdata->hardcore) {
            if (_gdata->isType(Game::ON_BOSS)) {
                SoundManager::playSound(MSound::BOSS_WIN);
                LevelCompletedPopup::getInstance()->showBoss();
                BossLevelCompletedResultsDialog::getInstance()->showAtEnd(_typeEndGame, _gdata);
            } else {
                SoundManager::playMusic(MSound::MUSIC_WIN, false);
                LevelCompletedResultsDialog::getInstance()->showAtEnd(_typeEndGame, _gdata);
            }
            BeatFriendOnLevelDialog::showBeat(_gdata);
            User& player = User::player();
            LocationList& locations = LocationList::getInstance();
            const int location = locations.levelOfLocation(level);
            if (location != 0 && level == locations.lastLevelOfLocation(location) && !player.isLevelPlayed(level) &&
                level == player.level()) {
                EpisodeCompletedDialog::_location = location;
                EpisodeCompletedDialog::getInstance()->show();
            }
            if (pf::Ref<Booster> unlocked = ShopListItems::getInstance().getBoosterByLevel(player.level() + 1);
                unlocked && level >= player.level()) {
                BoosterUnlockedDialog::getInstance()->showBooster(unlocked);
            }
        } else {
            // The tournament brag of the hard levels does nothing.
            endGameHandler();
        }
        Connection::accept_help_jammed_level("clear");
        return;
    }
    Connection::accept_help_jammed_level("status");
    SoundManager::playSound(pf::Random::decor().next() < 0.5 ? MSound::VEGETABLE_SAD_1 : MSound::VEGETABLE_SAD_2);
    // The discount number doubles as the booster id in the shop: a discount of 30 is looked up as
    // "30". Zero or less means no pack.
    const int discount = PackManager::instance().getPackDiscount(_gdata->level, _gdata->score());
    // A pack that the catalogue does not sell cannot be offered, and its offer would never close: the plain
    // last-chance offer comes instead.
    const pf::Ref<Booster> sold =
        discount > 0 ? ShopListItems::getInstance().getBoosterById(std::to_string(discount)) : nullptr;
    // A board with no possible moves gets the plain offer, even when a pack is on sale.
    if (sold && sold->pack_data && _typeEndGame != BubbleMain::END_GAME_NO_POSSIBLES) {
        pf::Ref<PackLevelFailedLastChanceDialog> pack = PackLevelFailedLastChanceDialog::instance();
        // The pack closes into the same callbacks as the plain offers, so a declined pack reports
        // the loss in the same way.
        pack->onHideComplete =
            _gdata->isType(Game::ON_BOSS) ? onBossLevelFailedLastChanceDialogClosed : onLastChanceClosed;
        pack->showResults(_typeEndGame, _gdata->level, _gdata->type, discount);
        return;
    }
    if (_gdata->isType(Game::ON_BOSS)) {
        SoundManager::playMusic(MSound::MUSIC_LOSE_TO_BOSS, false);
        pf::Ref<BossLevelFailedLastChanceDialog> offer = BossLevelFailedLastChanceDialog::getInstance();
        offer->onHideComplete = onBossLevelFailedLastChanceDialogClosed;
        offer->showResults(_typeEndGame);
        return;
    }
    SoundManager::playMusic(MSound::MUSIC_LOSE, false);
    pf::Ref<LevelFailedLastChanceDialog> offer = LevelFailedLastChanceDialog::getInstance();
    offer->onHideComplete = onLastChanceClosed;
    if (_typeEndGame == BubbleMain::END_GAME_NO_POSSIBLES) {
        offer->showResultsNoPossibles(_typeEndGame, _gdata);
    } else {
        offer->showResults(_typeEndGame, _gdata);
    }
}

} // namespace hd
