/*
 * Writes the notice's message, starts the subclasses' timers once the show has ended, and destroys
 * the dialog after its hide.
 */
#include "ui/dialogs/level/NoticeDialog.h"

#include "platform/core/Bind.h"
#include "platform/core/Timer.h"
#include "platform/display/TextField.h"

namespace hd {

void NoticeDialog::setMessage(const std::string& text)
{
    if (auto field = child<pf::TextField>("text")) {
        field->setText(text);
    }
}

void NoticeDialog::onShowCompleteHandler()
{
    Dialog::onShowCompleteHandler();
    afterShown();
}

void NoticeDialog::onHideCompleteHandler()
{
    // Holds the dialog until destruct has run.
    pf::Ref<NoticeDialog> me = self<NoticeDialog>();
    Dialog::onHideCompleteHandler();
    destruct();
}

void NoticeDialog::after(double ms, std::function<void(NoticeDialog&)> call, bool onlyWhileShown)
{
    pf::Timer::after(ms, pf::weak(this, [call = std::move(call), onlyWhileShown](NoticeDialog& self) {
                         // Tested when the timer fires: with onlyWhileShown, a notice closed after
                         // 1000 of 1500 ms makes no call.
                         if (!onlyWhileShown || (self.onScreen() && !self.hiding())) {
                             call(self);
                         }
                     }));
}

} // namespace hd
