#pragma once

#include "ui/dialogs/Dialog.h"

#include <string_view>

namespace hd {

class RoadBlockFriendItem;

/// The notice that a friend has opened the road to the next location, with that friend's picture and a button that
/// tells the player's wall about it.
class RoadBlockDialogFriend : public Dialog {
public:
    static constexpr std::string_view LAYOUT = "RoadBlockDialogFriend";

    static const pf::Ref<RoadBlockDialogFriend>& getInstance();
    static bool exists() { return static_cast<bool>(_instance); }
    static void resetForTests();

    /// Set when a reply says a friend opened the road; the start sequence after the map's resources reads it.
    static inline bool delayShow = false;

    /// Shows the notice with the friend who helped at the level before the player's.
    void initAndShow();

    const pf::Ref<RoadBlockFriendItem>& friendItem() const { return _friendItem; }

protected:
    std::string_view parseUIClass() const override { return LAYOUT; }
    void onHideCompleteHandler() override;

private:
    void onShare();

    pf::Ref<RoadBlockFriendItem> _friendItem;
    bool _shareArmed = false;
    static inline pf::Ref<RoadBlockDialogFriend> _instance;
};

} // namespace hd
