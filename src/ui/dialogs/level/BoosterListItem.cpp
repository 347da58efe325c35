/*
 * Drives a booster tile as a small state machine whose look comes from one table. setData() and
 * each stock event lead to update(), which picks the state from the player's stock unless the tile
 * is disabled; setState() then applies background, icon and counter together. Taps act on the
 * current state, and a purchase comes back as a stock event rather than as a direct call.
 * destroy() must run to take the tile off the global dispatcher.
 */
#include "ui/dialogs/level/BoosterListItem.h"

#include "data/Booster.h"
#include "data/User.h"
#include "data/UserBoosters.h"
#include "modules/Root3dAsset.h"
#include "net/Connection.h"
#include "net/NetworkEvent.h"
#include "platform/core/Event.h"
#include "platform/core/EventDispatcher.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"
#include "platform/display/TouchEvent.h"
#include "ui/UIParser.h"
#include "ui/buttons/Button.h"
#include "ui/popup/PurchaseProofPopUp.h"
#include "ui/tutorial/HelperQX.h"
#include "utils/LangManager.h"

namespace hd {

namespace {

// How a tile looks in one state: the background frame and whether icon and counter are visible.
struct Look {
    std::string_view state;
    const char* frame;
    bool icon;
    bool count;
};

// One row per state, found by name, so the order is free. A new state needs a row here, or
// setState() ignores it.
constexpr Look LOOKS[] = {
    {BoosterListItem::DISABLED, "3", false, false},
    {BoosterListItem::CAN_USE, "2", true, true},
    {BoosterListItem::NEED_TO_BUY, "1", true, false},
    {BoosterListItem::SELECTED, "2", true, false},
};

} // namespace

void BoosterListItem::construct()
{
    Container::construct();
    Connection::GLOBAL_DISPATCHER().addEventListener(NetworkEvent::UPDATE_USER_BOOSTERS, this,
                                                     &BoosterListItem::onBoostersUpdated);
    addEventListener(pf::TouchEvent::TOUCH, this, &BoosterListItem::onTouch);
    setState(DISABLED);
}

pf::Ref<Container> BoosterListItem::booster_bg() const
{
    return child<Container>("bg");
}

void BoosterListItem::setData(const pf::Ref<Booster>& item)
{
    booster = item;
    if (!booster) {
        return;
    }
    setName("booster_" + booster->id());
    // The level needed counts as reached: with need 5, level 5 gets the description and level 4
    // the lock tip naming 5.
    hint = booster->need <= User::player().level() ? LangManager::get("booster_description_" + booster->id())
                                                   : LangManager::getText("tip_lockboost", booster->need);
    hint_size = HINT_SIZE;
    // Tiles can be given another booster; the old icon goes first so that two don't lie on top of
    // each other.
    if (_image) {
        _image->removeFromParent();
        _image = nullptr;
    }
    pf::Ref<pf::TextureAtlas> icons = Root3dAsset::getAtlas(Root3dAsset::ATLAS_ICONS);
    pf::Ref<pf::Texture> texture = icons ? icons->getTexture("icon2_" + booster->name) : nullptr;
    auto holder = child<pf::DisplayObjectContainer>("image_holder");
    if (texture && holder) {
        _image = pf::make<pf::Image>(texture);
        UIParser::fitIn(_image, *holder);
    }
    // The icon follows the state it enters.
    setState(_currentState);
    // Moves an enabled tile on to the state its stock calls for; a disabled one returns at once
    // and keeps the state just applied.
    update();
}

void BoosterListItem::update()
{
    if (!_enabled || !booster) {
        return;
    }
    const int stock = UserBoosters::getCountById(booster->id());
    // The state is set outright, so a selected tile also falls back to one of these two.
    setState(stock > 0 ? CAN_USE : NEED_TO_BUY);
    if (auto count = child<Container>("count")) {
        if (auto txt = count->child<pf::TextField>("txt")) {
            txt->setText(std::to_string(stock));
        }
    }
}

void BoosterListItem::enable()
{
    // The flag comes first, since update() returns early while it is false.
    _enabled = true;
    update();
}

void BoosterListItem::disable()
{
    // With the flag down, later stock events can't bring the tile back to life; only enable()
    // does.
    _enabled = false;
    setState(DISABLED);
}

void BoosterListItem::setState(std::string_view state)
{
    for (const Look& look : LOOKS) {
        if (look.state != state) {
            continue;
        }
        // Keeps the table's view, not the caller's: it points at a constant, so it stays valid
        // after the argument is gone.
        _currentState = look.state;
        if (pf::Ref<Container> bg = booster_bg()) {
            bg->setFrame(look.frame);
        }
        if (_image) {
            _image->setVisible(look.icon);
        }
        if (auto count = child("count")) {
            count->setVisible(look.count);
        }
        return;
    }
}

void BoosterListItem::onTouch(pf::Event& event)
{
    auto& touches = static_cast<pf::TouchEvent&>(event);
    const pf::Touch* touch = touches.getTouch(this);
    // Hovering is left out here so that it doesn't reach the default branch and cancel a press.
    if (!touch || touch->phase == pf::TouchPhase::Hover) {
        return;
    }
    switch (touch->phase) {
    case pf::TouchPhase::Began:
        _pressed = true;
        break;
    case pf::TouchPhase::Ended:
        // An end counts only after a press that began on this tile and did not move.
        if (_pressed) {
            _pressed = false;
            onTap();
        }
        break;
    default:
        // A touch that moves is a drag, not a tap.
        _pressed = false;
        break;
    }
}

void BoosterListItem::onTap()
{
    if (_currentState == SELECTED) {
        setState(CAN_USE);
        return;
    }
    // Disabled and usable tiles ignore the tap.
    if (_currentState != NEED_TO_BUY || !booster) {
        return;
    }
    pf::Ref<PurchaseProofPopUp> popup = PurchaseProofPopUp::instance();
    if (HelperQX::onScreen) {
        // The popup stores this callback, so a strong reference inside it would make the popup
        // hold itself alive.
        pf::WeakRef<PurchaseProofPopUp> weakPopup = popup;
        popup->setOnShowCall([weakPopup] {
            pf::Ref<PurchaseProofPopUp> shown = weakPopup.lock();
            pf::Ref<pf::DisplayObject> buy = shown ? shown->buyBtn() : nullptr;
            HelperQX::getInstance().onStartLevelInfoBoosterPick_Step_2(buy);
        });
    }
    popup->proof(booster, [] {
        // Asked again when the callback runs, because the tutorial overlay may have come or gone
        // since the tap.
        if (HelperQX::onScreen) {
            HelperQX::getInstance().animateHide();
        }
    });
}

void BoosterListItem::onBoostersUpdated()
{
    update();
}

void BoosterListItem::destroy()
{
    // A second call does nothing, so listeners and layout are released once.
    if (_destroyed) {
        return;
    }
    _destroyed = true;
    Connection::GLOBAL_DISPATCHER().removeEventListener(NetworkEvent::UPDATE_USER_BOOSTERS, this,
                                                        &BoosterListItem::onBoostersUpdated);
    removeEventListener(pf::TouchEvent::TOUCH, this, &BoosterListItem::onTouch);
    if (_image) {
        _image->removeFromParent();
        _image = nullptr;
    }
    removeFromParent();
    destruct();
}

} // namespace hd
