#include "ui/dialogs/level/RetryLevelDialog.h"

#include "Display.h"
#include "platform/core/EventDispatcher.h"
#include "ui/panels/LevelLoadingPanel.h"
#include "utils/LangManager.h"

namespace hd {

namespace {
constexpr double COMPLETE_MS = 100;
constexpr int CURTAIN_FRAMES = 30;
} // namespace

pf::Ref<RetryLevelDialog> RetryLevelDialog::getInstance()
{
    if (!_instance) {
        _instance = pf::make<RetryLevelDialog>();
    }
    return _instance;
}

RetryLevelDialog::RetryLevelDialog()
{
    setName("RetryLevelDialog");
}

void RetryLevelDialog::show()
{
    setMessage(LangManager::getText("level_failed", level));
    NoticeDialog::show();
}

void RetryLevelDialog::afterShown()
{
    if (onComplete) {
        after(
            COMPLETE_MS,
            [](NoticeDialog& self) {
                if (std::function<void()> complete = static_cast<RetryLevelDialog&>(self).onComplete) {
                    complete();
                }
            },
            false);
    }
    after(STAY_MS, [](NoticeDialog& self) { static_cast<RetryLevelDialog&>(self).close(); });
}

void RetryLevelDialog::onCloseTriggeredHandler()
{
    NoticeDialog::onCloseTriggeredHandler();
    LevelLoadingPanel::getInstance().show(
        [] {
            Display::switchScreen(Display::MAP_SCREEN, Display::Params{CURTAIN_FRAMES, {}, {}});
        },
        CURTAIN_FRAMES);
}

void RetryLevelDialog::onHideCompleteHandler()
{
    pf::Ref<RetryLevelDialog> me = self<RetryLevelDialog>();
    onComplete = nullptr;
    NoticeDialog::onHideCompleteHandler();
    if (_instance == me) {
        _instance = nullptr;
    }
}

} // namespace hd
