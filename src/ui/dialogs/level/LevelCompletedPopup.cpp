/*
 * Shows a short banner of two words after a win and takes it away by itself. showNormal() and
 * showBoss() set the words and then show; the end of the drop-in starts the timer that hides the
 * banner. Once hidden, it gives up the shared instance, so the next win gets a new banner.
 */
#include "ui/dialogs/level/LevelCompletedPopup.h"

#include "Display.h"
#include "data/User.h"
#include "platform/core/Bind.h"
#include "platform/core/Timer.h"
#include "platform/display/TextField.h"
#include "ui/event/GuiEvent.h"
#include "utils/LangManager.h"

#include <algorithm>

namespace hd {

pf::Ref<LevelCompletedPopup> LevelCompletedPopup::getInstance()
{
    if (!_instance) {
        _instance = pf::make<LevelCompletedPopupMobile>();
    }
    return _instance;
}

LevelCompletedPopupMobile::LevelCompletedPopupMobile()
{
    setName("LevelCompletedPopup");
}

void LevelCompletedPopup::showNormal()
{
    setWords(LangManager::get("message_level_completed"));
    // The stored count follows with the answer to the level's report. Lives below 0, as a broken reply can leave
    // them, are none: the banner's life is the first.
    User& player = User::player();
    // A count of -2 is taken as 0 and becomes 1; a count of 3 becomes 4. The event follows the
    // change so that its listeners read the new count.
    player.setLife(std::max(player.life(), 0) + 1);
    Display::dispEvent(GuiEvent::UI_UPDATE_USER);
    show();
}

void LevelCompletedPopup::showBoss()
{
    setWords(LangManager::get("yelk"), LangManager::get("defeated"));
    show();
}

void LevelCompletedPopup::setWords(const std::string& text)
{
    // "A|B|C" gives "A" and "B|C", as only the first bar splits. Without a bar the second word is
    // set empty, which clears an earlier one.
    const std::size_t bar = text.find('|');
    if (bar == std::string::npos) {
        setWords(text, "");
        return;
    }
    setWords(text.substr(0, bar), text.substr(bar + 1));
}

void LevelCompletedPopup::setWords(const std::string& first, const std::string& second)
{
    if (auto word = child<pf::TextField>("tfWord1")) {
        word->setText(first);
    }
    if (auto word = child<pf::TextField>("tfWord2")) {
        word->setText(second);
    }
}

void LevelCompletedPopup::onShowCompleteHandler()
{
    Dialog::onShowCompleteHandler();
    // A real-time wait, not a frame count.
    pf::Timer::after(SHOWN_MS, pf::weak(this, [](LevelCompletedPopup& banner) {
                         // The banner may have left by other means within the second, so it is not
                         // hidden twice.
                         if (banner.onScreen() && !banner.hiding()) {
                             banner.hide();
                         }
                     }));
}

void LevelCompletedPopup::onHideCompleteHandler()
{
    pf::Ref<LevelCompletedPopup> me = self<LevelCompletedPopup>();
    if (_instance == me) {
        _instance = nullptr;
    }
    Dialog::onHideCompleteHandler();
    destruct();
}

} // namespace hd
