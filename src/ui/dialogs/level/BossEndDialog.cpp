/*
 * Gives boss end dialogs a single way out and a hide that lets the top players leave first.
 * takeWayOut() locks the dialog and switches touch off, and the panel's exit then leads to the
 * base hide.
 */
#include "ui/dialogs/level/BossEndDialog.h"

#include "platform/core/Bind.h"
#include "platform/core/Timer.h"
#include "platform/display/TextField.h"

namespace hd {

void BossEndDialog::setText(std::string_view part, const std::string& text) const
{
    if (auto field = child<pf::TextField>(part)) {
        field->setText(text);
    }
}

void BossEndDialog::after(double ms, std::function<void()> call)
{
    // Bound weakly: if the dialog is gone when the time is up, the call is dropped.
    pf::Timer::after(ms, pf::weak(this, [call = std::move(call)](BossEndDialog&) { call(); }));
}

bool BossEndDialog::takeWayOut()
{
    if (_leaving || hiding()) {
        return false;
    }
    _leaving = true;
    setTouchable(false);
    return true;
}

void BossEndDialog::onCloseTriggeredHandler()
{
    if (!takeWayOut()) {
        return;
    }
    Dialog::onCloseTriggeredHandler();
}

void BossEndDialog::onShowCompleteHandler()
{
    afterShown();
    Dialog::onShowCompleteHandler();
    // A way out taken before the show finished stays locked, even if the base handler turned touch
    // on.
    if (_leaving) {
        setTouchable(false);
    }
}

void BossEndDialog::hide()
{
    setTouchable(false);
    if (!topPlayers.shown()) {
        Dialog::hide();
        return;
    }
    // The qualified call matters: a plain hide() would come back to this override.
    topPlayers.leave(pf::weak(this, [](BossEndDialog& self) { self.Dialog::hide(); }), true);
}

void BossEndDialog::onResize()
{
    Dialog::onResize();
    topPlayers.onResize(*this);
}

void BossEndDialog::onHideCompleteHandler()
{
    // Keeps the dialog alive until destruct() has run.
    pf::Ref<BossEndDialog> me = self<BossEndDialog>();
    topPlayers.drop();
    Dialog::onHideCompleteHandler();
    destruct();
}

} // namespace hd
