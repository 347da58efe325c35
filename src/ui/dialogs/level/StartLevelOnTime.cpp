#include "ui/dialogs/level/StartLevelOnTime.h"

#include "data/Game.h"
#include "games/bubble/BubbleMain.h"
#include "platform/core/EventDispatcher.h"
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
    BubbleMain* session = BubbleMain::getInstance();
    if (session) {
        session->stopCountdown();
    }
    onScreenLvOnTime = true;
    const int limit = session && session->gdata() ? session->gdata()->timeLimit : 0;
    setMessage(LangManager::getText("level_on_time", limit));
    show();
}

void StartLevelOnTime::afterShown()
{
    after(STAY_MS, [](NoticeDialog& self) { static_cast<StartLevelOnTime&>(self).start(); });
}

void StartLevelOnTime::start()
{
    onScreenLvOnTime = false;
    hide();
}

void StartLevelOnTime::onHideCompleteHandler()
{
    pf::Ref<StartLevelOnTime> me = self<StartLevelOnTime>();
    onScreenLvOnTime = false;
    NoticeDialog::onHideCompleteHandler();
    if (_instance == me) {
        _instance = nullptr;
    }
    if (BubbleMain* session = BubbleMain::getInstance()) {
        session->startCountdown();
    }
}

} // namespace hd
