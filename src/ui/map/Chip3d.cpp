#include "ui/map/Chip3d.h"

#include "net/ImageLoader.h"
#include "net/IpManager.h"
#include "net/socialapi/SocApiUser.h"
#include "ui/Container.h"
#include "ui/ImageLoaderA.h"
#include "ui/UIParser.h"
#include "utils/Log.h"

#include "platform/display/Juggler.h"
#include "platform/display/Transitions.h"

namespace hd {

namespace {

constexpr double GROW_SECONDS = 0.3;
constexpr double GROW_FROM = 1.0 / 20;
constexpr double SHOWN_WIDTH = 30;

} // namespace

Chip3d::Chip3d() : _mcFriends(pf::make<pf::Sprite>()) {}

void Chip3d::construct()
{
    pf::Sprite::construct();
    addChild(_mcFriends);
}

void Chip3d::addFriend(pf::Ref<SocApiUser> user)
{
    if (user) {
        _friends.push_back(std::move(user));
    }
}

void Chip3d::onFriend(const pf::Bitmap* picture)
{
    if (picture == nullptr) {
        if (fid == 0 && _next == 0) {
            queueNext();
        }
        return;
    }
    if (_fetching < _friends.size()) {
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
        const std::size_t index = _next++;
        const std::string address = IpManager::imgProxy(_friends[index]->photo());
        if (address.empty()) {
            Log::add("Chip3d:: no photo for friend " + _friends[index]->network_id);
            continue;
        }
        _fetching = index;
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
    picture->setPosition(FIRST_OFFSET - STEP * fid, FIRST_OFFSET + STEP * fid);
    picture->setAlpha(1 - ALPHA_STEP * fid);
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
        const double unscaledWidth = picture->width() / std::max(picture->scaleX(), 1e-9);
        const double target = unscaledWidth > 0 ? SHOWN_WIDTH / unscaledWidth : 1;
        picture->setScale(target * GROW_FROM);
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
