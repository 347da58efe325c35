// The friends' top list of a level, over a plain dim background, with a few friends and the player among them.

#include "../Gallery.h"
#include "../GameGalleryScenes.h"
#include "data/User.h"
#include "net/socialapi/FriendsAllList.h"
#include "net/socialapi/FriendsAppList.h"
#include "net/socialapi/SocApiUser.h"
#include "net/socialapi/ZelSocApi.h"
#include "platform/desktop/Runtime.h"
#include "platform/display/Quad.h"
#include "ui/dialogs/Dialog.h"
#include "ui/dialogs/lists/TopFriendsPanel.h"
#include "utils/Dim.h"

#include <nlohmann/json.hpp>

namespace {

// The scores are stored for this level and the lists are made for the same one, so the two must
// stay equal. The friends themselves stand at level 10 (7 + 3).
constexpr int LEVEL = 7;
constexpr int SETTLE_FRAMES = 30;

void addPlayingFriends()
{
    // Seven people, each with a face of their own; the player's is handed out first.
    const std::pair<const char*, const char*> names[] = {{"21", "Алёна"},  {"22", "Михаил"}, {"23", "Дарья"},
                                                         {"25", "Ксения"}, {"26", "Пётр"},   {"24", "Фёдор"}};
    auto me = std::make_shared<hd::SocApiUser>();
    me->network_id = hd::User::player().user_id;
    me->first_name = "Маша";
    me->setPhoto(devtool::scenes::samplePhoto(me->network_id, me->first_name));
    hd::User::player().socData = me;
    std::vector<pf::Ref<hd::SocApiUser>> all;
    std::vector<std::string> ids;
    for (const auto& [id, name] : names) {
        auto user = std::make_shared<hd::SocApiUser>();
        user->network_id = id;
        user->first_name = name;
        user->level = LEVEL + 3;
        // The order of the names decides who chooses a face first. "25" gives 553, and 553 % 12 =
        // 1 is the pepper, which a girl's name turns into the tomato; "24" gives 552, remainder 0,
        // the tomato, which a boy's name turns into the pepper. Either moves on if its face is
        // already worn.
        user->setPhoto(devtool::scenes::samplePhoto(id, name));
        all.push_back(user);
        ids.push_back(id);
    }
    hd::FriendsAllList::setAllFriends(all);
    hd::FriendsAppList::setAppFriends(ids);
    // The rows are not in order of score: the player's 105 comes last here, though it is the third
    // best after 142 and 118. Its user_id is the same one given to the player's profile above.
    hd::FriendsAppList::setTopScoresForLevel(
        LEVEL, hd::Json::array({{{"user_id", "21"}, {"score", 142}},
                                {{"user_id", "22"}, {"score", 118}},
                                {{"user_id", "23"}, {"score", 97}},
                                {{"user_id", "24"}, {"score", 31}},
                                {{"user_id", "25"}, {"score", 64}},
                                {{"user_id", "26"}, {"score", 52}},
                                {{"user_id", hd::User::player().user_id}, {"score", 105}}}));
}

/// The paged form, centred on the dialog layer once it has come to its place beside the dialog.
void showPagedList(pf::Runtime& runtime)
{
    devtool::scenes::startToTitle(runtime);
    runtime.advanceFrames(devtool::scenes::TITLE_SETTLE_FRAMES);
    addPlayingFriends();
    hd::ZelSocApi::network = "vkm";
    const pf::Ref<pf::Sprite>& layer = hd::Dialog::layer();
    const pf::Rectangle gui = hd::Dim::guiRect;
    auto dim = pf::make<pf::Quad>(gui.width, gui.height, 0x4a3526);
    dim->setPosition(gui.x, gui.y);
    // Added before the holder, so that the list is drawn over the dim.
    layer->addChild(dim);
    auto list = hd::TopFriendsPanel::makeBase(LEVEL, 0, false);
    // The list comes to rest at a place of its own, so the centring is done on this sprite around
    // it.
    auto holder = pf::make<pf::Sprite>();
    layer->addChild(holder);
    holder->addChild(list);
    list->show(nullptr);
    // Measured in the list's own coordinates, so where the holder or the list stands does not
    // change the size.
    const pf::Rectangle size = list->getChild<pf::DisplayObject>("gizmo")->getBounds(list.get());
    // Taking REST_X away cancels the list's own resting place. In a gui 1000 wide starting at 0, a
    // list 400 wide should begin at 300; the holder goes to 300 - REST_X, and the list resting at
    // REST_X inside it lands on 300.
    holder->setPosition(gui.x + (gui.width - size.width) / 2 - hd::TopFriendsPanel::REST_X,
                        gui.y + (gui.height - size.height) / 2);
}

// Offline skips both the friends and the network, leaving them as the start to the title left
// them. The holder stays unmoved, so the list keeps its own place and is not centred.
void showList(pf::Runtime& runtime, bool offline)
{
    devtool::scenes::startToTitle(runtime);
    runtime.advanceFrames(devtool::scenes::TITLE_SETTLE_FRAMES);
    if (!offline) {
        addPlayingFriends();
        hd::ZelSocApi::network = "vkm";
    }
    const pf::Ref<pf::Sprite>& layer = hd::Dialog::layer();
    const pf::Rectangle gui = hd::Dim::guiRect;
    auto dim = pf::make<pf::Quad>(gui.width, gui.height, 0x4a3526);
    dim->setPosition(gui.x, gui.y);
    layer->addChild(dim);
    auto holder = pf::make<pf::Sprite>();
    layer->addChild(holder);
    auto list = hd::TopFriendsPanel::factory(LEVEL, 0, false);
    holder->addChild(list);
    list->show(nullptr);
}

const bool REGISTERED = [] {
    devtool::registerGalleryEntry(
        {"TopFriendsPanel", [](pf::Runtime& runtime) { showList(runtime, false); }, SETTLE_FRAMES});
    devtool::registerGalleryEntry(
        {"TopFriendsPanelOffline", [](pf::Runtime& runtime) { showList(runtime, true); }, SETTLE_FRAMES});
    // showPagedList already has the form an entry needs and is passed as it is, while showList
    // takes a second argument and needs the lambdas.
    devtool::registerGalleryEntry({"TopFriendsList", showPagedList, SETTLE_FRAMES});
    return true;
}();

} // namespace
