#pragma once

#include "ui/Container.h"

#include <string>
#include <string_view>

namespace pf {
class Event;
class Image;
} // namespace pf

namespace hd {

class Booster;

/// One tile of the booster row before a level: the booster's icon on a background that says whether the player
/// holds some (with the stock), must buy it first, or has not reached its level yet. A tap on a tile to buy opens the
/// purchase confirmation; the stock update after the purchase makes the tile usable.
class BoosterListItem : public Container {
public:
    static constexpr std::string_view LAYOUT = "assets.GUI_mob::BoosterListItemMobile";
    static constexpr std::string_view DISABLED = "disabled";
    static constexpr std::string_view CAN_USE = "canUse";
    static constexpr std::string_view NEED_TO_BUY = "needToBuy";
    static constexpr std::string_view SELECTED = "selected";
    static constexpr int HINT_SIZE = 20;

    BoosterListItem() : Container(LayoutConfig{}) {}

    void setData(const pf::Ref<Booster>& item);
    /// Takes the stock from the player's boosters: some held is "canUse", none "needToBuy"; a disabled tile stays.
    void update();
    void enable();
    void disable();
    /// Stops listening, frees the icon and the layout.
    void destroy();

    const pf::Ref<Booster>& boosterInfo() const { return booster; }
    pf::Ref<Container> booster_bg() const;
    std::string_view currentState() const { return _currentState; }
    bool isEnabled() const { return _enabled; }

    pf::Ref<Booster> booster;
    /// Stored only; no screen of the phone shows hints.
    std::string hint;
    int hint_size = HINT_SIZE;

protected:
    std::string_view parseUIClass() const override { return LAYOUT; }
    void construct() override;

private:
    void setState(std::string_view state);
    void onTouch(pf::Event& event);
    void onTap();
    void onBoostersUpdated();

    std::string_view _currentState = DISABLED;
    bool _enabled = true;
    bool _pressed = false;
    bool _destroyed = false;
    pf::Ref<pf::Image> _image;
};

/// The phone's tile; the layout is the same in both orientations.
class BoosterListItemMobile : public BoosterListItem {};

} // namespace hd
