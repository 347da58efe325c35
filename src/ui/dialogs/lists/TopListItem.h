#pragma once

#include "ui/Container.h"
#include "ui/dialogs/lists/FriendData.h"

#include <string_view>

namespace pf {
class Tween;
}

namespace hd {

/// One row of a level's top list: the friend's name, picture and score on the level, and a heart that sends the
/// friend a life. The player's own row, and a friend already sent a life, carry a dimmed heart; a tap on it only says
/// so. Releasing an enabled heart (wherever the finger ends) sends TRIGGERED from the row, not bubbling.
class TopListItem : public Container {
public:
    static constexpr std::string_view LAYOUT = "TopListItemMobile";
    static constexpr std::string_view DISABLED = "1";
    static constexpr std::string_view UNSELECTED = "2";
    static constexpr std::string_view SELECTED = "3";
    static constexpr double PRESSED_SCALE = 0.8;
    static constexpr double PRESS_TIME = 0.1;
    static constexpr double DISABLED_ALPHA = 0.6;

    TopListItem();

    /// A row filled with the record; the index is not used.
    static pf::Ref<TopListItem> factory(const FriendData& record, int index = 0);

    void setData(const FriendData& record);
    const FriendData& friendData() const { return _friendData; }

    bool enabled() const { return _enabled; }
    /// Also takes the friend out of the shared selection.
    void setEnabled(bool value);
    bool selected() const;
    /// Only while enabled.
    void setSelected(bool value);

    /// Whether the heart can send a life: never on the player's row, nor to a friend already sent one.
    void checkSentAndUpdate();
    void destroy();
    void destruct() override;

    pf::Ref<pf::DisplayObject> heart() const { return _heart; }

protected:
    std::string_view parseUIClass() const override { return LAYOUT; }
    void construct() override;

private:
    void onTouch(pf::Event& event);
    void drawHeart();

    bool _enabled = true;
    /// Kept for a heart that would act only at the end of a touch; a release always acts.
    bool callOnTouchEnd = false;
    bool _online = false;
    /// Kept, not read.
    bool _zzz = false;
    FriendData _friendData;
    /// Kept for a heart that is mid-tween; the press tween tw says so.
    bool heartTweened = false;
    bool _listening = false;
    bool _destroyed = false;
    pf::Ref<pf::DisplayObject> _heart;
    double heartXScale = 1;
    double heartYScale = 1;
    double heartX = 0;
    double heartY = 0;
    pf::Ref<pf::Tween> tw;
};

} // namespace hd
