#include "ui/dialogs/level/StartLevelOnTime.h"

#include "data/Game.h"
#include "games/bubble/BubbleMain.h"
#include "platform/core/Event.h"
#include "platform/display/TextField.h"
#include "ui/buttons/Button.h"
#include "utils/LangManager.h"

namespace hd {

pf::Ref<StartLevelOnTime> StartLevelOnTime::getInstance()
{
    if (!_instance) {
        _instance = pf::make<StartLevelOnTime>();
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
    show();
}

void StartLevelOnTime::onShowCompleteHandler()
{
    Dialog::onShowCompleteHandler();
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
    if (_hiding) {
        onScreenLvOnTime = false;
    }
}

void StartLevelOnTime::onHideCompleteHandler()
{
    pf::Ref<StartLevelOnTime> me = self<StartLevelOnTime>();
    onScreenLvOnTime = false;
    Dialog::onHideCompleteHandler();
    if (_instance == me) {
        _instance = nullptr;
    }
    destruct();
    if (BubbleMain* session = BubbleMain::getInstance()) {
        session->startCountdown();
    }
}

} // namespace hd
