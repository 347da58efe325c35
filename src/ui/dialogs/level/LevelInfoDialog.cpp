/*
 * Shows a level's goals, stars and top list before play and starts the level when the player taps
 * Play. The answer is stored in static members, the texts are filled from it, and the end of the
 * show wires Play. Play only marks the level for starting and hides the dialog; once the top list
 * has left and the hide has ended, onHideCompleteHandler switches the screen and sends the start.
 * The static data outlives the dialog, which is destroyed after each hide, so restartLevel can use
 * it later. Boss levels are passed to BossIntroDialog instead.
 */
#include "ui/dialogs/level/LevelInfoDialog.h"
#include "ui/dialogs/level/BoostersList.h"
#include "ui/dialogs/level/BossIntroDialog.h"
#include "ui/dialogs/level/NoMoreLivesDialog.h"
#include "utils/JsonRead.h"

#include "Display.h"
#include "Main.h"
#include "data/Game.h"
#include "data/User.h"
#include "data/Userlevels.h"
#include "modules/Root3d.h"
#include "net/Connection.h"
#include "net/socialapi/SocApiUser.h"
#include "platform/core/Bind.h"
#include "platform/core/Event.h"
#include "platform/core/Timer.h"
#include "platform/display/TextField.h"
#include "ui/ImageLoaderA.h"
#include "ui/Map.h"
#include "ui/buttons/Button.h"
#include "ui/dialogs/level/QuestConditions.h"
#include "ui/dialogs/level/StartLevelOnTime.h"
#include "ui/map/MapLevel.h"
#include "ui/panels/GamePanel.h"
#include "ui/panels/LevelLoadingPanel.h"
#include "ui/panels/MainPanel.h"
#include "ui/tutorial/HelperQX.h"
#include "utils/Dim.h"
#include "utils/LangManager.h"
#include "utils/Log.h"

namespace hd {

namespace {
void setText(Container& dialog, std::string_view part, const std::string& text)
{
    // A part missing from the layout is skipped, so callers may name fields that only some layouts
    // have.
    if (auto field = dialog.child<pf::TextField>(part)) {
        field->setText(text);
    }
}
} // namespace

pf::Ref<LevelInfoDialog> LevelInfoDialog::getInstanceInfo()
{
    if (!_instance) {
        _instance = pf::make<LevelInfoDialogMobile>();
        if (LevelLoadingPanel::onScreen) {
            LevelLoadingPanel::getInstance().hideNow();
        }
    }
    return _instance;
}

void LevelInfoDialog::prepare(bool boss)
{
    // The dialog is built ahead of the answer. createAndShow then finds an instance and shows it
    // at once instead of waiting CREATE_SHOW_MS.
    if (Map::exists()) {
        Map::getInstance()->levelDialogComing();
    }
    if (boss) {
        BossIntroDialog::instance();
        return;
    }
    getInstanceInfo();
}

void LevelInfoDialog::createAndShow(bool boss, const LevelAnswer& answer)
{
    Log::add(std::string("LevelInfoDialog::createAndShow ") + (boss ? "boss " : "") + answer.source);
    if (boss) {
        // A boss level opens through its own intro and the choice of the extra damage.
        BossIntroDialog::instance()->startNewGame(answer);
        return;
    }
    // This must be stored before the timer is set: the delayed callback reads levelData() when it
    // fires, not a copy taken now.
    _shortLevelData = answer;
    if (_instance) {
        _instance->showLevelInfo(_shortLevelData);
        return;
    }
    pf::Ref<LevelInfoDialog> dialog = getInstanceInfo();
    // A dialog made just now is shown 30 ms later. The callback is bound weakly, so the wait does
    // not keep the dialog alive.
    pf::Timer::after(CREATE_SHOW_MS,
                     pf::weak(dialog, [](LevelInfoDialog& shown) { shown.showLevelInfo(levelData()); }));
}

int LevelInfoDialog::starsFor(int levelId, const std::array<int, 3>& scoreTargets)
{
    // A player on level 12 gets no stars for level 12 or above; levels up to 11 are looked up
    // below.
    if (Main::player().level() <= levelId) {
        return 0;
    }
    // A passed level without a record or a stored score counts as 0 stars.
    const LevelRecord* stored = Userlevels::getLevelById(levelId);
    if (!stored || !stored->score) {
        return 0;
    }
    return Map::getStar(*stored->score, scoreTargets);
}

void LevelInfoDialog::showLevelInfo(const LevelAnswer& answer)
{
    // The answer is kept twice: restartLevel takes the level from _shortLevelData, and the
    // in-level panel gets its friends from paramTop. _shownLevel joins the id with the level's own
    // record for the texts and goals.
    _shortLevelData = answer;
    paramTop = answer;
    // Both flags are reset because the same dialog may have shown a hard level before, and the end
    // of the show reads them to decide about Play.
    _hardcoreLevel = false;
    _hardcoreLevelOpen = false;
    _shownLevel = ShownLevel::of(answer.id, Game::getLevelById(answer.id));
    show();
}

void LevelInfoDialog::showHardcoreLevelInfo(const LevelAnswer& answer)
{
    _shortLevelData = answer;
    paramTop = answer;
    const int id = answer.id;
    _shownLevel = ShownLevel::of(id, Game::getHardcoreLevelById(id));
    _hardcoreLevel = true;
    // Without a map, or without a button for this level, the level counts as closed and Play gets
    // no listener.
    MapLevel* button = Map::exists() ? Map::getInstance()->getMapLevelHardcoreFromID(id) : nullptr;
    _hardcoreLevelOpen = button && button->isOpen();
    show();
    // This has to follow show(), whose updateStars sets the stars by level id and would make them
    // visible again.
    for (int i = 1; i <= 3; ++i) {
        if (auto star = child("star" + std::to_string(i))) {
            star->setVisible(false);
        }
    }
}

void LevelInfoDialog::showTournamentWinner(const SocApiUser& winner)
{
    setText(*this, "winner_name", winner.first_name + " " + winner.last_name);
    setText(*this, "bonus_text", LangManager::get("tournament_desc_bonus"));
    auto avatar = child<Container>("item_avatar");
    // Without an avatar block the name and the bonus text are already set, and only the photo is
    // left out.
    if (!avatar) {
        return;
    }
    avatar->hint = winner.first_name;
    if (auto holder = avatar->child<pf::DisplayObjectContainer>("avatar_holder")) {
        ImageLoaderA::loadAva(winner.photo(), {}, holder);
    }
    if (auto dimmy = avatar->child("dimmy")) {
        dimmy->removeFromParent();
    }
}

void LevelInfoDialog::initDialog()
{
    Dialog::initDialog();
    setName("LevelInfoDialog");
}

void LevelInfoDialog::show()
{
    // Nothing is shown over the menu screen. The check comes first, so the flags and the counter
    // stay untouched.
    if (Display::getInstance().screen() == Display::MENU_SCREEN) {
        return;
    }
    if (LevelLoadingPanel::onScreen) {
        LevelLoadingPanel::getInstance().hide();
    }
    // Flags left from an earlier showing are cleared: _leaving would make Play and close ignore
    // taps, and _hideAsked would stop the next hide.
    _startLevel = false;
    _leaving = false;
    _hideAsked = false;
    const int id = _shownLevel.id;
    if (auto play = child<Button>("btnPlay")) {
        play->setLabel(LangManager::get("button_play"));
    }
    setText(*this, "header", LangManager::getText("level_info_header", id));
    setText(*this, "goals_text", LangManager::get("goals_text"));
    fillGoals();
    updateStars();
    ++shown;
    Dialog::show();
}

void LevelInfoDialog::fillGoals()
{
    const std::string& type = _shownLevel.type;
    // Any other level type leaves the first line as the layout has it.
    if (type == Game::ON_QUEST) {
        setText(*this, "text_checkBox1", LangManager::get("quest_achieve_100_growth"));
    } else if (type == Game::ON_INGRID) {
        setText(*this, "text_checkBox1", LangManager::get("quest_lower_items"));
    } else if (type == Game::ON_TIME) {
        setText(*this, "text_checkBox1", LangManager::get("be_in_time"));
    }
    setText(*this, "text_checkBox2", LangManager::get("quest_collect_items"));
    // show() can run again on the same dialog, so the old goal row is destroyed before a new one
    // is made.
    if (_conditions) {
        _conditions->destroy();
        _conditions = nullptr;
    }
    // A level without a record gives an empty list, and then no goal row is built.
    _goals = _shownLevel.record ? QuestConditionsStat::getConditionsDataList(*_shownLevel.record)
                                : std::vector<std::shared_ptr<QuestConditionsData>>{};
    auto holder = child<pf::DisplayObjectContainer>("conditions_holder");
    if (!_goals.empty() && holder) {
        _conditions = QuestConditions::makeTargetConditions(_goals, *holder);
    }
}

void LevelInfoDialog::updateStars()
{
    const int stars = starsFor(_shownLevel.id, _shownLevel.scoreTargets);
    for (int i = 1; i <= 3; ++i) {
        if (auto star = child("star" + std::to_string(i))) {
            // With 2 stars the first two are visible and the third is hidden; the third needs
            // exactly 3.
            star->setVisible(i == 3 ? stars == 3 : stars >= i);
        }
    }
}

void LevelInfoDialog::onShowCompleteHandler()
{
    // The screen may have changed to the menu while the dialog was opening. hide() then sets
    // _leaving, which is checked again below.
    if (Display::getInstance().screen() == Display::MENU_SCREEN) {
        hide();
    }
    topPlayers.open(*this, _shownLevel.id);
    Dialog::onShowCompleteHandler();
    // Repeated after the base handler, so a dialog already on its way out takes no taps whatever
    // that handler has set.
    if (_leaving) {
        setTouchable(false);
    }
    // The hint needs both the shown level and the player's level to be 15. It is marked as shown
    // before its area is looked up, so it is tried at most once per run.
    if (_shownLevel.id == HINT_LEVEL && Main::player().level() == HINT_LEVEL && !helperWasShow) {
        helperWasShow = true;
        if (pf::Ref<pf::DisplayObject> area = child("gray_bg")) {
            HelperQX::getInstance().onSelectLevelDialogBooster(area);
        }
    }
    // A hard level that is not open cannot be played from here.
    const bool playable = !_hardcoreLevel || _hardcoreLevelOpen;
    // _playWired keeps a second end of show from adding the listener twice, which would call the
    // handler twice per tap. The end of the hide clears it.
    if (auto play = child<Button>("btnPlay"); play && !_playWired && playable) {
        _playWired = true;
        play->addEventListener(pf::Event::TRIGGERED, this, &LevelInfoDialog::onPlayTriggeredHandler);
    }
}

void LevelInfoDialog::onInviteTriggeredHandler()
{
    hide();
    MainPanel::showInviteDialog();
}

void LevelInfoDialog::onPlayTriggeredHandler()
{
    if (_leaving) {
        return;
    }
    // Both flags come before hide(): _leaving turns away a second tap, and _startLevel tells
    // hide() to begin loading and the hide's end to start the level.
    _leaving = true;
    _startLevel = true;
    setTouchable(false);
    try {
        hide();
    } catch (const std::exception& error) {
        onPlayFailed(error.what());
    }
    if (HelperQX::onScreen) {
        HelperQX::getInstance().animateHide();
    }
}

void LevelInfoDialog::onPlayFailed(const std::string& why)
{
    Log::e("ошибка при нажатиии на кнопку играть " + why);
    // The level starts once, from the answer; the end of the hide only tidies up.
    _startLevel = false;
    forceHide();
    // The level and its type are copied into the callback, because the dialog may be gone and the
    // static data replaced when the answer comes. Here the screen changes only after that answer,
    // while startTheLevel changes it at once.
    Connection::startLevel([level = _shownLevel.id, onTime = _shownLevel.type == Game::ON_TIME] {
        if (onTime) {
            StartLevelOnTime::getInstance();
        }
        ++started;
        Display::switchScreen(Display::GAME_SCREEN, Display::Params{START_FRAMES, level, {}});
    });
    LevelLoadingPanel::getInstance().show();
}

void LevelInfoDialog::onCloseTriggeredHandler()
{
    if (_leaving) {
        return;
    }
    _leaving = true;
    Dialog::onCloseTriggeredHandler();
}

void LevelInfoDialog::hide()
{
    // The first way out wins: whatever hides the dialog stops Play from starting the level afterwards.
    _leaving = true;
    // Loading begins during the hide only after Play; a plain close skips it.
    if (_startLevel && Root3d::exists()) {
        Display::getInstance().startLoadingLevel();
    }
    Map::IS_LEVEL_INFO_SHOWN = false;
    setTouchable(false);
    // Repeated calls still block touches but start the exit only once, so the top list is not
    // asked to leave twice.
    if (_hideAsked) {
        return;
    }
    _hideAsked = true;
    // The top list slides out and fades back before the dialog itself leaves.
    topPlayers.leave(pf::weak(this, [](LevelInfoDialog& self) { self.Dialog::hide(); }), true);
}

void LevelInfoDialog::passTopToPanel()
{
    // With no answer stored an empty list is passed, which clears the panel.
    passTopToPanel(paramTop ? paramTop->top : LevelAnswer::TopList{});
}

void LevelInfoDialog::passTopToPanel(const LevelAnswer::TopList& top)
{
    GamePanel::top.clear();
    for (const std::optional<TopScore>& entry : top) {
        // Empty places are kept, so each entry stays at its index: a score, a gap and a score give
        // three entries with the middle one empty.
        if (!entry) {
            GamePanel::top.emplace_back(std::nullopt);
            continue;
        }
        GamePanel::top.push_back(GamePanel::TopEntry{entry->user_id, entry->score});
    }
}

void LevelInfoDialog::startTheLevel()
{
    const int level = _shownLevel.id;
    // The object for timed levels is created before the screen switches to the game.
    if (_shownLevel.type == Game::ON_TIME) {
        StartLevelOnTime::getInstance();
    }
    ++started;
    Display::switchScreen(Display::GAME_SCREEN, Display::Params{START_FRAMES, level, {}});
    passTopToPanel();
    // The empty callback means nothing waits for the reply; the screen switch above is already
    // under way.
    Connection::startLevel({});
    LevelLoadingPanel::getInstance().show();
    if (Root3d::exists()) {
        Display::getInstance().startLoadingLevel();
    }
}

void LevelInfoDialog::onHideCompleteHandler()
{
    // Holds the dialog until destruct() below, even if clearing _instance drops the last other
    // reference.
    pf::Ref<LevelInfoDialog> me = self<LevelInfoDialog>();
    // The flag is copied and cleared before the start, so this handler cannot start the level a
    // second time from the same tap.
    const bool start = _startLevel;
    _startLevel = false;
    if (start) {
        startTheLevel();
    }
    if (auto play = child<Button>("btnPlay")) {
        play->removeEventListener(pf::Event::TRIGGERED, this, &LevelInfoDialog::onPlayTriggeredHandler);
    }
    _playWired = false;
    _hideAsked = false;
    topPlayers.drop();
    // Runs after a plain close as well, so the panel gets the last answer's top list whichever way
    // the dialog left.
    passTopToPanel();
    Dialog::onHideCompleteHandler();
    if (_conditions) {
        _conditions->destroy();
        _conditions = nullptr;
    }
    if (_boostersList) {
        _boostersList->destroy();
        _boostersList = nullptr;
    }
    // Cleared only if it still points here; a dialog created meanwhile stays registered.
    if (_instance == me) {
        _instance = nullptr;
    }
    destruct();
}

void LevelInfoDialog::onResize()
{
    Dialog::onResize();
    topPlayers.onResize(*this);
}

void LevelInfoDialog::restartLevel(int fallbackLevel)
{
    const int shownLevel = _shortLevelData.id;
    // The level from the last answer wins if its id is above 0. With an id of 0 and a fallback of
    // 12, level 12 starts.
    const int level = shownLevel > 0 ? shownLevel : fallbackLevel;
    Log::add("LevelInfoDialog::restartLevel " + std::to_string(level));
    // With no life left no start is sent. The map opens with half the usual START_FRAMES, 30
    // instead of 60, and the no-lives dialog receives the level as text.
    if (Main::player().life() <= 0) {
        NoMoreLivesDialog::getInstance()->showAndStart(std::to_string(level));
        LevelLoadingPanel::getInstance().canBeHidden = true;
        Display::switchScreen(Display::MAP_SCREEN, Display::Params{START_FRAMES / 2, {}, {}});
        return;
    }
    Display::switchScreen(Display::GAME_SCREEN, Display::Params{START_FRAMES, level, {}});
    // Without a stored answer the panel keeps its present list; calling passTopToPanel()
    // regardless would empty it.
    if (paramTop) {
        passTopToPanel();
    }
    Connection::startLevel({});
}

} // namespace hd
