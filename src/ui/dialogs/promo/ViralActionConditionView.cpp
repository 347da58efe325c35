/*
 * Draws one task row and carries out its task when tapped. The owner calls setType first, which
 * resets the mark, picks the texts and arms the tap, and then setData, which goes by the stored
 * type to show the friend count and greys a finished row. A tap is sent by type to the status,
 * community, post or invite step; none of these marks the row done, since that is left to setData.
 * At the end destroy takes away the listeners, the spinner and its tween.
 */
#include "ui/dialogs/promo/ViralActionConditionView.h"

#include "data/ViralAction.h"
#include "modules/Root3dAsset.h"
#include "net/Connection.h"
#include "net/socialapi/Networks/SocApiNetwork.h"
#include "net/socialapi/ZelSocApi.h"
#include "ui/buttons/BaseCheckBox.h"
#include "ui/buttons/Button.h"
#include "ui/dialogs/promo/ViralityDialog.h"
#include "ui/dialogs/requests/SendInvitesToFriendsDialog.h"
#include "ui/panels/MapPanelLinks.h"
#include "utils/LangManager.h"
#include "utils/Log.h"
#include "utils/WebLink.h"

#include "platform/device/DeviceServices.h"
#include "platform/device/IHostPage.h"
#include "platform/display/Image.h"
#include "platform/display/Juggler.h"
#include "platform/display/Quad.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"
#include "platform/display/Tween.h"

#include <numbers>

namespace hd {

namespace {

/// The browser under which a hosting page must open new windows itself, and the page's function that does it.
constexpr std::string_view CHROME = "Chrome";
constexpr std::string_view HOST_OPEN_URL = "openURL";

/// The button's label of each task; the like task has no button.
struct TaskLabel {
    std::string_view type;
    std::string_view label;
};
constexpr TaskLabel LABELS[] = {
    {"install", "install_game"},           {"status", "set_status"},
    {"group", "invite_in_group"},          {"share", "tell_friends"},
    {"invite", "invite_friends_virality"},
};

/// The like task's words on each network, web or phone; without a network the task is told in general words, so
/// that its row is never an empty box.
struct LikeText {
    std::string_view network;
    std::string_view key;
};
constexpr LikeText LIKE_TEXTS[] = {
    {"mm", "like_game_mm"},
    {"vk", "like_game_vk"},
    {"ok", "like_game_ok"},
    {ZelSocApi::MMMOBILE, "like_game_mm"},
    {ZelSocApi::VKMOBILE, "like_game_vk"},
    {ZelSocApi::OKMOBILE, "like_game_ok"},
};
constexpr std::string_view LIKE_TEXT_ANY = "like_game";

constexpr double HALF_ALPHA = 0.5;
constexpr std::uint32_t GREYED_LABEL = 0x000000;
constexpr double SPINNER_SHARE = 1.0 / 3;
constexpr double SPINNER_PIVOT = 16;

// Does nothing when the layout has no text field of that name.
void setText(const Container& owner, std::string_view part, const std::string& text)
{
    if (auto field = owner.child<pf::TextField>(part)) {
        field->setText(text);
    }
}

} // namespace

pf::Ref<Button> ViralActionConditionView::button() const
{
    return child<Button>("button");
}

void ViralActionConditionView::setType(const std::string& type)
{
    _type = type;
    _ready = false;
    if (auto check = child<BaseCheckBox>("check_box")) {
        // A disabled box keeps its state: it is set while enabled.
        check->setEnabled(true);
        check->setSelected(false);
        check->setEnabled(false);
        check->setVisible(true);
    }
    setText(*this, "background_text", {});
    setText(*this, "count_txt", {});
    pf::Ref<Button> tap = button();
    if (!tap) {
        return;
    }
    // The like task returns early, so its hidden button never gets a listener.
    if (_type == "like") {
        tap->setVisible(false);
        tap->setTouchable(false);
        std::string_view key = LIKE_TEXT_ANY;
        // A network that is not in the table leaves the general key in place.
        for (const LikeText& like : LIKE_TEXTS) {
            if (ZelSocApi::network == like.network) {
                key = like.key;
            }
        }
        setText(*this, "background_text", LangManager::get(key));
        return;
    }
    for (const TaskLabel& label : LABELS) {
        if (label.type == _type) {
            tap->setLabel(LangManager::get(label.label));
        }
    }
    // The flag keeps a second setType on the same row from adding the listener twice, which would
    // run the task twice for one tap.
    if (!_armed) {
        tap->addEventListener(pf::Event::TRIGGERED, this, &ViralActionConditionView::onTap);
        _armed = true;
    }
}

void greyOutTaskButton(Button& button)
{
    button.setAlpha(HALF_ALPHA);
    button.setEnabled(false);
    if (const pf::Ref<pf::TextField>& txt = button.txt()) {
        // The old colour and outline are lost here. A caller that wants them back must save them
        // first, as the take button of ViralityDialog does.
        txt->setColor(GREYED_LABEL);
        txt->setStroke(std::nullopt, 0);
    }
}

void ViralActionConditionView::setData(bool ready, int have, int need)
{
    _ready = ready;
    auto check = child<BaseCheckBox>("check_box");
    // The count and the done mark take turns: with have 2 and need 5 an open task reads "2/5" and
    // hides its box, while a finished one empties the text and shows the box.
    if (_type == "invite") {
        setText(*this, "count_txt", ready ? std::string() : std::to_string(have) + "/" + std::to_string(need));
        if (check) {
            check->setVisible(ready);
        }
    }
    // The greying below is one way: a later call with ready false returns here and does not undo
    // it. ViralityDialog builds new rows for each change instead.
    if (!ready) {
        return;
    }
    hint = LangManager::get("task_complete");
    if (pf::Ref<Button> tap = button()) {
        tap->setTouchable(false);
        greyOutTaskButton(*tap);
    }
    if (auto text = child("background_text")) {
        text->setAlpha(HALF_ALPHA);
    }
    if (check) {
        check->setEnabled(true);
        check->setSelected(true);
        check->setEnabled(false);
    }
}

// A type without a branch here, "install" among them, does nothing on a tap.
void ViralActionConditionView::onTap()
{
    if (_ready) {
        return;
    }
    if (_type == "status") {
        setStatus();
    } else if (_type == "group") {
        openGroup();
    } else if (_type == "share") {
        ViralAction::instance().tellFriends();
    } else if (_type == "invite") {
        invite();
    }
}

void ViralActionConditionView::setStatus()
{
    const pf::Ref<SocApiNetwork>& network = ZelSocApi::api();
    if (!network) {
        return;
    }
    // The callback captures nothing of the row, so it may run after the row has been destroyed.
    // Progress is reported only when the network says that the status was set.
    network->setUserStatus(LangManager::get("status_playing"), [](bool done) {
        if (done) {
            Connection::viralActionProgress(1);
        }
    });
}

void ViralActionConditionView::openGroup()
{
    // Without a community page of its own (Mail.ru, or no network) the button has nowhere to go.
    const std::string& page = ZelSocApi::APP_GROUP_URL;
    pf::Ref<pf::IHostPage> host = pf::DeviceServices::hostPage();
    // The direct way is taken without a host page, in a browser other than Chrome, or when the
    // address is no web link, so the host's script is handed web links only.
    if (!host || !WebLink::isWebLink(page) || WebLink::browserOf(host->userAgent()) != CHROME) {
        WebLink::open(page, WebLink::NEW_WINDOW);
        return;
    }
    // Chrome lets a new window through only when the hosting page's own script opens it.
    if (!host->call(HOST_OPEN_URL, {page, std::string(WebLink::NEW_WINDOW)})) {
        Log::add("pop up blocked..");
    }
}

void ViralActionConditionView::invite()
{
    showSpinner();
    for (std::string_view part : {"count_txt", "check_box"}) {
        if (auto hidden = child(part)) {
            hidden->setVisible(false);
        }
    }
    // The canvas networks send their invites at once; elsewhere the invite dialog follows this one.
    if (ZelSocApi::network == ZelSocApi::OK) {
        SendInvitesToFriendsDialog::sendInviteRequestsOK();
        return;
    }
    if (ZelSocApi::network == ZelSocApi::MM) {
        SendInvitesToFriendsDialog::sendInviteRequestsMM(true);
        return;
    }
    MapPanelLinks::call(MapPanelLinks::showSendInvites);
    // The check must come first, because getInstance would make a new dialog when there is none to
    // hide.
    if (ViralityDialog::exists()) {
        ViralityDialog::getInstance()->hide();
    }
}

void ViralActionConditionView::showSpinner()
{
    auto loader = child("loader");
    // A set _pre means that a spinner is already up, so a second tap does not lay another over it.
    if (!loader || _pre) {
        return;
    }
    // The sprite takes the loader's place in the row, and its children are then placed from its
    // own corner. In a box of 90 by 60 the spinner's centre is at (45, 30), wherever the loader
    // stands.
    const pf::Rectangle box{loader->x(), loader->y(), loader->width(), loader->height()};
    _pre = pf::make<pf::Sprite>();
    _pre->setPosition(box.x, box.y);
    _pre->addChild(pf::make<pf::Quad>(box.width, box.height, SPINNER_COLOUR));
    pf::Ref<pf::TextureAtlas> icons = Root3dAsset::getAtlas(Root3dAsset::ATLAS_ICONS);
    // Without the atlas or the texture the plain quad still covers the loader's box, and loading()
    // is still true.
    _pretex = icons ? icons->getTexture(SPINNER_TEXTURE) : nullptr;
    if (_pretex) {
        auto spinner = pf::make<pf::Image>(_pretex);
        spinner->setPivotX(SPINNER_PIVOT);
        spinner->setPivotY(SPINNER_PIVOT);
        // Both sides come from the box's width, which keeps the picture square: a box 90 wide
        // gives a spinner of 30 by 30.
        spinner->setWidth(box.width * SPINNER_SHARE);
        spinner->setHeight(box.width * SPINNER_SHARE);
        spinner->setPosition(box.width / 2, box.height / 2);
        _pre->addChild(spinner);
        // The target angle is in radians: 10 seconds at 1.8 turns each make 18 turns, about 113.1.
        pf::Juggler::main().tween(spinner, SPINNER_SECONDS,
                                  {{"rotation", SPINNER_SECONDS * SPINNER_TURNS_PER_SECOND * 2 * std::numbers::pi}});
    }
    addChild(_pre);
}

void ViralActionConditionView::destroy()
{
    if (pf::Ref<Button> tap = button()) {
        tap->removeEventListeners(pf::Event::TRIGGERED);
    }
    _armed = false;
    if (_pre) {
        // The tween was started on a child, not on _pre itself, so each child is cleared from the
        // juggler before the sprite is dropped.
        for (const pf::Ref<pf::DisplayObject>& part : _pre->children()) {
            pf::Juggler::main().removeTweens(part.get());
        }
        _pre->removeFromParent();
        _pre = nullptr;
        _pretex = nullptr;
    }
    destruct();
}

} // namespace hd
