/*
 * Runs the boss level's intro from the level answer to the damage choice. startNewGame stores the
 * answer and the level's record in statics, which outlive any one dialog, so restartGame and the
 * static startLevelNow work from the same data. Play and close share the _leaving latch, and the
 * first to take it wins. On the phone a hide passes through two stages, the list's slide and then
 * the base hide, before onHideCompleteHandler drops the instance.
 */
#include "ui/dialogs/level/BossIntroDialog.h"
#include "ui/dialogs/level/LevelInfoDialog.h"

#include "Display.h"
#include "data/Game.h"
#include "modules/Root3d.h"
#include "net/Connection.h"
#include "platform/core/Bind.h"
#include "platform/core/Event.h"
#include "platform/core/Timer.h"
#include "platform/display/TextField.h"
#include "ui/Map.h"
#include "ui/buttons/Button.h"
#include "ui/buttons/DialogHeader.h"
#include "ui/dialogs/level/SelectBossDamage.h"
#include "ui/dialogs/lists/TopFriendsPanel.h"
#include "ui/panels/LevelLoadingPanel.h"
#include "utils/Dim.h"
#include "utils/LangManager.h"
#include "utils/Log.h"

#include <string>

namespace hd {

namespace {

// Tries the part as a header first and as a plain text field second; a layout without the part is
// left as it is.
void setText(const Container& owner, std::string_view part, const std::string& text)
{
    if (auto header = owner.child<DialogHeader>(part)) {
        header->setLabel(text);
    } else if (auto field = owner.child<pf::TextField>(part)) {
        field->setText(text);
    }
}

} // namespace

pf::Ref<BossIntroDialog> BossIntroDialog::instance()
{
    // An instance that the dialogs no longer count as created is replaced, so callers should fetch
    // it anew instead of keeping a reference.
    if (!_instance || !Dialog::isCreated(*_instance)) {
        _instance = pf::make<BossIntroDialogMobile>();
    }
    return _instance;
}

ShownLevel& BossIntroDialog::level()
{
    static ShownLevel record;
    return record;
}

LevelAnswer& BossIntroDialog::param()
{
    static LevelAnswer answer;
    return answer;
}

const std::vector<std::string>& BossIntroDialog::amulets()
{
    static const std::vector<std::string> none;
    return none;
}

std::optional<LevelAnswer>& BossIntroDialog::paramTop()
{
    static std::optional<LevelAnswer> answer;
    return answer;
}

int BossIntroDialog::levelId() const
{
    return level().id;
}

void BossIntroDialog::startNewGame(const LevelAnswer& answer)
{
    param() = answer;
    // The record must be in place before show(), which builds the header from levelId().
    level() = ShownLevel::of(answer.id, Game::getLevelById(answer.id));
    show();
}

void BossIntroDialog::restartGame()
{
    show();
}

void BossIntroDialog::initDialog()
{
    Dialog::initDialog();
    setName("BossIntroDialog");
}

void BossIntroDialog::show()
{
    if (LevelLoadingPanel::onScreen) {
        LevelLoadingPanel::getInstance().hideNow();
    }
    // The same instance can be shown again by restartGame, so both latches start open; otherwise
    // Play, close and the phone's hide would be ignored.
    _leaving = false;
    _hideAsked = false;
    setText(*this, "header", LangManager::get("game_level") + " " + std::to_string(levelId()));
    if (auto play = child<Button>("btnPlay")) {
        play->setLabel(LangManager::get("button_play"));
    }
    setText(*this, "title_text", LangManager::get("title_text_boss_level_info"));
    Dialog::show();
}

void BossIntroDialog::onShowCompleteHandler()
{
    // The flag keeps a repeated show from adding a second listener, which would run Play twice on
    // one tap.
    if (auto play = child<Button>("btnPlay"); play && !_playWired) {
        _playWired = true;
        play->addEventListener(pf::Event::TRIGGERED, this, &BossIntroDialog::onPlayTriggeredHandler);
    }
    auto holder = child<pf::DisplayObjectContainer>("top_holder");
    // A list is built only when none is held and no way out was taken, since a leaving dialog
    // would have to slide it straight out again.
    if (holder && !_topPlayers && !_leaving) {
        _topPlayers = TopFriendsPanel::factory(levelId());
        holder->addChild(_topPlayers);
        _topPlayers->show(*this);
    }
    Dialog::onShowCompleteHandler();
    // Repeated after the base handler, so that a dialog left during its show animation ends up
    // untouchable whatever that handler did.
    if (_leaving) {
        setTouchable(false);
    }
}

void BossIntroDialog::onPlayTriggeredHandler()
{
    if (_leaving || !_onScreen) {
        return;
    }
    if (auto play = child<Button>("btnPlay")) {
        play->removeEventListener(pf::Event::TRIGGERED, this, &BossIntroDialog::onPlayTriggeredHandler);
    }
    _playWired = false;
    hide();
    _leaving = true;
    setTouchable(false);
    // The choice waits in the queue until the intro has gone.
    pf::Ref<SelectBossDamage> choice = SelectBossDamage::instance();
    choice->level = levelId();
    choice->show();
}

void BossIntroDialog::onCloseTriggeredHandler()
{
    // Play sets the same latch, so a close tap after Play stops here.
    if (_leaving || hiding()) {
        return;
    }
    _leaving = true;
    Dialog::onCloseTriggeredHandler();
}

void BossIntroDialog::hide()
{
    _leaving = true;
    // The reference moves to a local first, so the member is already empty while the list leaves,
    // and the base hide follows from the list's callback. The callback is weak and does nothing
    // once the dialog is gone.
    if (pf::Ref<TopFriendsPanel> list = std::move(_topPlayers)) {
        _topPlayers = nullptr;
        list->smartHide(pf::weak(this, [](BossIntroDialog& self) { self.Dialog::hide(); }));
    } else {
        Dialog::hide();
    }
    Map::IS_LEVEL_INFO_SHOWN = false;
}

void BossIntroDialog::onHideCompleteHandler()
{
    // Holds the dialog alive through the cleanup, because clearing _instance may drop the last
    // other reference before destruct() runs.
    pf::Ref<BossIntroDialog> me = self<BossIntroDialog>();
    if (auto play = child<Button>("btnPlay")) {
        play->removeEventListener(pf::Event::TRIGGERED, this, &BossIntroDialog::onPlayTriggeredHandler);
    }
    _playWired = false;
    Dialog::onHideCompleteHandler();
    if (_topPlayers) {
        _topPlayers->removeFromParent(true);
        _topPlayers->destroy();
        _topPlayers = nullptr;
    }
    if (_instance == me) {
        _instance = nullptr;
    }
    destruct();
}

void BossIntroDialog::startLevelNow()
{
    LevelLoadingPanel::getInstance().show();
    if (Root3d::exists()) {
        Display::getInstance().startLoadingLevel();
    }
    // The lambda captures nothing: it reads level() and paramTop() when the answer arrives, so it
    // needs no living dialog.
    Connection::startLevel(amulets(), [] {
        Display::switchScreen(Display::GAME_SCREEN, Display::Params{0, level().id, {}});
        if (paramTop()) {
            LevelInfoDialog::passTopToPanel(paramTop()->top);
        }
    });
}

void BossIntroDialogMobile::hide()
{
    if (!_onScreen || _hideAsked) {
        return;
    }
    _hideAsked = true;
    _leaving = true;
    setTouchable(false);
    if (_topPlayers) {
        _topPlayers->hideWithTween();
    }
    // The qualified call matters: a virtual hide() would come back to this override and return at
    // once on _hideAsked.
    pf::Timer::after(TopFriendsPanel::TWEEN_DURATION * 1000,
                     pf::weak(this, [](BossIntroDialogMobile& self) { self.BossIntroDialog::hide(); }));
}

void BossIntroDialogMobile::onResize()
{
    Dialog::onResize();
    if (!_topPlayers || _topPlayers->destroyed()) {
        return;
    }
    // The list's own type tells which orientation it was built for. A portrait list on a screen
    // now in landscape gives true against false and is replaced; a resize without a turn keeps the
    // list.
    const bool portraitList = dynamic_cast<TopFriendsPanelMobilePort*>(_topPlayers.get()) != nullptr;
    if (portraitList != Dim::isPortrait()) {
        _topPlayers = TopFriendsPanel::replace(_topPlayers, this);
    }
}

} // namespace hd
