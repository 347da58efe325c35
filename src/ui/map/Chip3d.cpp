/*
 * Collects the friends of one map level and builds their pictures through a chain with one fetch
 * under way at a time. A call of onFriend without a picture starts the chain, queueNext asks for a
 * photo, and its arrival calls onFriend again, which makes the picture and queues the next. _next,
 * _fetching and fid carry the chain's state between these calls, and it ends at MAX_PICTURES or
 * when no friend is left. The help methods work on the finished pictures, which they find as
 * children of _mcFriends, by the friend's id as name or by the parts they show.
 */
#include "ui/map/Chip3d.h"

#include "net/HelpStatus.h"
#include "net/ImageLoader.h"
#include "net/IpManager.h"
#include "net/NetworkEvent.h"
#include "net/socialapi/SocApiUser.h"
#include "particle/ParticlesPreset.h"
#include "particle/ParticlesSystem.h"
#include "ui/Container.h"
#include "ui/ImageLoaderA.h"
#include "ui/UIParser.h"
#include "ui/bottom/BottomPanel.h"
#include "ui/dialogs/CustomPopup.h"
#include "ui/panels/MapPanelLinks.h"
#include "utils/LangManager.h"
#include "utils/Log.h"

#include "platform/core/Event.h"
#include "platform/core/Timer.h"
#include "platform/display/Juggler.h"
#include "platform/display/TextField.h"
#include "platform/display/Transitions.h"

namespace hd {

namespace {

constexpr double GROW_SECONDS = 0.3;
// The share of its final size at which a picture starts to grow in showFriends.
constexpr double GROW_FROM = 1.0 / 20;
constexpr double SHOWN_WIDTH = 30;
constexpr double TIP_WIDTH = 220;
constexpr double TIP_HEIGHT = 60;
constexpr double TIP_FONT_SIZE = 16;
constexpr std::string_view TIMED_LEVEL = "time";

// One text field shared by all chips; the first chip to be constructed makes it, and it outlives
// that chip.
pf::Ref<pf::TextField> s_tip;

} // namespace

Chip3d::Chip3d() : _mcFriends(pf::make<pf::Sprite>()) {}

void Chip3d::construct()
{
    pf::Sprite::construct();
    addChild(_mcFriends);
    if (!s_tip) {
        s_tip = pf::make<pf::TextField>(TIP_WIDTH, TIP_HEIGHT, "", "Dom BoldC BT", TIP_FONT_SIZE, 0xffffff);
        s_tip->setAutoScale(true);
        s_tip->setHAlign(pf::HAlign::Center);
        s_tip->setTouchable(false);
        s_tip->setVisible(false);
    }
    _timer = pf::make<pf::Timer>(TOGGLE_MS);
}

const pf::Ref<pf::TextField>& Chip3d::tip()
{
    return s_tip;
}

void Chip3d::onHelpReply(const HelpStatus& status)
{
    // Entries with any other outcome are passed over. For a helped friend "77" on a level of type
    // "time", the request goes to {"77"} with "jammed_time" and 1; on other levels it goes with
    // "jammed_moves" and 0.
    for (const auto& [outcome, id] : status.entries) {
        if (outcome == HelpStatus::HELPED) {
            const bool timed = game_type == TIMED_LEVEL;
            // The sender is a hook that may be unset; then no request goes out. Both of its
            // callbacks do the same, so the outcome of the request makes no difference here.
            if (MapPanelLinks::sendRequestsToFriends) {
                MapPanelLinks::sendRequestsToFriends({id}, timed ? "jammed_time" : "jammed_moves",
                                                     BottomPanel::FRIEND_HELP_JAMMED, timed ? 1 : 0,
                                                     pf::weak(this, [](Chip3d& chip) { chip.removeWeb(); }),
                                                     pf::weak(this, [](Chip3d& chip) { chip.removeWeb(); }));
            }
        } else if (outcome == HelpStatus::ALREADY_HELPED) {
            CustomPopup::getInstance()->showMessage(LangManager::get("jammed_oooops"));
            removeWeb();
        }
    }
}

void Chip3d::onUnjammed(pf::Event& event)
{
    // The pointer form of any_cast gives null for data of another type instead of throwing, so a
    // foreign event is ignored.
    const auto* helped = std::any_cast<UnjammedFriend>(&event.data());
    if (helped == nullptr) {
        return;
    }
    const std::string& id = helped->id;
    // The search does not stop at the first match: if a friend was added twice, both pictures are
    // changed.
    for (const auto& child : _mcFriends->children()) {
        auto picture = std::dynamic_pointer_cast<Container>(child);
        if (!picture || !JsonRead::sameId(id, picture->name())) {
            continue;
        }
        for (std::string_view hidden : {"web", "bubble", "tf_help"}) {
            if (pf::Ref<pf::DisplayObject> part = picture->child(hidden)) {
                part->setVisible(false);
            }
        }
        if (pf::Ref<pf::DisplayObject> photo = picture->child("image_holder")) {
            photo->setVisible(true);
            photo->setAlpha(1);
        }
    }
}

void Chip3d::onWebDust()
{
    for (const auto& child : _mcFriends->children()) {
        auto picture = std::dynamic_pointer_cast<Container>(child);
        pf::Ref<pf::DisplayObject> web = picture ? picture->child("web") : nullptr;
        if (!web || !web->visible()) {
            continue;
        }
        // The box is measured in the chip's own coordinates because the particles are created in
        // the chip. A box at x 10 with a width of 40 puts the dust at x 30.
        const pf::Rectangle box = web->getBounds(this);
        ParticlesSystem::getInstance().createParticles(*this, ParticlesPreset::WEB_DUST, box.x + box.width / 2,
                                                       box.y + box.height / 2);
        return;
    }
}

void Chip3d::startBubbleToggle()
{
    // A second call keeps the running timer, so the bubbles never turn at double pace.
    if (_bubbleTimer) {
        return;
    }
    _bubbleTimer = pf::make<pf::Timer>(TOGGLE_MS);
    _bubbleTimer->addEventListener(pf::Event::TIMER, this, &Chip3d::toggleBubble);
    _bubbleTimer->start();
}

void Chip3d::toggleBubble()
{
    _bubbleShown = !_bubbleShown;
    for (const auto& child : _mcFriends->children()) {
        auto picture = std::dynamic_pointer_cast<Container>(child);
        if (!picture) {
            continue;
        }
        for (std::string_view part : {"bubble", "tf_help"}) {
            if (pf::Ref<pf::DisplayObject> shown = picture->child(part)) {
                shown->setVisible(_bubbleShown);
            }
        }
    }
}

void Chip3d::addFriend(pf::Ref<SocApiUser> user)
{
    // Null users are dropped here, which lets the chain dereference the entries of _friends
    // without a test.
    if (user) {
        _friends.push_back(std::move(user));
    }
}

void Chip3d::onFriend(const pf::Bitmap* picture)
{
    if (picture == nullptr) {
        // Starts the chain only while no picture is made and no friend has been looked at, so a
        // repeated call cannot set a second chain going. With no friends yet _next stays 0, and a
        // later call can still start it.
        if (fid == 0 && _next == 0) {
            queueNext();
        }
        return;
    }
    if (_fetching < _friends.size()) {
        // The fetched bitmap only tells that the photo has come; makePicture loads the photo by
        // its address. It must run before fid grows, since fid is the place of the new picture.
        makePicture(*_friends[_fetching]);
    }
    ++fid;
    if (fid < MAX_PICTURES) {
        queueNext();
    }
}

void Chip3d::queueNext()
{
    while (_next < _friends.size()) {
        // _next moves on before the fetch, so after a failure the chain continues with the
        // following friend and does not try the same one again.
        const std::size_t index = _next++;
        const std::string address = IpManager::imgProxy(_friends[index]->photo());
        if (address.empty()) {
            Log::add("Chip3d:: no photo for friend " + _friends[index]->network_id);
            continue;
        }
        // One index is enough because only one fetch runs at a time. It is set before the request,
        // so that even a callback made at once would find the right friend.
        _fetching = index;
        // The queue holds the chip weakly: a chip that is gone is not kept alive by a waiting
        // fetch, and the reply is dropped.
        pf::WeakRef<Chip3d> weakSelf = self<Chip3d>();
        ImageLoader::addLoading(
            address,
            [weakSelf](const pf::Bitmap& fetched, const std::string&) {
                if (pf::Ref<Chip3d> chip = weakSelf.lock()) {
                    chip->onFriend(&fetched);
                }
            },
            false,
            [weakSelf] {
                // The queue gave the fetch up: the chain goes on with the next friend.
                if (pf::Ref<Chip3d> chip = weakSelf.lock()) {
                    chip->queueNext();
                }
            });
        return;
    }
}

void Chip3d::makePicture(const SocApiUser& user)
{
    auto picture = pf::make<Container>(LayoutConfig(UIParser::parse(LAYOUT)));
    picture->setName(user.network_id);
    for (std::string_view hidden : {"web", "bubble"}) {
        if (pf::Ref<pf::DisplayObject> part = picture->child(hidden)) {
            part->setVisible(false);
            part->setTouchable(false);
        }
    }
    if (pf::Ref<pf::DisplayObject> border = picture->child("map_avatar_border")) {
        border->setTouchable(false);
    }
    const std::string address = IpManager::imgProxy(user.photo());
    if (auto holder = std::dynamic_pointer_cast<pf::DisplayObjectContainer>(picture->child("image_holder"))) {
        ImageLoaderA::loadAva(address, {}, holder);
    }
    picture->setScale(PICTURE_SCALE);
    // Each picture lies further left, lower and fainter: fid 0 gives (28, 28) with alpha 1, fid 1
    // gives (8, 48) with 0.7, and fid 2 gives (-12, 68) with 0.4.
    picture->setPosition(FIRST_OFFSET - STEP * fid, FIRST_OFFSET + STEP * fid);
    picture->setAlpha(1 - ALPHA_STEP * fid);
    // Index 0 puts the new picture beneath the earlier ones, which showFriends relies on when it
    // counts from the top.
    _mcFriends->addChildAt(picture, 0);
}

void Chip3d::showFriends(bool flag)
{
    if (!flag) {
        _mcFriends->setVisible(false);
        return;
    }
    _mcFriends->setVisible(true);
    const int count = _mcFriends->numChildren();
    for (int i = 0; i < count; ++i) {
        // The pictures lie last to first: the first friend's is on top.
        pf::Ref<pf::DisplayObject> picture = _mcFriends->getChildAt(count - 1 - i);
        // Takes the present scale out of the width: 36 wide at scale 0.6 is 60 unscaled, so the
        // target is 0.5 and the growth starts at 0.025. The lower bound avoids a division by zero,
        // and a picture without width gets the target 1.
        const double unscaledWidth = picture->width() / std::max(picture->scaleX(), 1e-9);
        const double target = unscaledWidth > 0 ? SHOWN_WIDTH / unscaledWidth : 1;
        picture->setScale(target * GROW_FROM);
        // The pictures move while they grow, to (-26, -20), (-36, -10) and (-46, 0) from the top
        // one down.
        pf::Juggler::main().tween(
            picture, GROW_SECONDS,
            {{"scaleX", target}, {"scaleY", target}, {"x", -26.0 - 10 * i}, {"y", -20.0 + 10 * i}},
            pf::Transitions::EASE_OUT_BACK);
    }
}

void Chip3d::TweenDisableHandler(pf::DisplayObject* target)
{
    if (target) {
        pf::Juggler::main().removeTweens(target);
    }
}

} // namespace hd
