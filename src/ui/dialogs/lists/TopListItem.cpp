/*
 * Fills a top list row from a friend record and keeps its heart in step with two shared states:
 * the friend lock and the UserIdSelector. setData stores the record, subscribes to the global
 * friends update and runs checkSentAndUpdate, which goes through setEnabled to drawHeart; later
 * updates take the same path. The row keeps no tick of its own: selected() asks the selector by
 * network id. A touch shrinks the heart and a release restores it and sends TRIGGERED, leaving it
 * to the listener to change the selection.
 */
#include "ui/dialogs/lists/TopListItem.h"

#include "Display.h"
#include "data/FriendsLock.h"
#include "net/Connection.h"
#include "platform/display/Juggler.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "platform/display/Tween.h"
#include "ui/ImageLoaderA.h"
#include "ui/dialogs/lists/UserIdSelector.h"
#include "ui/event/GuiEvent.h"
#include "ui/panels/NotificationToaster.h"
#include "utils/LangManager.h"
#include "utils/MSound.h"
#include "utils/SoundManager.h"

namespace hd {

TopListItem::TopListItem() : Container(LayoutConfig{}) {}

void TopListItem::construct()
{
    Container::construct();
    _heart = getChild("heart");
    // The pivot is set in the heart's own unscaled units, so the scale is divided out: a heart 60
    // wide at scale 0.5 is 120 in its own units and gets its pivot at 60.
    const double width = _heart->width() / _heart->scaleX();
    const double height = _heart->height() / _heart->scaleY();
    _heart->setPivotX(width / 2);
    _heart->setPivotY(height / 2);
    // Moving the pivot to the centre draws the heart half its size further left and up; a third is
    // added back here. At 60 wide that is 30 left, then 20 right.
    _heart->setX(_heart->x() + _heart->width() / 3);
    _heart->setY(_heart->y() + _heart->height() / 3);
    _heart->addEventListener(pf::TouchEvent::TOUCH, this, &TopListItem::onTouch);
    // The resting scale is taken before a press can change it. Both tweens and drawHeart work from
    // these values, so a press in the middle of a tween cannot shrink the heart for good.
    heartXScale = _heart->scaleX();
    heartYScale = _heart->scaleY();
    heartX = _heart->x();
    heartY = _heart->y();
}

pf::Ref<TopListItem> TopListItem::factory(const FriendData& record, int /*index*/)
{
    auto row = pf::make<TopListItem>();
    row->setData(record);
    return row;
}

void TopListItem::setData(const FriendData& record)
{
    _friendData = record;
    _online = record.online;
    getChild<pf::TextField>("txt_name")->setText(record.firstName);
    // The score is widened before the multiplication, because 2500000 * 1000 no longer fits a
    // 32-bit int. A score of 42 shows as 42000; zero or less leaves the field blank.
    getChild<pf::TextField>("txt_score")
        ->setText(record.currentLevelScore > 0 ? std::to_string(static_cast<long long>(record.currentLevelScore) * 1000)
                                               : std::string());
    ImageLoaderA::loadAva(record.photoUrl, {}, getChild<pf::DisplayObjectContainer>("image_holder"));
    // setData may run again with another record; the flag keeps the row to one registration on the
    // global dispatcher.
    if (!_listening) {
        Display::GLOBAL_DISPATCHER().addEventListener(GuiEvent::UI_UPDATE_FRIENDS, this,
                                                      &TopListItem::checkSentAndUpdate);
        _listening = true;
    }
    checkSentAndUpdate();
}

void TopListItem::setEnabled(bool value)
{
    _enabled = value;
    // This runs for true as well as false, so a friends update also unticks this friend. The heart
    // is drawn afterwards because its frame is read from the selector.
    UserIdSelector::instance().unSelectOnly(_friendData.network_id);
    drawHeart();
}

bool TopListItem::selected() const
{
    return UserIdSelector::instance().isSelected(_friendData.network_id);
}

void TopListItem::setSelected(bool value)
{
    // A disabled row ignores unticking as well as ticking.
    if (!_enabled) {
        return;
    }
    if (value) {
        UserIdSelector::instance().selectOnly(_friendData.network_id);
    } else {
        UserIdSelector::instance().unSelectOnly(_friendData.network_id);
    }
    drawHeart();
}

void TopListItem::checkSentAndUpdate()
{
    if (_destroyed) {
        return;
    }
    // The player's own record is tested first, so the lock is looked up just for other people.
    setEnabled(!_friendData.me &&
               !FriendsLock::instance().isLocked(_friendData.network_id, Connection::FRIEND_REQUEST_SEND_LIFE));
}

void TopListItem::drawHeart()
{
    if (!_heart) {
        return;
    }
    if (_enabled) {
        _heart->setAlpha(1);
    } else {
        if (tw) {
            // The press tween must go before the scale is restored, or its next step would
            // overwrite the resting values.
            pf::Juggler::main().removeTweens(_heart);
            tw.reset();
        }
        _heart->setScaleX(heartXScale);
        _heart->setScaleY(heartYScale);
        _heart->setAlpha(DISABLED_ALPHA);
    }
    // Frames exist on a Container; a heart of another kind shows its state through alpha alone.
    if (auto frames = std::dynamic_pointer_cast<Container>(_heart)) {
        frames->setFrame(std::string(selected() ? SELECTED : UNSELECTED));
    }
}

void TopListItem::onTouch(pf::Event& event)
{
    auto* touches = dynamic_cast<pf::TouchEvent*>(&event);
    if (touches == nullptr || _destroyed) {
        return;
    }
    if (touches->getTouch(_heart.get(), pf::TouchPhase::Began) != nullptr) {
        if (_enabled) {
            // The target comes from the resting scale, so repeated presses do not compound: 0.5
            // goes to 0.4 every time.
            tw = pf::Juggler::main().tween(
                _heart, PRESS_TIME, {{"scaleX", heartXScale * PRESSED_SCALE}, {"scaleY", heartYScale * PRESSED_SCALE}});
        }
        return;
    }
    if (touches->getTouch(_heart.get(), pf::TouchPhase::Ended) == nullptr) {
        return;
    }
    if (!_enabled) {
        NotificationToaster::getInstance().show(LangManager::get("life_already_sent"), NotificationToaster::CROSS_MARK);
        return;
    }
    tw = pf::Juggler::main().tween(_heart, PRESS_TIME, {{"scaleX", heartXScale}, {"scaleY", heartYScale}});
    SoundManager::playSound(MSound::CLICK);
    // Sent last, since a listener may take the row down; nothing of the row is used after it.
    dispatchEventWith(std::string(pf::Event::TRIGGERED), false);
}

void TopListItem::destroy()
{
    if (_destroyed) {
        return;
    }
    // Set before the teardown, so a repeated destroy, a late touch or a friends update returns
    // early.
    _destroyed = true;
    if (_listening) {
        Display::GLOBAL_DISPATCHER().removeEventListener(GuiEvent::UI_UPDATE_FRIENDS, this,
                                                         &TopListItem::checkSentAndUpdate);
        _listening = false;
    }
    if (_heart) {
        _heart->removeEventListener(pf::TouchEvent::TOUCH, this, &TopListItem::onTouch);
        if (tw) {
            pf::Juggler::main().removeTweens(_heart);
            tw.reset();
        }
    }
    removeEventListeners();
    setVisible(false);
    destruct();
}

void TopListItem::destruct()
{
    // Covers a row that is taken down without destroy(): the global dispatcher would otherwise
    // keep its registration. After destroy() the flag is already false and this is skipped.
    if (_listening) {
        Display::GLOBAL_DISPATCHER().removeEventListener(GuiEvent::UI_UPDATE_FRIENDS, this,
                                                         &TopListItem::checkSentAndUpdate);
        _listening = false;
    }
    Container::destruct();
}

} // namespace hd
