// The gallery's pictures of a boss level's start: the intro with the friends' top list, the choice of the extra damage
// (plain, with the golden subscription, and as the retry after a lost boss level), and the booster row.

#include "../Gallery.h"
#include "../GameGalleryScenes.h"

#include "data/User.h"
#include "data/UserBoosters.h"
#include "net/socialapi/FriendsAllList.h"
#include "net/socialapi/FriendsAppList.h"
#include "net/socialapi/SocApiUser.h"
#include "net/socialapi/ZelSocApi.h"
#include "platform/desktop/Runtime.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "ui/dialogs/Dialog.h"
#include "ui/dialogs/level/BoostersList.h"
#include "ui/dialogs/level/LevelInfoDialog.h"
#include "ui/dialogs/level/SelectBossDamage.h"
#include "utils/Dim.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace devtool {
namespace {

using namespace scenes;

constexpr int BOSS_LEVEL = 40;
constexpr int INTRO_SETTLE_FRAMES = 60;

void addPlayingFriends(int level)
{
    const std::pair<const char*, const char*> names[] = {{"31", "Алёна"}, {"32", "Михаил"}, {"33", "Дарья"}};
    std::vector<pf::Ref<hd::SocApiUser>> all;
    std::vector<std::string> ids;
    for (const auto& [id, name] : names) {
        auto user = std::make_shared<hd::SocApiUser>();
        user->network_id = id;
        user->first_name = name;
        user->level = level + 2;
        user->setPhoto(devtool::scenes::samplePhoto(id, name));
        all.push_back(user);
        ids.push_back(id);
    }
    hd::FriendsAllList::setAllFriends(all);
    hd::FriendsAppList::setAppFriends(ids);
    hd::FriendsAppList::setTopScoresForLevel(level, hd::Json::array({{{"user_id", "31"}, {"score", 131}},
                                                                     {{"user_id", "32"}, {"score", 112}},
                                                                     {{"user_id", "33"}, {"score", 88}}}));
    hd::ZelSocApi::network = "vkm";
}

/// The boss level's answer arrives on the map, as a tap on the level asks for it.
void showIntro(pf::Runtime& runtime)
{
    startToMap(runtime, BOSS_LEVEL);
    runtime.advanceFrames(MAP_SETTLE_FRAMES);
    addPlayingFriends(BOSS_LEVEL);
    hd::LevelInfoDialog::prepare(true);
    hd::LevelInfoDialog::createAndShow(true, hd::LevelAnswer::parse(hd::Json{{"id", BOSS_LEVEL}, {"top", nullptr}}));
}

void showChoice(pf::Runtime& runtime, bool subscription)
{
    startToMap(runtime, BOSS_LEVEL);
    runtime.advanceFrames(MAP_SETTLE_FRAMES);
    if (subscription) {
        hd::UserBoosters::setList(std::vector<hd::UserBooster>{{"110", "", 1, 86400}});
    }
    pf::Ref<hd::SelectBossDamage> choice = hd::SelectBossDamage::instance();
    choice->level = BOSS_LEVEL;
    choice->show();
}

/// The row as a start dialog would hold it: at level 5 the pick and the locusts are open, two picks in stock.
void showBoosterRow(pf::Runtime& runtime)
{
    startToMap(runtime, 5);
    runtime.advanceFrames(MAP_SETTLE_FRAMES);
    hd::UserBoosters::setList(std::vector<hd::UserBooster>{{"2", "", 2, -1}});
    const pf::Ref<pf::Sprite>& layer = hd::Dialog::layer();
    const pf::Rectangle gui = hd::Dim::guiRect;
    auto dim = pf::make<pf::Quad>(gui.width, gui.height, 0x4a3526);
    dim->setPosition(gui.x, gui.y);
    layer->addChild(dim);
    auto holder = pf::make<pf::Sprite>();
    layer->addChild(holder);
    static pf::Ref<hd::BoostersList> row;
    row = hd::BoostersList::factory(*holder);
    holder->setPosition(gui.x + (gui.width - holder->width()) / 2, gui.y + (gui.height - holder->height()) / 2);
}

/// The retry after a lost boss level: the choice over the boss's board.
void showRetryChoice(pf::Runtime& runtime)
{
    startLevel(runtime, 10);
    pf::Ref<hd::SelectBossDamage> choice = hd::SelectBossDamage::instance();
    choice->level = 10;
    choice->show();
}

const bool registered = [] {
    registerGalleryEntry({"BossIntroDialog", showIntro, INTRO_SETTLE_FRAMES});
    registerGalleryEntry(
        {"SelectBossDamage", [](pf::Runtime& runtime) { showChoice(runtime, false); }, DIALOG_SETTLE_FRAMES});
    registerGalleryEntry({"SelectBossDamageSubscription", [](pf::Runtime& runtime) { showChoice(runtime, true); },
                          DIALOG_SETTLE_FRAMES});
    registerGalleryEntry({"SelectBossDamageRetry", showRetryChoice, DIALOG_SETTLE_FRAMES});
    registerGalleryEntry({"BoostersList", showBoosterRow, DIALOG_SETTLE_FRAMES});
    return true;
}();

} // namespace
} // namespace devtool
