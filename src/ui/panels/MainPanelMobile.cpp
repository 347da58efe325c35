/*
 * Fills the phone layout's labels and counters, fits its parts to the screen and ties its buttons
 * to handlers, most of them inherited from MainPanel. init runs once the layout is built and
 * records the design positions before the first onResize, because each resize computes from those
 * records rather than from where the parts stand. Later refreshes arrive through updateButtons and
 * the user-update event. The touch freeze is static state beside the instance.
 */
#include "ui/panels/MainPanelMobile.h"

#include "Display.h"
#include "Main.h"
#include "data/User.h"
#include "data/UserMail.h"
#include "net/socialapi/ZelSocApi.h"
#include "ui/Map.h"
#include "ui/buttons/Button.h"
#include "ui/event/GuiEvent.h"
#include "ui/panels/SettingsPanelMobile.h"
#include "ui/social/SocNetworkPanelMobile.h"
#include "utils/LangManager.h"
#include "utils/Log.h"

#include "platform/core/Event.h"
#include "platform/display/Juggler.h"
#include "platform/display/TextField.h"
#include "platform/display/Transitions.h"
#include "platform/display/Tween.h"

#include <cmath>

namespace hd {

// The keys must match child names in the layout. The lives and gold panels are absent because
// onResize places them itself, with no anchor, and may then shift them.
const std::array<PanelAnchors::Anchor, 4> MainPanelMobile::childAlign = {{
    {"btnShop", PanelAnchors::BOTTOM},
    {"btnMail", PanelAnchors::RIGHT},
    {"btnSettings", PanelAnchors::BOTTOM | PanelAnchors::RIGHT},
    {"socNetworkPanel", PanelAnchors::BOTTOM | PanelAnchors::RIGHT},
}};

MainPanelMobile::MainPanelMobile() = default;

// The flag changes together with the touch state, so a repeated call, or one away from the map
// screen, leaves both alone.
void MainPanelMobile::freeze()
{
    pf::Ref<MainPanel> panel = instance();
    if (!panel || Display::getInstance().screen() != Display::MAP_SCREEN || _frozenMobile) {
        return;
    }
    _frozenMobile = true;
    panel->setTouchable(false);
}

void MainPanelMobile::unfreeze()
{
    pf::Ref<MainPanel> panel = instance();
    if (!panel || Display::getInstance().screen() != Display::MAP_SCREEN || !_frozenMobile) {
        return;
    }
    _frozenMobile = false;
    panel->setTouchable(true);
}

pf::Ref<Button> MainPanelMobile::btnShop() const
{
    return getChild<Button>("btnShop");
}

pf::Ref<Button> MainPanelMobile::btnMail() const
{
    return getChild<Button>("btnMail");
}

pf::Ref<Button> MainPanelMobile::btnSettings() const
{
    return getChild<Button>("btnSettings");
}

pf::Ref<Container> MainPanelMobile::panelSeeds() const
{
    return getChild<Container>("panelSeeds");
}

pf::Ref<Container> MainPanelMobile::panelLife() const
{
    return getChild<Container>("panelLife");
}

pf::Ref<SocNetworkPanelMobile> MainPanelMobile::socNetworkPanel() const
{
    return child<SocNetworkPanelMobile>("socNetworkPanel");
}

void MainPanelMobile::init()
{
    setName("MainPanelMobile");
    // The flag is static, so a value set under an earlier panel would otherwise carry over and
    // keep level taps refused.
    isShowingPopup = false;
    SettingsPanelMobile::installFor(*this, *btnSettings());
    btnShop()->setLabel(LangManager::get("shop_title"));
    btnMail()->hint = "mail";
    MainPanel* self = this;
    Display::GLOBAL_DISPATCHER().addEventListener(GuiEvent::UI_UPDATE_USER, self, &MainPanel::onUpdateUser);
    updatePanelLife();
    panelLife()->hint = "tip_life";
    updateButtons();
    startRefillTimer();
    PanelAnchors::record(
        childAlign, [this](std::string_view name) { return child(name); }, _initPositions);
    // onResize reads these two by key with operator[], which would silently insert a default point
    // if they were not recorded here.
    for (std::string_view name : {"panelLife", "panelSeeds"}) {
        pf::Ref<pf::DisplayObject> part = getChild(name);
        _initPositions[std::string(name)] = {part->x(), part->y()};
    }
    if (pf::Ref<SocNetworkPanelMobile> chooser = socNetworkPanel()) {
        chooser->setVisible(ZelSocApi::network == ZelSocApi::NO);
    }
    onResize();
    addListenerFromBtn();
    // Leaving the stage triggers the teardown; destructor() is an ordinary virtual method, not the
    // C++ destructor.
    addEventListener(pf::Event::REMOVED_FROM_STAGE, this, [](MainPanelMobile& panel) { panel.destructor(); });
    // The lives bounce scales the number about its middle.
    auto lives = panelLife()->getChild<pf::TextField>("tfLives");
    // Moving the position by the same half size cancels the pivot's shift: at x 100 and width 80
    // the pivot is 40 and x becomes 140, so the left edge stays at 100. A second run would move
    // the number again.
    lives->setPivotX(lives->width() / 2);
    lives->setPivotY(lives->height() / 2);
    lives->setPosition(lives->x() + lives->width() / 2, lives->y() + lives->height() / 2);
}

void MainPanelMobile::updateButtons()
{
    if (!isParsed()) {
        return;
    }
    panelSeeds()->getChild<pf::TextField>("tfTime")->setText(std::to_string(Main::player().coins()));
    onMailChange();
}

// With 3 letters the label is "3" and the counter shows; with 0 the label is emptied and the
// counter hidden.
void MainPanelMobile::onMailChange()
{
    const int mail = UserMail::hasMail();
    pf::Ref<Button> button = btnMail();
    button->setLabel(mail > 0 ? std::to_string(mail) : "");
    button->getChild("counter")->setVisible(mail > 0);
}

void MainPanelMobile::onResize()
{
    if (!isParsed()) {
        return;
    }
    const PanelAnchors::Fit fit = PanelAnchors::screenFit();
    setScale(fit.scale);
    PanelAnchors::placeAll(
        childAlign, [this](std::string_view name) { return child(name); }, _initPositions, fit);
    pf::Ref<Container> life = panelLife();
    pf::Ref<Container> seeds = panelSeeds();
    PanelAnchors::place(*life, _initPositions["panelLife"], PanelAnchors::NONE, fit);
    PanelAnchors::place(*seeds, _initPositions["panelSeeds"], PanelAnchors::NONE, fit);
    // The lives panel's left margin is counted again on the right of the gold. The two shares add
    // up to 1, so the shift removes exactly the excess: with lives at 40, gold at 900, width 400
    // and a fit of 1240, e is 1340 and k is 100; the panels move to 15 and 825, and 15 + 825 + 400
    // is 1240.
    const int e = static_cast<int>(std::trunc(life->x() + seeds->x() + seeds->width()));
    if (e > fit.w) {
        const int k = static_cast<int>(std::trunc(e - fit.w));
        life->setX(life->x() - k * LIFE_SHARE);
        seeds->setX(seeds->x() - k * SEEDS_SHARE);
    }
    pf::Ref<Button> mail = btnMail();
    // This test needs the gold's final x, so it follows the shift above. When the gap is too small
    // the mail button keeps its x and drops below the gold.
    if (seeds->x() + seeds->width() + PANELS_GAP > mail->x()) {
        mail->setY(seeds->y() + seeds->height() + PANELS_GAP);
    }
    SettingsPanelMobile::placeUnder(*btnSettings());
    if (const pf::Ref<SettingsPanelMobile>& strip = Main::settingsPanelInstance) {
        Log::add("\t\t\tRESIZE:" + std::to_string(strip->width()) + " " + std::to_string(strip->x()));
    }
}

void MainPanelMobile::addListenerFromBtn()
{
    MainPanel* self = this;
    btnShop()->addEventListener(pf::Event::TRIGGERED, self, &MainPanel::onShop);
    btnMail()->addEventListener(pf::Event::TRIGGERED, self, &MainPanel::onMail);
    panelLife()->getChild<Button>("btnAdd")->addEventListener(pf::Event::TRIGGERED, self, &MainPanel::onAddLife);
    panelSeeds()->getChild<Button>("btnAdd")->addEventListener(pf::Event::TRIGGERED, self, &MainPanel::onAddSeeds);
    btnSettings()->addEventListener(pf::Event::TRIGGERED, this, &MainPanelMobile::onSettings);
}

// Uses child with null checks, so a part missing from the layout is skipped. Removal is by event
// type with no handler named, so it is not limited to the handlers attached in addListenerFromBtn.
void MainPanelMobile::removeListenerFromBtn()
{
    if (!isParsed()) {
        return;
    }
    for (std::string_view name : {"btnShop", "btnMail", "btnSettings"}) {
        if (auto button = child<Button>(name)) {
            button->removeEventListeners(pf::Event::TRIGGERED);
        }
    }
    for (std::string_view name : {"panelLife", "panelSeeds"}) {
        if (auto panel = child<Container>(name)) {
            if (auto add = panel->child<Button>("btnAdd")) {
                add->removeEventListeners(pf::Event::TRIGGERED);
            }
        }
    }
}

void MainPanelMobile::onSettings()
{
    if (Map::IS_LEVEL_INFO_SHOWN) {
        return;
    }
    Log::add("onSettings");
    SettingsPanelMobile::onSettingsButton();
}

void MainPanelMobile::addMagicToLivesPanel()
{
    auto lives = panelLife()->getChild<pf::TextField>("tfLives");
    // Drops a bounce still running so that two tweens do not fight over the scale; the new one
    // starts from the current scale and still ends at 1.
    pf::Juggler::main().removeTweens(lives.get());
    auto grow = pf::make<pf::Tween>(lives, LIVES_BOUNCE_UP, pf::Transitions::EASE_IN_BOUNCE);
    grow->scaleTo(LIVES_BOUNCE_SCALE);
    auto back = pf::make<pf::Tween>(lives, LIVES_BOUNCE_DOWN, pf::Transitions::EASE_IN_BOUNCE);
    back->scaleTo(1);
    // The second tween is chained, not added to the juggler, so it starts when the first ends: 0.2
    // s up to 1.4, then 0.1 s back.
    grow->setNextTween(back);
    pf::Juggler::main().add(grow);
}

void MainPanelMobile::destructor()
{
    MainPanel::destructor();
}

} // namespace hd
