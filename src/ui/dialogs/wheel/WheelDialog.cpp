/*
 * Runs the wheel of fortune dialog: shuffles the prizes onto the slots, turns the wheel frame by
 * frame and stops it at the prize it is given. init_wheel prepares a showing, startRoll speeds the
 * wheel up and sends the request, and setPrize turns the answer into degrees left to turn.
 * onWheelFrame uses those up and calls finishRoll, while giveUp ends a spin that gets no usable
 * prize. The phases are told apart by _spinning and by _prize_number, which is -1 until a prize is
 * known. _sectors_array maps slot to prize index and must not change during a spin.
 */
#include "ui/dialogs/wheel/WheelDialog.h"

#include "data/WheelOfFortuneManager.h"
#include "net/Connection.h"
#include "net/ConnectionLinks.h"
#include "net/socialapi/ZelSocApi.h"
#include "ui/buttons/Button.h"
#include "ui/buttons/ButtonWithPrice.h"
#include "ui/buttons/DialogHeader.h"
#include "ui/dialogs/wheel/WheelOfFortunePopup.h"
#include "ui/dialogs/wheel/WlItemView.h"
#include "utils/LangManager.h"
#include "utils/Log.h"
#include "utils/SoundManager.h"

#include "platform/core/Random.h"
#include "platform/display/DelayedCall.h"
#include "platform/display/Juggler.h"
#include "platform/display/TextField.h"
#include "platform/display/Transitions.h"
#include "platform/display/Tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hd {

namespace {

constexpr std::string_view ROLL_BUTTON = "btn_start";
constexpr std::string_view WHEEL = "wheel_fortune";
constexpr std::string_view POINTER = "fw_arrow";
constexpr std::string_view ANCHOR = "anchor";
constexpr std::string_view CLICK_SOUND = "click";

/// The buy button of each web network; the phone's codes have none.
struct BuyButtonOf {
    std::string_view network;
    std::string_view button;
};
constexpr BuyButtonOf BUY_BUTTONS[] = {{"mm", "btn_buy_mm"}, {"vk", "btn_buy_vk"}, {"ok", "btn_buy_ok"}};

/// The slot under the pointer for each eighth of the turn, counted from -180 degrees.
constexpr std::array<int, WheelDialog::SECTORS> SLOT_OF_EIGHTH = {4, 5, 6, 7, 0, 1, 2, 3};

/// The pointer clicks while the wheel's angle is this close past a peg; a fast wheel needs a wider window.
int flickWindow(double speed)
{
    if (speed < 1) {
        return 2;
    }
    if (speed < 2) {
        return 4;
    }
    if (speed < 4) {
        return 6;
    }
    return 8;
}

/// How long the pointer takes to swing back from a peg as the wheel comes to rest.
double flickSeconds(double speed)
{
    if (speed < 0.3) {
        return 1;
    }
    if (speed < 1) {
        return 0.5;
    }
    if (speed < 2) {
        return 0.3;
    }
    return 0.1;
}

constexpr double toDegrees(double angle)
{
    return angle * 180 / std::numbers::pi;
}

constexpr double toRadians(double angle)
{
    return angle * std::numbers::pi / 180;
}

constexpr double FLICK_SECONDS = 0.1;
constexpr double HALF_ALPHA = 0.5;
/// Under this many degrees left the wheel is close to its prize and reports its approach to the log.
constexpr double APPROACH_DEGREES = 60;
/// The last degrees of a spin: a wheel in its prize's slot turns only these, and under them the spin ends.
constexpr double REST_DEGREES = 10;
constexpr double CREEP_SPEED = 0.5;
constexpr int CREEP_STEP = 24;

} // namespace

// Made on first use. The reference is dropped when the dialog has finished hiding, so the next
// call builds a new one.
const pf::Ref<WheelDialog>& WheelDialog::instance()
{
    if (!_instance) {
        _instance = pf::make<WheelDialog>();
    }
    return _instance;
}

void WheelDialog::resetForTests()
{
    if (_instance) {
        _instance->endSpin();
        _instance->clearSectors();
        _instance->destruct();
    }
    _instance = nullptr;
    delayShow = false;
}

// The check comes first, so no dialog is built when the wheel may not be shown.
void WheelDialog::showWheel()
{
    if (WheelOfFortuneManager::canShow()) {
        instance()->showNow();
    }
}

void WheelDialog::initDialog()
{
    Dialog::initDialog();
    setName(std::string(LAYOUT));
    addMagicRays();
    if (pf::Ref<Button> roll = rollButton()) {
        roll->addEventListener(pf::Event::TRIGGERED, this, &WheelDialog::startRoll);
    }
}

pf::Ref<Container> WheelDialog::wheel() const
{
    return child<Container>(WHEEL);
}

pf::Ref<Button> WheelDialog::rollButton() const
{
    return child<Button>(ROLL_BUTTON);
}

void WheelDialog::showNow()
{
    if (init_wheel()) {
        showShifted();
    }
}

void WheelDialog::addToShow()
{
    if (init_wheel()) {
        show();
    }
}

// Prepares a fresh wheel and returns true when the dialog may be shown. It changes nothing when it
// returns false, whether for a short prize table or because the dialog is on screen, spinning or
// queued.
bool WheelDialog::init_wheel()
{
    const auto& prizes = WheelOfFortuneManager::instance().getPrizes();
    // The shuffle deals out the indices 0 to SECTORS - 1, so a shorter table would be read past
    // its end below.
    if (prizes.size() < SECTORS) {
        Log::w("wheel of fortune: no prize table yet");
        return false;
    }
    auto& waiting = queue();
    if (_onScreen || _spinning || std::find(waiting.begin(), waiting.end(), self<Dialog>()) != waiting.end()) {
        // Already on its way: a new shuffle would change the wheel under the player's eyes.
        return false;
    }
    if (auto header = child<DialogHeader>("header")) {
        header->setLabel(LangManager::get("wheelBtn_hint"));
    }
    if (auto description = child<pf::TextField>("buster_select")) {
        description->setText(LangManager::get("wheel_of_fortune_description_text_1"));
    }
    endSpin();
    _prize_number = -1;
    const WheelOfFortuneManager& manager = WheelOfFortuneManager::instance();
    _canPlay = manager.canPlay();
    _game_type = manager.getGameType();
    _game_data = manager.getData();

    // Draws without replacement: each slot takes a random index from those left, so no prize
    // appears twice. With 8 left, a draw of 0.99 gives 7.92, cut to 7, the last entry. The clamp
    // keeps the index inside the list even if rounding reached its size.
    std::vector<int> left;
    left.reserve(SECTORS);
    for (int i = 0; i < SECTORS; ++i) {
        left.push_back(i);
    }
    for (int slot = 0; slot < SECTORS; ++slot) {
        auto index = static_cast<std::size_t>(pf::Random::decor().next() * static_cast<double>(left.size()));
        index = std::min(index, left.size() - 1);
        _sectors_array[static_cast<std::size_t>(slot)] = left[index];
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(index));
    }

    clearSectors();
    pf::Ref<Container> wheelSprite = wheel();
    for (int slot = 0; slot < SECTORS; ++slot) {
        const WheelOfFortuneManager::Prize& prize =
            prizes[static_cast<std::size_t>(_sectors_array[static_cast<std::size_t>(slot)])];
        auto item = pf::make<WlItemView>(prize.image, prize.hint, prize.text);
        if (wheelSprite) {
            if (auto anchor = wheelSprite->child(std::string(ANCHOR) + std::to_string(slot))) {
                item->setPosition(anchor->x(), anchor->y());
            }
            wheelSprite->addChild(item);
        }
        // The turn depends on the slot and not on the prize, so the items fan out around the wheel
        // whatever the shuffle gave.
        item->setRotation(ITEM_TURN - SLOT_TURN * slot);
        _sectorsList.push_back(item);
    }

    if (pf::Ref<Button> roll = rollButton()) {
        roll->setLabel(LangManager::get("roll"));
        roll->setTouchable(true);
    }
    for (const BuyButtonOf& buy : BUY_BUTTONS) {
        if (auto button = child(buy.button)) {
            button->setVisible(false);
        }
    }
    // A previous preparation may have left its handler on the button; without this step one tap
    // could start two purchases.
    if (_btn_buy) {
        _btn_buy->removeEventListener(pf::Event::TRIGGERED, this, &WheelDialog::onPaidRoll);
        _btn_buy = nullptr;
    }
    // On a network that is not in the table _btn_buy stays null, and the code using it checks for
    // that.
    for (const BuyButtonOf& buy : BUY_BUTTONS) {
        if (ZelSocApi::network == buy.network) {
            _btn_buy = child<ButtonWithPrice>(buy.button);
        }
    }
    if (_btn_buy) {
        _btn_buy->setLabel(LangManager::get("roll"));
        _btn_buy->setPrice(std::to_string(manager.getPrice()));
        _btn_buy->addEventListener(pf::Event::TRIGGERED, this, &WheelDialog::onPaidRoll);
    }
    // Comes after the buy button is chosen, since it shows either that button or the free roll.
    showButtons();
    return true;
}

void WheelDialog::clearSectors()
{
    for (const pf::Ref<WlItemView>& item : _sectorsList) {
        item->removeFromParent();
        item->destruct();
    }
    _sectorsList.clear();
}

// Refreshes the counts on the items already on the wheel. The items lie in shuffled order, so they
// are matched to the prize table by image name rather than by position. A zero count leaves the
// item as it is, and entries beyond the shorter of the two lists are ignored.
void WheelDialog::update_sectors()
{
    _game_type = WheelOfFortuneManager::instance().getGameType();
    _game_data = WheelOfFortuneManager::instance().getData();
    const std::vector<int>& counts = _game_data;
    const auto& prizes = WheelOfFortuneManager::instance().getPrizes();
    for (const pf::Ref<WlItemView>& item : _sectorsList) {
        for (std::size_t index = 0; index < prizes.size() && index < counts.size(); ++index) {
            if (prizes[index].image == item->nameImage() && counts[index] != 0) {
                item->setCount(counts[index]);
            }
        }
    }
}

// Shows the free roll when one is available, otherwise the buy button. Without a free roll and
// without a buy button for the network, neither is shown.
void WheelDialog::showButtons()
{
    pf::Ref<Button> roll = rollButton();
    if (_canPlay) {
        if (_btn_buy) {
            _btn_buy->setVisible(false);
        }
        if (roll) {
            roll->setVisible(true);
            roll->setTouchable(true);
            roll->setAlpha(1);
        }
        return;
    }
    if (roll) {
        roll->setVisible(false);
    }
    if (_btn_buy) {
        _btn_buy->setVisible(true);
        _btn_buy->setTouchable(true);
        _btn_buy->setAlpha(1);
    }
}

// The close button is locked along with the others but not dimmed.
void WheelDialog::setButtonsTouchable(bool touchable)
{
    const double alpha = touchable ? 1 : HALF_ALPHA;
    if (_btn_buy) {
        _btn_buy->setAlpha(alpha);
        _btn_buy->setTouchable(touchable);
    }
    if (_buttonClose) {
        _buttonClose->setTouchable(touchable);
    }
    if (pf::Ref<Button> roll = rollButton()) {
        roll->setAlpha(alpha);
        roll->setTouchable(touchable);
    }
}

void WheelDialog::onPaidRoll()
{
    if (_spinning || !_btn_buy) {
        return;
    }
    // The price is read again at the tap, not taken from the label. startRoll is bound weakly, as
    // the dialog may be gone when the callback comes, and it repeats its own checks.
    Connection::buyWheelRoll(WheelOfFortuneManager::instance().getPrice(), pf::weak(this, &WheelDialog::startRoll));
}

// Starts a spin whose prize is not yet known. Does nothing while a spin runs, while the dialog is
// off screen or when the wheel has no items.
void WheelDialog::startRoll()
{
    if (_spinning || !_onScreen || _sectorsList.empty()) {
        return;
    }
    _spinning = true;
    _prize_number = -1;
    _animation_wheel.angle = 0;
    setButtonsTouchable(false);
    _animation_wheel.speed = 0;
    _animation_wheel.increase = true;
    // The tween drives the speed, in degrees per frame, from 0 to TOP_SPEED. The increase flag
    // stays true until it completes, which keeps the pointer's swings short during the start.
    _speedTween = pf::make<pf::Tween>(self<WheelDialog>(), SPEED_UP_SECONDS, pf::Transitions::EASE_IN);
    _speedTween->animateSetter(
        pf::weak(this, [](WheelDialog& dialog, double speed) { dialog._animation_wheel.speed = speed; }), 0, TOP_SPEED);
    _speedTween->setOnComplete(pf::weak(this, [](WheelDialog& dialog) { dialog._animation_wheel.increase = false; }));
    pf::Juggler::main().add(_speedTween);
    // Limits the wait for a prize, as the wheel would otherwise turn for ever. setPrize and
    // endSpin both cancel it.
    _prizeWatch = pf::Juggler::main().delayCall(pf::weak(this, &WheelDialog::giveUp), PRIZE_WAIT_SECONDS);
    if (pf::Ref<Container> wheelSprite = wheel()) {
        wheelSprite->addEventListener(pf::Event::ENTER_FRAME, this, &WheelDialog::onWheelFrame);
    }
    // Sent last, when the spin is fully set up: setPrize turns down a prize that arrives while
    // _spinning is false.
    Connection::wheel("roll");
}

double WheelDialog::wheelRotation() const
{
    pf::Ref<Container> wheelSprite = wheel();
    return wheelSprite ? toDegrees(wheelSprite->rotation()) : 0;
}

// Finds the slot under the pointer. A rotation of 0 gives (0 + 180) / 45 = 4, and entry 4 of the
// table is slot 0; -100 gives 1.8, cut to 1, which is slot 5. Values beyond the table give slot 0
// instead of reading past it.
int WheelDialog::slotAt(double rotationDegrees)
{
    const double eighth = std::floor((rotationDegrees + 180) / SECTOR_DEGREES);
    if (eighth < 0 || eighth >= SECTORS) {
        return 0;
    }
    return SLOT_OF_EIGHTH[static_cast<std::size_t>(eighth)];
}

// Takes an index into the prize table, not a slot. Only the first prize of a running spin is
// accepted, so a repeated or late answer cannot move the target.
void WheelDialog::setPrize(int prizeIndex)
{
    Log::add("priz is ", prizeIndex);
    if (!_spinning || _prize_number >= 0) {
        Log::w("wheel of fortune: a prize while no spin waits for one");
        return;
    }
    // Looks the shuffle up backwards, from prize to slot. A prize beyond the ones dealt onto the
    // wheel is not found and ends the spin.
    auto slot = std::find(_sectors_array.begin(), _sectors_array.end(), prizeIndex);
    if (slot == _sectors_array.end()) {
        Log::w("wheel of fortune: the prize is not on the wheel");
        giveUp();
        return;
    }
    if (_prizeWatch) {
        pf::Juggler::main().remove(_prizeWatch);
        _prizeWatch = nullptr;
    }
    _prize_number = static_cast<int>(slot - _sectors_array.begin());
    // Turning forward raises the slot number, so the distance is the fixed approach plus the slots
    // still to pass. From slot 2 to a prize in slot 5 it adds 3 sectors, 135 degrees; from slot 6
    // to slot 1 it takes off 5 sectors, 225 degrees.
    _animation_wheel.angle = PRIZE_APPROACH_DEGREES + (_prize_number - slotAt(wheelRotation())) * SECTOR_DEGREES;
}

// Clicks and flicks the pointer when the wheel has just passed a peg; pegs lie 45 degrees apart,
// shifted by 20. With a = 385, (385 - 20) % 45 is 5: at speed 5 the window is 8 and the pointer
// flicks, at speed 1.5 it is 4 and nothing happens. A pointer still swinging is left alone, so one
// peg does not click on several frames in a row.
void WheelDialog::flickPointer(int a)
{
    pf::Ref<pf::DisplayObject> pointer = child(POINTER);
    if (!pointer || (a - 20) % 45 >= flickWindow(_animation_wheel.speed) ||
        pf::Juggler::main().containsTweens(pointer.get())) {
        return;
    }
    SoundManager::playSound(CLICK_SOUND);
    // The slow swings belong to the slowing wheel only. The wheel is just as slow while it starts,
    // and judged by speed alone a start at 0.2 would get a swing of a full second.
    const double seconds =
        _prize_number >= 0 && !_animation_wheel.increase ? flickSeconds(_animation_wheel.speed) : FLICK_SECONDS;
    _rotateArrowTween = pf::Juggler::main().tween(
        pointer, seconds, {{"rotation", toRadians(FLICK_DEGREES)}}, pf::Transitions::LINEAR, 0,
        pf::keep(pointer, [](pf::DisplayObject& flicked) {
            // The second tween brings the pointer back to 0. Until it has ended, containsTweens
            // holds off the next flick.
            pf::Juggler::main().tween(
                flicked.self<pf::DisplayObject>(), FLICK_BACK_SECONDS, {{"rotation", 0.0}}, pf::Transitions::LINEAR, 0,
                pf::keep(&flicked, [](pf::DisplayObject& back) { pf::Juggler::main().removeTweens(&back); }));
        }));
}

// Moves the wheel by one frame, so the pace of a spin follows the frame rate. Without a prize it
// turns at the tween's speed; with one, the speed comes from the degrees left.
void WheelDialog::onWheelFrame()
{
    pf::Ref<Container> wheelSprite = wheel();
    if (!wheelSprite || !_spinning) {
        return;
    }
    // Adding a full turn keeps the number positive for rotations from -180 to 180, so the
    // remainder in flickPointer is not negative.
    const int a = static_cast<int>(wheelRotation() + 360);
    flickPointer(a);
    if (_prize_number < 0) {
        wheelSprite->setRotation(wheelSprite->rotation() + toRadians(_animation_wheel.speed));
        return;
    }
    // Each frame turns a fixed share of what is left, capped at TOP_SPEED, which slows the wheel
    // smoothly. Such a share never brings the rest to zero, hence the cut at REST_DEGREES. The
    // value also overrides the one from a speed-up tween that is still running.
    _animation_wheel.speed = std::min(_animation_wheel.angle / SLOW_DOWN_FRAMES, TOP_SPEED);
    wheelSprite->setRotation(wheelSprite->rotation() + toRadians(_animation_wheel.speed));
    _animation_wheel.angle -= _animation_wheel.speed;
    const int slot = slotAt(wheelRotation());
    // Uses up an extra step without turning the wheel, which shortens the last slow creep inside
    // the prize's slot.
    if (slot == _prize_number && a % CREEP_STEP == 0 && _animation_wheel.speed < CREEP_SPEED) {
        _animation_wheel.angle -= _animation_wheel.speed;
    }
    if (_animation_wheel.angle < APPROACH_DEGREES) {
        Log::add("wheel position ", slot, " angle ", _animation_wheel.angle, " prize ", _prize_number);
        // Once the prize's slot is under the pointer the remaining way is cut short, so the wheel
        // does not creep out of it again. With 50 degrees left the rest becomes 10; that is not
        // under 10, so the spin ends on the next frame, after one more small step.
        if (slot == _prize_number && _animation_wheel.angle > REST_DEGREES) {
            _animation_wheel.angle = REST_DEGREES;
        }
    }
    if (_animation_wheel.angle < REST_DEGREES) {
        finishRoll();
    }
}

// Stops the frame handler, the speed-up and the prize watch, and resets the motion. It can be
// called when no spin runs. _prize_number and the buttons are left to the caller.
void WheelDialog::endSpin()
{
    _animation_wheel.angle = 0;
    _spinning = false;
    if (pf::Ref<Container> wheelSprite = wheel()) {
        wheelSprite->removeEventListener(pf::Event::ENTER_FRAME, this, &WheelDialog::onWheelFrame);
    }
    if (_speedTween) {
        pf::Juggler::main().remove(_speedTween);
        _speedTween = nullptr;
    }
    if (_prizeWatch) {
        pf::Juggler::main().remove(_prizeWatch);
        _prizeWatch = nullptr;
    }
    _animation_wheel.speed = 0;
    _animation_wheel.increase = true;
    // Only the handle is dropped; the pointer's tween stays in the juggler and can finish its
    // swing.
    _rotateArrowTween = nullptr;
}

// Needs a valid _prize_number, which is a slot and is turned back into a prize index here.
void WheelDialog::finishRoll()
{
    const int won = _sectors_array[static_cast<std::size_t>(_prize_number)];
    endSpin();
    // Must come before canPlay is asked below, so that the buttons shown match the state after
    // this roll.
    WheelOfFortuneManager::instance().afterRoll();
    const auto& prizes = WheelOfFortuneManager::instance().getPrizes();
    // The table is read anew at this point, so the index is checked against its current size.
    if (won >= 0 && static_cast<std::size_t>(won) < prizes.size()) {
        WheelOfFortunePopup::getInstance()->setPrize(prizes[static_cast<std::size_t>(won)], 1);
    }
    _prize_number = -1;
    setButtonsTouchable(true);
    _canPlay = WheelOfFortuneManager::instance().canPlay();
    showButtons();
}

// Ends a spin without a prize, either when the wait runs out or when the given prize is not on the
// wheel. The buttons come back so that the player can close the dialog or try again.
void WheelDialog::giveUp()
{
    if (!_spinning) {
        return;
    }
    Log::w("wheel of fortune: no prize came for the spin");
    endSpin();
    _prize_number = -1;
    setButtonsTouchable(true);
    _canPlay = WheelOfFortuneManager::instance().canPlay();
    showButtons();
    if (ConnectionLinks::showToast) {
        ConnectionLinks::showToast(LangManager::get("no_conn_label"), true);
    }
}

void WheelDialog::onCloseTriggeredHandler()
{
    // The back key closes as the close button does; neither may leave a spin half done.
    if (_spinning) {
        return;
    }
    Dialog::onCloseTriggeredHandler();
}

void WheelDialog::onHideCompleteHandler()
{
    // Holds the dialog until the end of the method; clearing _instance could otherwise release the
    // last reference before destruct runs.
    pf::Ref<WheelDialog> me = self<WheelDialog>();
    endSpin();
    clearSectors();
    if (_btn_buy) {
        _btn_buy->removeEventListener(pf::Event::TRIGGERED, this, &WheelDialog::onPaidRoll);
        _btn_buy = nullptr;
    }
    Dialog::onHideCompleteHandler();
    // Cleared only if it still points to this dialog, so that a newer one is not dropped.
    if (_instance == me) {
        _instance = nullptr;
    }
    destruct();
}

} // namespace hd
