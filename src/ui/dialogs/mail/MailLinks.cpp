/*
 * Assigns lambdas to static callback slots of other modules. Each looks its dialog up only when
 * called, so install itself makes no dialog.
 */
#include "ui/dialogs/mail/MailLinks.h"

#include "data/RecordLinks.h"
#include "managers/StartWindowsManager.h"
#include "net/ConnectionLinks.h"
#include "ui/dialogs/mail/MailDialog.h"
#include "ui/dialogs/roadblock/RoadBlockDialog.h"
#include "ui/dialogs/roadblock/RoadBlockDialogFriend.h"
#include "ui/gifts/GiftContentDialog.h"
#include "ui/panels/MapPanelLinks.h"

namespace hd {

void MailLinks::install()
{
    MapPanelLinks::showMail = [] { MailDialog::getInstance()->show(); };
    MapPanelLinks::mailDialog = []() -> pf::EventDispatcher* { return MailDialog::getInstance().get(); };
    StartWindowsManager::Links::showers["MailDialog"] = [] { MailDialog::getInstance()->show(); };
    // The exists check keeps a change in the gifts from asking for a mailbox when there is none.
    RecordLinks::giftsChanged = [] {
        if (MailDialog::exists()) {
            MailDialog::getInstance()->dispatchEventWith(std::string(pf::Event::CHANGE));
        }
    };
    RecordLinks::showGiftContent = [](const Json& content) {
        pf::make<GiftContentDialog>(GiftContent::parse(content))->showShifted();
    };
    ConnectionLinks::setRoadBlockDelayShow = [] { RoadBlockDialogFriend::delayShow = true; };
}

// Only the dialogs' static state is reset here; the slots filled by install stay assigned.
void MailLinks::forget()
{
    MailDialog::resetForTests();
    RoadBlockDialog::resetForTests();
    RoadBlockDialogFriend::resetForTests();
}

} // namespace hd
