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

#include <nlohmann/json.hpp>

namespace hd {

namespace {
void setText(Container& dialog, std::string_view part, const std::string& text)
{
    if (auto field = dialog.child<pf::TextField>(part)) {
        field->setText(text);
    }
}
} // namespace

Json LevelInfoDialog::_shortLevelData;
Json LevelInfoDialog::paramTop;

Json& LevelInfoDialog::fullLevelData()
{
    static Json data;
    return data;
}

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
    if (Map::exists()) {
        Map::getInstance()->levelDialogComing();
    }
    if (boss) {
        BossIntroDialog::instance();
        return;
    }
    getInstanceInfo();
}

void LevelInfoDialog::createAndShow(bool boss, const Json& data)
{
    Log::add(std::string("LevelInfoDialog::createAndShow ") + (boss ? "boss " : "") + JsonRead::dump(data));
    if (boss) {
        // A boss level opens through its own intro and the choice of the extra damage.
        BossIntroDialog::instance()->startNewGame(data);
        return;
    }
    levelData() = data;
    if (_instance) {
        _instance->showLevelInfo(data);
        return;
    }
    pf::Ref<LevelInfoDialog> dialog = getInstanceInfo();
    pf::Timer::after(CREATE_SHOW_MS,
                     pf::weak(dialog, [](LevelInfoDialog& shown) { shown.showLevelInfo(levelData()); }));
}

int LevelInfoDialog::starsFor(int levelId, const Json& record)
{
    if (Main::player().level() <= levelId) {
        return 0;
    }
    const LevelRecord* stored = Userlevels::getLevelById(levelId);
    if (!stored || !stored->score) {
        return 0;
    }
    std::array<int, 3> targets{};
    const Json& list = record.contains("scoreTargets") ? record["scoreTargets"] : Json();
    for (size_t i = 0; i < targets.size() && list.is_array() && i < list.size(); ++i) {
        targets[i] = list[i].get<int>();
    }
    return Map::getStar(*stored->score, targets);
}

void LevelInfoDialog::showLevelInfo(const Json& answer)
{
    levelData() = answer;
    paramTop = answer;
    _hardcoreLevel = false;
    _hardcoreLevelOpen = false;
    const int id = JsonRead::intAt(answer, "id");
    std::shared_ptr<Json> record = Game::getLevelById(id);
    fullLevelData() = record ? *record : Json::object();
    fullLevelData()["id"] = id;
    show();
}

void LevelInfoDialog::showHardcoreLevelInfo(const Json& answer)
{
    levelData() = answer;
    paramTop = answer;
    const int id = JsonRead::intAt(answer, "id");
    std::shared_ptr<Json> record = Game::getHardcoreLevelById(id);
    fullLevelData() = record ? *record : Json::object();
    fullLevelData()["id"] = id;
    _hardcoreLevel = true;
    MapLevel* button = Map::exists() ? Map::getInstance()->getMapLevelHardcoreFromID(id) : nullptr;
    _hardcoreLevelOpen = button && button->isOpen();
    show();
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
    if (Display::getInstance().screen() == Display::MENU_SCREEN) {
        return;
    }
    if (LevelLoadingPanel::onScreen) {
        LevelLoadingPanel::getInstance().hide();
    }
    _startLevel = false;
    _leaving = false;
    _hideAsked = false;
    const Json& record = fullLevelData();
    const int id = JsonRead::intAt(record, "id");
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
    const Json& record = fullLevelData();
    const std::string type =
        record.contains("type") && record["type"].is_string() ? record["type"].get<std::string>() : std::string();
    if (type == Game::ON_QUEST) {
        setText(*this, "text_checkBox1", LangManager::get("quest_achieve_100_growth"));
    } else if (type == Game::ON_INGRID) {
        setText(*this, "text_checkBox1", LangManager::get("quest_lower_items"));
    } else if (type == Game::ON_TIME) {
        setText(*this, "text_checkBox1", LangManager::get("be_in_time"));
    }
    setText(*this, "text_checkBox2", LangManager::get("quest_collect_items"));
    if (_conditions) {
        _conditions->destroy();
        _conditions = nullptr;
    }
    _goals = QuestConditionsStat::getConditionsDataList(record);
    auto holder = child<pf::DisplayObjectContainer>("conditions_holder");
    if (!_goals.empty() && holder) {
        _conditions = QuestConditions::makeTargetConditions(_goals, *holder);
    }
}

void LevelInfoDialog::updateStars()
{
    const Json& record = fullLevelData();
    const int stars = starsFor(JsonRead::intAt(record, "id"), record);
    for (int i = 1; i <= 3; ++i) {
        if (auto star = child("star" + std::to_string(i))) {
            star->setVisible(i == 3 ? stars == 3 : stars >= i);
        }
    }
}

void LevelInfoDialog::onShowCompleteHandler()
{
    if (Display::getInstance().screen() == Display::MENU_SCREEN) {
        hide();
    }
    topPlayers.open(*this, JsonRead::intAt(fullLevelData(), "id"));
    Dialog::onShowCompleteHandler();
    if (_leaving) {
        setTouchable(false);
    }
    const Json& record = fullLevelData();
    if (JsonRead::intAt(record, "id") == HINT_LEVEL && Main::player().level() == HINT_LEVEL && !helperWasShow) {
        helperWasShow = true;
        if (pf::Ref<pf::DisplayObject> area = child("gray_bg")) {
            HelperQX::getInstance().onSelectLevelDialogBooster(area);
        }
    }
    // A hard level that is not open cannot be played from here.
    const bool playable = !_hardcoreLevel || _hardcoreLevelOpen;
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
    const Json record = fullLevelData();
    Connection::startLevel(Json::object(), [record] {
        const std::string type =
            record.contains("type") && record["type"].is_string() ? record["type"].get<std::string>() : std::string();
        if (type == Game::ON_TIME) {
            StartLevelOnTime::getInstance();
        }
        ++started;
        Display::switchScreen(Display::GAME_SCREEN, Display::Params{START_FRAMES, JsonRead::intAt(record, "id"), {}});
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
    if (_startLevel && Root3d::exists()) {
        Display::getInstance().startLoadingLevel();
    }
    Map::IS_LEVEL_INFO_SHOWN = false;
    setTouchable(false);
    if (_hideAsked) {
        return;
    }
    _hideAsked = true;
    // The top list slides out and fades back before the dialog itself leaves.
    topPlayers.leave(pf::weak(this, [](LevelInfoDialog& self) { self.Dialog::hide(); }), true);
}

void LevelInfoDialog::passTopToPanel(const Json& answer)
{
    const Json* list = JsonRead::find(answer, "top");
    if (!list || !list->is_array()) {
        // A "top" of false, or none, leaves the panel without friends.
        GamePanel::top.clear();
        return;
    }
    GamePanel::top.clear();
    for (const Json& entry : *list) {
        if (!entry.is_object()) {
            GamePanel::top.emplace_back(std::nullopt);
            continue;
        }
        GamePanel::top.push_back(
            GamePanel::TopEntry{JsonRead::textAt(entry, "user_id"), JsonRead::intAt(entry, "score")});
    }
}

void LevelInfoDialog::startTheLevel()
{
    const Json& record = fullLevelData();
    const int level = JsonRead::intAt(record, "id");
    const std::string type =
        record.contains("type") && record["type"].is_string() ? record["type"].get<std::string>() : std::string();
    if (type == Game::ON_TIME) {
        StartLevelOnTime::getInstance();
    }
    ++started;
    Display::switchScreen(Display::GAME_SCREEN, Display::Params{START_FRAMES, level, {}});
    passTopToPanel();
    Connection::startLevel(Json::object(), {});
    LevelLoadingPanel::getInstance().show();
    if (Root3d::exists()) {
        Display::getInstance().startLoadingLevel();
    }
}

void LevelInfoDialog::onHideCompleteHandler()
{
    pf::Ref<LevelInfoDialog> me = self<LevelInfoDialog>();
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
    const int shownLevel = JsonRead::intAt(levelData(), "id");
    const int level = shownLevel > 0 ? shownLevel : fallbackLevel;
    Log::add("LevelInfoDialog::restartLevel " + std::to_string(level));
    if (Main::player().life() <= 0) {
        NoMoreLivesDialog::getInstance()->showAndStart(std::to_string(level));
        LevelLoadingPanel::getInstance().canBeHidden = true;
        Display::switchScreen(Display::MAP_SCREEN, Display::Params{START_FRAMES / 2, {}, {}});
        return;
    }
    Display::switchScreen(Display::GAME_SCREEN, Display::Params{START_FRAMES, level, {}});
    if (!paramTop.is_null()) {
        passTopToPanel();
    }
    Connection::startLevel(Json::object(), {});
}

} // namespace hd
