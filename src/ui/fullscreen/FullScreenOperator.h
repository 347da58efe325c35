#pragma once

#include "platform/core/Object.h"

namespace pf {
class Event;
}

namespace hd {

class Button;

/// A full-screen switch bound to one button: a touch on it (once the finger lifts anywhere) toggles the window
/// between full screen and its normal state and shows the button selected in full screen.
class FullScreenOperator {
public:
    /// Makes the button the switch, in place of the one before.
    static void addSwitcher(const pf::Ref<Button>& button);
    static void removeSwitcher(const pf::Ref<Button>& button);
    static pf::Ref<Button> switcher();
};

} // namespace hd
