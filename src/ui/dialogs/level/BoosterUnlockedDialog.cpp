#include "ui/dialogs/level/BoosterUnlockedDialog.h"

#include "data/Booster.h"
#include "platform/core/EventDispatcher.h"
#include "utils/LangManager.h"

namespace hd {

pf::Ref<BoosterUnlockedDialog> BoosterUnlockedDialog::getInstance()
{
    if (!_instance) {
        _instance = pf::make<BoosterUnlockedDialog>();
    }
    return _instance;
}

BoosterUnlockedDialog::BoosterUnlockedDialog()
{
    setName("BoosterUnlockedDialog");
}

void BoosterUnlockedDialog::showBooster(const pf::Ref<Booster>& booster)
{
    _booster = booster;
    setMessage(LangManager::getText("booster_unlocked", booster ? LangManager::get(booster->nameKey()) : ""));
    show();
}

void BoosterUnlockedDialog::afterShown()
{
    after(STAY_MS, [](NoticeDialog& self) { self.hide(); });
}

void BoosterUnlockedDialog::onHideCompleteHandler()
{
    pf::Ref<BoosterUnlockedDialog> me = self<BoosterUnlockedDialog>();
    NoticeDialog::onHideCompleteHandler();
    if (_instance == me) {
        _instance = nullptr;
    }
}

} // namespace hd
