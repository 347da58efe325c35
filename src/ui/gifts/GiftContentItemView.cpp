/*
 * Splits the item's key into a kind and an id, picks a texture by the kind and fits its picture
 * into the layout's icon holder, with the count written beside it. The picture made in construct
 * belongs to the tile until destruct takes it down.
 */
#include "ui/gifts/GiftContentItemView.h"

#include "data/Booster.h"
#include "data/ShopListItems.h"
#include "modules/Root3dAsset.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"
#include "ui/UIParser.h"
#include "ui/dialogs/shop/ShopItem.h"

namespace hd {

GiftContentItemView::GiftContentItemView(std::string name, std::string value)
    : _name(std::move(name)), _value(std::move(value))
{
}

GiftContentItemView::~GiftContentItemView() = default;

void GiftContentItemView::construct()
{
    Container::construct();
    // Only the first underscore splits: "booster_a_b" gives the kind "booster" and the id "a_b". A
    // key without one is all kind and has an empty id.
    const std::size_t cut = _name.find('_');
    const std::string kind = _name.substr(0, cut);
    const std::string id = cut == std::string::npos ? std::string() : _name.substr(cut + 1);
    pf::Ref<pf::Texture> texture;
    if (kind == "seeds") {
        if (pf::Ref<pf::TextureAtlas> icons = Root3dAsset::getAtlas(Root3dAsset::ATLAS_ICONS)) {
            texture = icons->getTexture(SEEDS_ICON);
        }
    } else if (kind == "booster") {
        if (pf::Ref<Booster> item = ShopListItems::getInstance().getBoosterById(id)) {
            texture = ShopItem::iconTexture(*item);
        }
    }
    auto holder = child<pf::DisplayObjectContainer>("icon_holder");
    // If the texture or the holder is missing, _icon stays null, which hasIcon() reports and
    // destruct() allows for.
    if (texture && holder) {
        _icon = pf::make<pf::Image>(texture);
        UIParser::fitIn(_icon, *holder);
    }
    if (auto count = child<pf::TextField>("count_txt")) {
        count->setText("x" + _value);
    }
}

void GiftContentItemView::destruct()
{
    if (_icon) {
        _icon->removeFromParent();
        _icon->dispose();
        _icon = nullptr;
    }
    Container::destruct();
}

} // namespace hd
