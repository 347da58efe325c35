#include "ui/panels/MenuPanel.h"

#include "modules/Root3dAsset.h"
#include "platform/display/Image.h"
#include "platform/display/TextureAtlas.h"
#include "utils/Dim.h"
#include "utils/DimensionManager.h"

#include <algorithm>

namespace hd {

namespace {

constexpr std::string_view TITLE_ATLAS = "MenuTitle";
constexpr double LANDSCAPE_TITLE_FIRST_Y = 30;
constexpr double LANDSCAPE_TITLE_SECOND_Y = 280;
constexpr double PORTRAIT_TITLE_SHRINK = 0.9;
constexpr double PORTRAIT_TITLE_FIRST_Y = 100;
constexpr double PORTRAIT_TITLE_SECOND_Y = 350;

pf::Ref<pf::Image> pictureOf(std::string_view atlasName, std::string_view name)
{
    pf::Ref<pf::TextureAtlas> atlas = Root3dAsset::getAtlas(atlasName);
    auto image = pf::make<pf::Image>(atlas ? atlas->getTexture(name) : nullptr);
    image->setName(std::string(name));
    image->setTouchable(false);
    return image;
}

void placeTitle(pf::Image& title, double scale, double y)
{
    title.setScale(scale);
    title.setPosition((Dim::W_S - title.width()) / 2, y);
}

} // namespace

void MenuPanel::construct()
{
    pf::Sprite::construct();
    setName("MenuPanel");
    _bgLandscape = pictureOf(Root3dAsset::MENU_LANDSCAPE, Root3dAsset::MENU_LANDSCAPE);
    _bgPortrait = pictureOf(Root3dAsset::MENU_PORTRAIT, Root3dAsset::MENU_PORTRAIT);
    _titleFirst = pictureOf(TITLE_ATLAS, "MenuTitleFirst");
    _titleSecond = pictureOf(TITLE_ATLAS, "MenuTitleSecond");
    for (const auto& picture : {_bgLandscape, _bgPortrait, _titleFirst, _titleSecond}) {
        addChild(picture);
    }
    onResize();
}

void MenuPanel::onResize()
{
    if (!_bgLandscape) {
        return;
    }
    const double longSide = std::max(Dim::W_S, Dim::H_S);
    const double shortSide = std::min(Dim::W_S, Dim::H_S);
    const bool portrait = Dim::isPortrait();
    _bgLandscape->setVisible(!portrait);
    _bgPortrait->setVisible(portrait);
    if (!portrait) {
        const pf::Rectangle& design = DimensionManager::sizeHDlayoutLandscape;
        _bgLandscape->setScale(std::max(longSide / design.width, shortSide / design.height));
        _bgLandscape->setPosition((longSide - _bgLandscape->width()) / 2, shortSide - _bgLandscape->height());
        const double t = std::min(Dim::W_S / design.width, Dim::H_S / design.height);
        placeTitle(*_titleFirst, t, LANDSCAPE_TITLE_FIRST_Y * t);
        placeTitle(*_titleSecond, t, LANDSCAPE_TITLE_SECOND_Y * t);
        return;
    }
    const pf::Rectangle& design = DimensionManager::sizeHDlayoutPortrait;
    _bgPortrait->setScale(std::max(Dim::W_S / design.width, Dim::H_S / design.height));
    _bgPortrait->setPosition((shortSide - _bgPortrait->width()) / 2, longSide - _bgPortrait->height());
    const double t = std::min(Dim::W_S / design.width, Dim::H_S / design.height);
    placeTitle(*_titleFirst, PORTRAIT_TITLE_SHRINK * t, PORTRAIT_TITLE_FIRST_Y * t);
    placeTitle(*_titleSecond, PORTRAIT_TITLE_SHRINK * t, PORTRAIT_TITLE_SECOND_Y * t);
}

void MenuPanel::destruct()
{
    removeChildren(0, -1, true);
    _bgLandscape.reset();
    _bgPortrait.reset();
    _titleFirst.reset();
    _titleSecond.reset();
}

} // namespace hd
