#pragma once

#include "ui/dialogs/Dialog.h"
#include "ui/dialogs/lists/TopListSlot.h"

#include <functional>
#include <string>
#include <string_view>

namespace hd {

/// What the boss loss and results dialogs share: texts by part name, a timed completion after the first show, the
/// holder of the friends' top list and a latch that lets only the first way out (a button or the close button) act.
class BossEndDialog : public Dialog {
public:
    /// A way out was taken: the buttons and the close button do nothing more.
    bool leaving() const { return _leaving; }

    /// The layout's bounds with the room for the top list.
    pf::Rectangle dialogBounds() const override { return TopListSlot::widened(Dialog::dialogBounds()); }
    /// The top list slides out and fades back first, then the dialog leaves; it takes no more taps meanwhile.
    void hide() override;
    const TopListSlot& topList() const { return topPlayers; }

protected:
    void setText(std::string_view part, const std::string& text) const;
    /// Runs call ms after now, unless the dialog is gone by then.
    void after(double ms, std::function<void()> call);
    /// Takes the way out when none was taken yet.
    bool takeWayOut();
    void onCloseTriggeredHandler() override;
    void onHideCompleteHandler() override;
    void onShowCompleteHandler() override;
    /// Between the show animation's end and the base handling.
    virtual void afterShown() = 0;
    /// A turn swaps the top list for the other orientation's variant.
    void onResize() override;

    TopListSlot topPlayers;

private:
    bool _leaving = false;
};

} // namespace hd
