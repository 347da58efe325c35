#include "ui/popup/BasePopUp.h"
#include "ui/effects/MagicRays.h"

#include "ui/ToolkitHooks.h"
#include "utils/Dim.h"

#include "platform/core/Bind.h"
#include "platform/core/Timer.h"
#include "platform/display/Juggler.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Transitions.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace hd {

namespace {

constexpr double POPUP_SHADOW_SIDE = 100;

} // namespace

void BasePopUp::show()
{
    _onScreen = true;
    const pf::Rectangle& r = Dim::guiRect;
    setX((r.width - _dialogBounds.width) / 2);
    double target = std::trunc((r.height - _dialogBounds.height) / 2);
    popup() = self<Dialog>();
    setVisible(true);
    setAlpha(0);
    setY(target - r.height);
    pf::Juggler::main().removeTweens(this);
    _slidingIn = true;
    _turnedWhileSliding = false;
    pf::Juggler::main().tween(self<BasePopUp>(), SHOW_TIME, {{"alpha", 1}, {"y", target}},
                              pf::Transitions::EASE_OUT_BACK, 0, pf::weak(this, &BasePopUp::onSlideInComplete));
    ensureShadow(POPUP_SHADOW_SIDE);
    // A dialog's fade of the shadow, in or out, would undo the popup's shade.
    clock().removeTweens(_shadow.get());
    _shadow->setAlpha(SHADOW_ALPHA);
    coverWithShadow();
    if (ToolkitHooks::freezeAll) {
        ToolkitHooks::freezeAll();
    }
    listenToResizes(true);
    layer()->addChild(_shadow);
    layer()->addChild(self<BasePopUp>());
    onShow();
}

void BasePopUp::onSlideInComplete()
{
    _slidingIn = false;
    if (std::exchange(_turnedWhileSliding, false)) {
        // Turned during the slide: its end is the old screen's centre, where the buttons may lie off the new one.
        centre();
    }
    onShowCompleteHandler();
}

void BasePopUp::onResize()
{
    Dialog::onResize();
    if (_slidingIn) {
        _turnedWhileSliding = true;
    }
}

bool BasePopUp::showAfterLesson()
{
    if (!ToolkitHooks::tutorialOnScreen || !ToolkitHooks::tutorialOnScreen()) {
        return false;
    }
    if (!_waitingForLesson) {
        _waitingForLesson = true;
        pf::Timer::after(CURTAIN_RETRY_MS, pf::weak(this, [](BasePopUp& popup) {
                             popup._waitingForLesson = false;
                             popup.show();
                         }));
    }
    return true;
}

void BasePopUp::hide()
{
    if (!_onScreen) {
        return;
    }
    _onScreen = false;
    _slidingIn = false;
    _turnedWhileSliding = false;
    if (_magicRays) {
        _magicRays->hide();
    }
    pf::Juggler::main().removeTweens(this);
    pf::Juggler::main().tween(self<BasePopUp>(), HIDE_TIME, {{"alpha", 0}, {"y", y() - Dim::H_S}},
                              pf::Transitions::EASE_IN, 0, pf::weak(this, &BasePopUp::onPopupHidden));
}

void BasePopUp::onPopupHidden()
{
    pf::Ref<BasePopUp> me = self<BasePopUp>();
    listenToResizes(false);
    pf::Juggler::main().removeTweens(this);
    setVisible(false);
    removeFromParent();
    if (_shadow) {
        _shadow->removeFromParent();
    }
    const pf::Ref<pf::Sprite>& dialogLayer = layer();
    bool othersShown = !queue().empty() || (popup() && popup() != me);
    if (_shadow && othersShown && dialogLayer->numChildren() > 0) {
        // What is still on screen stays above its shadow.
        dialogLayer->addChildAt(_shadow, dialogLayer->numChildren() - 1);
    }
    if (popup() == me) {
        popup() = nullptr;
    }
    onHideCompleteHandler();
}

void BasePopUp::onHideCompleteHandler()
{
    // While the shadow stays for a dialog or another popup, the screens beneath it stay frozen.
    if (ToolkitHooks::unfreezeAll && !(_shadow && _shadow->parent())) {
        ToolkitHooks::unfreezeAll();
    }
    // A popup is built anew for each showing, so it leaves the list of built dialogs, where it would pile up.
    auto& created = createdDialogs();
    pf::Ref<Dialog> me = self<Dialog>();
    created.erase(std::remove(created.begin(), created.end(), me), created.end());
    destruct();
}

} // namespace hd
