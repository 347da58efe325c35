/*
 * Fills the prize popup, shows it and turns one tap on its button into a share. setPrize writes
 * the picture and texts, lets chooseShareFriend settle the offer, then shows; onTake reads the
 * check box and _randFriend, hands the share to the network and hides. ZelSocApi::isOK() splits
 * both steps between a status on one side and a friend request or wall post on the other. Once
 * hidden, the popup leaves the shared slot and is destructed.
 */
#include "ui/dialogs/wheel/WheelOfFortunePopup.h"

#include "data/User.h"
#include "modules/Root3dAsset.h"
#include "net/Connection.h"
#include "net/socialapi/FriendsAllList.h"
#include "net/socialapi/Networks/SocApiNetwork.h"
#include "net/socialapi/Networks/WallPostImageType.h"
#include "net/socialapi/SocApiUser.h"
#include "net/socialapi/ZelSocApi.h"
#include "statistics/ZelStatistics.h"
#include "ui/ImageLoaderA.h"
#include "ui/UIParser.h"
#include "ui/buttons/BaseCheckBox.h"
#include "ui/buttons/Button.h"
#include "ui/buttons/DialogHeader.h"
#include "utils/LangManager.h"
#include "utils/Log.h"

#include "platform/core/Random.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"

namespace hd {

namespace {

constexpr std::string_view OK_BUTTON = "ok_button";
constexpr std::string_view SHARE_CHECK = "share_check";
constexpr std::string_view IMAGE_HOLDER = "WheelPrizeDialogImageHolder";
constexpr std::string_view BOOSTER_WORD = "booster";
constexpr double HALF_ALPHA = 0.5;
/// The sex code of a man in the networks' profiles.
constexpr std::string_view MALE = "2";

void setText(const Container& owner, std::string_view part, const std::string& text)
{
    if (auto field = owner.child<pf::TextField>(part)) {
        field->setText(text);
    }
}

} // namespace

// The reference is to the shared slot itself, which onHideCompleteHandler sets to null; the next
// call after that builds a fresh popup.
const pf::Ref<WheelOfFortunePopup>& WheelOfFortunePopup::getInstance()
{
    if (!_instance) {
        _instance = pf::make<WheelOfFortunePopup>();
    }
    return _instance;
}

void WheelOfFortunePopup::resetForTests()
{
    if (_instance) {
        _instance->dropPicture();
        _instance->destruct();
    }
    _instance = nullptr;
}

void WheelOfFortunePopup::initDialog()
{
    BasePopUp::initDialog();
    setName(std::string(LAYOUT));
    if (auto ok = child<Button>(OK_BUTTON)) {
        ok->addEventListener(pf::Event::TRIGGERED, this, &WheelOfFortunePopup::onTake);
    }
}

pf::Ref<BaseCheckBox> WheelOfFortunePopup::shareCheck() const
{
    return child<BaseCheckBox>(SHARE_CHECK);
}

std::string WheelOfFortunePopup::prizeName() const
{
    auto field = child<pf::TextField>("prize_name_text");
    return field ? field->text() : std::string();
}

void WheelOfFortunePopup::setPrize(const WheelOfFortuneManager::Prize& prize, int count)
{
    _prize = prize;
    _taken = false;
    Log::add("my_prize", prize.name, "type", prize.type, "image", prize.image, "text", prize.text, "hint", prize.hint);
    // The earlier picture has to go before _picture is overwritten, as dropPicture() can only
    // remove the one it points to.
    dropPicture();
    if (auto holder = child<Container>(IMAGE_HOLDER)) {
        auto box = holder->child<pf::DisplayObjectContainer>("prize_image");
        pf::Ref<pf::TextureAtlas> icons = Root3dAsset::getAtlas(Root3dAsset::ATLAS_ICONS);
        pf::Ref<pf::Texture> texture = icons ? icons->getTexture(prize.image) : nullptr;
        if (box && texture) {
            _picture = pf::make<pf::Image>(texture);
            UIParser::fitIn(_picture, *box);
        }
        holder->hint = LangManager::get(prize.hint);
    }
    // A single unit shows no count: 1 gives an empty text, 3 gives "x3".
    setText(*this, "count", count > 1 ? "x" + std::to_string(count) : std::string());
    std::string name = LangManager::get(prize.name);
    // For a name key containing the word, the translated word is followed by prize.text in quotes,
    // which is used as it stands and not looked up.
    if (prize.name.find(BOOSTER_WORD) != std::string::npos) {
        name = LangManager::get(BOOSTER_WORD) + " \"" + prize.text + "\"";
    }
    setText(*this, "prize_name_text", name);

    if (auto header = child<DialogHeader>("header")) {
        header->setLabel(LangManager::get("wheel_of_fortune_win"));
    }
    if (auto ok = child<Button>(OK_BUTTON)) {
        ok->setLabel(LangManager::get("button_take"));
    }
    chooseShareFriend();
    setText(*this, "share_text", LangManager::get(ZelSocApi::isOK() ? "set_status" : "friend_booster_tell"));
    Connection::wheel("update");
    show();
}

// Sets _randFriend and the check box together, because onTake sends a request only when the box is
// ticked and a friend is there. _randFriend stays null with a status offer or when there is no
// friend to invite.
void WheelOfFortunePopup::chooseShareFriend()
{
    pf::Ref<BaseCheckBox> check = shareCheck();
    _randFriend = nullptr;
    if (ZelSocApi::isOK()) {
        for (std::string_view part : {"share_friend_frame", "share_friend_avatar", "scull"}) {
            if (auto hidden = child(part)) {
                hidden->setVisible(false);
            }
        }
        if (check) {
            check->setSelected(true);
        }
        return;
    }
    std::vector<pf::Ref<SocApiUser>> strangers = FriendsAllList::getNotAppFriends();
    if (!strangers.empty()) {
        _randFriend =
            strangers[static_cast<std::size_t>(pf::Random::decor().nextInt(static_cast<int>(strangers.size())))];
    }
    if (_randFriend) {
        if (auto frame = child<Container>("share_friend_frame")) {
            frame->hint = _randFriend->first_name + " " + _randFriend->last_name;
        }
        if (auto avatar = child<pf::DisplayObjectContainer>("share_friend_avatar")) {
            ImageLoaderA::loadAva(_randFriend->photo(), {}, avatar);
        }
        if (check) {
            check->setSelected(true);
        }
        return;
    }
    // With nobody to invite the box is cleared and locked, so onTake ends in the wall post.
    if (check) {
        check->setSelected(false);
        check->setEnabled(false);
        check->setAlpha(HALF_ALPHA);
    }
    if (auto text = child("share_text")) {
        text->setAlpha(HALF_ALPHA);
    }
}

void WheelOfFortunePopup::onTake()
{
    // One take a showing: a network that never answers must not keep the popup, nor collect a request per tap.
    if (_taken || !_onScreen) {
        return;
    }
    pf::Ref<BaseCheckBox> check = shareCheck();
    const bool share = check && check->isSelected();
    const pf::Ref<SocApiNetwork>& network = ZelSocApi::api();
    if (ZelSocApi::isOK()) {
        if (!share) {
            return;
        }
        _taken = true;
        // Without social data the test is false and the "_f" text is chosen.
        const bool male = User::player().socData && User::player().socData->sex == MALE;
        if (network) {
            network->setUserStatus(
                LangManager::get(male ? "wheel_of_fortune_win_text_1_m" : "wheel_of_fortune_win_text_1_f"), {});
        }
        hide();
        return;
    }
    // Set before the network call and the hide, so a second tap while the popup is closing ends at
    // the check above.
    _taken = true;
    if (share && _randFriend) {
        if (network) {
            network->sendRequest(LangManager::get("wheel_invite_request"), {_randFriend->network_id});
        }
    } else {
        postOnWall();
    }
    hide();
}

// Builds the message from the name as shown, so it has to run while the popup's text fields still
// exist; onTake calls it before hide(). Without a network nothing is posted.
void WheelOfFortunePopup::postOnWall()
{
    const pf::Ref<SocApiNetwork>& network = ZelSocApi::api();
    if (!network) {
        return;
    }
    const std::string message = LangManager::getText("wheel_of_fortune_win_text_1", prizeName());
    // The callback captures nothing of the popup, so it may run after the popup is gone.
    network->sendNoticeOnWall(ZelSocApi::network_user_id(), message, WallPostImageType::FORTUNE_WHEEL.id, 0,
                              [] { ZelStatistics::trackPost(std::string(WallPostImageType::FORTUNE_WHEEL.name)); });
}

void WheelOfFortunePopup::dropPicture()
{
    if (_picture) {
        _picture->removeFromParent();
        _picture = nullptr;
    }
}

void WheelOfFortunePopup::onHideCompleteHandler()
{
    // This reference keeps the popup alive to the end of the method, as clearing _instance below
    // may drop the last other one.
    pf::Ref<WheelOfFortunePopup> me = self<WheelOfFortunePopup>();
    Connection::up();
    dropPicture();
    BasePopUp::onHideCompleteHandler();
    // The slot is cleared only if it still holds this popup, so another instance put there
    // meanwhile is kept.
    if (_instance == me) {
        _instance = nullptr;
    }
    destruct();
}

} // namespace hd
