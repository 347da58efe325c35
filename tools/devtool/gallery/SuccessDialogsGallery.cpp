// The good news after a level: the banner over the board, the booster and the amulet opened, the location completed
// (and the last one), and the brags about friends beaten on a level, on the map and in a tournament.

#include "tools/devtool/Gallery.h"

#include "Display.h"
#include "data/Booster.h"
#include "data/Game.h"
#include "data/LocationList.h"
#include "data/ShopListItems.h"
#include "data/User.h"
#include "games/bubble/BubbleMain.h"
#include "net/socialapi/FriendsAllList.h"
#include "net/socialapi/FriendsAppList.h"
#include "net/socialapi/SocApiUser.h"
#include "net/socialapi/ZelSocApi.h"
#include "platform/desktop/Runtime.h"
#include "tools/devtool/GameGalleryScenes.h"
#include "ui/dialogs/level/BeatFriendOnLevelDialog.h"
#include "ui/dialogs/level/BeatFriendOnMapDialog.h"
#include "ui/dialogs/level/BeatFriendOnTournament.h"
#include "ui/dialogs/level/BoosterUnlockedDialog.h"
#include "ui/dialogs/level/EpisodeCompletedDialog.h"
#include "ui/dialogs/level/LevelCompletedPopup.h"
#include "ui/dialogs/lists/FriendData.h"
#include "ui/event/GuiEvent.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace devtool {

namespace {

using namespace scenes;

// The other levels follow from this one: the friends' profiles stand at 14 (12 + 2), and the brag
// scenes start the map at 13 (12 + 1), so that level 12 already lies behind the player.
constexpr int BRAG_LEVEL = 12;
/// The top list's slide-in after the dialog's drop-in.
constexpr int TOP_LIST_FRAMES = 30;
/// The light rays' fade-in behind the dialog.
constexpr int RAYS_FRAMES = 30;

// Makes a new user object on each call, but the photo depends on the id: samplePhoto returns the
// address it gave before for as long as its store keeps it. Two profiles of "22" are thus separate
// objects with one face.
pf::Ref<hd::SocApiUser> profile(const std::string& id, const std::string& first, const std::string& last)
{
    auto user = std::make_shared<hd::SocApiUser>();
    user->network_id = id;
    user->first_name = first;
    user->last_name = last;
    user->level = BRAG_LEVEL + 2;
    // The first name matters as well as the id, as it decides between a girl's and a boy's face.
    // For "21" the id gives 50 * 10 + 49 = 549, and 549 % 12 = 9 picks FriendPhotoRadish, unless
    // somebody asked for earlier wears it.
    user->setPhoto(devtool::scenes::samplePhoto(id, first));
    return user;
}

/// The player on a network, with friends who play and their scores on the brag's level.
void playerWithFriends()
{
    hd::ZelSocApi::network = "vkm";
    // The player's profile is made before the friends', so the player has the first choice of a
    // face and the friends take from what is left.
    auto me = profile(hd::User::player().user_id, "Маша", "Иванова");
    me->sex = hd::SocApiUser::FEMALE;
    hd::User::player().socData = me;
    const std::vector<pf::Ref<hd::SocApiUser>> friends = {
        profile("21", "Алёна", "Петрова"), profile("22", "Михаил", "Смирнов"), profile("23", "Дарья", "Козлова")};
    hd::FriendsAllList::setAllFriends(friends);
    // These ids, and the user_id values in the scores below, must match the network_id of the
    // profiles above, since the id is all that ties the three together.
    hd::FriendsAppList::setAppFriends({"21", "22", "23"});
    // The player has no row here. The scores of "21" and "22" are repeated by hand in the level
    // brag's friend records, so a change to 118 or 97 has to be made in both places.
    hd::FriendsAppList::setTopScoresForLevel(BRAG_LEVEL, hd::Json::array({{{"user_id", "21"}, {"score", 118}},
                                                                          {{"user_id", "22"}, {"score", 97}},
                                                                          {{"user_id", "23"}, {"score", 64}}}));
}

// The same friend in the record form that the level brag takes. With an id that already went
// through profile, samplePhoto gives back the known address, so the record and the profile show
// one face.
hd::FriendData friendRecord(const std::string& id, const std::string& first, int score)
{
    hd::FriendData record;
    record.network_id = id;
    record.firstName = first;
    record.photoUrl = devtool::scenes::samplePhoto(id, first);
    record.currentLevelScore = score;
    return record;
}

// playerLevel is where the map starts, and id is the number of the booster or amulet to show. The
// lookup takes the id as text, hence the conversion.
void showBooster(pf::Runtime& runtime, int playerLevel, int id)
{
    startToMap(runtime, playerLevel);
    runtime.advanceFrames(MAP_SETTLE_FRAMES);
    hd::BoosterUnlockedDialog::getInstance()->showBooster(
        hd::ShopListItems::getInstance().getBoosterById(std::to_string(id)));
}

/// With lastLevel the player stands on the last level of the game, the map shown around it.
void showEpisode(pf::Runtime& runtime, int playerLevel, bool lastLevel = false)
{
    // With lastLevel set, playerLevel is ignored: the entry that passes 2 and true starts at
    // maxlevel(), not at level 2.
    startToMap(runtime, lastLevel ? hd::LocationList::getInstance().maxlevel() : playerLevel);
    runtime.advanceFrames(MAP_SETTLE_FRAMES);
    // show() takes no argument, so the location is put in the static field first. It is worked out
    // only after the map has started at the chosen level.
    hd::EpisodeCompletedDialog::_location = hd::EpisodeCompletedDialog::completedLocation();
    hd::EpisodeCompletedDialog::getInstance()->show();
}

const bool REGISTERED = [] {
    registerGalleryEntry({"LevelCompletedPopup",
                          [](pf::Runtime& runtime) {
                              // The banner over the level just won: both goals met, three moves left.
                              hd::BubbleMain& session = startLevel(runtime, 2);
                              collectGoals({{1, 12}, {5, 12}});
                              // For three moves to be left, moves has to count those already made:
                              // with a maxMoves of 20 it becomes 17.
                              session.gdata()->moves = session.gdata()->maxMoves - 3;
                              session.gdata()->setScore(130);
                              // Both values are in place before the events go out, so whoever
                              // listens reads the new moves and score and not the old ones.
                              hd::Display::dispEvent(hd::GuiEvent::UPDATE_MOVES);
                              hd::Display::dispEvent(hd::GuiEvent::UPDATE_SCORE);
                              hd::LevelCompletedPopup::getInstance()->showNormal();
                          },
                          DIALOG_SETTLE_FRAMES});
    // Level 2 won at the top: the pick, and going on.
    registerGalleryEntry({"BoosterUnlockedDialog",
                          [](pf::Runtime& runtime) { showBooster(runtime, 2, hd::ShopListItems::BOOST_PICK); },
                          DIALOG_SETTLE_FRAMES + RAYS_FRAMES});
    // Level 16 won at the top: the amulet of life, and telling friends.
    registerGalleryEntry({"BoosterUnlockedDialogAmulet", [](pf::Runtime& runtime) { showBooster(runtime, 16, 101); },
                          DIALOG_SETTLE_FRAMES});
    registerGalleryEntry(
        {"EpisodeCompletedDialog", [](pf::Runtime& runtime) { showEpisode(runtime, 16); }, DIALOG_SETTLE_FRAMES});
    registerGalleryEntry({"EpisodeCompletedDialogLastLevel",
                          [](pf::Runtime& runtime) { showEpisode(runtime, 2, true); }, DIALOG_SETTLE_FRAMES});
    registerGalleryEntry(
        {"BeatFriendOnLevelDialog",
         [](pf::Runtime& runtime) {
             startToMap(runtime, BRAG_LEVEL + 1);
             runtime.advanceFrames(MAP_SETTLE_FRAMES);
             // Has to come before the friend records below, so that the player is still the first
             // to be given a face.
             playerWithFriends();
             // The two friends stand in falling order of score, 118 and then 97, and the player's
             // 131 set below beats both.
             hd::BubbleMain::friendMaxScoreOnCurrentLevel = friendRecord("21", "Алёна", 118);
             hd::BubbleMain::friendBeforeTheTopCurrentLevel = friendRecord("22", "Михаил", 97);
             // No level is started for this scene. The game is built from the data of level 12
             // alone, and its level number and score are filled in by hand before showBeat gets
             // it.
             auto game = std::make_shared<hd::Game>(hd::Game::Params{hd::Game::getLevelById(BRAG_LEVEL), {}});
             game->level = BRAG_LEVEL;
             game->setScore(131);
             hd::BeatFriendOnLevelDialog::showBeat(game);
         },
         DIALOG_SETTLE_FRAMES + TOP_LIST_FRAMES});
    registerGalleryEntry({"BeatFriendOnMapDialog",
                          [](pf::Runtime& runtime) {
                              startToMap(runtime, BRAG_LEVEL + 1);
                              runtime.advanceFrames(MAP_SETTLE_FRAMES);
                              playerWithFriends();
                              // A second object for friend "22", apart from the one in the friends
                              // list but with the same id, name and photo.
                              hd::BeatFriendOnMapDialog::showBeat(profile("22", "Михаил", "Смирнов"));
                          },
                          DIALOG_SETTLE_FRAMES});
    registerGalleryEntry({"BeatFriendOnTournament",
                          [](pf::Runtime& runtime) {
                              startToMap(runtime, BRAG_LEVEL + 1);
                              runtime.advanceFrames(MAP_SETTLE_FRAMES);
                              playerWithFriends();
                              // Being an object of its own, the leader can be made vip without
                              // changing the profile of "21" in the friends list.
                              auto leader = profile("21", "Алёна", "Петрова");
                              leader->vip = true;
                              // show() is called without arguments, so the leader, the level and
                              // both scores are left in static fields beforehand. The winner's 142
                              // is 24 above the other's 118.
                              hd::BeatFriendOnTournament::leaderTournament = leader;
                              hd::BeatFriendOnTournament::_leveId = 10003;
                              hd::BeatFriendOnTournament::_winner_score = 142;
                              hd::BeatFriendOnTournament::_looser_score = 118;
                              hd::BeatFriendOnTournament::instance()->show();
                          },
                          DIALOG_SETTLE_FRAMES});
    return true;
}();

} // namespace

} // namespace devtool
