#include "CalmPlayer.h"
#include "StageParts.h"

#include "Display.h"
#include "Main.h"
#include "data/User.h"
#include "managers/StartWindowsManager.h"
#include "modules/Root3d.h"
#include "platform/desktop/Runtime.h"
#include "platform/display/Stage.h"
#include "ui/dialogs/Dialog.h"
#include "ui/panels/LevelLoadingPanel.h"
#include "ui/tutorial/HelperQX.h"

#include <array>
#include <string_view>

namespace devtool {

namespace {

/// The buttons that move a dialog on, in the order a player who wants to get back to the map tries them. The
/// returned gold's announcement has only its button that takes the gold, and the back key leaves a popup alone; the
/// save-conflict choice has only its button that takes the chosen copy, and the back key leaves it alone too.
const std::array<std::string_view, 8> WAYS_ON = {"close_button", "btnClose", "btnOk",   "ok_button",
                                                 "btnContinue",  "btnNext",  "btn_use", "selectBtn"};

} // namespace

void CalmPlayer::where(const std::string& place)
{
    if (place != _place) {
        _place = place;
        placeChanged(place);
    }
}

std::string CalmPlayer::describe() const
{
    static const std::array<const char*, 3> SCREENS = {"title", "map", "level"};
    const int screen = hd::Display::getInstance().screen();
    std::string state = std::string("on the ") + (screen >= 0 && screen < 3 ? SCREENS[screen] : "?") + " screen";
    if (pf::Ref<hd::Dialog> shown = hd::Dialog::current()) {
        // A dialog without a name is told by its class, as the start windows' queue names it.
        const std::string name = shown->name().empty() ? hd::StartWindowsManager::windowName(*shown) : shown->name();
        state += ", dialog " + name + (shown->onScreen() ? " on screen" : " off screen");
    }
    state += ", " + std::to_string(hd::Dialog::queue().size()) + " dialogs queued";
    if (pf::Ref<hd::Dialog> popup = shownPopup()) {
        state += std::string(", popup ") + typeid(*popup).name() + (popup->onScreen() ? " on screen" : " off screen");
    }
    if (hd::HelperQX::onScreen) {
        state += ", a tutorial on screen";
    }
    if (hd::LevelLoadingPanel::onScreen) {
        state += ", the loading curtain up";
    }
    if (hd::LevelLoadingPanel::shownWithoutCook) {
        state += ", the wait overlay up";
    }
    if (hd::Root3d::exists() && !hd::Root3d::instance().touchable()) {
        state += ", the screens take no touches";
    }
    state += ", " + std::to_string(hd::Main::player().life()) + " lives, player at level " +
             std::to_string(hd::Main::player().level());
    return state;
}

bool CalmPlayer::answerDialog(std::string& fault)
{
    // The wait overlay takes every touch over the dialog until its answer comes or its watchdog ends it: a player
    // waits for the spinner.
    if (hd::LevelLoadingPanel::shownWithoutCook) {
        return false;
    }
    // Answers count while one dialog stands: one that went and comes again, or a new one made where an old one
    // lay, starts afresh.
    if (const pf::Ref<hd::Dialog> answering = _answering.lock();
        !answering || !answering->onScreen() || answering->hiding()) {
        _answering.reset();
        _answers = 0;
    }
    const pf::Ref<hd::Dialog> shown = readDialog(true);
    if (!shown) {
        return false;
    }
    const std::string& name = shown->name();
    if (shown != _answering.lock()) {
        _answering = shown;
        _answers = 0;
    }
    if (++_answers > ANSWERS_PER_DIALOG) {
        fault = "the dialog " + (name.empty() ? hd::StartWindowsManager::windowName(*shown) : name) +
                " stays however it is answered, " + describe();
        return true;
    }
    where("answering " + name);
    // The timed start stands over a level whose life is already spent: the player starts the clock.
    if (name.find("StartLevelOnTime") != std::string::npos) {
        if (auto button = findShown(*shown, "btnStart"); button && tapPart(*button)) {
            return true;
        }
    }
    // The level's own start: its Play button, when the lives allow; else the player closes it and waits.
    if (name.find("LevelInfo") != std::string::npos || name.find("BossIntro") != std::string::npos) {
        if (hd::Main::player().life() > 0) {
            for (std::string_view play : {"btnPlay", "btnStart"}) {
                if (auto button = findShown(*shown, play); button && tapPart(*button)) {
                    return true;
                }
            }
        }
    }
    // A boss level starts from the choice of its extra damage: the free one, as a player without a store takes.
    if (name.find("SelectBossDamage") != std::string::npos && hd::Main::player().life() > 0) {
        if (auto button = findShown(*shown, "damag0"); button && tapPart(*button)) {
            return true;
        }
    }
    for (std::string_view way : WAYS_ON) {
        if (auto button = findShown(*shown, way); button && tapPart(*button)) {
            return true;
        }
    }
    pressBack();
    return true;
}

bool CalmPlayer::followMapTutorial()
{
    if (!readTutorialStep()) {
        return false;
    }
    where("the map's tutorial");
    hd::HelperQX& helper = hd::HelperQX::getInstance();
    pf::Stage& stage = *_runtime.stage();
    for (const auto& item : helper.activeHotItems()) {
        if (item && item->stage() != nullptr) {
            tapAt(item->getBounds(&stage).center());
            return true;
        }
    }
    // A step that only tells something: a tap anywhere goes on.
    tapAt({stage.stageWidth() / 2.0, stage.stageHeight() * 0.15});
    return true;
}

bool CalmPlayer::onTitle()
{
    if (hd::Display::getInstance().screen() != hd::Display::MENU_SCREEN) {
        return false;
    }
    if (auto play = findShown(*_runtime.stage(), "btnPlay")) {
        where("the title");
        return tapPart(*play);
    }
    return false;
}

} // namespace devtool
