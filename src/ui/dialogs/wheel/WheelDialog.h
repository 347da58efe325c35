#pragma once

#include "ui/dialogs/Dialog.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace pf {
class DelayedCall;
class Tween;
} // namespace pf

namespace hd {

class Button;
class ButtonWithPrice;
class WlItemView;

/// The wheel of fortune: eight prize sectors, shuffled at each opening, that a player above the opening level spins
/// with a free try. The game server chooses the prize; the wheel only speeds up, turns and slows down until the
/// chosen sector rests under the pointer, whose flick clicks at each peg. The prize popup then comes up over it.
///
/// The close button rests while the wheel turns. When the server's prize does not come in time, or names a prize
/// that is not on the wheel, the wheel stops, the free try stays and the player may spin again or close.
class WheelDialog : public Dialog {
public:
    static constexpr std::string_view LAYOUT = "WheelDialog";
    /// The start-window scheduler's repeat rule for the wheel: every time.
    static constexpr int DELAY_SHOW = 0;
    static constexpr int SECTORS = 8;
    static constexpr double SECTOR_DEGREES = 45;
    /// Two whole turns and the ten degrees that bring the prize's sector under the pointer.
    static constexpr double PRIZE_APPROACH_DEGREES = 730;
    static constexpr double TOP_SPEED = 5;
    static constexpr double SPEED_UP_SECONDS = 3;
    /// The display's nominal frames per second, by which the approach spreads over three seconds.
    static constexpr double NOMINAL_FPS = 30;
    static constexpr double SLOW_DOWN_FRAMES = NOMINAL_FPS * 3 + 15;
    /// The pointer's flick swings this far back from each peg.
    static constexpr double FLICK_DEGREES = -20;
    static constexpr double FLICK_BACK_SECONDS = 0.1;
    /// How long a spin waits for the server's prize before it gives up, as long as the wait overlay waits.
    static constexpr double PRIZE_WAIT_SECONDS = 20;
    /// The first slot's item is turned by this much, and each next one by SLOT_TURN less (radians).
    static constexpr double ITEM_TURN = 0.177;
    static constexpr double SLOT_TURN = 0.8;

    /// Set by the server's daily notice; nothing acts on it.
    static inline bool delayShow = false;

    static const pf::Ref<WheelDialog>& instance();
    static bool exists() { return static_cast<bool>(_instance); }
    /// Builds the wheel and shows it next, when the player's level opens it.
    static void showWheel();

    /// Builds the wheel and shows it right behind the dialog on screen.
    void showNow();
    /// Builds the wheel and queues it behind the dialogs that wait.
    void addToShow();
    /// The server's prize, by index in the prize table: the spin heads for the slot that holds it.
    void setPrize(int prizeIndex);
    /// Sets each sector's count from the manager's current game.
    void update_sectors();

    /// The slot under the pointer at a rotation of the wheel in degrees (-180 to 180).
    static int slotAt(double rotationDegrees);
    /// The wheel's rotation in degrees, -180 to 180.
    double wheelRotation() const;

    bool spinning() const { return _spinning; }
    int prizeNumber() const { return _prize_number; }
    double angleLeft() const { return _animation_wheel.angle; }
    double speed() const { return _animation_wheel.speed; }
    bool canPlay() const { return _canPlay; }
    const std::array<int, SECTORS>& sectors() const { return _sectors_array; }
    const std::vector<pf::Ref<WlItemView>>& sectorsList() const { return _sectorsList; }
    pf::Ref<Button> rollButton() const;
    pf::Ref<ButtonWithPrice> buyButton() const { return _btn_buy; }

    static void resetForTests();

protected:
    std::string_view parseUIClass() const override { return LAYOUT; }
    void initDialog() override;
    void onCloseTriggeredHandler() override;
    void onHideCompleteHandler() override;

private:
    /// Fills texts, shuffles the slots and lays out the sectors; false when there is nothing to show.
    bool init_wheel();
    void clearSectors();
    void startRoll();
    void onPaidRoll();
    void onWheelFrame();
    void flickPointer(int a);
    void finishRoll();
    /// Stops a spin that has no prize to head for, leaving the free try.
    void giveUp();
    void endSpin();
    void showButtons();
    void setButtonsTouchable(bool touchable);
    pf::Ref<Container> wheel() const;

    int _prize_number = -1;
    std::array<int, SECTORS> _sectors_array{};
    std::vector<pf::Ref<WlItemView>> _sectorsList;
    bool _canPlay = false;
    pf::Ref<ButtonWithPrice> _btn_buy;
    /// The spin: degrees a frame, whether the speed-up still runs, and the degrees left once the prize is known.
    struct AnimationWheel {
        double speed = 0;
        bool increase = true;
        double angle = 0;
    };
    AnimationWheel _animation_wheel;
    /// The game the manager runs at the build, and its counts by prize index.
    std::string _game_type;
    std::vector<int> _game_data;
    /// The pointer's current flick.
    pf::Ref<pf::Tween> _rotateArrowTween;
    bool _spinning = false;
    pf::Ref<pf::Tween> _speedTween;
    pf::Ref<pf::DelayedCall> _prizeWatch;

    static inline pf::Ref<WheelDialog> _instance;
};

} // namespace hd
