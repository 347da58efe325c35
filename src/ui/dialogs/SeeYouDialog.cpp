/*
 * Asks the player to confirm leaving: initDialog fills the texts and wires the leave button, which
 * hands over to the quit hook.
 */
#include "ui/dialogs/SeeYouDialog.h"

#include "ui/buttons/Button.h"
#include "ui/buttons/DialogHeader.h"
#include "utils/LangManager.h"

#include "platform/display/TextField.h"

namespace hd {

const pf::Ref<SeeYouDialog>& SeeYouDialog::getInstance()
{
    if (!_instance) {
        _instance = pf::make<SeeYouDialog>();
    }
    return _instance;
}

void SeeYouDialog::initDialog()
{
    Dialog::initDialog();
    getChild<DialogHeader>("header")->setLabel(LangManager::get("pause"));
    getChild<pf::TextField>("tfText")->setText(LangManager::get("closetitle"));
    auto leave = getChild<Button>("btnShare");
    leave->setLabel(LangManager::get("closebtn"));
    leave->addEventListener(pf::Event::TRIGGERED, this, &SeeYouDialog::onLeave);
}

// With no quit hook set, a tap on the leave button does nothing and the dialog stays open.
void SeeYouDialog::onLeave()
{
    if (quit) {
        quit();
    }
}

} // namespace hd
