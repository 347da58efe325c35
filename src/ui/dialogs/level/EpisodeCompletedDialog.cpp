#include "ui/dialogs/level/EpisodeCompletedDialog.h"

#include "platform/core/EventDispatcher.h"
#include "utils/LangManager.h"

namespace hd {

pf::Ref<EpisodeCompletedDialog> EpisodeCompletedDialog::getInstance()
{
    if (!_instance) {
        _instance = pf::make<EpisodeCompletedDialog>();
    }
    return _instance;
}

EpisodeCompletedDialog::EpisodeCompletedDialog()
{
    setName("EpisodeCompletedDialog");
}

void EpisodeCompletedDialog::show()
{
    setMessage(LangManager::getText("episode_completed", _location));
    NoticeDialog::show();
}

void EpisodeCompletedDialog::afterShown()
{
    after(STAY_MS, [](NoticeDialog& self) { self.hide(); });
}

void EpisodeCompletedDialog::onHideCompleteHandler()
{
    pf::Ref<EpisodeCompletedDialog> me = self<EpisodeCompletedDialog>();
    NoticeDialog::onHideCompleteHandler();
    if (_instance == me) {
        _instance = nullptr;
    }
}

} // namespace hd
