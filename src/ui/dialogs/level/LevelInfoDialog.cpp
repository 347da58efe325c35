#include "ui/dialogs/level/LevelInfoDialog.h"

#include "Display.h"
#include "Main.h"
#include "data/User.h"
#include "net/Connection.h"
#include "ui/Map.h"
#include "ui/dialogs/level/NoMoreLivesDialog.h"
#include "ui/panels/LevelLoadingPanel.h"
#include "utils/Log.h"

#include <nlohmann/json.hpp>

namespace hd {

Json& LevelInfoDialog::levelData()
{
    static Json data;
    return data;
}

void LevelInfoDialog::prepare(bool boss)
{
    (void)boss;
    if (Map::exists()) {
        Map::getInstance()->levelDialogComing();
    }
}

void LevelInfoDialog::createAndShow(bool boss, const Json& data)
{
    Log::add(std::string("LevelInfoDialog::createAndShow ") + (boss ? "boss " : "") + JsonRead::dump(data));
    levelData() = data;
    ++shown;
    Map::IS_LEVEL_INFO_SHOWN = false;
    const int level = JsonRead::intAt(data, "id");
    LevelLoadingPanel::getInstance().show();
    Display::switchScreen(Display::GAME_SCREEN, Display::Params{START_FRAMES, level, {}});
    Connection::startLevel(Json::object(), {});
}

void LevelInfoDialog::restartLevel(int fallbackLevel)
{
    const int shownLevel = JsonRead::intAt(levelData(), "id");
    const int level = shownLevel > 0 ? shownLevel : fallbackLevel;
    Log::add("LevelInfoDialog::restartLevel " + std::to_string(level));
    if (Main::player().life() == 0) {
        NoMoreLivesDialog::getInstance()->showAndStart(std::to_string(level));
        LevelLoadingPanel::getInstance().canBeHidden = true;
        Display::switchScreen(Display::MAP_SCREEN, Display::Params{START_FRAMES / 2, {}, {}});
        return;
    }
    Display::switchScreen(Display::GAME_SCREEN, Display::Params{START_FRAMES, level, {}});
    Connection::startLevel(Json::object(), {});
}

} // namespace hd
