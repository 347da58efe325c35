// The mailbox with a request of each worded kind, the empty mailbox, the road block with its countdown running, the
// notice of a friend's help and the New Year gifts, all over the map.

#include "../Gallery.h"
#include "../GameGalleryScenes.h"
#include "data/GiftManager.h"
#include "data/LocationList.h"
#include "data/User.h"
#include "data/UserMail.h"
#include "data/Userlevels.h"
#include "net/socialapi/FriendsAllList.h"
#include "net/socialapi/FriendsAppList.h"
#include "net/socialapi/SocApiUser.h"
#include "net/socialapi/ZelSocApi.h"
#include "platform/desktop/Runtime.h"
#include "ui/dialogs/mail/MailDialog.h"
#include "ui/dialogs/roadblock/RoadBlockDialog.h"
#include "ui/dialogs/roadblock/RoadBlockDialogFriend.h"
#include "ui/gifts/GiftContentDialog.h"
#include "ui/gifts/OpenGiftDialog.h"

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace {

// Used by the mailbox and gift scenes. The two road block scenes start from GATE_LEVEL instead.
constexpr int MAP_LEVEL = 14;
/// The last level of the third location, which has a road block after it.
constexpr int GATE_LEVEL = 45;
// 10800 + 1500 + 40 = 12340 seconds, which is 3 hours, 25 minutes and 40 seconds.
constexpr int LOCK_SECONDS = 3 * 3600 + 25 * 60 + 40;
constexpr int SETTLE_FRAMES = 30;

// The sex is one of the SocApiUser constants, and unlike the name it is passed as a plain C
// string.
pf::Ref<hd::SocApiUser> profile(const std::string& id, const std::string& name, const char* sex)
{
    auto user = std::make_shared<hd::SocApiUser>();
    user->network_id = id;
    user->first_name = name;
    user->sex = sex;
    user->setPhoto(devtool::scenes::samplePhoto(id, name));
    return user;
}

/// Friends who play and friends who do not, on a network, with the player's own profile.
void socialPlayer()
{
    hd::ZelSocApi::network = "vkm";
    // The player's own id "1" differs from all the friends' ids, so no friend is mistaken for the
    // player.
    hd::User::player().socData = profile("1", "Маша", hd::SocApiUser::FEMALE);
    hd::FriendsAllList::setAllFriends(
        {profile("11", "Алёна", hd::SocApiUser::FEMALE), profile("12", "Михаил", hd::SocApiUser::MALE),
         profile("13", "Дарья", hd::SocApiUser::FEMALE), profile("21", "Фёдор", hd::SocApiUser::MALE)});
    // Leaves out "21", the one friend of the four who does not play. Senders and helpers in the
    // scenes below are all taken from these three.
    hd::FriendsAppList::setAppFriends({"11", "12", "13"});
}

void onMap(pf::Runtime& runtime, int level)
{
    devtool::scenes::startToMap(runtime, level);
    socialPlayer();
}

// Builds one message as a JSON object; the type stays a number while the other fields are strings.
// For example, mail("11", 3, "11") gives user_id "11", request_id 3, value "11" and the default id
// "1".
hd::Json mail(const std::string& from, int type, const std::string& value = "1", const std::string& id = "1")
{
    return {{"user_id", from}, {"request_id", type}, {"value", value}, {"id", id}};
}

// The messages are stored before the dialog is shown. An empty array is valid input and gives the
// empty mailbox.
void showMail(pf::Runtime& runtime, hd::Json messages)
{
    onMap(runtime, MAP_LEVEL);
    hd::UserMail::setInMail(messages);
    hd::MailDialog::getInstance()->show();
}

void showRoadBlock(pf::Runtime& runtime)
{
    onMap(runtime, GATE_LEVEL);
    // The gate level gets a record of its own, because the player stands on that level and not
    // past it.
    hd::Userlevels::saveLevelRecord(GATE_LEVEL, 2400);
    hd::LocationList& locations = hd::LocationList::getInstance();
    // The remaining time is set first, and the next call then checks whether to start the
    // countdown from it.
    locations.setOpenLocationTimer(LOCK_SECONDS);
    locations.checkStartOpenLocationTimer();
    // Two of the three playing friends have helped, both for the gate level. This must come before
    // getUnlockersFriend is read for the dialog below.
    locations.initFriendsUnlock(hd::Json::array({{{"who_unlock_user_id", "11"}, {"level_id", GATE_LEVEL}},
                                                 {{"who_unlock_user_id", "12"}, {"level_id", GATE_LEVEL}}}));
    hd::RoadBlockDialog::getInstance()->initAndShow(locations.getUnlockersFriend());
}

void showFriendHelped(pf::Runtime& runtime)
{
    // The player is at level 46, one past the gate, while the help recorded next still names level
    // 45.
    onMap(runtime, GATE_LEVEL + 1);
    hd::LocationList::getInstance().initFriendsUnlock(
        hd::Json::array({{{"who_unlock_user_id", "12"}, {"level_id", GATE_LEVEL}}}));
    // No list is passed here, unlike in showRoadBlock, so the help must already be recorded in
    // LocationList.
    hd::RoadBlockDialogFriend::getInstance()->initAndShow();
}

void showGift(pf::Runtime& runtime, bool fromFriend)
{
    onMap(runtime, MAP_LEVEL);
    // The library entry's id "7" is what the message's value refers to; the two must match. The
    // message's own id, "42", is separate.
    hd::GiftManager::instance().setData(
        hd::Json{{"gifts_lib", hd::Json::array({{{"id", "7"}, {"photo", "gift_box"}}})}});
    hd::Json message = {{"request_id", 1010}, {"value", "7"}, {"id", "42"}};
    // For a gift from the game the user_id key is absent altogether, rather than present with an
    // empty value.
    if (fromFriend) {
        message["user_id"] = "12";
    }
    auto record = std::make_shared<hd::MailRecord>(hd::MailRecord::read(message));
    // Nothing here keeps a reference to the dialog once the statement ends.
    pf::make<hd::OpenGiftDialog>(record)->show();
}

void showGiftContent(pf::Runtime& runtime)
{
    // The map start also sets up the friends, among them "12", whom the content below names as its
    // sender.
    onMap(runtime, MAP_LEVEL);
    pf::make<hd::GiftContentDialog>(
        hd::GiftContent::parse(
            hd::Json{{"content", {{"seeds_1", 50}, {"booster_3", 2}, {"booster_4", 1}}}, {"sender", "12"}}))
        ->show();
}

// Runs once during static initialisation; the scenes capture nothing and get the runtime as an
// argument when they are called.
const bool REGISTERED = [] {
    using devtool::registerGalleryEntry;
    registerGalleryEntry(
        {"MailDialogMobile",
         [](pf::Runtime& runtime) {
             showMail(runtime, hd::Json::array({mail("11", 5), mail("12", 6), mail("13", 1), mail("11", 3, "11"),
                                                mail("12", 1010, "7", "42"), mail("13", 8)}));
         },
         SETTLE_FRAMES});
    registerGalleryEntry(
        {"MailDialogMobile-empty", [](pf::Runtime& runtime) { showMail(runtime, hd::Json::array()); }, SETTLE_FRAMES});
    registerGalleryEntry({"RoadBlockDialogMobile", showRoadBlock, SETTLE_FRAMES});
    registerGalleryEntry({"RoadBlockDialogFriend", showFriendHelped, SETTLE_FRAMES});
    registerGalleryEntry({"OpenGiftDialog", [](pf::Runtime& runtime) { showGift(runtime, true); }, SETTLE_FRAMES});
    registerGalleryEntry(
        {"OpenGiftDialog-game", [](pf::Runtime& runtime) { showGift(runtime, false); }, SETTLE_FRAMES});
    registerGalleryEntry({"GiftContentDialog", showGiftContent, SETTLE_FRAMES});
    return true;
}();

} // namespace
