#include "ui/dialogs/level/BossLooseDialog.h"

#include "Display.h"
#include "data/Game.h"
#include "data/User.h"
#include "platform/core/EventDispatcher.h"
#include "ui/buttons/Button.h"
#include "ui/dialogs/level/NoMoreLivesDialog.h"
#include "ui/dialogs/level/SelectBossDamage.h"
#include "ui/panels/LevelLoadingPanel.h"
#include "utils/JsonRead.h"
#include "utils/LangManager.h"

namespace hd {

pf::Ref<BossLooseDialog> BossLooseDialog::instance()
{
    // A dialog that the dialogs' reset forgot is not reused.
    if (!_instance || !Dialog::isCreated(*_instance)) {
        _instance = pf::make<BossLooseDialog>();
    }
    return _instance;
}

BossLooseDialog::BossLooseDialog()
{
    setName("BossLooseDialog");
}

void BossLooseDialog::show()
{
    std::string levelId;
    if (game && game->currentLevelObj) {
        if (const Json* id = JsonRead::find(*game->currentLevelObj, "id")) {
            levelId = JsonRead::toText(*id);
        }
    }
    if (levelId.empty() && game) {
        levelId = std::to_string(game->level);
    }
    setText("header", LangManager::get("game_level") + " " + levelId);
    setText("title_text", LangManager::get("level_not_complete"));
    setText("desc_text_2", LangManager::get("boss_win"));
    if (auto ok = child<Button>("ok_button")) {
        ok->setLabel(LangManager::get("button_retry"));
    }
    BossEndDialog::show();
}

void BossLooseDialog::afterShown()
{
    if (onComplete) {
        after(COMPLETE_MS, [this] {
            if (std::function<void()> complete = onComplete) {
                complete();
            }
        });
    }
    // TODO: the friends' top list for the level (TopFriendsPanel) goes into "top_holder" and slides in here; the
    // bounds then grow to make room for it, and a turn swaps its kind.
    if (auto ok = child<Button>("ok_button")) {
        ok->removeEventListeners(pf::Event::TRIGGERED);
        ok->addEventListener(pf::Event::TRIGGERED, this, &BossLooseDialog::retry);
    }
}

void BossLooseDialog::retry()
{
    if (!takeWayOut()) {
        return;
    }
    hide();
    if (User::player().life() <= 0) {
        std::string levelId = game ? std::to_string(game->level) : std::string();
        NoMoreLivesDialog::getInstance()->showAndStart(levelId);
        if (Display::getInstance().screen() != Display::MAP_SCREEN) {
            Display::switchScreen(Display::MAP_SCREEN, Display::Params{CURTAIN_FRAMES, {}, {}});
        }
        return;
    }
    SelectBossDamage::instance()->level = game ? game->level : 0;
    SelectBossDamage::instance()->show();
}

void BossLooseDialog::onCloseTriggeredHandler()
{
    if (leaving() || hiding()) {
        return;
    }
    BossEndDialog::onCloseTriggeredHandler();
    if (std::function<void()> closing = std::move(onClose)) {
        onClose = nullptr;
        closing();
    }
    LevelLoadingPanel::getInstance().show(
        [] {
            Display::switchScreen(Display::MAP_SCREEN, Display::Params{CURTAIN_FRAMES, {}, {}});
        },
        CURTAIN_FRAMES);
}

void BossLooseDialog::onHideCompleteHandler()
{
    pf::Ref<BossLooseDialog> me = self<BossLooseDialog>();
    onComplete = nullptr;
    onClose = nullptr;
    BossEndDialog::onHideCompleteHandler();
    if (_instance == me) {
        _instance = nullptr;
    }
}

} // namespace hd
