#include "ui/dialogs/level/BossLevelFailedLastChanceDialog.h"

#include "data/ShopListItems.h"
#include "games/bubble/BubbleEvent.h"
#include "games/bubble/BubbleMain.h"
#include "platform/core/EventDispatcher.h"
#include "utils/LangManager.h"

namespace hd {

pf::Ref<BossLevelFailedLastChanceDialog> BossLevelFailedLastChanceDialog::getInstance()
{
    if (!_instance) {
        _instance = pf::make<BossLevelFailedLastChanceDialog>();
    }
    return _instance;
}

BossLevelFailedLastChanceDialog::BossLevelFailedLastChanceDialog()
{
    setName("BossLevelFailedLastChanceDialog");
}

void BossLevelFailedLastChanceDialog::show()
{
    const bool cherry = _endGameType == BubbleMain::END_GAME_CHERRY_BOOM;
    setMessage(LangManager::get(cherry ? "header_level_failed_cherrybomb" : "no_more_moves_new"));
    NoticeDialog::show();
}

void BossLevelFailedLastChanceDialog::showResults(int endCode)
{
    _endGameType = endCode;
    show();
}

void BossLevelFailedLastChanceDialog::afterShown()
{
    after(STAY_MS, [](NoticeDialog& self) { static_cast<BossLevelFailedLastChanceDialog&>(self).close(); });
}

void BossLevelFailedLastChanceDialog::onBuyComplete()
{
    onHideComplete = nullptr;
    pf::Ref<Booster> booster = ShopListItems::getInstance().getBoosterById(ShopListItems::FIVE_MOVES);
    const int count = booster ? booster->getCount() : 0;
    if (BubbleMain* session = BubbleMain::getInstance()) {
        session->dispatcher()->dispatchEventWith(std::string(BubbleEvent::ADD_MOVES), false, count);
    }
    hide();
}

void BossLevelFailedLastChanceDialog::onHideCompleteHandler()
{
    pf::Ref<BossLevelFailedLastChanceDialog> me = self<BossLevelFailedLastChanceDialog>();
    NoticeDialog::onHideCompleteHandler();
    if (_instance == me) {
        _instance = nullptr;
    }
}

} // namespace hd
