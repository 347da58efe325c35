/*
 * Connects the board mechanics, the in-level panels, the dialogs and the tutorial by filling the
 * hooks through which they ask about each other. LevelLinks::install() runs four installers, one
 * per group of hooks. The lambdas capture nothing: they look up the current session, board or
 * panel at the moment of the call, so they stay usable from one level to the next and have an
 * answer ready when no level is up. The state they share sits in statics, above all the HelperQX
 * flags that tell how far a booster's lesson has come.
 */
#include "games/bubble/LevelLinks.h"

#include "data/Game.h"
#include "data/SeedPacksList.h"
#include "data/ShopListItems.h"
#include "data/UserBoosters.h"
#include "games/bubble/BubbleField.h"
#include "games/bubble/BubbleMain.h"
#include "games/bubble/BubbleSuggest.h"
#include "games/bubble/boosters/BoosterCursor.h"
#include "games/bubble/boosters/BoosterPlusOne.h"
#include "games/bubble/boosters/ManualBooster.h"
#include "games/bubble/cells/BubbleCell.h"
#include "games/bubble/mechanics/BossHitManager.h"
#include "games/bubble/mechanics/MechanicsLinks.h"
#include "managers/StartWindowsManager.h"
#include "ui/dialogs/PackLevelFailedLastChanceDialog.h"
#include "ui/dialogs/SeedsSaleDialog.h"
#include "ui/dialogs/level/BoostersList.h"
#include "ui/dialogs/level/QuitLevelDialog.h"
#include "ui/panels/BossPanel.h"
#include "ui/panels/CounterPanel.h"
#include "ui/panels/FloatingWordsLayer.h"
#include "ui/panels/GamePanel.h"
#include "ui/panels/GamePanelLinks.h"
#include "ui/panels/SettingsPanelMobile.h"
#include "ui/popup/PurchaseProofPopUp.h"
#include "ui/popup/seeds/BuySeedsPopup.h"
#include "ui/tutorial/HelperLinks.h"
#include "ui/tutorial/HelperQX.h"

#include "Main.h"

#include "platform/display/DisplayObject.h"

#include <string_view>

namespace hd {

namespace {

/// The level of each booster's lesson.
int lessonLevel(int boosterId)
{
    // 0 marks a booster without a lesson. boosterLessonOnScreen compares the result with the
    // number of the level being played.
    switch (boosterId) {
    case ShopListItems::BOOST_PICK:
        return 3;
    case ShopListItems::BOOST_LOCUST:
        return 5;
    case ShopListItems::BOOST_CAT:
        return 9;
    default:
        return 0;
    }
}

/// The tutorial's flag that a booster's hint was shown in a level, by its name in the tutorial's store.
bool* hintFlag(std::string_view key)
{
    // The pointer leads to the static flag itself, so callers can write through it. An unknown
    // name gives null, which they have to expect. The names double as the keys under which
    // HelperQX::savePropertyToSO stores the flags.
    if (key == "pickInGameHintWasShown") {
        return &HelperQX::pickInGameHintWasShown;
    }
    if (key == "locustInGameHintWasShown") {
        return &HelperQX::locustInGameHintWasShown;
    }
    if (key == "catInGameHintWasShown") {
        return &HelperQX::catInGameHintWasShown;
    }
    if (key == "plusOneInGameHintWasShown") {
        return &HelperQX::plusOneInGameHintWasShown;
    }
    return nullptr;
}

std::string_view hintKey(int boosterId)
{
    // Maps a booster to a name that hintFlag() knows. The other ids get a key without a flag, for
    // which hintFlag() answers null.
    switch (boosterId) {
    case ShopListItems::BOOST_PICK:
        return "pickInGameHintWasShown";
    case ShopListItems::BOOST_LOCUST:
        return "locustInGameHintWasShown";
    case ShopListItems::BOOST_CAT:
        return "catInGameHintWasShown";
    default:
        return {};
    }
}

// The record is borrowed from the session, so use it within the call and do not keep it. Null when
// there is no session or it has no record yet.
const Game* levelRecord()
{
    BubbleMain* session = BubbleMain::getInstance();
    return session != nullptr && session->gdata() ? session->gdata().get() : nullptr;
}

// A missing board counts as an ended level, so callers asking between levels are told to stop. The
// null test has to come before isGameFinished().
bool levelEnded()
{
    BubbleField* board = BubbleField::getInstance();
    return GamePanel::stopGame || board == nullptr || board->isGameFinished();
}

void installPanelLinks()
{
    GamePanelLinks::tryUseBooster = [](IBubbleCell& target) {
        BubbleField* board = BubbleField::getInstance();
        // The panel knows cells by their interface, while the board's booster call takes its own
        // cell class; a cell of another class is refused with false.
        auto* cell = dynamic_cast<BubbleCell*>(&target);
        return board != nullptr && cell != nullptr && board->tryUseBooster(*cell);
    };
    GamePanelLinks::ballsThatNeedExtraValue = []() -> std::vector<BallRef> {
        BubbleField* board = BubbleField::getInstance();
        return board != nullptr ? board->getBallsThoseWhoNeedExtraValue() : std::vector<BallRef>{};
    };
    GamePanelLinks::makeCursor = [](const Booster& booster) -> pf::Ref<pf::DisplayObject> {
        return pf::make<BoosterCursor>(booster);
    };
    GamePanelLinks::showCursor = [](pf::DisplayObject& cursor) {
        if (auto* booster = dynamic_cast<BoosterCursor*>(&cursor)) {
            booster->show();
        }
    };
    // A cursor of the booster kind leaves through its own hide(), unless it has to go at once;
    // then, and for any other object, it is taken straight off its parent.
    GamePanelLinks::hideCursor = [](pf::DisplayObject& cursor, bool atOnce) {
        auto* booster = dynamic_cast<BoosterCursor*>(&cursor);
        if (booster != nullptr && !atOnce) {
            booster->hide();
        } else {
            cursor.removeFromParent(true);
        }
    };
    GamePanelLinks::applyPlusOne = [](const std::vector<BallRef>& pieces) {
        // The rain holds itself until its last drop has landed.
        pf::make<BoosterPlusOne>()->applyBooster(pieces);
    };

    // The level's own settings strip, with its exit button, stands in for the screen's strip while the level
    // is up.
    GamePanelLinks::makeSettingsStrip = []() -> pf::Ref<pf::Sprite> {
        // Each call makes a new strip and puts it in Main::settingsPanelInstance, so code that
        // reaches the strip through Main gets the same object as the panel.
        Main::settingsPanelInstance = pf::make<SettingsPanelMobile>();
        return Main::settingsPanelInstance;
    };
    GamePanelLinks::toggleSettingsStrip = [](pf::Sprite& strip) {
        if (auto* settings = dynamic_cast<SettingsPanelMobile*>(&strip)) {
            settings->toggle();
        }
    };
    // The same flag goes to the settings strip and to the game panel. It is read at each call, so
    // both see its current value.
    SettingsPanelMobile::boosterPlay = [] { return ManualBooster::boosterPlay; };
    GamePanelLinks::boosterPlay = [] { return ManualBooster::boosterPlay; };

    GamePanelLinks::tutorialOnScreen = [] { return HelperQX::onScreen; };
    GamePanelLinks::tutorialHide = [] {
        // exists() is asked before getInstance(), here and in the hooks below, so a level without
        // a tutorial does not touch the instance.
        if (HelperQX::exists() && HelperQX::onScreen) {
            HelperQX::getInstance().animateHide();
        }
    };
    GamePanelLinks::tutorialHidePointer = [] {
        if (HelperQX::exists()) {
            HelperQX::getInstance().hideBigArrow();
            HelperQX::getInstance().hideCat();
        }
    };
    GamePanelLinks::tutorialHintForBooster = [] {
        if (HelperQX::exists() && HelperQX::onScreen) {
            HelperQX::getInstance().addHintToVegForBoosterTut();
        }
    };
    GamePanelLinks::tutorialHoldsTarget = [] {
        // Both flags are set by boosterInRightPosition below. The cat's flag does not count here,
        // nor in cursorFrozen, which makes the same test.
        return HelperQX::pickIsInRightPosition || HelperQX::locustIsInRightPosition;
    };
    GamePanelLinks::tutorialFlag = [](const std::string& key) {
        const bool* flag = hintFlag(key);
        return flag != nullptr && *flag;
    };
    GamePanelLinks::tutorialSaveFlag = [](const std::string& key, bool value) {
        // The flag in memory changes just for a known name, while the value is stored under any
        // key. Both are written so that tutorialFlag answers correctly at once, without reading
        // the store.
        if (bool* flag = hintFlag(key)) {
            *flag = value;
        }
        HelperQX::savePropertyToSO(key, value);
    };
    FloatingWordsLayer::quitDialogOnScreen = [] { return QuitLevelDialog::onScreenNow; };
    // The goal panel's pictures that a boss level's lesson uncovers; a redraw takes them out before adding its
    // step's items again.
    HelperLinks::goalBackdrops = [] {
        std::vector<pf::Ref<pf::DisplayObject>> backdrops;
        for (pf::Ref<pf::DisplayObject> item :
             {GamePanel::returnVegetablesBg(), GamePanel::returnVegetableFirst(), GamePanel::returnVegetableTwo()}) {
            // Pictures the panel does not have at the moment are left out, so the caller gets no
            // null entries.
            if (item) {
                backdrops.push_back(std::move(item));
            }
        }
        return backdrops;
    };
    HelperLinks::setAcceptBoosterBtnAvailable = [](bool available) {
        if (GamePanel* panel = GamePanel::instance()) {
            panel->acceptBoosterBtnAvailable = available;
        }
    };
}

void installMechanicsLinks()
{
    MechanicsLinks::levelPaused = [] {
        BubbleMain* session = BubbleMain::getInstance();
        return session != nullptr && session->paused();
    };
    MechanicsLinks::levelStopped = levelEnded;
    MechanicsLinks::levelDispatcher = []() -> pf::EventDispatcher* {
        BubbleMain* session = BubbleMain::getInstance();
        // Null when no session exists, so callers have to test it before they listen or dispatch.
        return session != nullptr ? session->dispatcher().get() : nullptr;
    };
    MechanicsLinks::isQuestElementComplete = [](int type) {
        CounterPanel* goals = CounterPanel::instance();
        // Without a counter panel no goal counts as complete; the next hook likewise answers that
        // vegetables are still missing. The two defaults agree that the goals are open.
        return goals != nullptr && goals->isQuestElementComplete(type);
    };
    MechanicsLinks::hasAnyQuestVegetableIncomplete = [] {
        CounterPanel* goals = CounterPanel::instance();
        return goals == nullptr || goals->hasAnyQuestVegetableIncomplete();
    };
    MechanicsLinks::selectBoosterTarget = [](pf::Point stagePoint, bool locust) {
        if (GamePanel* panel = GamePanel::instance()) {
            panel->selectBoosterTarget(stagePoint, locust);
        }
    };
    MechanicsLinks::overAcceptButton = [](pf::Point stagePoint) {
        pf::Ref<pf::DisplayObject> accept = GamePanel::returnAcceptBoosterBtn();
        // The button has to be on the stage and visible before its bounds count, otherwise a point
        // over a hidden button would be taken for a press on it.
        return accept && accept->stage() != nullptr && accept->visible() &&
               accept->getBounds(nullptr).contains(stagePoint);
    };

    // The boss panel plays its shot; the counter-move flies from its last frame.
    MechanicsLinks::bossShoot = [] {
        CounterPanel* goals = CounterPanel::instance();
        // Just one of the two ways is taken. With a boss panel the counter-move starts later,
        // through BossPanel::startShootAnimate set below; without one it starts at once, so the
        // boss's turn is not lost.
        if (goals != nullptr && goals->bossPanel()) {
            goals->bossPanel()->shoot();
        } else {
            BossHitManager::startShootAnimate();
        }
    };
    BossPanel::startShootAnimate = [] { BossHitManager::startShootAnimate(); };

    MechanicsLinks::boosterLessonOnScreen = [](int boosterId) {
        const Game* record = levelRecord();
        // The overlay alone is not enough, as it serves other lessons too: for the pick it has to
        // be up on level 3, for the locust on level 5.
        return HelperQX::onScreen && record != nullptr && record->level == lessonLevel(boosterId);
    };
    MechanicsLinks::boosterHintWasShown = [](int boosterId) {
        const bool* flag = hintFlag(hintKey(boosterId));
        // A booster without a flag counts as already shown, so no hint is awaited for it.
        return flag == nullptr || *flag;
    };
    MechanicsLinks::boosterInRightPosition = [](int boosterId) {
        // Three steps in order: mark the target as found, which for the pick and the locust also
        // freezes the cursor, point the tutorial at the accept button, then record the hint as
        // shown in memory and in the store.
        switch (boosterId) {
        case ShopListItems::BOOST_PICK:
            HelperQX::pickIsInRightPosition = true;
            break;
        case ShopListItems::BOOST_LOCUST:
            HelperQX::locustIsInRightPosition = true;
            break;
        case ShopListItems::BOOST_CAT:
            HelperQX::catIsInRightPosition = true;
            break;
        default:
            return;
        }
        if (HelperQX::exists()) {
            HelperQX::getInstance().addHintToAcceptBoosterBtn();
        }
        // The default case has returned, so the key is one that hintFlag() knows and the pointer
        // below is not null. A booster added to the switch also needs its entries in hintKey() and
        // hintFlag(), or the write goes through null.
        const std::string key(hintKey(boosterId));
        *hintFlag(key) = true;
        HelperQX::savePropertyToSO(key, true);
    };
    MechanicsLinks::cursorFrozen = [] { return HelperQX::pickIsInRightPosition || HelperQX::locustIsInRightPosition; };
}

void installDialogLinks()
{
    PackLevelFailedLastChanceDialog::Links::hasCherryBomb = [] {
        BubbleField* board = BubbleField::getInstance();
        return board != nullptr && board->hasCherryBomb();
    };
    // The seeds popup holds up the countdown of a timed level through these four hooks;
    // levelClock() is taken by reference, so the assignments reach the popup's own clock.
    BuySeedsPopupMobile::LevelClock& clock = BuySeedsPopupMobile::levelClock();
    clock.timedLevelOnScreen = [] {
        const Game* record = levelRecord();
        return record != nullptr && record->isType(Game::ON_TIME);
    };
    clock.canResume = [] {
        BubbleMain* session = BubbleMain::getInstance();
        // The countdown may go on just in a running level: a session that is paused, or a level
        // that ended meanwhile, must not get its clock started again.
        return session != nullptr && !session->paused() && !levelEnded();
    };
    clock.stop = [] {
        if (BubbleMain* session = BubbleMain::getInstance()) {
            session->stopCountdown();
        }
    };
    clock.start = [] {
        if (BubbleMain* session = BubbleMain::getInstance()) {
            session->startCountdown();
        }
    };
}

void installSeedsOffer()
{
    BubbleSuggest::SeedsOffer& offer = BubbleSuggest::seedsOffer;
    offer.mayOffer = [] {
        const StartWindowsManager& windows = StartWindowsManager::instance();
        // An offer waits while a popup, a dialog or the tutorial is up, so it does not cover them.
        return !windows.isPopupActive && !windows.isDialogActive && !HelperQX::onScreen;
    };
    offer.needActionPack = [] { return SeedPacksList::needActionPack(); };
    offer.openSaleDialog = [] { SeedsSaleDialog::getInstance()->show(); };
    offer.boostersToOffer = [] {
        std::vector<std::string> ids;
        for (const std::string& id : BoostersList::getAvailableBoosters()) {
            // Boosters the player holds an amulet for are left out, so the list can come back
            // empty.
            if (!UserBoosters::hasAmulet(id)) {
                ids.push_back(id);
            }
        }
        return ids;
    };
    offer.offerBooster = [](const std::string& id) {
        PurchaseProofPopUp::instance()->proof(ShopListItems::getInstance().getBoosterById(id), [] {
            // The panel is looked up when the purchase reports back, not when the offer opens,
            // because the level may have been left by then.
            if (GamePanel* panel = GamePanel::instance()) {
                panel->updateBoosters();
            }
        });
    };
}

} // namespace

void LevelLinks::install()
{
    // The installers do nothing but assign hooks, so their order is free and a second call just
    // sets the same answers again.
    installPanelLinks();
    installMechanicsLinks();
    installDialogLinks();
    installSeedsOffer();
}

} // namespace hd
