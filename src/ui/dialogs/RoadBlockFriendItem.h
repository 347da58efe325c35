#pragma once

#include "ui/Container.h"

#include <functional>

namespace hd {

class Dialog;
class SocApiUser;

/// A friend slot: a frame with a place for a picture ("avatar_holder"), a "+" ("plus_btn") and a VIP sticker
/// ("vip_sticker"). Made without data it is an empty slot, as the bottom friends bar uses it. Filled with setData it
/// shows the friend's picture, or, without a friend, a "+" that asks friends to open the location; while the player
/// has no friends left to invite it is dimmed and does nothing.
class RoadBlockFriendItem : public Container {
public:
    static constexpr std::string_view LAYOUT = "RoadBlockFriendItemMobile";
    static constexpr double DIMMED_ALPHA = 0.5;

    RoadBlockFriendItem() : Container(LayoutConfig{}) {}
    ~RoadBlockFriendItem() override;

    /// Fills the slot; friendProfile may be null. parentDialog is hidden when the "+" is used.
    void setData(Dialog* parentDialog, const pf::Ref<SocApiUser>& friendProfile);
    const pf::Ref<SocApiUser>& friendProfile() const { return _friend; }
    void destruct() override;

    /// Brings up the dialog that asks friends to open the location; the friend pickers install it.
    static inline std::function<void()> showOpenLocationRequest;

protected:
    std::string_view parseUIClass() const override { return LAYOUT; }

private:
    void onPlus(pf::Event& event);

    Dialog* _parentDialog = nullptr;
    pf::Ref<SocApiUser> _friend;
    bool _plusArmed = false;
};

/// The phone's slot, with the same layout.
class RoadBlockFriendItemMobile : public RoadBlockFriendItem {
protected:
    std::string_view parseUIClass() const override { return LAYOUT; }
};

} // namespace hd
