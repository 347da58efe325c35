/*
 * Holds at most one friends' list panel for a dialog and moves it through opening, turning and
 * leaving. open and onResize fill the slot; leave and drop empty it before they start the panel's
 * own removal, so calls made meanwhile find no list.
 */
#include "ui/dialogs/lists/TopListSlot.h"

#include "ui/dialogs/Dialog.h"
#include "ui/dialogs/lists/TopFriendsPanel.h"
#include "utils/Dim.h"

namespace hd {

pf::Rectangle TopListSlot::widened(pf::Rectangle bounds)
{
    if (Dim::isPortrait()) {
        bounds.height += ROOM_PORTRAIT;
    } else {
        bounds.width += ROOM_LANDSCAPE;
    }
    return bounds;
}

bool TopListSlot::shown() const
{
    // A panel can be destroyed while the slot still holds it, so holding a reference is not
    // enough.
    return _panel && !_panel->destroyed();
}

void TopListSlot::open(Dialog& dialog, int levelId, int newScore, bool afterLevel)
{
    auto holder = dialog.child<pf::DisplayObjectContainer>("top_holder");
    if (!holder) {
        return;
    }
    // Comes after the holder check: a dialog without the holder keeps the list it had.
    drop();
    _panel = TopFriendsPanel::factory(levelId, newScore, afterLevel);
    holder->addChild(_panel);
    _panel->show(dialog);
}

void TopListSlot::onResize(Dialog& dialog)
{
    if (!shown()) {
        return;
    }
    // The panel's class tells its orientation, so a resize that keeps the orientation changes
    // nothing.
    const bool portraitKind = dynamic_cast<TopFriendsPanelMobilePort*>(_panel.get()) != nullptr;
    if (portraitKind != Dim::isPortrait()) {
        _panel = TopFriendsPanel::replace(_panel, &dialog);
    }
}

void TopListSlot::leave(std::function<void()> then, bool fadeBack)
{
    if (!shown()) {
        _panel = nullptr;
        if (then) {
            then();
        }
        return;
    }
    pf::Ref<TopFriendsPanel> panel = std::move(_panel);
    _panel = nullptr;
    // The callback owns the panel, which keeps it alive through the slide and the fade after the
    // slot has let go.
    panel->hideWithTween([panel, fadeBack, then = std::move(then)] {
        if (fadeBack) {
            panel->smartHide(then);
        } else if (then) {
            then();
        }
    });
}

void TopListSlot::drop()
{
    if (!_panel) {
        return;
    }
    pf::Ref<TopFriendsPanel> panel = std::move(_panel);
    _panel = nullptr;
    panel->removeFromParent(true);
    panel->hide();
}

} // namespace hd
