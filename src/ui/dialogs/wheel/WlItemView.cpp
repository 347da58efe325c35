/*
 * Builds one wheel sector from an image name, a hint key and a count text, and later rewrites the
 * count. construct() fits the picture into the icon holder and records the image name in
 * _nameImage; setCount() then uses that name to choose between a fixed sum and a plain count.
 */
#include "ui/dialogs/wheel/WlItemView.h"

#include "modules/Root3dAsset.h"
#include "ui/UIParser.h"
#include "utils/LangManager.h"

#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"

#include <array>

namespace hd {

namespace {

/// The gold prizes show the sum they give in place of a count.
struct FixedSum {
    std::string_view image;
    std::string_view sum;
};
constexpr std::array<FixedSum, 3> FIXED_SUMS = {{
    {"heap_of_seeds", "1000"},
    {"bag_of_seeds", "5000"},
    {"bags_of_seeds", "25000"},
}};

/// Pictures whose ink sits off their box's middle are moved back to it.
struct Nudge {
    std::string_view image;
    double dx;
    double dy;
};
constexpr std::array<Nudge, 3> NUDGES = {{
    {"bags_of_seeds", 10, 0},
    {"vip_sign", 5, 5},
    {"icon_cat", 10, 0},
}};

constexpr std::string_view SINGLE = "x1";

} // namespace

WlItemView::WlItemView(std::string image, std::string hint, std::string text)
    : _image(std::move(image)), _hintKey(std::move(hint)), _text(std::move(text))
{
}

// An empty image name marks a blank sector: picture, count and hint are left alone and _nameImage
// stays empty.
void WlItemView::construct()
{
    Container::construct();
    if (_image.empty()) {
        return;
    }
    auto holder = child<pf::DisplayObjectContainer>("icon");
    pf::Ref<pf::TextureAtlas> icons = Root3dAsset::getAtlas(Root3dAsset::ATLAS_ICONS);
    pf::Ref<pf::Texture> texture = icons ? icons->getTexture(_image) : nullptr;
    pf::Ref<pf::Image> picture;
    if (holder && texture) {
        picture = pf::make<pf::Image>(texture);
        UIParser::fitIn(picture, *holder);
    }
    // Recorded even when the atlas has no such texture, so setCount() still finds the fixed sum.
    _nameImage = _image;
    setCountText(countLabel(_text));
    if (picture) {
        // The shift has to follow fitIn, because it is added to the position the fitting gave.
        for (const Nudge& nudge : NUDGES) {
            if (nudge.image == _image) {
                picture->setX(picture->x() + nudge.dx);
                picture->setY(picture->y() + nudge.dy);
            }
        }
    }
    hint = LangManager::get(_hintKey);
}

std::string WlItemView::countLabel(const std::string& text)
{
    if (text.empty()) {
        return {};
    }
    std::string label = "x" + text;
    return label == SINGLE ? std::string() : label;
}

// The fixed sums win over n: "bag_of_seeds" with 3 gives "5000", while "vip_sign" gives "x3" for
// 3, an empty text for 1 and "x0" for 0.
std::string WlItemView::countFor(std::string_view image, int n)
{
    for (const FixedSum& fixed : FIXED_SUMS) {
        if (fixed.image == image) {
            return std::string(fixed.sum);
        }
    }
    std::string label = "x" + std::to_string(n);
    return label == SINGLE ? std::string() : label;
}

void WlItemView::setCount(int n)
{
    setCountText(countFor(_nameImage, n));
}

void WlItemView::setCountText(const std::string& text)
{
    if (auto count = child<pf::TextField>("count")) {
        count->setText(text);
    }
}

std::string WlItemView::countText() const
{
    auto count = child<pf::TextField>("count");
    return count ? count->text() : std::string();
}

} // namespace hd
