#pragma once

#include "platform/core/Geometry.h"
#include "platform/core/Object.h"

#include <functional>

namespace hd {

class Dialog;
class TopFriendsPanel;

/// The friends' top list as a level dialog holds it in its "top_holder": made once the dialog has appeared, swapped
/// for the other orientation's variant on a turn (with the same level, new score and flag, placed at once), slid out
/// before the dialog leaves and taken down at the latest when the dialog's hide has ended.
class TopListSlot {
public:
    /// Room the dialog keeps for the list: under it in portrait, beside it in landscape.
    static constexpr double ROOM_PORTRAIT = 455;
    static constexpr double ROOM_LANDSCAPE = 546;
    /// The bounds widened by that room for the current orientation.
    static pf::Rectangle widened(pf::Rectangle bounds);

    /// Makes the list for the level in the dialog's "top_holder" and slides it in; nothing without that part.
    void open(Dialog& dialog, int levelId, int newScore = 0, bool afterLevel = false);
    /// After a turn: a list of the other orientation's variant is replaced.
    void onResize(Dialog& dialog);
    /// Slides the list out and takes it down, then runs then; with fadeBack the list's fade (FADE_TIME) comes
    /// between. Without a list then runs at once.
    void leave(std::function<void()> then, bool fadeBack = false);
    /// Takes the list down at once.
    void drop();

    const pf::Ref<TopFriendsPanel>& panel() const { return _panel; }
    /// A list is held and not yet taken down.
    bool shown() const;

private:
    pf::Ref<TopFriendsPanel> _panel;
};

} // namespace hd
