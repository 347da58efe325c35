/*
 * Keeps five background plates in one sprite and makes one of them visible at a time. The
 * constructor creates all the images, construct attaches the first, and the first showPanel
 * attaches the rest before it picks by count, mode and orientation. The pick stays in currBGImage,
 * which getBounds then measures instead of the whole sprite.
 */
#include "ui/panels/VegetablesPanel.h"

#include "modules/Root3dAsset.h"
#include "utils/Dim.h"

#include "platform/display/Image.h"
#include "platform/display/TextureAtlas.h"

#include <array>
#include <string_view>

namespace hd {

namespace {

constexpr std::array<std::string_view, 5> PLATES = {"veg_bg_4", "veg_bg_3", "veg_bg_2", "veg_bg_1", "bg_hor"};
constexpr std::size_t FOUR = 0;
constexpr std::size_t TWO = 2;
constexpr std::size_t ROW = 4;

} // namespace

VegetablesPanel::VegetablesPanel()
{
    setName("bg_veg");
    pf::Ref<pf::TextureAtlas> atlas = Root3dAsset::getAtlas(Root3dAsset::POPUP_BACK);
    for (std::string_view name : PLATES) {
        auto image = pf::make<pf::Image>(atlas ? atlas->getTexture(name) : nullptr);
        image->setName(std::string(name));
        image->setTouchable(false);
        bgImagesArr.push_back(image);
    }
}

void VegetablesPanel::construct()
{
    pf::Sprite::construct();
    addChild(bgImagesArr[FOUR]);
}

void VegetablesPanel::showPanel(int count, bool bossMode)
{
    if (!_allAdded) {
        // Starts at 1 because construct has already attached plate 0.
        for (std::size_t i = 1; i < bgImagesArr.size(); ++i) {
            addChild(bgImagesArr[i]);
        }
        _allAdded = true;
    }
    for (const auto& image : bgImagesArr) {
        image->setVisible(false);
    }
    countVeg = count;
    std::size_t shown = FOUR;
    if (bossMode) {
        shown = Dim::isPortrait() ? ROW : TWO;
    } else if (count >= 1 && count <= 3) {
        // The names in PLATES count down, so the index is 4 - count: a count of 3 gives 1,
        // "veg_bg_3", and a count of 1 gives 3, "veg_bg_1". Any count outside one to three keeps
        // index 0.
        shown = FOUR + static_cast<std::size_t>(4 - count);
    }
    currBGImage = bgImagesArr[shown];
    currBGImage->setVisible(true);
}

pf::Rectangle VegetablesPanel::getBounds(const pf::DisplayObject* targetSpace) const
{
    if (currBGImage && currBGImage->parent() == this) {
        return currBGImage->getBounds(targetSpace);
    }
    return pf::Sprite::getBounds(targetSpace);
}

void VegetablesPanel::destroy()
{
    currBGImage = nullptr;
    bgImagesArr.clear();
}

} // namespace hd
