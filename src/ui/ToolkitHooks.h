#pragma once

#include "platform/core/EventDispatcher.h"

#include <any>
#include <functional>
#include <string>
#include <string_view>

namespace pf {
class DisplayObject;
}

namespace hd {

class Dialog;

/// What the toolkit asks of the classes around it that are built elsewhere in the game: the screen switcher, the
/// sound manager, the loading curtain, the tutorial overlay, the start-window scheduler and the level session. Each
/// owner fills its hooks when it starts; an empty hook means that its owner is not there, and the toolkit goes on
/// without it (nothing is frozen, no sound plays, nothing holds a dialog back).
struct ToolkitHooks {
    /// The application sends Main's RESIZE_RECALCULATION_COMPLETE here after each resize; dialogs listen to it.
    static pf::EventDispatcher& resizeSource();
    static constexpr std::string_view RESIZE_RECALCULATION_COMPLETE = "resize_recalculation_complete";

    // The sound manager: plays a sound of the catalogue by name.
    static inline std::function<void(std::string_view)> playSound;

    // The screen switcher: freezes and unfreezes the screens under a dialog, and sends a GuiEvent on its bus.
    static inline std::function<void()> freezeAll;
    static inline std::function<void()> unfreezeAll;
    static inline std::function<void(const std::string& type, std::any param)> dispEvent;

    // What holds a dialog back: the loading curtain and the tutorial overlay on screen.
    static inline std::function<bool()> curtainOnScreen;
    static inline std::function<bool()> tutorialOnScreen;
    /// The tutorial overlay is at its step about the full-screen switch.
    static inline std::function<bool()> tutorialFullScreenStep;

    // The start-window scheduler.
    static inline std::function<void(bool)> setDialogActive;
    static inline std::function<void(Dialog&)> closeWindow;
    static inline std::function<void()> clearQueueWindows;

    // The level session under the shadow: holds a timed level's clock, and calls off a booster being aimed.
    static inline std::function<void(bool)> pauseTimeForHelper;
    static inline std::function<void()> deactivateManualBooster;

    // The shared social-network widgets: the connect button that hides with every dialog, and the chooser panel
    // that layouts with a part for it receive.
    static inline std::function<void()> removeSocNetworkButton;
    /// Lays the shared connect button over the dialog's part (which it hides) and opens its network choices; the part
    /// comes back when a network has started.
    // TODO: the network chooser installs this once its shared connect button exists.
    static inline std::function<void(Dialog& parent, std::string_view target)> coverWithSocNetworkButton;
    static inline std::function<pf::Ref<pf::DisplayObject>()> socNetworkPanel;
    /// Refreshes the frames of the network buttons on the chooser panel on screen (the title's, else the map panel's).
    static inline std::function<void()> updateBtnsFrames;

    /// The connectivity check: calls back once with whether the game's host answered. Empty: the server link's own
    /// check (NetworkChecker).
    static inline std::function<void(std::function<void(bool)>)> checkNetwork;

    /// The active network's language code; "" without a network.
    static inline std::function<std::string()> networkLanguage;

    // Calls that are safe whatever is filled in.
    static void sound(std::string_view name);
    static bool holdsDialogsBack();

    /// Empties every hook; for tests.
    static void reset();
};

} // namespace hd
