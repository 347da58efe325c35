/*
 * Builds the title screen in two stages and lays it out again on each resize. construct() parses
 * the layout onto an inner sprite and adds the titles; the first arrival on the stage records the
 * design positions, adds the settings strip and the backgrounds, and connects the buttons.
 * onResize() does nothing before that second stage, since it needs both the recorded positions and
 * the backgrounds. The inner sprite works in design units through PanelAnchors, while titles and
 * backgrounds are sized directly from Dim::W_S and Dim::H_S.
 */
#include "ui/panels/MenuPanel.h"

#include "Display.h"
#include "modules/Root3dAsset.h"
#include "ui/ToolkitHooks.h"
#include "ui/buttons/Button.h"
#include "ui/panels/LevelLoadingPanel.h"
#include "ui/panels/SettingsPanelMobile.h"
#include "ui/social/SocNetworkPanelMobile.h"
#include "utils/Dim.h"
#include "utils/LangManager.h"
#include "utils/TimeoutUtil.h"

#include "platform/core/Event.h"
#include "platform/display/Image.h"
#include "platform/display/TextureAtlas.h"

#include <algorithm>

namespace hd {

namespace {

// The title heights are in design units: onResize() multiplies them by the same factor t that
// scales the pictures.
constexpr std::string_view TITLE_ATLAS = "MenuTitle";
constexpr double LANDSCAPE_TITLE_FIRST_Y = 30;
constexpr double LANDSCAPE_TITLE_SECOND_Y = 280;
constexpr double PORTRAIT_TITLE_SHRINK = 0.9;
constexpr double PORTRAIT_TITLE_FIRST_Y = 100;
constexpr double PORTRAIT_TITLE_SECOND_Y = 350;
constexpr double DESIGN_LONG = Dim::MOB_GUI_WIDTH;
constexpr double DESIGN_SHORT = Dim::MOB_GUI_HEIGHT;

// A missing atlas gives an image with a null texture instead of a failure here. Touch is switched
// off because the titles are added above the layout that holds the buttons.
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
    // The scale has to be set first, as width() includes it. On a W_S of 1920 a title 800 wide
    // after scaling gets x 560.
    title.setScale(scale);
    title.setPosition((Dim::W_S - title.width()) / 2, y);
}

} // namespace

// These edges settle the landscape layout. In portrait onResize() replaces the x of all three
// parts and keeps the y found from BOTTOM.
const std::array<PanelAnchors::Anchor, 3> MenuPanel::childAlign = {{
    {"btnPlay", PanelAnchors::BOTTOM},
    {"btnSettings", PanelAnchors::BOTTOM | PanelAnchors::RIGHT},
    {"socNetworkPanel", PanelAnchors::BOTTOM},
}};

MenuPanel::MenuPanel() : Container(Unbuilt{}) {}

MenuPanel::~MenuPanel() = default;

void MenuPanel::construct()
{
    Container::construct();
    setName("MenuPanel");
    parse();
    _titleFirst = pictureOf(TITLE_ATLAS, "MenuTitleFirst");
    _titleSecond = pictureOf(TITLE_ATLAS, "MenuTitleSecond");
    // The titles are children of the panel and not of the inner sprite, so the scale of the layout
    // does not reach them.
    addChild(_titleFirst);
    addChild(_titleSecond);
    addEventListener(pf::Event::ADDED_TO_STAGE, this, &MenuPanel::onAddedToStage);
}

pf::Ref<pf::DisplayObjectContainer> MenuPanel::parseContainer()
{
    if (!_inner) {
        _inner = pf::make<pf::Sprite>();
        _inner->setName("layout");
        addChild(_inner);
    }
    return _inner;
}

pf::Ref<Button> MenuPanel::btnPlay() const
{
    return getChild<Button>("btnPlay");
}

pf::Ref<Button> MenuPanel::btnSettings() const
{
    return getChild<Button>("btnSettings");
}

pf::Ref<SocNetworkPanelMobile> MenuPanel::socNetworkPanel() const
{
    return child<SocNetworkPanelMobile>("socNetworkPanel");
}

void MenuPanel::onAddedToStage()
{
    // The set-up runs once. Recording again after a resize would store moved positions as the
    // design ones.
    if (_setUp) {
        return;
    }
    _setUp = true;
    // The strip goes into the same parent as the settings button, which lets placeUnder() use the
    // button's coordinates as they are.
    SettingsPanelMobile::installFor(*_inner, *btnSettings());
    btnPlay()->setLabel(LangManager::get("button_play"));
    // Has to run before onResize() moves the parts, because every later placement starts from
    // these positions.
    PanelAnchors::record(
        childAlign, [this](std::string_view name) { return child(name); }, _initPositions);
    if (pf::Ref<SocNetworkPanelMobile> chooser = socNetworkPanel()) {
        chooser->setVisible(true);
    }
    TimeoutUtil::timeout(CHOOSER_REFRESH_FRAMES, this, [] {
        if (ToolkitHooks::updateBtnsFrames) {
            ToolkitHooks::updateBtnsFrames();
        }
    });
    _bgLandscape = pictureOf(Root3dAsset::MENU_LANDSCAPE, Root3dAsset::MENU_LANDSCAPE);
    _bgPortrait = pictureOf(Root3dAsset::MENU_PORTRAIT, Root3dAsset::MENU_PORTRAIT);
    // Both go in at index 0, so the backgrounds end up beneath the layout and the titles. They
    // must exist before onResize(), which uses them without a check.
    addChildAt(_bgLandscape, 0);
    addChildAt(_bgPortrait, 0);
    onResize();
    addListenerFromBtn();
}

void MenuPanel::addListenerFromBtn()
{
    btnPlay()->addEventListener(pf::Event::TRIGGERED, this, &MenuPanel::onPlay);
    btnSettings()->addEventListener(pf::Event::TRIGGERED, this, &MenuPanel::onSettings);
    addEventListener(pf::Event::REMOVED_FROM_STAGE, this, &MenuPanel::onRemovedFromStage);
}

// Runs on leaving the stage and again from destruct(), so it looks the buttons up with a null
// check instead of relying on btnPlay() and btnSettings().
void MenuPanel::removeListenerFromBtn()
{
    if (auto play = child<Button>("btnPlay")) {
        play->removeEventListener(pf::Event::TRIGGERED, this, &MenuPanel::onPlay);
    }
    if (auto settings = child<Button>("btnSettings")) {
        settings->removeEventListener(pf::Event::TRIGGERED, this, &MenuPanel::onSettings);
    }
    removeEventListener(pf::Event::REMOVED_FROM_STAGE, this, &MenuPanel::onRemovedFromStage);
}

void MenuPanel::onRemovedFromStage()
{
    removeListenerFromBtn();
}

void MenuPanel::onPlay()
{
    // The curtain ignores the call while it is up, so quick taps start one switch at most.
    LevelLoadingPanel::getInstance().show([] { Display::initLayers(); }, 0, true);
}

void MenuPanel::onSettings()
{
    SettingsPanelMobile::onSettingsButton();
}

void MenuPanel::onResize()
{
    if (!_setUp) {
        return;
    }
    const PanelAnchors::Fit fit = PanelAnchors::screenFit();
    _inner->setScale(fit.scale);
    PanelAnchors::placeAll(
        childAlign, [this](std::string_view name) { return child(name); }, _initPositions, fit);
    pf::Ref<Button> play = btnPlay();
    pf::Ref<Button> settings = btnSettings();
    if (Dim::isPortrait()) {
        // Play is centred, the chooser is centred in the space to its left, and the settings
        // button mirrors the chooser's margin on the right. With fit.w 1280 and widths of 400, 200
        // and 160, play gets x 440, the chooser 120 and settings 1280 - 120 - 160 = 1000. Without
        // a chooser its width counts as 0.
        play->setX((fit.w - play->width()) / 2);
        pf::Ref<pf::DisplayObject> chooser = socNetworkPanel();
        const double chooserWidth = chooser ? chooser->width() : 0;
        const double chooserX = (play->x() - chooserWidth) / 2;
        if (chooser) {
            chooser->setX(chooserX);
        }
        settings->setX(fit.w - chooserX - settings->width());
    }
    _bgLandscape->setVisible(false);
    _bgPortrait->setVisible(false);
    const double longSide = std::max(Dim::W_S, Dim::H_S);
    const double shortSide = std::min(Dim::W_S, Dim::H_S);
    if (!Dim::isPortrait()) {
        _bgLandscape->setScale(1);
        // The larger ratio makes the picture cover the screen, and aligning it to the bottom cuts
        // the excess at the top. For a design of 1920 x 1280, a 2400 x 1280 screen gives 1.25; a
        // picture of the design size becomes 2400 x 1600 and sits at y -320.
        _bgLandscape->setScale(std::max(longSide / DESIGN_LONG, shortSide / DESIGN_SHORT));
        _bgLandscape->setVisible(true);
        _bgLandscape->setPosition((longSide - _bgLandscape->width()) / 2, shortSide - _bgLandscape->height());
        const double t = std::max(Dim::W_S / DESIGN_LONG, Dim::H_S / DESIGN_SHORT);
        placeTitle(*_titleFirst, t, LANDSCAPE_TITLE_FIRST_Y * t);
        placeTitle(*_titleSecond, t, LANDSCAPE_TITLE_SECOND_Y * t);
    } else {
        _bgPortrait->setScale(std::max(shortSide / DESIGN_SHORT, longSide / DESIGN_LONG));
        _bgPortrait->setVisible(true);
        _bgPortrait->setPosition((shortSide - _bgPortrait->width()) / 2, longSide - _bgPortrait->height());
        // The smaller ratio is taken here, so the titles shrink with whichever side is tighter.
        // For 1080 x 1920 on the same design t is 0.84375, and the first title stands at y 84.375.
        const double t = std::min(Dim::W_S / DESIGN_SHORT, Dim::H_S / DESIGN_LONG);
        placeTitle(*_titleFirst, PORTRAIT_TITLE_SHRINK * t, PORTRAIT_TITLE_FIRST_Y * t);
        placeTitle(*_titleSecond, PORTRAIT_TITLE_SHRINK * t, PORTRAIT_TITLE_SECOND_Y * t);
    }
    // Comes last because the strip is placed from the settings button's final position.
    SettingsPanelMobile::placeUnder(*settings);
}

void MenuPanel::destruct()
{
    removeListenerFromBtn();
    // Drops the chooser refresh if its frames have not yet run out.
    TimeoutUtil::clearQueue(this);
    // Both backgrounds are made together on the first arrival on the stage, so one check covers
    // the pair. The titles exist from construct() on.
    if (_bgLandscape) {
        _bgLandscape->removeFromParent(true);
        _bgPortrait->removeFromParent(true);
    }
    _titleFirst->removeFromParent(true);
    _titleSecond->removeFromParent(true);
    _bgLandscape.reset();
    _bgPortrait.reset();
    Container::destruct();
}

} // namespace hd
