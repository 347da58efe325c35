#pragma once

#include "ui/dialogs/Dialog.h"

#include <functional>
#include <string>

namespace hd {

/// The least form shared by the dialogs around a level's end while their own layouts are still to come: a one-line
/// message in the queue, whose choices run on their own after a while.
// TODO: each level-flow dialog gets its own layout, buttons and pictures; this base then goes.
class NoticeDialog : public Dialog {
public:
    static constexpr std::string_view LAYOUT = "ui.flash::CustomPopup";
    /// How long a notice stays before it closes or chooses for the player.
    static constexpr double STAY_MS = 1500;

protected:
    std::string_view parseUIClass() const override { return LAYOUT; }
    void onShowCompleteHandler() override;
    void onHideCompleteHandler() override;

    /// Writes the text of the language key (with its values) into the message.
    void setMessage(const std::string& text);
    /// Runs after the show has ended; for the subclasses' timers.
    virtual void afterShown() {}
    /// Runs the call after ms unless the dialog has gone by then, and with onlyWhileShown unless it has begun to hide.
    void after(double ms, std::function<void(NoticeDialog&)> call, bool onlyWhileShown = true);
    /// Closes as the close button would.
    void close() { onCloseTriggeredHandler(); }
};

} // namespace hd
