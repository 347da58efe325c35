#include "ui/dialogs/level/LevelCompletedPopup.h"

#include "Display.h"
#include "data/User.h"
#include "platform/core/EventDispatcher.h"
#include "ui/event/GuiEvent.h"
#include "utils/LangManager.h"

namespace hd {

pf::Ref<LevelCompletedPopup> LevelCompletedPopup::getInstance()
{
    if (!_instance) {
        _instance = pf::make<LevelCompletedPopup>();
    }
    return _instance;
}

LevelCompletedPopup::LevelCompletedPopup()
{
    setName("LevelCompletedPopup");
}

void LevelCompletedPopup::showNormal()
{
    User& player = User::player();
    player.setLife(player.life() + 1);
    Display::dispEvent(GuiEvent::UI_UPDATE_USER);
    setMessage(LangManager::get("level_complete"));
    show();
}

void LevelCompletedPopup::showBoss()
{
    setMessage(LangManager::get("boss_dead"));
    show();
}

void LevelCompletedPopup::afterShown()
{
    after(SHOWN_MS, [](NoticeDialog& self) { self.hide(); });
}

void LevelCompletedPopup::onHideCompleteHandler()
{
    pf::Ref<LevelCompletedPopup> me = self<LevelCompletedPopup>();
    NoticeDialog::onHideCompleteHandler();
    if (_instance == me) {
        _instance = nullptr;
    }
}

} // namespace hd
