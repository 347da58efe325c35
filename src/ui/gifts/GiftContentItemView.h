#pragma once

#include "ui/Container.h"

#include <string>
#include <string_view>

namespace hd {

/// One item of an opened gift: its icon (gold, or a booster of the catalogue) and "x" with its count. A name the
/// tile does not know shows the count alone.
class GiftContentItemView : public Container {
public:
    static constexpr std::string_view LAYOUT = "GiftContentItemViewArt";
    static constexpr std::string_view SEEDS_ICON = "icon_seeds";

    /// name is the content's key ("seeds_..." or "booster_" and an item id), value its count.
    GiftContentItemView(std::string name, std::string value);
    ~GiftContentItemView() override;

    const std::string& itemName() const { return _name; }
    /// Whether an icon was found for the item.
    bool hasIcon() const { return static_cast<bool>(_icon); }

    void destruct() override;

protected:
    std::string_view parseUIClass() const override { return LAYOUT; }
    void construct() override;

private:
    std::string _name;
    std::string _value;
    pf::Ref<pf::DisplayObject> _icon;
};

} // namespace hd
