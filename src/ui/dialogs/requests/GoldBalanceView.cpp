/*
 * Shows the player's coins and refreshes them on each UPDATE_USER event from the connection's
 * dispatcher, from construct until destruct. The "+" button leads to the gold popup, and the sale
 * sticker leads to the sale dialog while an action pack is on offer. The sticker's sway, dust
 * sprite and timer are started and stopped as one group, and hiding the sticker also ends that
 * group.
 */
#include "ui/dialogs/requests/GoldBalanceView.h"

#include "data/SeedPacksList.h"
#include "data/User.h"
#include "net/Connection.h"
#include "net/NetworkEvent.h"
#include "particle/ParticlesSystem.h"
#include "platform/core/Random.h"
#include "platform/core/Timer.h"
#include "platform/display/Juggler.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/Transitions.h"
#include "platform/display/Tween.h"
#include "ui/buttons/Button.h"
#include "ui/dialogs/Dialog.h"
#include "ui/dialogs/SeedsSaleDialog.h"
#include "ui/panels/LevelLoadingPanel.h"
#include "ui/popup/seeds/BuySeedsPopup.h"
#include "utils/LangManager.h"

#include <numbers>

namespace hd {

namespace {

constexpr std::string_view GOLD = "tfTime";
constexpr std::string_view ADD = "btnAdd";
constexpr std::string_view STICKER = "seedsSale";
constexpr double SPARKLE_CHANCE = 0.5;

} // namespace

GoldBalanceView::GoldBalanceView() : Container(LayoutConfig{}) {}

GoldBalanceView::~GoldBalanceView() = default;

void GoldBalanceView::construct()
{
    Container::construct();
    setScale(VIEW_SCALE);
    if (auto sticker = child(STICKER)) {
        // The bounds are taken in this view's own coordinates, the space the dust sprite is later
        // added to. A sticker at x 100 with width 40 gives a centre x of 120.
        const pf::Rectangle area = sticker->getBounds(this);
        _stickerCentre = pf::Point{area.x + area.width / 2, area.y + area.height / 2};
    }
    hint = LangManager::get("seeds");
    updateUserSeeds();
    addListenerFromBtn();
    // Runs after the wiring, so a new view starts with the "+" live and the sticker hidden and
    // unwired.
    hideActionButton();
    Connection::GLOBAL_DISPATCHER().addEventListener(NetworkEvent::UPDATE_USER, this,
                                                     &GoldBalanceView::updateUserHandler);
    _listening = true;
}

// While frozen, the call is dropped rather than queued. Clearing isFreezing does not refresh the
// text by itself; the new amount appears with the next call.
void GoldBalanceView::updateUserSeeds()
{
    if (isFreezing) {
        return;
    }
    if (auto gold = child<pf::TextField>(GOLD)) {
        gold->setText(std::to_string(User::player().coins()));
    }
}

// An update can take the sticker away once the pack is no longer needed, but it does not bring it
// back.
void GoldBalanceView::updateUserHandler()
{
    updateUserSeeds();
    if (!SeedPacksList::needActionPack()) {
        hideActionButton();
    }
}

void GoldBalanceView::addListenerFromBtn()
{
    if (auto add = child<Button>(ADD)) {
        add->addEventListener(pf::Event::TRIGGERED, this, &GoldBalanceView::onAdd);
    }
    if (SeedPacksList::needActionPack()) {
        if (auto sticker = child(STICKER)) {
            sticker->addEventListener(pf::Event::TRIGGERED, this, &GoldBalanceView::onSale);
            _saleArmed = true;
        }
    }
}

void GoldBalanceView::removeListenerFromBtn()
{
    if (auto add = child<Button>(ADD)) {
        add->removeEventListener(pf::Event::TRIGGERED, this, &GoldBalanceView::onAdd);
    }
    if (auto sticker = child(STICKER)) {
        sticker->removeEventListener(pf::Event::TRIGGERED, this, &GoldBalanceView::onSale);
    }
    _saleArmed = false;
}

void GoldBalanceView::onAdd()
{
    LevelLoadingPanel::getInstance().hideWithoutCook();
    BuySeedsPopup::instance()->show();
}

void GoldBalanceView::onSale()
{
    SeedsSaleDialog::getInstance()->show();
    // The parent is held weakly, so this view does not keep its dialog alive; if the dialog is
    // already gone, only the sale dialog is shown.
    if (pf::Ref<Dialog> parent = _parentDialog.lock()) {
        parent->hide();
    }
}

void GoldBalanceView::hideActionButton()
{
    if (auto sticker = child(STICKER)) {
        sticker->removeEventListener(pf::Event::TRIGGERED, this, &GoldBalanceView::onSale);
        sticker->setVisible(false);
    }
    _saleArmed = false;
    removeMagicToSeedsSticker();
}

// A running timer marks the effect as active, so a second call changes nothing and cannot stack
// another tween or dust sprite.
void GoldBalanceView::addMagicToSeedsSticker()
{
    pf::Ref<pf::DisplayObject> sticker = child(STICKER);
    if (!sticker || _sparkle) {
        return;
    }
    // The tween works in radians: -4 / 180 * pi is about -0.07.
    _sway = pf::Juggler::main().tween(sticker, SWAY_TIME, {{"rotation", SWAY_DEGREES / 180 * std::numbers::pi}},
                                      pf::Transitions::EASE_IN_OUT);
    _sway->setRepeatCount(0);
    _sway->setReverse(true);
    _dust = pf::make<pf::Sprite>();
    _dust->setTouchable(false);
    addChild(_dust);
    _sparkle = pf::make<pf::Timer>(SPARKLE_MS);
    _sparkle->addEventListener(pf::Event::TIMER, this, [](GoldBalanceView& view) {
        // Each tick, 200 ms apart, rolls once: 0.7 releases dust and 0.3 skips the tick, which
        // makes the sprinkling irregular.
        if (pf::Random::decor().next() > SPARKLE_CHANCE && view._dust) {
            ParticlesSystem::getInstance().createParticles(*view._dust, "SeedsSaleDust",
                                                           static_cast<int>(view._stickerCentre.x),
                                                           static_cast<int>(view._stickerCentre.y));
        }
    });
    _sparkle->start();
}

// Each part is checked and then cleared on its own, so this may be called when the effect never
// started or has already stopped.
void GoldBalanceView::removeMagicToSeedsSticker()
{
    if (_sway) {
        if (auto sticker = child(STICKER)) {
            pf::Juggler::main().removeTweens(sticker.get());
        }
        _sway.reset();
    }
    if (_sparkle) {
        _sparkle->stop();
        _sparkle.reset();
    }
    if (_dust) {
        _dust->removeFromParent(true);
        _dust.reset();
    }
}

// The flag keeps a repeated call from unsubscribing twice. The sticker and button are looked up by
// name, so they are unwired before the base class tears the container down.
void GoldBalanceView::destruct()
{
    if (_listening) {
        Connection::GLOBAL_DISPATCHER().removeEventListener(NetworkEvent::UPDATE_USER, this,
                                                            &GoldBalanceView::updateUserHandler);
        _listening = false;
    }
    hideActionButton();
    removeListenerFromBtn();
    _parentDialog.reset();
    Container::destruct();
}

} // namespace hd
