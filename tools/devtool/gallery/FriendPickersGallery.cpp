// The friend pickers over the map: asking for lives and for help with a location, inviting friends, sending a gift
// and the invite offer, each with a handful of friends.

#include "../Gallery.h"
#include "../GameGalleryScenes.h"
#include "data/FriendsLock.h"
#include "data/GiftManager.h"
#include "data/User.h"
#include "net/Connection.h"
#include "net/socialapi/FriendsAllList.h"
#include "net/socialapi/FriendsAppList.h"
#include "net/socialapi/SocApiUser.h"
#include "net/socialapi/ZelSocApi.h"
#include "platform/desktop/Runtime.h"
#include "platform/display/Sprite.h"
#include "ui/dialogs/lists/Pager.h"
#include "ui/dialogs/requests/InviteFriendsDialog.h"
#include "ui/dialogs/requests/RequestDialogFriendItem.h"
#include "ui/dialogs/requests/SendAskLifeRequestDialog.h"
#include "ui/dialogs/requests/SendGiftsToFriendsDialog.h"
#include "ui/dialogs/requests/SendInvitesToFriendsDialog.h"
#include "ui/dialogs/requests/SendOpenLocationRequestDialog.h"

#include <string>
#include <utility>
#include <vector>

namespace {

/// Long enough for the friends' pictures to come in.
constexpr int SETTLE_FRAMES = 40;
// Each scene in this file passes this level to startToMap, with or without friends, so the pickers
// all open over the same map.
constexpr int MAP_LEVEL = 15;
// Set by overMap only. The scene without friends calls startToMap directly and keeps whatever gold
// the start gives.
constexpr int GALLERY_GOLD = 340;

// These ids are written out because they are used by name elsewhere: addFriends makes them the
// list of playing friends, and the life request scene locks "34". If that id changes here, the
// lock no longer hits anyone in the list.
const std::pair<const char*, const char*> PLAYING[] = {
    {"31", "Алёна"},  {"32", "Михаил"}, {"33", "Дарья"}, {"34", "Фёдор"},
    {"35", "Ксения"}, {"36", "Пётр"},   {"37", "Вера"},  {"38", "Тимофей"},
};
// Names only. addFriends derives the id and the online flag from the position, so reordering this
// list changes both.
const char* const OTHERS[] = {"Лиза", "Гоша", "Нина", "Стёпа",   "Варя",   "Родион", "Зоя", "Семён",  "Тая",   "Макар",
                              "Юля",  "Глеб", "Соня", "Ярослав", "Полина", "Кирилл", "Ева", "Матвей", "Злата", "Лев"};

// The id must be unique among the friends, since the list of playing friends refers to a person by
// network_id alone. The picture is made from the same id and name.
pf::Ref<hd::SocApiUser> person(const std::string& id, const std::string& name, bool online)
{
    auto user = std::make_shared<hd::SocApiUser>();
    user->network_id = id;
    user->first_name = name;
    user->online = online;
    user->setPhoto(devtool::scenes::samplePhoto(id, name));
    return user;
}

/// Eight friends who play and twenty who do not, on a network.
void addFriends()
{
    // The first list takes whole profiles, the second only ids. Players go into both, the others
    // only into the first, and that difference is what marks a friend as playing.
    std::vector<pf::Ref<hd::SocApiUser>> all;
    std::vector<std::string> playing;
    for (const auto& [id, name] : PLAYING) {
        all.push_back(person(id, name, false));
        playing.emplace_back(id);
    }
    // The index gives ids from "50" to "519", clear of the players' "31" to "38". Every third
    // person is online: indexes 0, 3, 6, 9, 12, 15 and 18, so seven of the twenty. The players are
    // all offline.
    int index = 0;
    for (const char* name : OTHERS) {
        all.push_back(person("5" + std::to_string(index), name, index % 3 == 0));
        ++index;
    }
    hd::FriendsAllList::setAllFriends(all);
    hd::FriendsAppList::setAppFriends(playing);
    hd::ZelSocApi::network = std::string(hd::ZelSocApi::VKMOBILE);
}

// Scenes call this first and change the state afterwards. The friend lists are set here, so a list
// that a scene set earlier would be overwritten.
void overMap(pf::Runtime& runtime)
{
    devtool::scenes::startToMap(runtime, MAP_LEVEL);
    addFriends();
    hd::User::player().setCoins(GALLERY_GOLD);
}

// The lambda runs while the program's globals are being initialised, and the constant exists only
// to trigger it. The order between source files is not fixed at that point, so
// registerGalleryEntry must not depend on another file's globals being ready.
const bool REGISTERED = [] {
    devtool::registerGalleryEntry({"SendAskLifeRequestDialog",
                                   [](pf::Runtime& runtime) {
                                       overMap(runtime);
                                       // One friend was asked already and is not offered.
                                       hd::FriendsLock::instance().addToLock("34", hd::Connection::FRIEND_REQUEST_LIFE);
                                       hd::SendAskLifeRequestDialog::getInstance()->show();
                                   },
                                   SETTLE_FRAMES});
    devtool::registerGalleryEntry({"SendAskLifeRequestDialogManyFriends",
                                   [](pf::Runtime& runtime) {
                                       // This sets the eight playing friends first; the scene then
                                       // replaces that list, so the call cannot move below the
                                       // loop.
                                       overMap(runtime);
                                       // Every friend plays: more than the list shows, so it opens one step in.
                                       std::vector<std::string> ids;
                                       // Collects the ids of all 28 profiles, 8 players and 20
                                       // others, so that nobody is left as a friend who does not
                                       // play.
                                       for (const auto& user : hd::FriendsAllList::allFriends()) {
                                           ids.push_back(user->network_id);
                                       }
                                       hd::FriendsAppList::setAppFriends(ids);
                                       hd::SendAskLifeRequestDialog::getInstance()->show();
                                   },
                                   SETTLE_FRAMES});
    devtool::registerGalleryEntry({"SendAskLifeRequestDialogNoFriends",
                                   [](pf::Runtime& runtime) {
                                       // Skips overMap on purpose of the scene: no friend lists,
                                       // network or gold are set before the dialog opens.
                                       devtool::scenes::startToMap(runtime, MAP_LEVEL);
                                       hd::SendAskLifeRequestDialog::getInstance()->show();
                                   },
                                   SETTLE_FRAMES});
    devtool::registerGalleryEntry({"SendOpenLocationRequestDialog",
                                   [](pf::Runtime& runtime) {
                                       overMap(runtime);
                                       hd::SendOpenLocationRequestDialog::getInstance()->show();
                                   },
                                   SETTLE_FRAMES});
    devtool::registerGalleryEntry(
        {"SendInvitesToFriendsDialog",
         [](pf::Runtime& runtime) {
             overMap(runtime);
             const auto dialog = hd::SendInvitesToFriendsDialog::getInstance();
             // The dialog is shown before its grid is read, so the ticks land on the page that is
             // on display.
             dialog->show();
             // Two friends ticked, as taps tick them.
             const auto& page = dialog->grid()->currentPage()->children();
             // The page must hold at least five children for index 4 to exist.
             for (std::size_t index : {0U, 4U}) {
                 // A child of another type gives a null pointer here and is passed over without a
                 // tick.
                 if (auto tile = std::dynamic_pointer_cast<hd::RequestDialogFriendItem>(page.at(index))) {
                     tile->click();
                 }
             }
         },
         SETTLE_FRAMES});
    devtool::registerGalleryEntry({"SendGiftsToFriendsDialog",
                                   [](pf::Runtime& runtime) {
                                       overMap(runtime);
                                       // The dialog gets no gift as an argument. The choice
                                       // travels through the shared GiftManager, so it has to be
                                       // in place before the dialog is fetched and shown.
                                       hd::GiftManager::instance().gift_to_buy = hd::Gift{"3", "", 25, {}};
                                       hd::SendGiftsToFriendsDialog::getInstance()->show();
                                   },
                                   SETTLE_FRAMES});
    devtool::registerGalleryEntry({"InviteFriendsDialog",
                                   [](pf::Runtime& runtime) {
                                       overMap(runtime);
                                       hd::InviteFriendsDialog::getInstance()->show();
                                   },
                                   SETTLE_FRAMES});
    return true;
}();

} // namespace
