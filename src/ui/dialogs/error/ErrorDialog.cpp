/*
 * Lays a dark backdrop and a fading panel with the text of errorData over the display root or a
 * given parent. errorData has to be filled before showError, which reads it once per call. The
 * backdrop, the panel, its layout bounds and the listener flag live in one static State, so a
 * repeated error reuses them. Both showError and the resize handler place the panel through fit.
 */
#include "ui/dialogs/error/ErrorDialog.h"

#include "modules/Root3d.h"
#include "ui/Container.h"
#include "ui/ToolkitHooks.h"
#include "ui/dialogs/Dialog.h"
#include "ui/panels/LevelLoadingPanel.h"
#include "utils/Dim.h"
#include "utils/Log.h"

#include "platform/display/Juggler.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/Transitions.h"

#include <algorithm>

namespace hd {

ErrorDialog::Reply ErrorDialog::Reply::parse(const Json& error)
{
    return Reply{JsonRead::textAt(error, "error_message")};
}

namespace {

/// The panel, built from its layout class.
class ErrorPanel : public Container {
protected:
    std::string_view parseUIClass() const override { return ErrorDialog::LAYOUT; }
};

struct State {
    pf::Ref<Container> panel;
    pf::Ref<pf::Quad> backdrop;
    pf::Rectangle bounds;
    bool listening = false;
};

State& state()
{
    static State s;
    return s;
}

void place()
{
    State& s = state();
    // The panel is drawn in dialog units like every dialog; on the root one of them is guiScale units.
    const double unit = Dim::guiScale;
    pf::Rectangle bounds{s.bounds.x * unit, s.bounds.y * unit, s.bounds.width * unit, s.bounds.height * unit};
    ErrorDialog::Fit fit = ErrorDialog::fit(bounds, Dim::W_S, Dim::H_S);
    // The bounds given to fit are already in root units, so the panel, drawn in dialog units,
    // needs both the fit scale and guiScale.
    s.panel->setScale(fit.scale * unit);
    s.panel->setPosition(fit.x, fit.y);
}

} // namespace

ErrorDialog::Fit ErrorDialog::fit(const pf::Rectangle& bounds, double width, double height)
{
    Fit fit;
    // A panel that fits keeps scale 1. Bounds 940 by 340 at y 0 on a root of 500 by 400 give
    // min(400 / 400, 500 / 1000) = 0.5, so x is (500 - 470) / 2 = 15 and y is (400 - 170) / 2 =
    // 115.
    if (bounds.height > height || bounds.width > width) {
        fit.scale = std::min(height / (bounds.height + FIT_MARGIN), width / (bounds.width + FIT_MARGIN));
    }
    fit.x = (width - bounds.width * fit.scale) / 2;
    fit.y = (height - bounds.height * fit.scale) / 2 - bounds.y;
    return fit;
}

void ErrorDialog::showError(pf::Sprite* parent)
{
    State& s = state();
    if (LevelLoadingPanel::onScreen) {
        LevelLoadingPanel::getInstance().hideNow();
    }
    // Runs before the root is checked, so the game freezes even when there is nothing to lay the
    // overlay on.
    if (ToolkitHooks::freezeAll) {
        ToolkitHooks::freezeAll();
    }
    if (!parent && !Root3d::exists()) {
        Log::add("ErrorDialog: no display root");
        return;
    }
    // The display root takes its children into its game container.
    auto add = [parent](const pf::Ref<pf::DisplayObject>& object) {
        if (parent) {
            parent->addChild(object);
        } else {
            Root3d::instance().addChild(object);
        }
    };
    if (!s.backdrop) {
        // Two units larger than the root and shifted by -1, so it reaches one unit past each edge.
        s.backdrop = pf::make<pf::Quad>(Dim::W_S + 2, Dim::H_S + 2, 0x000000);
        s.backdrop->setName("ErrorDialogBackdrop");
        s.backdrop->setAlpha(BACKDROP_ALPHA);
        s.backdrop->setPosition(-1, -1);
    }
    add(s.backdrop);
    if (!s.panel) {
        s.panel = pf::make<ErrorPanel>();
        s.panel->setName("ErrorDialog");
        // The gizmo child, where the layout has one, defines the bounds used for placing. They are
        // read before it is removed, and its named entry is cleared so the map no longer refers to
        // the removed object.
        if (pf::Ref<pf::DisplayObject> gizmo = s.panel->child(Dialog::GIZMO)) {
            s.bounds = gizmo->bounds();
            gizmo->removeFromParent(true);
            s.panel->namedChildren()[std::string(Dialog::GIZMO)] = nullptr;
        } else {
            s.bounds = s.panel->bounds();
        }
    }
    s.panel->getChild<pf::TextField>("desc_text")->setText(errorData.error_message);
    add(s.panel);
    place();
    s.panel->setAlpha(0);
    // Drops a fade still running from an earlier error, so two tweens do not drive the same alpha.
    pf::Juggler::main().removeTweens(s.panel.get());
    pf::Juggler::main().tween(s.panel, FADE_TIME, {{"alpha", 1.0}}, pf::Transitions::LINEAR);
    if (!s.listening) {
        s.listening = true;
        ToolkitHooks::resizeSource().addEventListener(ToolkitHooks::RESIZE_RECALCULATION_COMPLETE, &onResizeEvent);
    }
}

void ErrorDialog::onResizeEvent(pf::Event&)
{
    onResize();
}

void ErrorDialog::onResize()
{
    State& s = state();
    if (!s.panel) {
        return;
    }
    place();
    // On a root of 800 by 600 the side is 1.5 * 800 = 1200, placed at -200 and -300, which centres
    // the square over the root.
    double side = BACKDROP_COVER * std::max(Dim::W_S, Dim::H_S);
    s.backdrop->setSize(side, side);
    s.backdrop->setPosition((Dim::W_S - side) / 2, (Dim::H_S - side) / 2);
}

bool ErrorDialog::onScreen()
{
    return state().panel && state().panel->parent();
}

const pf::Ref<Container>& ErrorDialog::panel()
{
    return state().panel;
}

const pf::Ref<pf::Quad>& ErrorDialog::backdrop()
{
    return state().backdrop;
}

void ErrorDialog::resetForTests()
{
    State& s = state();
    // Must come before the state is replaced, because the flag is the record that the listener is
    // attached.
    if (s.listening) {
        ToolkitHooks::resizeSource().removeEventListener(ToolkitHooks::RESIZE_RECALCULATION_COMPLETE, &onResizeEvent);
    }
    if (s.panel) {
        s.panel->removeFromParent();
        s.panel->destruct();
    }
    if (s.backdrop) {
        s.backdrop->removeFromParent();
    }
    s = State{};
    errorData = Reply{};
}

} // namespace hd
