/*
 * Implements the calls that work with any hook left empty, the dispatcher for resize events and
 * the clearing of it all.
 */
#include "ui/ToolkitHooks.h"

namespace hd {

pf::EventDispatcher& ToolkitHooks::resizeSource()
{
    static pf::Ref<pf::EventDispatcher> source = pf::make<pf::EventDispatcher>();
    return *source;
}

void ToolkitHooks::sound(std::string_view name)
{
    if (playSound) {
        playSound(name);
    }
}

// An empty hook counts as not on screen, so with neither filled nothing is held back.
bool ToolkitHooks::holdsDialogsBack()
{
    return (curtainOnScreen && curtainOnScreen()) || (tutorialOnScreen && tutorialOnScreen());
}

void ToolkitHooks::reset()
{
    playSound = nullptr;
    freezeAll = nullptr;
    unfreezeAll = nullptr;
    dispEvent = nullptr;
    curtainOnScreen = nullptr;
    tutorialOnScreen = nullptr;
    tutorialFullScreenStep = nullptr;
    setDialogActive = nullptr;
    closeWindow = nullptr;
    clearQueueWindows = nullptr;
    pauseTimeForHelper = nullptr;
    deactivateManualBooster = nullptr;
    removeSocNetworkButton = nullptr;
    coverWithSocNetworkButton = nullptr;
    socNetworkPanel = nullptr;
    updateBtnsFrames = nullptr;
    networkLanguage = nullptr;
    checkNetwork = nullptr;
    // Only the listeners go; the dispatcher itself lives on, so references to it stay valid.
    resizeSource().removeEventListeners();
}

} // namespace hd
