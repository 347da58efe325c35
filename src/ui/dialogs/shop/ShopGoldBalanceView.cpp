/*
 * Shows the player's gold and keeps it current, and fills the tile of one gold pack. The balance
 * view reads the coins once while it is being built and again on each UPDATE_USER event from the
 * global dispatcher, until destruct takes the listener off. Its add button hides the level loading
 * panel and opens the gold popup. The pack tile is filled by setData and listens to nothing.
 */
#include "ui/dialogs/shop/ShopGoldBalanceView.h"

#include "data/SeedPacksList.h"
#include "data/User.h"
#include "net/Connection.h"
#include "net/NetworkEvent.h"
#include "ui/buttons/Button.h"
#include "ui/panels/LevelLoadingPanel.h"
#include "ui/popup/seeds/BuySeedsPopup.h"
#include "utils/LangManager.h"
#include "utils/Log.h"

#include "platform/core/Event.h"
#include "platform/display/TextField.h"

namespace hd {

namespace {

void setText(const Container& owner, std::string_view part, const std::string& text)
{
    if (auto field = owner.child<pf::TextField>(part)) {
        field->setText(text);
    }
}

} // namespace

ShopGoldBalanceView::ShopGoldBalanceView() = default;

void ShopGoldBalanceView::construct()
{
    Container::construct();
    hint = LangManager::get("seeds");
    setText(*this, "txt", LangManager::get("available_text"));
    updateUserSeeds();
    if (auto add = child<Button>("btnAdd")) {
        add->addEventListener(pf::Event::TRIGGERED, this, &ShopGoldBalanceView::onAdd);
    }
    Connection::GLOBAL_DISPATCHER().addEventListener(std::string(NetworkEvent::UPDATE_USER), this,
                                                     &ShopGoldBalanceView::updateUserHandler);
    // Records that the dispatcher holds a listener for this view, so destruct removes it once and
    // skips the removal if construct never ran.
    _listening = true;
}

void ShopGoldBalanceView::updateUserSeeds()
{
    setText(*this, "tfTime", std::to_string(User::player().coins()));
}

void ShopGoldBalanceView::updateUserHandler(pf::Event&)
{
    updateUserSeeds();
}

void ShopGoldBalanceView::onAdd()
{
    LevelLoadingPanel::getInstance().hideWithoutCook();
    BuySeedsPopup::instance()->show();
}

void ShopGoldBalanceView::removeListenerFromBtn()
{
    if (auto add = child<Button>("btnAdd")) {
        add->removeEventListener(pf::Event::TRIGGERED, this, &ShopGoldBalanceView::onAdd);
    }
}

void ShopGoldBalanceView::destruct()
{
    if (_listening) {
        Connection::GLOBAL_DISPATCHER().removeEventListener(std::string(NetworkEvent::UPDATE_USER), this,
                                                            &ShopGoldBalanceView::updateUserHandler);
        _listening = false;
    }
    // The button is looked up among the children, so its listener comes off while they are still
    // in place, before Container::destruct.
    removeListenerFromBtn();
    _parentDialog.reset();
    Container::destruct();
}

void ShopSeedsItem::setData(const SeedPack& pack, int discount)
{
    if (auto icons = child<Container>("packIcons")) {
        icons->setFrame(pack.icon_name);
        if (!icons->hasFrame(pack.icon_name)) {
            Log::e("No icon for icon_name:", pack.icon_name);
        }
    }
    setText(*this, "itemName", LangManager::get(pack.title));
    setText(*this, "count", std::to_string(pack.count));
    if (auto badge = child<Container>("discount")) {
        // A discount of 20 shows "-20%"; zero or less hides the badge and empties its text.
        badge->setVisible(discount > 0);
        setText(*badge, "percent", discount > 0 ? "-" + std::to_string(discount) + "%" : "");
    }
    hint = LangManager::get("seeds");
}

} // namespace hd
