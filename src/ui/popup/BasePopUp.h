#pragma once

#include "ui/dialogs/Dialog.h"

namespace hd {

/// A small window that opens at once over whatever is on screen, dialogs included, outside the dialog queue: the
/// popup slot names the one shown last, its shadow comes up without a fade, and it leaves upward. Its hide completes
/// on its own: nothing is announced, the queue is untouched, and the popup is released.
class BasePopUp : public Dialog {
public:
    explicit BasePopUp(LayoutConfig config = {}) : Dialog(std::move(config)) {}

    void show() override;
    void hide() override;

protected:
    /// The popup's own completion; subclasses run their clean-up and call it.
    void onHideCompleteHandler() override;
    /// A lesson's dark layer would lie over the popup, out of reach of its buttons and the back key: while a lesson
    /// is on screen the show is put off and tried again until the lesson has gone. True when it was put off.
    bool showAfterLesson();
    /// Recentres the popup at once, and once more when its slide-in ends: the slide heads for the centre of the
    /// screen as it was when the popup was shown.
    void onResize() override;

private:
    void onSlideInComplete();
    void onPopupHidden();
    bool _waitingForLesson = false;
    bool _slidingIn = false;
    bool _turnedWhileSliding = false;
};

} // namespace hd
