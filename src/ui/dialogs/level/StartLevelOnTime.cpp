/*
 * Holds a timed level's countdown while its start dialog is up and starts it once the dialog has
 * gone. showDialog raises the static flag, stops the countdown and fills in the time limit; start
 * and hide drop the flag, and the end of the hide starts the countdown. It has to be opened
 * through showDialog, as the inherited show does none of this preparation.
 */
#include "ui/dialogs/level/StartLevelOnTime.h"

#include "data/Booster.h"
#include "data/Game.h"
#include "data/ShopListItems.h"
#include "games/bubble/BubbleMain.h"
#include "platform/core/Event.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "ui/UIParser.h"
#include "ui/buttons/Button.h"
#include "ui/dialogs/shop/ShopItem.h"
#include "utils/LangManager.h"

namespace hd {

pf::Ref<StartLevelOnTime> StartLevelOnTime::getInstance()
{
    if (!_instance) {
        _instance = pf::make<StartLevelOnTimeMobile>();
    }
    return _instance;
}

StartLevelOnTime::StartLevelOnTime()
{
    setName("StartLevelOnTime");
}

void StartLevelOnTime::showDialog()
{
    onScreenLvOnTime = true;
    BubbleMain* session = BubbleMain::getInstance();
    if (session) {
        session->stopCountdown();
    }
    // Without a session or its data the dialog shows 0; a limit of 60 gives "60", a space and the
    // translated word.
    const int limit = session && session->gdata() ? session->gdata()->timeLimit : 0;
    if (auto header = child<pf::TextField>("header")) {
        header->setText(LangManager::get("level_on_time"));
    }
    if (auto time = child<pf::TextField>("time")) {
        time->setText(std::to_string(limit) + " " + LangManager::get("seconds"));
    }
    if (auto button = child<Button>("btnStart")) {
        button->setLabel(LangManager::get("button_start"));
    }
    fitClockIcon();
    show();
}

void StartLevelOnTime::fitClockIcon()
{
    // The former icon is taken out first, so that a second showDialog does not stack another on
    // it.
    if (_icon) {
        _icon->removeFromParent();
        _icon = nullptr;
    }
    pf::Ref<Booster> clock = ShopListItems::getInstance().getBoosterById(ShopListItems::ADD_TIME);
    pf::Ref<pf::Texture> texture = clock ? ShopItem::iconTexture(*clock) : nullptr;
    auto holder = child<pf::DisplayObjectContainer>("booster_image");
    // A missing item, texture or holder leaves the place empty, and the dialog still opens.
    if (texture && holder) {
        _icon = pf::make<pf::Image>(texture);
        UIParser::fitIn(_icon, *holder);
    }
}

void StartLevelOnTime::onShowCompleteHandler()
{
    Dialog::onShowCompleteHandler();
    // _wired keeps a repeated show from adding a second listener; start resets it when it takes
    // the listener off.
    if (auto button = child<Button>("btnStart"); button && !_wired) {
        _wired = true;
        button->addEventListener(pf::Event::TRIGGERED, this, &StartLevelOnTime::start);
    }
}

void StartLevelOnTime::start()
{
    onScreenLvOnTime = false;
    if (auto button = child<Button>("btnStart")) {
        button->removeEventListener(pf::Event::TRIGGERED, this, &StartLevelOnTime::start);
    }
    _wired = false;
    hide();
}

void StartLevelOnTime::hide()
{
    // Any way out lets the clock go, not Start alone.
    Dialog::hide();
    // Tested after the base call, so the flag falls only when the dialog is really hiding.
    if (_hiding) {
        onScreenLvOnTime = false;
    }
}

void StartLevelOnTime::onHideCompleteHandler()
{
    // Keeps the object alive past the clearing of _instance, since destruct is still to come.
    pf::Ref<StartLevelOnTime> me = self<StartLevelOnTime>();
    onScreenLvOnTime = false;
    Dialog::onHideCompleteHandler();
    if (_icon) {
        _icon->removeFromParent();
        _icon = nullptr;
    }
    if (_instance == me) {
        _instance = nullptr;
    }
    destruct();
    // Comes last, when the flag is down and the dialog torn down. The session is fetched anew, as
    // it may have ended meanwhile.
    if (BubbleMain* session = BubbleMain::getInstance()) {
        session->startCountdown();
    }
}

} // namespace hd
