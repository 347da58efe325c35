/*
 * Sells the seed pack that is on sale, through the buy button of the player's social network.
 * show() picks the pack and fills the layout each time it is called, then joins the dialog queue
 * through the base class. onBuy places the order and buyComplete books it, with _pending between
 * them to hold back a second order. When the hide completes, the listener, the shared instance and
 * the layout are released.
 */
#include "ui/dialogs/SeedsSaleDialog.h"

#include "data/User.h"
#include "net/Connection.h"
#include "net/NetworkEvent.h"
#include "net/socialapi/ZelSocApi.h"
#include "ui/buttons/ButtonWithPrice.h"
#include "ui/buttons/DialogHeader.h"
#include "utils/LangManager.h"
#include "utils/Log.h"

#include "platform/display/TextField.h"

#include <cmath>

namespace hd {

namespace {

// Each name is "button_buy_" and a two-letter network key, the same name that show() puts together
// to find the one button to reveal.
constexpr std::string_view BUTTONS[] = {"button_buy_vk", "button_buy_ok", "button_buy_mm"};

/// The badge's frame for each network; other networks keep the layout's.
std::string badgeFrame(std::string_view network)
{
    if (network == "vk") {
        return "3";
    }
    if (network == "ok") {
        return "2";
    }
    if (network == "mm") {
        return "1";
    }
    return {};
}

} // namespace

const pf::Ref<SeedsSaleDialog>& SeedsSaleDialog::getInstance()
{
    if (!_instance) {
        _instance = pf::make<SeedsSaleDialog>();
    }
    return _instance;
}

void SeedsSaleDialog::initDialog()
{
    Dialog::initDialog();
    addMagicRays();
}

void SeedsSaleDialog::show()
{
    _actionPack.reset();
    // The loop does not stop at a match, so with several packs on sale the last one in the list is
    // offered.
    for (const SeedPack& pack : SeedPacksList::getList()) {
        if (pack.action) {
            _actionPack = pack;
        }
    }
    if (!_actionPack) {
        // The packs may have changed while the sale waited its turn.
        Log::e(std::string(NO_PACK));
        giveUpPlace();
        return;
    }
    getChild<pf::TextField>("count_new")->setText(std::to_string(_actionPack->count));
    std::string oldPrice = _actionPack->old_price;
    // Cuts the old price at the first dot or comma: "199.90" becomes "199", and a price with
    // neither stays as it is.
    if (std::size_t dot = oldPrice.find_first_of(".,"); dot != std::string::npos) {
        oldPrice = oldPrice.substr(0, dot);
    }
    getChild<pf::TextField>("price_old")->setText(oldPrice);
    getChild<DialogHeader>("header")->setLabel(LangManager::get("seeds_sale_header"));
    // Only the first two characters count, so any network name that begins with "vk" uses the "vk"
    // badge and button.
    const std::string network = ZelSocApi::network.substr(0, 2);
    if (std::string frame = badgeFrame(network); !frame.empty()) {
        getChild<Container>("sale")->setFrame(frame);
    }
    getChild<pf::TextField>("description_text_1")->setText(LangManager::get("seeds_sale_desc_text_1"));
    getChild<pf::TextField>("description_text_2")->setText(LangManager::get("seeds_sale_desc_text_2"));
    for (std::string_view name : BUTTONS) {
        getChild(name)->setVisible(false);
    }
    // show() can run more than once on the same dialog; without this the earlier listener would
    // stay on and one tap would call onBuy twice.
    if (_buy_btn) {
        _buy_btn->removeEventListener(pf::Event::TRIGGERED, this, &SeedsSaleDialog::onBuy);
    }
    // Null for a network without a button of its own; the dialog then shows with all buy buttons
    // hidden.
    _buy_btn = child<ButtonWithPrice>("button_buy_" + network);
    if (_buy_btn) {
        _buy_btn->setVisible(true);
        _buy_btn->setLabel(LangManager::get("button_buy"));
        _buy_btn->setPrice(_actionPack->price);
        _buy_btn->addEventListener(pf::Event::TRIGGERED, this, &SeedsSaleDialog::onBuy);
    }
    Dialog::show();
}

void SeedsSaleDialog::onBuy()
{
    // One order at a time: a second tap while the store has the order would order the pack again.
    if (_pending || !_actionPack) {
        return;
    }
    _pending = true;
    // The callback is static and holds no reference to the dialog, so it must look at _instance
    // when the answer comes.
    Connection::buyCoinsPack(_actionPack->id, &SeedsSaleDialog::buyComplete);
}

// The purchase is booked for the player whether or not the dialog still exists; only clearing
// _pending and hiding need the instance.
void SeedsSaleDialog::buyComplete()
{
    User::player().buyActionSeedPack();
    Connection::GLOBAL_DISPATCHER().dispatchEventWith(std::string(NetworkEvent::UPDATE_USER));
    Connection::up();
    if (_instance) {
        _instance->_pending = false;
        _instance->hide();
    }
}

void SeedsSaleDialog::onHideCompleteHandler()
{
    // Keeps the object alive past the clearing of _instance, so that destruct() still runs on a
    // living dialog.
    pf::Ref<SeedsSaleDialog> me = self<SeedsSaleDialog>();
    if (_buy_btn) {
        _buy_btn->removeEventListener(pf::Event::TRIGGERED, this, &SeedsSaleDialog::onBuy);
        _buy_btn = nullptr;
    }
    _pending = false;
    Dialog::onHideCompleteHandler();
    if (_instance == me) {
        _instance = nullptr;
    }
    destruct();
}

} // namespace hd
