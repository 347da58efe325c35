#include "ui/dialogs/level/LevelFailedLastChanceDialog.h"

#include "data/Game.h"
#include "data/ShopListItems.h"
#include "games/bubble/BubbleEvent.h"
#include "games/bubble/BubbleMain.h"
#include "platform/core/EventDispatcher.h"
#include "utils/LangManager.h"

namespace hd {

pf::Ref<LevelFailedLastChanceDialog> LevelFailedLastChanceDialog::getInstance()
{
    if (!_instance) {
        _instance = pf::make<LevelFailedLastChanceDialog>();
    }
    return _instance;
}

LevelFailedLastChanceDialog::LevelFailedLastChanceDialog()
{
    setName("LevelFailedLastChanceDialog");
}

void LevelFailedLastChanceDialog::showResults(int endCode, std::shared_ptr<Game> game, bool noPossibles)
{
    _endGameType = endCode;
    _gameData = std::move(game);
    _noPossibles = noPossibles || endCode == BubbleMain::END_GAME_NO_POSSIBLES;
    const bool timed = _gameData && _gameData->isType(Game::ON_TIME);
    std::string header = timed ? "header_level_failed_time" : "header_level_failed_last_chance";
    if (endCode == BubbleMain::END_GAME_CHERRY_BOOM) {
        header = "header_level_failed_cherrybomb";
    }
    setMessage(LangManager::get(header));
    show();
}

void LevelFailedLastChanceDialog::showResultsNoPossibles(int endCode, std::shared_ptr<Game> game)
{
    showResults(endCode, std::move(game), true);
}

void LevelFailedLastChanceDialog::afterShown()
{
    after(STAY_MS, [](NoticeDialog& self) { static_cast<LevelFailedLastChanceDialog&>(self).close(); });
}

void LevelFailedLastChanceDialog::onBuyComplete()
{
    if (_noPossibles) {
        return;
    }
    onHideComplete = nullptr;
    const bool timed = _gameData && _gameData->isType(Game::ON_TIME);
    const int item = timed ? ShopListItems::ADD_TIME : ShopListItems::FIVE_MOVES;
    pf::Ref<Booster> booster = ShopListItems::getInstance().getBoosterById(item);
    const int count = booster ? booster->getCount() : 0;
    if (BubbleMain* session = BubbleMain::getInstance()) {
        session->dispatcher()->dispatchEventWith(std::string(timed ? BubbleEvent::ADD_TIME : BubbleEvent::ADD_MOVES),
                                                 false, count);
    }
    hide();
}

void LevelFailedLastChanceDialog::onHideCompleteHandler()
{
    pf::Ref<LevelFailedLastChanceDialog> me = self<LevelFailedLastChanceDialog>();
    _gameData.reset();
    NoticeDialog::onHideCompleteHandler();
    if (_instance == me) {
        _instance = nullptr;
    }
}

} // namespace hd
