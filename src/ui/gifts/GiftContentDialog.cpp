/*
 * Turns the answer to an opened gift into key and count texts, shows them as tiles set side by
 * side, and lets one button thank the sender and lead on to the shop. _thanksArmed tells whether
 * the button's listener is attached, so the tap and the hiding can each take it off without doing
 * it twice. From initDialog on the dialog holds a reference to itself, and the end of
 * onHideCompleteHandler drops it.
 */
#include "ui/gifts/GiftContentDialog.h"

#include "net/socialapi/Networks/SocApiNetwork.h"
#include "net/socialapi/ZelSocApi.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "ui/buttons/Button.h"
#include "ui/buttons/DialogHeader.h"
#include "ui/dialogs/shop/ShopDialog.h"
#include "ui/gifts/GiftContentItemView.h"
#include "utils/LangManager.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace hd {

GiftContent GiftContent::parse(const Json& content)
{
    GiftContent parsed;
    parsed.sender = JsonRead::textAt(content, "sender");
    const Json* items = JsonRead::find(content, "content");
    // Without a usable "content" the sender is still kept, so the dialog can offer thanks even
    // with an empty row.
    if (items == nullptr || !items->is_object()) {
        return parsed;
    }
    for (const auto& [key, count] : items->items()) {
        // A count sent as the number 5 and one sent as the string "5" both become the text 5;
        // dump() alone would leave the quotes on the string.
        parsed.items.emplace_back(key, count.is_string() ? count.get<std::string>() : count.dump());
    }
    return parsed;
}

GiftContentDialog::GiftContentDialog(GiftContent content) : _content(std::move(content))
{
    setName("GiftContentDialog");
}

GiftContentDialog::~GiftContentDialog() = default;

void GiftContentDialog::initDialog()
{
    Dialog::initDialog();
    _self = self<GiftContentDialog>();
    if (auto header = child<DialogHeader>("header")) {
        header->setLabel(LangManager::get("ny_gift_header"));
    }
    if (auto title = child<pf::TextField>("tittle")) {
        title->setText(LangManager::get("ny_gift_opened_title"));
    }
    if (auto ok = child<Button>("okBtn")) {
        ok->setLabel(LangManager::get(_content.sender.empty() ? "new_year31_dialog_button" : "ny_thanks_button"));
        if (!_thanksArmed) {
            ok->addEventListener(pf::Event::TRIGGERED, this, &GiftContentDialog::onThanks);
            _thanksArmed = true;
        }
    }
    _row = pf::make<pf::Sprite>();
    double x = 0;
    for (const auto& [key, count] : _content.items) {
        auto tile = pf::make<GiftContentItemView>(key, count);
        tile->setX(x);
        // Each tile starts where the last one ended: widths of 80, 80 and 90 give x of 0, 80 and
        // 160.
        x += tile->width();
        _row->addChild(tile);
        _tiles.push_back(tile);
    }
    if (auto holder = child<pf::DisplayObjectContainer>("gifts_holder")) {
        // trunc keeps the row on a whole pixel: a holder of 300 and a row of 205 give 47, not
        // 47.5. A row wider than its holder gets a negative x and sticks out on both sides.
        _row->setX(std::trunc((holder->width() - _row->width()) / 2));
        holder->addChild(_row);
    }
}

void GiftContentDialog::onThanks()
{
    if (auto ok = child<Button>("okBtn")) {
        // The listener goes first, so a second tap while the dialog hides sends no second thanks.
        ok->removeEventListener(pf::Event::TRIGGERED, this, &GiftContentDialog::onThanks);
    }
    _thanksArmed = false;
    if (!_content.sender.empty()) {
        if (const pf::Ref<SocApiNetwork>& api = ZelSocApi::api()) {
            api->sendRequest(LangManager::get("ny_thanks_request"), {_content.sender});
        }
    }
    ShopDialog::getInstance()->showShifted();
    hide();
}

void GiftContentDialog::onHideCompleteHandler()
{
    // Keeps the dialog alive to the end of this method; otherwise clearing _self below could free
    // it while its own code still runs.
    pf::Ref<GiftContentDialog> me = self<GiftContentDialog>();
    if (auto ok = child<Button>("okBtn"); ok && _thanksArmed) {
        ok->removeEventListener(pf::Event::TRIGGERED, this, &GiftContentDialog::onThanks);
    }
    _thanksArmed = false;
    for (const pf::Ref<GiftContentItemView>& tile : _tiles) {
        tile->removeFromParent();
        tile->destruct();
    }
    _tiles.clear();
    if (_row) {
        _row->removeFromParent();
        _row->dispose();
        _row = nullptr;
    }
    Dialog::onHideCompleteHandler();
    _content.items.clear();
    destruct();
    _self = nullptr;
}

} // namespace hd
