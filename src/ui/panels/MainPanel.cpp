/*
 * Drives the lives clock and the map screen's panel of buttons. The clock is one timer for the
 * whole program: each tick counts the refill time down or gives a life and stores it, then redraws
 * the panel if there is one. The panel is found through a weak reference that construct() sets and
 * destructor() clears, so the static functions work with or without it. init() wires the buttons,
 * whose handlers mostly pass on to MapPanelLinks, and leaving the stage undoes the wiring for
 * good. Two amulets change how the lives gauge looks.
 */
#include "ui/panels/MainPanel.h"

#include "Display.h"
#include "Main.h"
#include "data/AmuletData.h"
#include "data/SeedPacksList.h"
#include "data/ShopListItems.h"
#include "data/User.h"
#include "data/UserBoosters.h"
#include "data/UserMail.h"
#include "modules/Root3dAsset.h"
#include "net/Connection.h"
#include "net/ConnectionLinks.h"
#include "net/NetworkEvent.h"
#include "net/mobile/NetworkChecker.h"
#include "net/socialapi/ZelSocApi.h"
#include "particle/ParticlesSystem.h"
#include "statistics/VexiloApiWrapperMobile.h"
#include "ui/Map.h"
#include "ui/UIParser.h"
#include "ui/buttons/Button.h"
#include "ui/event/GuiEvent.h"
#include "ui/fullscreen/FullScreenOperator.h"
#include "ui/panels/LevelLoadingPanel.h"
#include "ui/panels/MainPanelMobile.h"
#include "ui/panels/MapPanelLinks.h"
#include "ui/panels/NotificationToaster.h"
#include "utils/Dim.h"
#include "utils/LangManager.h"
#include "utils/Log.h"
#include "utils/SoundManager.h"
#include "utils/TimeoutUtil.h"
#include "utils/Timestamp.h"

#include "platform/core/Event.h"
#include "platform/core/Random.h"
#include "platform/core/Timer.h"
#include "platform/display/Image.h"
#include "platform/display/Juggler.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"
#include "platform/display/Transitions.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <string>

namespace hd {

namespace {

// Weak, so that the static functions can find the panel without keeping it alive.
pf::WeakRef<MainPanel> s_instance;
// Belongs to no panel: it is made once, then stopped and started again as lives are lost and
// regained.
pf::Ref<pf::Timer> s_refillTimer;

constexpr std::string_view NEW_YEAR_ICON = "icon_small_amuletOfNewYear";
// About 0.74.
constexpr double SMALL_BUTTON_SCALE = 23.0 / 31.0;
constexpr double WIDE_SHOP_SCALE = 0.8;
constexpr pf::Point WIDE_SHOP_SLOT{120, 65};
constexpr double WIDE_LIFE_SCALE = 0.5;
constexpr double WIDE_INVITE_SCALE = 0.5;
constexpr double SWITCHED_OFF_ALPHA = 0.6;
constexpr double ICE_ALPHA = 0.5;

// A named function, not a lambda, because stopRefillTimer() has to name the same listener to take
// it off.
void onRefillTimer(pf::Event&)
{
    MainPanel::refillTick();
}

// An update may have taken a life, so the clock is started without asking. If the lives are full
// after all, its first tick stops it.
void onPlayerUpdated(pf::Event&)
{
    MainPanel::startRefillTimer();
}

std::string amuletId(int id)
{
    return std::to_string(id);
}

} // namespace

// The x is a distance from the right edge, the y one from the top. On a stage 1000 wide the first
// slot lies at 880, 65.
const std::array<pf::Point, 5> MainPanel::RIGHT_COLUMN_SLOTS = {
    {{120, 65}, {120, 185}, {120, 285}, {120, 385}, {120, 485}}};

// Null when no panel was made or the last one is gone, so callers test the result.
pf::Ref<MainPanel> MainPanel::instance()
{
    return s_instance.lock();
}

// Minutes are not turned into hours and seconds get two digits: 65 gives "1:05", 3600 gives
// "60:00", and 0 or less gives "0:00".
std::string MainPanel::formatCountdown(int seconds)
{
    if (seconds <= 0) {
        return "0:00";
    }
    const int rest = seconds % 60;
    return std::to_string(seconds / 60) + ":" + (rest < 10 ? "0" : "") + std::to_string(rest);
}

// The lives clock.

void MainPanel::startRefillTimer()
{
    // May be called at any time. Returning while the clock runs keeps the countdown's rhythm and
    // stops the listener from being added again.
    if (s_refillTimer && s_refillTimer->running()) {
        return;
    }
    if (!s_refillTimer) {
        s_refillTimer = pf::make<pf::Timer>(REFILL_TICK_MS);
    }
    // Added on every start, since stopRefillTimer() takes it off; the two must stay a pair.
    s_refillTimer->addEventListener(pf::Event::TIMER, &onRefillTimer);
    s_refillTimer->start();
}

void MainPanel::stopRefillTimer()
{
    if (!s_refillTimer || !s_refillTimer->running()) {
        return;
    }
    s_refillTimer->stop();
    s_refillTimer->removeEventListener(pf::Event::TIMER, &onRefillTimer);
}

bool MainPanel::refillTimerRunning()
{
    return s_refillTimer && s_refillTimer->running();
}

// The listener is a free function and so does not depend on a panel: lives lost on other screens
// start the clock too.
void MainPanel::installLivesClock()
{
    Display::GLOBAL_DISPATCHER().addEventListener(GuiEvent::UI_UPDATE_USER, &onPlayerUpdated);
    startRefillTimer();
}

// One step of the clock does one of three things. Full lives stop it, a time left of 0 gives a
// life, and anything else takes 1 off the time. With 4 lives of 5 and 1 left, the first tick makes
// it 0, the second gives the fifth life and the third stops the clock.
void MainPanel::refillTick()
{
    User& player = Main::player();
    pf::Ref<MainPanel> panel = instance();
    if (player.life() >= player.max_life) {
        stopRefillTimer();
    } else if (player.timeLeftForNewLife() <= 0) {
        // Lives below 0, as a broken reply can give them, are no lives: the clock's life is the first.
        player.setLife(std::min(std::max(player.life(), 0) + 1, player.max_life));
        // The next life starts from a whole period, set before storeLives(), which reads both the
        // lives and the time left.
        player.setTimeLeftForNewLife(User::DEFAULT_LIFE_REFILL_TIME);
        if (panel) {
            panel->addMagicToLivesPanel();
        }
        storeLives();
    } else {
        player.setTimeLeftForNewLife(player.timeLeftForNewLife() - 1);
    }
    // The redraw follows in all three cases, so the tick that stops the clock also shows the full
    // lives.
    if (panel) {
        panel->updatePanelLife();
        panel->updateButtons();
    }
}

// Writes the lives into the local save and, when the game runs without a social network, sends the
// save on once the network check says that it is online.
void MainPanel::storeLives()
{
    const User& player = Main::player();
    Json& save = Connection::load();
    Json& user = save["user"];
    const bool full = player.life() >= player.max_life;
    // Full lives have nothing to wait for, so the time left on the player, which refillTick() has
    // just set to a whole period, is stored as 0.
    const int left = full ? 0 : player.timeLeftForNewLife();
    user["life"] = player.life();
    // The save's own refill counts whole periods from this moment, so the life just given is not given again.
    user["life_time"] =
        static_cast<std::int64_t>(Timestamp::time()) - (full ? 0 : User::DEFAULT_LIFE_REFILL_TIME - left);
    // This and "life_time" tell the same thing in two ways. With a period of 1800 and 600 left,
    // 1200 have passed: "life_time" is now - 1200 and "my_time" is 600. With full lives they are
    // now and 0.
    user["my_time"] = left;
    Connection::save(save);
    if (ZelSocApi::network != ZelSocApi::NO) {
        return;
    }
    // The answer comes through a callback; when it is offline nothing is sent and the local save
    // alone holds the change.
    NetworkChecker::getInstance().checkNetwork([](bool online) {
        if (online) {
            ConnectionLinks::call(ConnectionLinks::sendSaveToMobServer);
        }
    });
}

// Statics that the rest of the game calls.

void MainPanel::updateHintNewYearAmulet()
{
    // A panel that is registered but not yet parsed has no children to write to.
    pf::Ref<MainPanel> panel = instance();
    if (!panel || !panel->isParsed()) {
        return;
    }
    const User& player = Main::player();
    auto bar = panel->child<Container>("user_bar");
    auto gauge = bar ? bar->child<Container>("live_progress") : nullptr;
    // At full lives there is nothing to recover, and the gauge keeps the hint it had.
    if (gauge && player.life() < player.max_life) {
        const int minutes = AmuletData::minutesToRecoveryAllLife();
        gauge->hint =
            LangManager::getText("tip_recovery_life", std::to_string(minutes), LangManager::getMinutes(minutes));
    }
}

void MainPanel::updateGraphNewYearAmulet()
{
    // Does nothing without a panel. A panel made later makes the check itself at its first player
    // update.
    if (pf::Ref<MainPanel> panel = instance()) {
        panel->checkNewYearAmulet();
    }
}

void MainPanel::showInviteDialog()
{
    // The request picker belongs to a desktop network that the phone never plays on.
    if (ZelSocApi::network == "vk") {
        MapPanelLinks::call(MapPanelLinks::showSendInvites);
    } else {
        MapPanelLinks::call(MapPanelLinks::showInviteFriends);
    }
}

// The panel.

MainPanel::MainPanel() : Container(Unbuilt{}) {}

MainPanel::~MainPanel() = default;

// The panel registers here because shared_from_this() does not work inside a constructor. parse()
// has to come first, since init() looks up the children that it builds. A newer panel simply takes
// the older one's place as instance().
void MainPanel::construct()
{
    Container::construct();
    setName("MainPanel");
    parse();
    s_instance = std::static_pointer_cast<MainPanel>(shared_from_this());
    init();
}

void MainPanel::init()
{
    auto shop = getChild<Button>("btnShop");
    shop->setVisible(true);
    shop->setScale(WIDE_SHOP_SCALE);
    shop->setPosition(Dim::W_S - WIDE_SHOP_SLOT.x, WIDE_SHOP_SLOT.y);
    shop->addEventListener(pf::Event::TRIGGERED, this, &MainPanel::onShop);
    auto music = getChild<Button>("btnMusic");
    auto sound = getChild<Button>("btnSound");
    music->addEventListener(pf::Event::TRIGGERED, this, &MainPanel::onMusic);
    sound->addEventListener(pf::Event::TRIGGERED, this, &MainPanel::onSound);
    music->hint = "tip_music";
    sound->hint = "tip_sound";
    // These four share one small scale whatever size the layout gives them.
    for (std::string_view name : {"btnFull", "btnMusic", "btnSound", "btnMail"}) {
        getChild(name)->setScale(SMALL_BUTTON_SCALE);
    }
    auto mail = getChild<Button>("btnMail");
    mail->addEventListener(pf::Event::TRIGGERED, this, &MainPanel::onMail);
    mail->hint = "mail";
    auto vantle = getChild<Button>("btnVantle");
    vantle->addEventListener(pf::Event::TRIGGERED, this, &MainPanel::onVantle);
    vantle->setVisible(false);
    vantle->setScale(1);
    auto life = getChild<Container>("panelLife");
    life->getChild<Button>("btnAdd")->addEventListener(pf::Event::TRIGGERED, this, &MainPanel::onAddLife);
    life->hint = "tip_life";
    life->setScale(WIDE_LIFE_SCALE);
    // Bound to this panel, next to the clock's own listener from installLivesClock(); destructor()
    // takes it off.
    Display::GLOBAL_DISPATCHER().addEventListener(GuiEvent::UI_UPDATE_USER, this, &MainPanel::onUpdateUser);
    updatePanelLife();
    auto invite = getChild<Button>("invite_button");
    invite->hint = "make_grumlet";
    invite->setLabel(LangManager::get("button_make_grumlet"));
    // A lambda, because showInviteDialog() is static and takes no panel.
    invite->addEventListener(pf::Event::TRIGGERED, this, [](MainPanel&) { showInviteDialog(); });
    invite->setScale(WIDE_INVITE_SCALE);
    updateButtons();
    // The clock may have stopped at full lives before this panel was made; if it runs already,
    // nothing happens.
    startRefillTimer();
    addListenerFromBtn();
    // Leaving the stage is what ends the panel, so it must not be taken off to be put back later.
    addEventListener(pf::Event::REMOVED_FROM_STAGE, this, &MainPanel::onRemovedFromStage);
    onResize();
}

void MainPanel::onRemovedFromStage()
{
    destructor();
}

// Starts the clock in case a life was spent and looks for the amulet, which may have arrived with
// this update.
void MainPanel::onUpdateUser()
{
    startRefillTimer();
    checkNewYearAmulet();
}

// Runs a whole tick, not just a redraw: it can take 1 off the refill time, give a life or stop the
// clock. To redraw alone, call updatePanelLife() and updateButtons().
void MainPanel::updatePanels()
{
    refillTick();
}

pf::Ref<Button> MainPanel::getWheelBtn() const
{
    return getChild<Button>("wheelBtn");
}

void MainPanel::updatePanelLife()
{
    if (auto life = child<Container>("panelLife")) {
        refreshLivesPanel(*life);
    }
}

// Takes the container as an argument, so it can fill any panel that has the children "tfLives",
// "tfTime" and "btnAdd".
void MainPanel::refreshLivesPanel(Container& panelLife)
{
    User& player = Main::player();
    // Lives above the maximum are cut on the player itself, not just in the display. The test for
    // equality below relies on this to mean full.
    if (player.life() > player.max_life) {
        player.setLife(player.max_life);
    }
    auto lives = panelLife.getChild<pf::TextField>("tfLives");
    const std::string count = std::to_string(player.life());
    // The clock comes here at every tick while the count seldom changes, so an equal text is left
    // alone.
    if (lives->text() != count) {
        lives->setText(count);
    }
    auto time = panelLife.getChild<pf::TextField>("tfTime");
    auto add = panelLife.getChild<Button>("btnAdd");
    if (player.life() == player.max_life) {
        // Full lives show as "5/5" in place of a countdown, and the "+" is disabled.
        time->setText(count + "/" + std::to_string(player.max_life));
        add->setEnabled(false);
        return;
    }
    add->setEnabled(true);
    time->setText(formatCountdown(player.timeLeftForNewLife()));
}

void MainPanel::updateButtons()
{
    if (!isParsed()) {
        return;
    }
    // The buttons keep no state of their own; they are dimmed by what SoundManager says, so this
    // must run after a change there.
    getChild("btnMusic")->setAlpha(SoundManager::isMusicEnabled() ? 1 : SWITCHED_OFF_ALPHA);
    getChild("btnSound")->setAlpha(SoundManager::isSoundEnabled() ? 1 : SWITCHED_OFF_ALPHA);
    auto full = getChild("btnFull");
    full->setTouchable(true);
    full->setAlpha(1);
    // The gold widget would refresh here; the wider layout never gets one.
    const int mail = UserMail::hasMail();
    auto mailButton = getChild<Button>("btnMail");
    mailButton->setLabel(mail > 0 ? std::to_string(mail) : "");
    // With no mail both the number and its badge go, so that no "0" is shown.
    mailButton->getChild("counter")->setVisible(mail > 0);
}

// Places the right column and the gold balance from the right edge of the stage. It does nothing
// off the map screen, so a panel made before that screen is current is not placed here until a
// later call.
void MainPanel::onResize()
{
    if (Display::getInstance().screen() != Display::MAP_SCREEN) {
        return;
    }
    setX(0);
    std::size_t slot = 0;
    for (const pf::Ref<pf::DisplayObject>& button : rightColumn) {
        // Missing and hidden buttons use up no slot, so the visible ones close ranks: if the
        // second of three is hidden, the third moves to y 185. Buttons beyond the fifth visible
        // one stay where they are.
        if (!button || !button->visible() || slot >= RIGHT_COLUMN_SLOTS.size()) {
            continue;
        }
        button->setPosition(Dim::W_S - RIGHT_COLUMN_SLOTS[slot].x, RIGHT_COLUMN_SLOTS[slot].y);
        ++slot;
    }
    if (goldBalance) {
        goldBalance->setPosition(Dim::W_S - GOLD_BALANCE_SLOT.x, GOLD_BALANCE_SLOT.y);
    }
}

// The second half of the wiring, for the buttons inside "user_bar" and those that open offers.
void MainPanel::addListenerFromBtn()
{
    auto bar = getChild<Container>("user_bar");
    FullScreenOperator::addSwitcher(bar->getChild<Button>("btnFull"));
    getChild<Button>("actionBtn")->addEventListener(pf::Event::TRIGGERED, this, &MainPanel::onSaleAction);
    checkViralAction();
    getChild<Button>("btnMail")->addEventListener(pf::Event::TRIGGERED, this, &MainPanel::onMail);
    getChild<Button>("wheelBtn")->addEventListener(pf::Event::TRIGGERED, this, [](MainPanel&) {
        MapPanelLinks::call(MapPanelLinks::showWheel);
    });
    auto sale = getChild<Button>("saleBtn");
    // The sale button gets its handler only while a pack is on offer, and not when it has one
    // already.
    if (SeedPacksList::needActionPack() && !sale->hasEventListener(pf::Event::TRIGGERED)) {
        sale->addEventListener(pf::Event::TRIGGERED, this,
                               [](MainPanel&) { MapPanelLinks::call(MapPanelLinks::showSeedsSale); });
    }
    bar->getChild<Button>("btnMusic")->addEventListener(pf::Event::TRIGGERED, this, &MainPanel::onMusic);
    bar->getChild<Button>("btnSound")->addEventListener(pf::Event::TRIGGERED, this, &MainPanel::onSound);
    getChild<Button>("btnVantle")->addEventListener(pf::Event::TRIGGERED, this, &MainPanel::onVantle);
    bar->getChild<Button>("btnAdd")->addEventListener(pf::Event::TRIGGERED, this, &MainPanel::onAddLife);
}

// Used both before a fade and at the end of the panel, so it may run twice. It looks children up
// with child() and tests each result, which lets it pass over a button that a layout lacks.
void MainPanel::removeListenerFromBtn()
{
    if (!isParsed()) {
        return;
    }
    auto bar = child<Container>("user_bar");
    if (bar) {
        if (auto full = bar->child<Button>("btnFull")) {
            FullScreenOperator::removeSwitcher(full);
        }
        for (std::string_view name : {"btnMusic", "btnSound", "btnAdd"}) {
            if (auto button = bar->child<Button>(name)) {
                // Removes every TRIGGERED listener instead of naming handlers, because the wheel,
                // sale and invite handlers are lambdas that could not be named here.
                button->removeEventListeners(pf::Event::TRIGGERED);
            }
        }
    }
    for (std::string_view name : {"btnShop", "btnMail", "btnMusic", "btnSound", "btnVantle", "actionBtn", "bonusButton",
                                  "wheelBtn", "saleBtn", "invite_button"}) {
        if (auto button = child<Button>(name)) {
            button->removeEventListeners(pf::Event::TRIGGERED);
        }
    }
    if (auto life = child<Container>("panelLife")) {
        if (auto add = life->child<Button>("btnAdd")) {
            add->removeEventListeners(pf::Event::TRIGGERED);
        }
    }
}

void MainPanel::checkViralAction()
{
    auto bonus = getChild<Button>("bonusButton");
    // An empty link counts as no offer, and the button is hidden.
    if (MapPanelLinks::viralActionButton && MapPanelLinks::viralActionButton()) {
        bonus->setVisible(true);
        // This check may run many times for one panel; the test keeps a tap from opening the
        // dialog more than once.
        if (!bonus->hasEventListener(pf::Event::TRIGGERED)) {
            bonus->addEventListener(pf::Event::TRIGGERED, this, &MainPanel::onBonus);
        }
    } else {
        bonus->setVisible(false);
        bonus->removeEventListeners(pf::Event::TRIGGERED);
    }
    // Showing or hiding a button can change which slots the right column fills.
    onResize();
}

void MainPanel::onBonus()
{
    MapPanelLinks::call(MapPanelLinks::showVirality);
}

pf::Ref<pf::DisplayObject> MainPanel::getFullScreenButton() const
{
    return getChild("btnFull");
}

pf::Ref<pf::DisplayObject> MainPanel::getSeedsPanel() const
{
    return getChild("panelSeeds");
}

// The listeners go first, so a tap during the fade opens nothing. They are not put back, and the
// panel itself stays on the stage at alpha 0: removing it is left to others.
void MainPanel::hideFade(pf::BoundCall<void()> callback)
{
    removeListenerFromBtn();
    pf::Juggler::main().tween(std::static_pointer_cast<MainPanel>(shared_from_this()), FADE_TIME, {{"alpha", 0}},
                              pf::Transitions::EASE_IN, 0, std::move(callback));
}

// A flag, not a count: two calls are undone by a single unfreeze(). An unfreeze() without a
// freeze() before it leaves the touch setting alone.
void MainPanel::freeze()
{
    if (_frozen) {
        return;
    }
    _frozen = true;
    setTouchable(false);
}

void MainPanel::unfreeze()
{
    if (!_frozen) {
        return;
    }
    _frozen = false;
    setTouchable(true);
}

// Buttons.

void MainPanel::onShop()
{
    if (Map::IS_LEVEL_INFO_SHOWN) {
        return;
    }
    // Stays true until the shop is asked for, SHOP_FRAMES frames later.
    MainPanelMobile::isShowingPopup = true;
    if (ZelSocApi::network == ZelSocApi::NO) {
        Log::add("onShopTriggeredHandler::");
        Connection::emulateBoostersTimersChecking();
    }
    // Dims the screen and takes touches during those frames, so a second tap cannot reach the
    // button. Nothing here takes the overlay down again; without a hideWithoutCook() its watchdog
    // does so after 20 seconds.
    LevelLoadingPanel::getInstance().showWithoutCook();
    // The lambda holds no reference to the panel, so the flag is cleared and the shop opened even
    // if the panel has gone meanwhile.
    TimeoutUtil::timeout(MainPanelMobile::SHOP_FRAMES, [] {
        MapPanelLinks::call(MapPanelLinks::showShop);
        MainPanelMobile::isShowingPopup = false;
    });
    VexiloApiWrapperMobile::instance().trackEvent("shop/from_map");
}

void MainPanel::onMail()
{
    if (Map::IS_LEVEL_INFO_SHOWN) {
        return;
    }
    if (MapPanelLinks::mailDialog) {
        // Both the link and the dialog it returns may be absent. Listening for CHANGE keeps the
        // number on the mail button right while the dialog is open.
        if (pf::EventDispatcher* mailbox = MapPanelLinks::mailDialog()) {
            mailbox->addEventListener(pf::Event::CHANGE, this, &MainPanel::updateButtons);
        }
    }
    MapPanelLinks::call(MapPanelLinks::showMail);
}

void MainPanel::onAddLife()
{
    const User& player = Main::player();
    if (Map::IS_LEVEL_INFO_SHOWN) {
        return;
    }
    // Asked before the dialog, so that "no lives" is not offered to a player whose lives are full.
    if (player.life() >= player.max_life) {
        // The grey "+" still answers a tap: say why it opens nothing.
        NotificationToaster::getInstance().show(LangManager::get("lives_full"), NotificationToaster::CHECK_MARK);
        return;
    }
    MapPanelLinks::call(MapPanelLinks::showNoLives);
}

void MainPanel::onAddSeeds()
{
    if (Map::IS_LEVEL_INFO_SHOWN) {
        return;
    }
    MapPanelLinks::call(MapPanelLinks::showBank);
}

void MainPanel::onMusic()
{
    SoundManager::turnMusicOnOff();
    // The toggle comes first, as updateButtons() reads the new state to set the alpha.
    updateButtons();
}

void MainPanel::onSound()
{
    SoundManager::turnSoundOnOff();
    updateButtons();
}

void MainPanel::onSaleAction()
{
    SeedPacksList::checkAction();
}

// The New Year amulet and the frozen heart.

void MainPanel::checkNewYearAmulet()
{
    // Hangs the icon once per panel. The flag matters because this runs at every player update,
    // and without it each one would add another picture.
    if (_addedAmuletNewYear || !UserBoosters::hasAmulet(amuletId(ShopListItems::AMULET_OF_NEW_YEAR))) {
        return;
    }
    Log::add("AMULET_OF_NEW_YEAR activated");
    pf::Ref<pf::TextureAtlas> icons = Root3dAsset::getAtlas(Root3dAsset::ATLAS_ICONS);
    auto picture = pf::make<pf::Image>(icons ? icons->getTexture(NEW_YEAR_ICON) : nullptr);
    auto bar = getChild<Container>("user_bar");
    UIParser::fitIn(picture, *bar->getChild<pf::DisplayObjectContainer>("amulet"));
    Connection::updateNewYearAmulet();
    updateHintNewYearAmulet();
    _addedAmuletNewYear = true;
}

// Switches the lives gauge between its frozen and its normal look. It can be called again at any
// time, since both branches set everything that the other one changes.
void MainPanel::checkAmuletFrozenHeart()
{
    Log::add("checkAmuletFrozenHeart");
    auto bar = getChild<Container>("user_bar");
    auto gauge = bar->getChild<Container>("live_progress");
    auto ice = bar->getChild<Button>("btnAddIce");
    auto add = bar->getChild<Button>("btnAdd");
    const std::string id = amuletId(ShopListItems::AMULET_FROZEN_HEART);
    if (UserBoosters::hasAmulet(id)) {
        gauge->hint = LangManager::getText("frozen_heart_hint", std::to_string(UserBoosters::getAmuletTime(id)),
                                           UserBoosters::getAmuletTimeDimensions(id));
        ice->setVisible(true);
        ice->setAlpha(ICE_ALPHA);
        ice->setTouchable(false);
        for (std::string_view name : {"background", "heart", "live_progress"}) {
            // Frame "2" is the frozen look and "1" the normal one; the three parts must change
            // together.
            bar->getChild<Container>(name)->setFrame("2");
        }
        // The handler, the touch and the visibility of the "+" all go while the heart is frozen,
        // and all come back in the other branch.
        add->removeEventListener(pf::Event::TRIGGERED, this, &MainPanel::onAddLife);
        add->setTouchable(false);
        add->setVisible(false);
        _frozenHeart = true;
    } else {
        // The ice breaks only when this panel has shown it before. A panel that opens without the
        // amulet gets the normal look with no effect, which is why the flag is read before it is
        // cleared.
        if (_frozenHeart) {
            breakIce();
        }
        gauge->hint = "tip_life";
        ice->setVisible(false);
        for (std::string_view name : {"background", "heart", "live_progress"}) {
            bar->getChild<Container>(name)->setFrame("1");
        }
        add->addEventListener(pf::Event::TRIGGERED, this, &MainPanel::onAddLife);
        add->setTouchable(true);
        add->setVisible(true);
        _frozenHeart = false;
    }
    updatePanelLife();
}

// Plays two bursts over the gauge. The holder is a child of the panel while the gauge lies in
// "user_bar", so each point goes from the bar to the stage and from there into the holder.
void MainPanel::breakIce()
{
    auto bar = getChild<Container>("user_bar");
    auto gauge = bar->getChild("live_progress");
    auto holder = pf::make<pf::Sprite>();
    holder->setTouchable(false);
    addChild(holder);
    // For a gauge at 40, 20 that is 120 wide and 40 high, the ice bursts at 50, 30 and the snow at
    // 120, 30, both in the bar's coordinates.
    const pf::Point ice =
        holder->globalToLocal(bar->localToGlobal({gauge->x() + gauge->height() / 4, gauge->y() + gauge->height() / 4}));
    const pf::Point snow = holder->globalToLocal(
        bar->localToGlobal({gauge->x() + gauge->width() / 1.5, gauge->y() + gauge->height() / 4}));
    ParticlesSystem::getInstance().createParticles(*holder, "destructionIce", ice.x, ice.y);
    ParticlesSystem::getInstance().createParticles(*holder, "destructionSnowball", snow.x, snow.y);
}

// Sprinkles dust on the gauge when the clock gives a life. While one shower runs another is not
// started, so _dustTimer also serves as the mark that one is under way.
void MainPanel::addMagicToLivesPanel()
{
    if (_dustTimer) {
        return;
    }
    _dustHolder = pf::make<pf::Sprite>();
    _dustHolder->setTouchable(false);
    addChild(_dustHolder);
    _dustTimer = pf::make<pf::Timer>(DUST_TICK_MS, DUST_TICKS);
    _dustTimer->addEventListener(pf::Event::TIMER, this, [](MainPanel& panel) {
        // About half of the ticks are skipped at random, so the puffs come unevenly.
        if (pf::Random::decor().next() <= 0.5 || !panel._dustHolder) {
            return;
        }
        auto bar = panel.getChild<Container>("user_bar");
        auto gauge = bar->getChild("live_progress");
        const pf::Point at = panel._dustHolder->globalToLocal(
            bar->localToGlobal({gauge->x() + gauge->height() / 4, gauge->y() + gauge->height() / 4}));
        ParticlesSystem::getInstance().createParticles(*panel._dustHolder, "SeedsSaleDust", at.x, at.y);
    });
    // Clearing the timer here is what allows the next shower; the holder goes with it and takes
    // its particles off the panel.
    _dustTimer->addEventListener(pf::Event::TIMER_COMPLETE, this, [](MainPanel& panel) {
        if (panel._dustTimer) {
            panel._dustTimer->stop();
            panel._dustTimer.reset();
        }
        if (panel._dustHolder) {
            panel._dustHolder->removeFromParent(true);
            panel._dustHolder.reset();
        }
    });
    _dustTimer->start();
}

// Ends the panel once, however often it is called. It undoes what ties the panel to longer-lived
// objects, the two dispatchers, the timer and the frame queue, and leaves the rest to
// Container::destruct() at the end.
void MainPanel::destructor()
{
    if (_destroyed) {
        return;
    }
    _destroyed = true;
    Log::add("destructor MainPanel");
    removeListenerFromBtn();
    Display::GLOBAL_DISPATCHER().removeEventListener(GuiEvent::UI_UPDATE_USER, this, &MainPanel::onUpdateUser);
    Connection::GLOBAL_DISPATCHER().removeEventListener(NetworkEvent::UPDATE_USER_BOOSTERS, this,
                                                        &MainPanel::checkAmuletFrozenHeart);
    removeEventListener(pf::Event::REMOVED_FROM_STAGE, this, &MainPanel::onRemovedFromStage);
    // The timer may be in the middle of a shower, and its completion would then come too late to
    // clean up.
    if (_dustTimer) {
        _dustTimer->stop();
        _dustTimer.reset();
    }
    if (_dustHolder) {
        _dustHolder->removeFromParent(true);
        _dustHolder.reset();
    }
    // The lives clock runs on: lives come back on the title and in a level too.
    _addedAmuletNewYear = false;
    // A newer panel may have registered already, and its entry must stay.
    if (instance().get() == this) {
        s_instance.reset();
    }
    // The panel may go while the shop is still waiting for its frames, and the flag is shared with
    // the rest of the game.
    MainPanelMobile::isShowingPopup = false;
    // Drops the delayed calls queued in this panel's name, before its children are gone.
    TimeoutUtil::clearQueue(this);
    Container::destruct();
}

} // namespace hd
