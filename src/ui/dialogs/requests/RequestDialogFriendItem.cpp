/*
 * Draws one friend as a card and turns touches on it into a tap that updates UserIdSelector and
 * notifies the tile's listeners. setData stores the friend and runs init, which subscribes to
 * friend-list and selection changes, records the card's resting place, and then applies permission
 * and tick. Touches pass through onTouch to the press animation and, when released inside the
 * tile, to click. The request type decides both whether the friend is allowed and whether the tick
 * follows the selector, so subclasses set it in their constructors, before setData. destruct
 * undoes the subscriptions.
 */
#include "ui/dialogs/requests/RequestDialogFriendItem.h"

#include "Display.h"
#include "data/FriendsLock.h"
#include "data/LocationList.h"
#include "data/User.h"
#include "net/Connection.h"
#include "net/socialapi/SocApiUser.h"
#include "platform/display/Juggler.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "platform/display/Transitions.h"
#include "ui/ImageLoaderA.h"
#include "ui/buttons/Button.h"
#include "ui/dialogs/lists/UserIdSelector.h"
#include "ui/event/GuiEvent.h"
#include "utils/MSound.h"
#include "utils/SoundManager.h"

#include <algorithm>

namespace hd {

namespace {

constexpr std::string_view OUTER = "reqItemCont";
constexpr std::string_view INNER = "internalReqItemCont";
constexpr std::string_view CHECK = "check";
constexpr std::string_view NAME = "friend_name";
constexpr std::string_view AVATAR = "friend_avatar_holder";

} // namespace

RequestDialogFriendItem::RequestDialogFriendItem() : Container(LayoutConfig{}) {}

RequestDialogFriendItem::~RequestDialogFriendItem() = default;

pf::Ref<RequestDialogFriendItem> RequestDialogFriendItem::factory(const pf::Ref<SocApiUser>& data)
{
    auto tile = pf::make<RequestDialogFriendItem>();
    tile->setData(data);
    return tile;
}

// The order of the checks matters. Gifts pass even for a locked friend, other types stop at the
// lock, and only an unlock request goes on to the list of past helpers. There a friend is refused
// only for the player's current level: one who helped at level 20 is refused while the player is
// at 20 and accepted at 21.
bool RequestDialogFriendItem::isFriendAllowedForRequest(std::string_view networkId, int requestType)
{
    if (requestType == Connection::FRIEND_REQUEST_SEND_GIFT) {
        return true;
    }
    if (FriendsLock::instance().isLocked(networkId, requestType)) {
        return false;
    }
    if (requestType != Connection::FRIEND_REQUEST_UNLOCK) {
        return true;
    }
    const int level = User::player().level();
    const auto& unlocks = LocationList::getInstance().getUnlockersFriend();
    return std::none_of(unlocks.begin(), unlocks.end(), [&](const FriendUnlock& unlock) {
        return unlock.who_unlock_user_id == networkId && unlock.level_id == level;
    });
}

// Looks the card up through both layout levels and gives null if either is missing, so callers
// have to check the result.
pf::Ref<Container> RequestDialogFriendItem::inner() const
{
    auto outer = child<Container>(OUTER);
    return outer ? outer->child<Container>(INNER) : nullptr;
}

pf::Ref<Button> RequestDialogFriendItem::checkBox() const
{
    pf::Ref<Container> box = inner();
    return box ? box->child<Button>(CHECK) : nullptr;
}

void RequestDialogFriendItem::setData(const pf::Ref<SocApiUser>& data)
{
    _friendData = data;
    init();
}

void RequestDialogFriendItem::init()
{
    listen(true);
    pf::Ref<Container> box = inner();
    if (!box) {
        return;
    }
    // Taken while the card is at rest. The press animation starts from this position and returns
    // to it, and release points are tested against this area.
    _pressBase = pf::Point{box->x(), box->y()};
    _restArea = getBounds(this);
    if (_friendData) {
        ImageLoaderA::loadAva(_friendData->photo(), {}, box->getChild<pf::DisplayObjectContainer>(AVATAR));
        box->getChild<pf::TextField>(NAME)->setText(_friendData->first_name);
    }
    if (pf::Ref<Button> check = checkBox()) {
        // The check box only displays the state; touches are meant for the card as a whole.
        check->setTouchable(false);
    }
    box->addEventListener(pf::TouchEvent::TOUCH, this, &RequestDialogFriendItem::onTouch);
    // Permission comes before the tick: a refused friend is first taken out of the selection, and
    // the tick then reads the result.
    applyAllowance();
    followSelector();
}

// The flag makes this idempotent, so setting the tile's data again does not subscribe twice and
// destroying it again does not unsubscribe twice.
void RequestDialogFriendItem::listen(bool on)
{
    if (on == _listening) {
        return;
    }
    _listening = on;
    if (on) {
        Display::GLOBAL_DISPATCHER().addEventListener(GuiEvent::UI_UPDATE_FRIENDS, this,
                                                      &RequestDialogFriendItem::applyAllowance);
        UserIdSelector::instance().addEventListener(pf::Event::CHANGE, this, &RequestDialogFriendItem::followSelector);
    } else {
        Display::GLOBAL_DISPATCHER().removeEventListener(GuiEvent::UI_UPDATE_FRIENDS, this,
                                                         &RequestDialogFriendItem::applyAllowance);
        UserIdSelector::instance().removeEventListener(pf::Event::CHANGE, this,
                                                       &RequestDialogFriendItem::followSelector);
    }
}

void RequestDialogFriendItem::applyAllowance()
{
    if (_friendData) {
        setInteractive(isFriendAllowedForRequest(_friendData->network_id, _requestType));
    }
}

// A friend who becomes locked while selected is also removed from the shared selection, so a
// dimmed tile does not leave its friend chosen there.
void RequestDialogFriendItem::setInteractive(bool allowed)
{
    _allowed = allowed;
    setTouchable(allowed);
    setAlpha(allowed ? 1 : DIMMED_ALPHA);
    if (!allowed && _friendData) {
        UserIdSelector::instance().unSelectOnly(_friendData->network_id);
    }
}

void RequestDialogFriendItem::followSelector()
{
    // Only the tiles of the paged pickers keep their selection in the selector; the others set their own.
    if (_requestType == 0 || !_friendData) {
        return;
    }
    // Changes the tick only. _selected is left alone, so selected() reports what setSelected
    // stored and not the shared selection.
    showTick(UserIdSelector::instance().isSelected(_friendData->network_id));
}

void RequestDialogFriendItem::setSelected(bool value)
{
    _selected = value;
    showTick(value);
}

void RequestDialogFriendItem::showTick(bool ticked)
{
    if (pf::Ref<Button> check = checkBox()) {
        check->setSelected(ticked);
    }
}

bool RequestDialogFriendItem::isInside(double globalX, double globalY) const
{
    // Against the tile at rest: the press shrinks its card.
    return _restArea.contains(globalToLocal({globalX, globalY}));
}

// Tracks one press from start to release. isDown is true only while a release could still count as
// a tap; once it is cleared, the card springs back and a later Ended does nothing.
void RequestDialogFriendItem::onTouch(pf::Event& event)
{
    auto* touches = dynamic_cast<pf::TouchEvent*>(&event);
    pf::Ref<Container> box = inner();
    if (touches == nullptr || !box) {
        return;
    }
    const pf::Touch* touch = touches->getTouch(box.get());
    if (touch == nullptr) {
        // The touch went elsewhere.
        if (isDown) {
            aniUp();
        }
        isDown = false;
        isOver = false;
        return;
    }
    switch (touch->phase) {
    case pf::TouchPhase::Began:
        isDown = true;
        _pressPoint = pf::Point{touch->globalX, touch->globalY};
        aniDown();
        break;
    case pf::TouchPhase::Moved:
        isOver = isInside(touch->globalX, touch->globalY);
        // Both conditions are needed to cancel: the finger has left the tile and has travelled
        // further than the scroll threshold. A press near the edge therefore survives a small slip
        // outside, and a drag that stays within the tile keeps the press.
        if (isDown && _pressPoint && !isOver &&
            pf::Point::distance(*_pressPoint, {touch->globalX, touch->globalY}) > Container::SCROLL_THRESHOLD) {
            isDown = false;
            aniUp();
        }
        break;
    case pf::TouchPhase::Ended:
        if (isDown) {
            isDown = false;
            // A release outside the tile, even one too short to have cancelled the press, springs
            // the card back without a click.
            aniUp(isInside(touch->globalX, touch->globalY));
        }
        break;
    case pf::TouchPhase::Hover:
    case pf::TouchPhase::Stationary:
        break;
    }
}

// Shrinks the card around its centre by moving it while it scales. With the centre at 100 and a
// scale of 0.95, x moves by 5, and 5 + 0.95 * 100 is 100 again. The bounds are read in the card's
// own space, so a scale left by an interrupted animation does not distort the centre.
void RequestDialogFriendItem::aniDown()
{
    pf::Ref<Container> box = inner();
    if (!box) {
        return;
    }
    // Ends a spring-back still in progress, which would otherwise compete for the same properties.
    pf::Juggler::main().removeTweens(box.get());
    const pf::Rectangle area = box->getBounds(box.get());
    const double cx = area.x + area.width / 2;
    const double cy = area.y + area.height / 2;
    pf::Juggler::main().tween(box, PRESS_TIME,
                              {{"scaleX", PRESSED_SCALE},
                               {"scaleY", PRESSED_SCALE},
                               {"x", _pressBase.x + (1 - PRESSED_SCALE) * cx},
                               {"y", _pressBase.y + (1 - PRESSED_SCALE) * cy}},
                              pf::Transitions::EASE_OUT_ELASTIC);
}

void RequestDialogFriendItem::aniUp(bool withClick)
{
    if (pf::Ref<Container> box = inner()) {
        pf::Juggler::main().removeTweens(box.get());
        // The target is the recorded resting place rather than an offset from the current one, so
        // quick repeated presses do not make the card drift.
        pf::Juggler::main().tween(box, PRESS_TIME,
                                  {{"scaleX", 1}, {"scaleY", 1}, {"x", _pressBase.x}, {"y", _pressBase.y}},
                                  pf::Transitions::EASE_OUT_ELASTIC);
    }
    // The tap does not wait for the spring-back.
    if (withClick) {
        click();
    }
}

// The selection changes before TRIGGERED is sent, so a listener that reads the selector sees the
// state after the tap.
void RequestDialogFriendItem::click()
{
    if (_friendData) {
        UserIdSelector::instance().select(_friendData->network_id);
    }
    dispatchEventWith(std::string(pf::Event::TRIGGERED), false);
    SoundManager::playSound(MSound::CLICK);
}

// Tweens and listeners are removed while the card can still be found by name, before the base
// class takes the container apart. Afterwards friendData() is null.
void RequestDialogFriendItem::destruct()
{
    listen(false);
    if (pf::Ref<Container> box = inner()) {
        pf::Juggler::main().removeTweens(box.get());
        box->removeEventListener(pf::TouchEvent::TOUCH, this, &RequestDialogFriendItem::onTouch);
        if (auto avatar = box->child<pf::DisplayObjectContainer>(AVATAR)) {
            avatar->removeChildren();
        }
    }
    setTouchable(false);
    _friendData.reset();
    Container::destruct();
}

// Set here because the factory calls setData straight after construction, and init already needs
// the type.
SendInvitesDialogFriendItem::SendInvitesDialogFriendItem()
{
    _requestType = Connection::FRIEND_REQUEST_INVITE;
}

pf::Ref<Container> SendInvitesDialogFriendItem::factory(const pf::Ref<SocApiUser>& data, int /*index*/)
{
    auto tile = pf::make<SendInvitesDialogFriendItem>();
    tile->setData(data);
    return tile;
}

// With this type the permission check accepts each friend, and the tick follows the shared
// selection because the type counts as a paged picker's.
SendGiftsDialogFriendItem::SendGiftsDialogFriendItem()
{
    _requestType = Connection::FRIEND_REQUEST_SEND_GIFT;
}

pf::Ref<Container> SendGiftsDialogFriendItem::factory(const pf::Ref<SocApiUser>& data, int /*index*/)
{
    auto tile = pf::make<SendGiftsDialogFriendItem>();
    tile->setData(data);
    return tile;
}

} // namespace hd
