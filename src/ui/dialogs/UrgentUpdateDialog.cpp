/*
 * Fills the forced-update dialog and sends the player to the store's page. showDialog raises
 * needUpdate, takes the link from Connection and shows the dialog; the button opens that link and
 * leaves the dialog up, so the player can tap again.
 */
#include "ui/dialogs/UrgentUpdateDialog.h"

#include "net/Connection.h"
#include "ui/buttons/Button.h"
#include "utils/LangManager.h"
#include "utils/Log.h"

#include "platform/device/DeviceServices.h"
#include "platform/device/IUrlOpener.h"
#include "platform/display/TextField.h"

namespace hd {

const pf::Ref<UrgentUpdateDialog>& UrgentUpdateDialog::getInstance()
{
    if (!_instance) {
        _instance = pf::make<UrgentUpdateDialog>();
    }
    return _instance;
}

void UrgentUpdateDialog::resetForTests()
{
    _instance = nullptr;
    needUpdate = false;
}

void UrgentUpdateDialog::initDialog()
{
    Dialog::initDialog();
    getChild<pf::TextField>("update_text_1")->setText(LangManager::get("update_now_title_1"));
    getChild<pf::TextField>("update_text_2")->setText(LangManager::get("update_now_title_2"));
    auto update = getChild<Button>("btnPlay");
    update->setLabel(LangManager::get("update_now_button"));
    update->addEventListener(pf::Event::TRIGGERED, this, &UrgentUpdateDialog::onUpdate);
}

void UrgentUpdateDialog::showDialog()
{
    needUpdate = true;
    _link = Connection::STORE_LINK;
    show();
}

void UrgentUpdateDialog::onUpdate()
{
    // The dialog stays: the game cannot go on with this version.
    pf::Ref<pf::IUrlOpener> opener = pf::DeviceServices::urlOpener();
    // The order of the tests matters: open is reached only with an opener present and a link that
    // is not empty. A missing opener, an empty link and a failed open all end in the same log
    // entry.
    if (!opener || _link.empty() || !opener->open(_link)) {
        Log::add("UrgentUpdateDialog: the store's page did not open", _link);
    }
}

} // namespace hd
