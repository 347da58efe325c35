/*
 * Runs the bar at the bottom of the map: a paged list of friends, the shop button, and two slots
 * that offer a friend to invite or to help. construct() parses the layout and fills the parts in
 * turn; the friends' list is static and is kept from one bar to the next until resetFriendsDp().
 * The help slot is a cycle: changeRandomFriendtoHelp() picks a friend, onStuckReward() sends the
 * help or the invitation, and the answers lead through onRequestDone() and removeWeb() to the next
 * choice. Timers turn the slots, and destruct() must stop them and take the listener off the
 * global dispatcher.
 */
#include "ui/bottom/BottomPanel.h"
#include "ui/Map.h"

#include "data/Actions.h"
#include "data/User.h"
#include "modules/Root3dAsset.h"
#include "net/Connection.h"
#include "net/ConnectionLinks.h"
#include "net/HelpStatus.h"
#include "net/NetworkEvent.h"
#include "net/socialapi/FriendsAllList.h"
#include "net/socialapi/FriendsAppList.h"
#include "net/socialapi/SocApiUser.h"
#include "particle/ParticlesPreset.h"
#include "particle/ParticlesSystem.h"
#include "ui/ImageLoaderA.h"
#include "ui/UIParser.h"
#include "ui/bottom/BottomFriendItem.h"
#include "ui/buttons/BottomMenuButton.h"
#include "ui/buttons/Button.h"
#include "ui/dialogs/CustomPopup.h"
#include "ui/dialogs/RoadBlockFriendItem.h"
#include "ui/dialogs/lists/Pager.h"
#include "ui/panels/LevelLoadingPanel.h"
#include "ui/panels/MainPanel.h"
#include "ui/panels/MapPanelLinks.h"
#include "utils/Dim.h"
#include "utils/LangManager.h"
#include "utils/Log.h"

#include "platform/core/Event.h"
#include "platform/core/Random.h"
#include "platform/core/Timer.h"
#include "platform/display/Image.h"
#include "platform/display/Juggler.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"
#include "platform/display/Transitions.h"

#include <algorithm>
#include <numbers>

namespace hd {

namespace {

// Weak, so it does not keep a bar alive; instance() gives null once the bar is gone.
pf::WeakRef<BottomPanel> s_instance;
std::vector<pf::Ref<SocApiUser>> s_friendsDp;
// Kept apart from the list because an empty list is a valid result and should not be built again.
bool s_friendsDpBuilt = false;

// part names the button in the bar's layout, icon the layout its picture is parsed from, and title
// the key of its text. offset is handed to setIcon() as it is.
struct MenuButton {
    std::string_view part;
    std::string_view icon;
    std::string_view title;
    int offset;
};

constexpr std::array<MenuButton, 5> MENU_BUTTONS = {{
    {"btnPresents", "IconPresent", "presents", 0},
    {"btnCollections", "IconCollect", "collections", 0},
    {"btnAchievements", "IconProgress", "achievements", 0},
    {"btnRecipes", "IconRecipes", "recipes", -6},
    {"btnMap", "IconMap", "map_title", 0},
}};

// The list must not be empty, as there would be nothing to index; the callers check that first.
template <class T>
const pf::Ref<T>& pick(const std::vector<pf::Ref<T>>& list)
{
    return list[static_cast<std::size_t>(pf::Random::decor().nextInt(static_cast<int>(list.size())))];
}

} // namespace

pf::Ref<BottomPanel> BottomPanel::instance()
{
    return s_instance.lock();
}

const std::vector<pf::Ref<SocApiUser>>& BottomPanel::friendsDp()
{
    return s_friendsDp;
}

// The next bar to be constructed builds the list again. A pager that is already up keeps the
// records it was given.
void BottomPanel::resetFriendsDp()
{
    s_friendsDp.clear();
    s_friendsDpBuilt = false;
}

// The orientation is read once, here; a bar keeps its layout for life, and onResize() goes by
// that.
BottomPanel::BottomPanel() : BottomPanel(Dim::isPortrait() ? LAYOUT_PORT : LAYOUT) {}

BottomPanel::BottomPanel(std::string_view layout) : Container(Unbuilt{}), _layout(layout) {}

BottomPanel::~BottomPanel() = default;

// The order counts: shared_from_this() needs an owned object, so the instance is set here and not
// in the constructor; the parts can be looked up after parse(); and the pager reads the list that
// buildFriendsList() makes.
void BottomPanel::construct()
{
    Container::construct();
    setName("BottomPanel");
    s_instance = std::static_pointer_cast<BottomPanel>(shared_from_this());
    // Asks for the current bar when called instead of holding this one, so the hook does nothing
    // after the bar has gone.
    ConnectionLinks::blockHelpToFriend = [] {
        if (pf::Ref<BottomPanel> bar = instance()) {
            bar->blockHelpToFriend();
        }
    };
    parse();
    buildMenuButtons();
    addListenerFromBtn();
    auto shop = getChild<Button>("btnShop");
    shop->hint = "shop_hint";
    shop->getChild<pf::TextField>("tfStorage")->setText(LangManager::get("shop_title"));
    auto sticker = shop->getChild<Container>("actionStick");
    if (!Actions::getActionsGoods().empty()) {
        sticker->setVisible(true);
        sticker->getChild<pf::TextField>("stickText")->setText(LangManager::get("action"));
        // The sticker jumps while it is shown; without goods on offer no timer is made.
        startJumpTimer();
    } else {
        sticker->setVisible(false);
    }
    buildFriendsList();
    buildPager();
    buildInviteRibbon();
    buildInviteSlot();
    buildHelpSlot();
}

void BottomPanel::buildMenuButtons()
{
    // The buttons get their icons and titles but stay hidden.
    for (const MenuButton& entry : MENU_BUTTONS) {
        auto button = getChild<BottomMenuButton>(entry.part);
        auto icon = pf::make<Container>(LayoutConfig(UIParser::parse(entry.icon)));
        button->setIcon(icon, LangManager::get(entry.title), "will_soon_be", entry.offset);
        button->setVisible(false);
    }
}

// Orders the players by score, marks the leaders and fills up the first page with friends who do
// not play. The result is static, so a second bar skips all of this.
void BottomPanel::buildFriendsList()
{
    if (s_friendsDpBuilt) {
        return;
    }
    s_friendsDpBuilt = true;
    std::vector<pf::Ref<SocApiUser>> list = FriendsAppList::getFullFriendsInfo();
    // Highest score first; being stable, the sort leaves friends with equal scores in the order
    // they came in.
    std::stable_sort(list.begin(), list.end(), [](const pf::Ref<SocApiUser>& a, const pf::Ref<SocApiUser>& b) {
        return a->total_score > b->total_score;
    });
    // Runs before the others are added, so a friend who does not play is not marked even when
    // there are few players. BottomFriendItem::setData() gives the marked ones another frame.
    for (std::size_t index = 0; index < list.size() && index < TOP_FRIENDS; ++index) {
        list[index]->in_top_friends_list = true;
    }
    for (const pf::Ref<SocApiUser>& other : FriendsAllList::getNotAppFriends()) {
        // Three players short of PAGE_SIZE leave room for three others; a full page of players
        // gets none.
        if (list.size() >= PAGE_SIZE) {
            break;
        }
        list.push_back(other);
    }
    s_friendsDp = std::move(list);
}

// Without friends no pager is made and _pager stays null, which the paging buttons test for.
void BottomPanel::buildPager()
{
    if (s_friendsDp.empty()) {
        return;
    }
    // Each std::any holds exactly a pf::Ref<SocApiUser>, the type BottomFriendItem::factory()
    // casts to; with another type it would return no tile.
    std::vector<std::any> records(s_friendsDp.begin(), s_friendsDp.end());
    _pager = Pager::factory(std::move(records), &BottomFriendItem::factory, Pager::PATTER_6X1);
    auto holder = getChild<pf::DisplayObjectContainer>("friends_holder");
    // The bounds are taken in the holder's own space, since the pager's container becomes its
    // child.
    _pager->setRect(holder->getBounds(holder.get()));
    _pager->setButtons(getChild("right_page_button"), getChild("left_page_button"));
    holder->addChild(_pager->container());
}

void BottomPanel::buildInviteRibbon()
{
    auto ribbon = getChild<Button>("ribbon_invite");
    auto task = getChild<pf::TextField>("task_txt");
    ribbon->setLabel(LangManager::get("invite"));
    task->setText(LangManager::get("invite_bottom_panel"));
    // The ribbon and its text are for a player with no friends at all, whether those play or not.
    const bool alone = FriendsAllList::allFriends().empty();
    ribbon->setVisible(alone);
    task->setVisible(alone);
}

void BottomPanel::buildInviteSlot()
{
    getChild<Button>("rndInvite")->setLabel(LangManager::get("invite"));
    if (FriendsAllList::getNotAppFriends().empty()) {
        switchSlotOff("rndAvatar", "rndInvite", "no_friends");
        return;
    }
    _inviteActive = true;
    // Called once by hand, because the timer's first tick comes a full ROTATION_MS later.
    changeRandomFriendToInvite();
    _inviteTimer = pf::make<pf::Timer>(ROTATION_MS);
    _inviteTimer->addEventListener(pf::Event::TIMER, this, &BottomPanel::changeRandomFriendToInvite);
    _inviteTimer->start();
}

void BottomPanel::changeRandomFriendToInvite()
{
    // Fetched anew at each turn, so changes among the friends show up. If nobody is left, the slot
    // keeps the friend it has.
    const std::vector<pf::Ref<SocApiUser>> others = FriendsAllList::getNotAppFriends();
    if (others.empty()) {
        return;
    }
    _inviteFriend = pick(others);
    auto frame = getChild<Container>("rndAvatar");
    ImageLoaderA::loadAva(_inviteFriend->photo(), {}, frame->getChild<pf::DisplayObjectContainer>("image_holder"));
    frame->hint = _inviteFriend->first_name + " " + _inviteFriend->last_name;
    frame->getChild("vip_sticker")->setVisible(false);
}

// Sets up the slot that offers a stuck friend to help or another to invite. It is switched off
// from the start when there is nobody of either kind, or when the player's count of such actions
// has reached the limit.
void BottomPanel::buildHelpSlot()
{
    getChild<Button>("stuckReward")->setLabel(LangManager::get("help"));
    // Added even when the slot is off, as onUnjammed() checks _helpActive itself; destruct() can
    // then remove it without asking.
    Connection::GLOBAL_DISPATCHER().addEventListener(NetworkEvent::UNJAMMED_FRIEND, this, &BottomPanel::onUnjammed);
    const bool someone = !FriendsAllList::getJammedFriends().empty() || !FriendsAllList::getNotAppFriends().empty();
    if (!someone || User::player().friends_list_actions >= User::FRIENDS_LIST_ACTIONS_LIMIT) {
        getChild("web")->setVisible(false);
        switchSlotOff("stuckAvatar", "stuckReward", "coins_limit");
        return;
    }
    _helpActive = true;
    changeRandomFriendtoHelp();
    _helpTimer = pf::make<pf::Timer>(ROTATION_MS);
    _helpTimer->addEventListener(pf::Event::TIMER, this, &BottomPanel::changeRandomFriendtoHelp);
    _helpTimer->start();
}

// Dims the button, hides the frame and puts an empty tile in its place. It adds a new tile at each
// call, so it must run once per slot; blockHelpToFriend() guards that with _helpActive.
void BottomPanel::switchSlotOff(std::string_view frameName, std::string_view buttonName, std::string_view hintKey)
{
    auto button = getChild<Button>(buttonName);
    button->setTouchable(false);
    button->setAlpha(SWITCHED_OFF_ALPHA);
    auto frame = getChild(frameName);
    frame->setVisible(false);
    auto empty = pf::make<RoadBlockFriendItem>();
    empty->getChild("vip_sticker")->setVisible(false);
    empty->getChild("plus_btn")->setVisible(false);
    empty->hint = std::string(hintKey);
    empty->setName(std::string(frameName) + "_empty");
    // Measured before any scaling, so that the quotients below are right: a tile 120 wide for a
    // frame 60 wide gets scale 0.5. A zero size would divide by zero, hence the test.
    const double width = empty->width();
    const double height = empty->height();
    empty->setPosition(frame->x(), frame->y());
    if (width > 0 && height > 0) {
        empty->setScaleX(frame->width() / width);
        empty->setScaleY(frame->height() / height);
    }
    // Taking the frame's index gives the empty tile the same place in the drawing order, under the
    // parts that lie over the frame.
    addChildAt(empty, getChildIndex(frame.get()));
}

// Chooses whom the help slot shows. It runs at the start, on each tick of _helpTimer, after a
// finished help and when someone else has helped a friend, so it also clears what the last round
// left: the loader, the deaf flag and the cobweb's fade.
void BottomPanel::changeRandomFriendtoHelp()
{
    _hearUnjammed = true;
    removeLoader();
    getChild("web")->setTouchable(false);
    // The count may have reached the limit since the last turn, so it is checked at each choice.
    if (User::player().friends_list_actions >= User::FRIENDS_LIST_ACTIONS_LIMIT) {
        blockHelpToFriend();
        return;
    }
    const std::vector<pf::Ref<SocApiUser>> jammed = FriendsAllList::getJammedFriends();
    const std::vector<pf::Ref<SocApiUser>> others = FriendsAllList::getNotAppFriends();
    // Alternates between the two kinds: with both lists filled the slot shows a stuck friend, then
    // one to invite, then a stuck one again. With one list empty the lines below force the other
    // kind.
    _showJammedFriend = !_showJammedFriend;
    if (jammed.empty()) {
        _showJammedFriend = false;
    } else if (others.empty()) {
        _showJammedFriend = true;
    }
    if (jammed.empty() && others.empty()) {
        blockHelpToFriend();
        return;
    }
    auto frame = getChild<Container>("stuckAvatar");
    auto reward = getChild<Button>("stuckReward");
    reward->setLabel(LangManager::get("button_get"));
    if (_showJammedFriend) {
        _helpFriend = pick(jammed);
        const bool timed = isTimedLevel(_helpFriend->level);
        frame->hint = LangManager::getText(timed ? "jammed_friend_time" : "jammed_friend_moves",
                                           std::to_string(_helpFriend->level));
    } else {
        _helpFriend = pick(others);
        frame->hint = LangManager::get("invite_me");
    }
    ImageLoaderA::loadAva(_helpFriend->photo(), {}, frame->getChild<pf::DisplayObjectContainer>("image_holder"));
    // The requests use this id, while _helpFriend supplies the level and the picture.
    _helpFriendId = _helpFriend->network_id;
    frame->getChild("vip_sticker")->setVisible(false);
    auto web = getChild("web");
    // A fade begun in removeWeb() may still be running and would draw the new friend's cobweb down
    // to nothing.
    pf::Juggler::main().removeTweens(web.get());
    web->setAlpha(1);
    web->setVisible(_showJammedFriend);
}

// Shuts the help slot for good in this bar. It is also reached from outside through
// ConnectionLinks; the flag makes a second call harmless, which would otherwise stack another
// empty tile on the first.
void BottomPanel::blockHelpToFriend()
{
    getChild("web")->setVisible(false);
    if (!_helpActive) {
        return;
    }
    _helpActive = false;
    if (_helpTimer) {
        _helpTimer->stop();
    }
    switchSlotOff("stuckAvatar", "stuckReward", "coins_limit");
}

// Both kinds of friend share the button. A stuck one is helped on the server first and gets a
// request when that succeeds; the other is sent an invitation straight away.
void BottomPanel::onStuckReward()
{
    if (!_helpActive || !_helpFriend) {
        return;
    }
    // Stays up until the answer; should none come, the next tick of _helpTimer takes it away.
    showLoader();
    if (_showJammedFriend) {
        Connection::accept_help_jammed_level(
            "help", _helpFriendId,
            pf::weak(this, [](BottomPanel& bar, const HelpStatus& status) { bar.onHelpReply(status); }));
        getChild("web")->setVisible(false);
        return;
    }
    if (MapPanelLinks::sendRequestsToFriends) {
        MapPanelLinks::sendRequestsToFriends({_helpFriendId}, "post_invite_friend", FRIEND_REQUEST_INVITE, 1,
                                             pf::weak(this, [](BottomPanel& bar) { bar.onRequestDone(true); }),
                                             pf::weak(this, [](BottomPanel& bar) { bar.onRequestDone(false); }));
    }
}

void BottomPanel::onHelpReply(const HelpStatus& status)
{
    for (const auto& [outcome, id] : status.entries) {
        if (outcome == HelpStatus::HELPED) {
            Log::add("помощь прошла");
            // Clears the mark on the friend's record, if the id is known, so the friend no longer
            // counts as stuck there.
            if (pf::Ref<SocApiUser> helped = FriendsAllList::getFriendById(id)) {
                helped->jammed = false;
            }
            // The kind of level decides which request the friend receives; with no friend chosen
            // it counts as limited by moves.
            const bool timed = _helpFriend && isTimedLevel(_helpFriend->level);
            if (MapPanelLinks::sendRequestsToFriends) {
                MapPanelLinks::sendRequestsToFriends(
                    {id}, timed ? "jammed_time" : "jammed_moves", FRIEND_HELP_JAMMED, timed ? 1 : 0,
                    pf::weak(this, [](BottomPanel& bar) { bar.onRequestDone(true); }),
                    pf::weak(this, [](BottomPanel& bar) { bar.onRequestDone(false); }));
            }
        } else if (outcome == HelpStatus::ALREADY_HELPED) {
            Log::add("уже помогли");
            CustomPopup::getInstance()->showMessage(LangManager::get("jammed_oooops"));
            // Must stand before the flag is cleared below: it moves on to the next friend at once,
            // and that choice turns _hearUnjammed on again.
            removeWeb(false);
        }
        // The bar's own event is not for itself: it hears the next one from its next choice on.
        _hearUnjammed = false;
        // Sent for each entry, whatever its outcome. The friends' tiles hear it and hide the
        // cobweb of the one with this id.
        Connection::GLOBAL_DISPATCHER().dispatchEventWith(std::string(NetworkEvent::UNJAMMED_FRIEND), false,
                                                          UnjammedFriend{id});
    }
}

// Ends a round for both kinds. After a stuck friend the slot moves on through removeWeb(); after
// an invitation just the loader goes, and the friend stays until the timer's next turn.
void BottomPanel::onRequestDone(bool success)
{
    if (success) {
        Connection::increase_friends_list_counter();
    }
    if (_showJammedFriend) {
        removeWeb(success);
    } else {
        removeLoader();
    }
}

// Fades the cobweb and, with a reward, plays dust and a rising coin before the next friend is
// chosen. Without one there is nothing to wait for, so the choice follows at once.
void BottomPanel::removeWeb(bool reward)
{
    removeLoader();
    auto web = getChild("web");
    // Ends an earlier fade first, so that two do not work on the same alpha.
    pf::Juggler::main().removeTweens(web.get());
    pf::Juggler::main().tween(web, WEB_FADE_TIME, {{"alpha", 0}});
    if (!reward) {
        changeRandomFriendtoHelp();
        return;
    }
    _dustTimer = pf::make<pf::Timer>(DUST_MS);
    _dustTimer->addEventListener(pf::Event::TIMER, this, [](BottomPanel& bar) {
        auto cobweb = bar.getChild("web");
        ParticlesSystem::getInstance().createParticles(
            bar, ParticlesPreset::WEB_DUST, cobweb->x() + cobweb->width() / 2, cobweb->y() + cobweb->height() / 2);
    });
    _dustTimer->start();
    auto frame = getChild("stuckAvatar");
    _floater = pf::make<pf::Sprite>();
    _floater->setTouchable(false);
    pf::Ref<pf::TextureAtlas> icons = Root3dAsset::getAtlas(Root3dAsset::ATLAS_ICONS);
    // The atlas may not be loaded; the image then gets no texture and the rest still runs.
    auto coin = pf::make<pf::Image>(icons ? icons->getTexture("gold") : nullptr);
    _floater->addChild(coin);
    auto text = pf::make<pf::TextField>(120, 60, "+ 1", "Comfortaa", 40, 0xffffff, true);
    text->setStroke(0x7d3304, 6);
    text->setX(coin->width());
    _floater->addChild(text);
    // Centres the floater over the picture: a frame at x 100 and 80 wide with a floater 40 wide
    // gives 100 + 20 = 120.
    _floater->setPosition(frame->x() + (frame->width() - _floater->width()) / 2, frame->y());
    addChild(_floater);
    // The end of this tween is what moves the slot on: it removes the floater, stops the dust and
    // then picks the next friend, so the coin rises over the friend who was helped.
    pf::Juggler::main().tween(_floater, FLOATER_TIME, {{"y", _floater->y() - FLOATER_RISE}, {"alpha", 0}},
                              pf::Transitions::LINEAR, 0, pf::weak(this, [](BottomPanel& bar) {
                                  if (bar._floater) {
                                      bar._floater->removeFromParent(true);
                                      bar._floater.reset();
                                  }
                                  if (bar._dustTimer) {
                                      bar._dustTimer->stop();
                                      bar._dustTimer.reset();
                                  }
                                  bar.changeRandomFriendtoHelp();
                              }));
}

// Covers the friend's picture with a dark half-clear sheet and a turning wheel. The old loader is
// removed first, so there is at most one.
void BottomPanel::showLoader()
{
    removeLoader();
    auto frame = getChild<Container>("stuckAvatar");
    auto holder = frame->getChild<pf::DisplayObjectContainer>("image_holder");
    // Measured in the frame's space, because the loader is added to the frame and not to the
    // holder.
    const pf::Rectangle box = holder->getBounds(frame.get());
    _loader = pf::make<pf::Sprite>();
    _loader->addChild(pf::make<pf::Quad>(box.width, box.height, 0x2b1204));
    _loader->getChildAt(0)->setAlpha(0.5);
    pf::Ref<pf::TextureAtlas> icons = Root3dAsset::getAtlas(Root3dAsset::ATLAS_ICONS);
    auto wheel = pf::make<pf::Image>(icons ? icons->getTexture("loaderIcon") : nullptr);
    const double side = std::min(box.width, box.height) / 2;
    if (wheel->width() > 0) {
        // The wheel takes half of the box's shorter side: in a box of 80 by 60 that is 30, so a
        // wheel 120 wide gets scale 0.25.
        wheel->setScale(side / wheel->width());
    }
    // The pivot counts in the texture's own unscaled size; set to the middle, it makes the wheel
    // turn in place instead of around its corner.
    wheel->setPivotX(wheel->texture() ? wheel->texture()->width() / 2 : 0);
    wheel->setPivotY(wheel->texture() ? wheel->texture()->height() / 2 : 0);
    wheel->setPosition(box.width / 2, box.height / 2);
    _loader->addChild(wheel);
    _loader->setPosition(box.x, box.y);
    frame->addChild(_loader);
    pf::Juggler::main().tween(wheel, LOADER_SECONDS,
                              {{"rotation", LOADER_SECONDS * LOADER_TURNS_PER_SECOND * 2 * std::numbers::pi}});
}

void BottomPanel::removeLoader()
{
    if (!_loader) {
        return;
    }
    // The wheel's tween is taken from the juggler before the loader goes, or it would go on
    // turning a picture that is no longer shown.
    for (int index = 0; index < _loader->numChildren(); ++index) {
        pf::Juggler::main().removeTweens(_loader->getChildAt(index).get());
    }
    _loader->removeFromParent(true);
    _loader.reset();
}

// A tile has helped someone, perhaps the friend shown here, so the slot chooses again without
// comparing ids. The bar's own event is passed over through _hearUnjammed.
void BottomPanel::onUnjammed(pf::Event& event)
{
    if (!_hearUnjammed || std::any_cast<UnjammedFriend>(&event.data()) == nullptr || !_helpActive) {
        return;
    }
    changeRandomFriendtoHelp();
}

void BottomPanel::startJumpTimer()
{
    if (_jumpTimer) {
        return;
    }
    _jumpTimer = pf::make<pf::Timer>(JUMP_MS);
    _jumpTimer->addEventListener(pf::Event::TIMER, this, &BottomPanel::jump);
    _jumpTimer->start();
}

void BottomPanel::jump()
{
    // A jump begun during another would take a height in mid-air for the resting place, and the
    // sticker would drift upwards.
    if (_jumping) {
        return;
    }
    auto sticker = getChild<Button>("btnShop")->getChild("actionStick");
    _jumping = true;
    const double rest = sticker->y();
    // Two tweens in a row: from rest 20 with a height of 10 the sticker goes up to 10, and the end
    // of that starts the way back to 20, after which the next jump is allowed.
    pf::Juggler::main().tween(sticker, JUMP_TIME, {{"y", rest - JUMP_HEIGHT}}, pf::Transitions::EASE_IN_BACK, 0,
                              pf::weak(this, [sticker, rest](BottomPanel& bar) {
                                  pf::Juggler::main().tween(
                                      sticker, JUMP_TIME, {{"y", rest}}, pf::Transitions::EASE_OUT_BACK, 0,
                                      pf::weak(&bar, [](BottomPanel& self) { self._jumping = false; }));
                              }));
}

// Asks the server for the booster data and puts the wait overlay up in the meantime.
void BottomPanel::onShop()
{
    Connection::getUserBoosterData();
    LevelLoadingPanel::getInstance().showWithoutCook();
    if (Map::exists()) {
        Map::getInstance()->destroyTimer();
    }
}

// Called before buildPager(), so the paging handlers look at _pager when pressed and not when
// attached.
void BottomPanel::addListenerFromBtn()
{
    getChild<Button>("btnShop")->addEventListener(pf::Event::TRIGGERED, this, &BottomPanel::onShop);
    getChild<Button>("btnPageRight")->addEventListener(pf::Event::TRIGGERED, this, [](BottomPanel& bar) {
        if (bar._pager) {
            bar._pager->forward();
        }
    });
    getChild<Button>("btnPageLeft")->addEventListener(pf::Event::TRIGGERED, this, [](BottomPanel& bar) {
        if (bar._pager) {
            bar._pager->backward();
        }
    });
    getChild<Button>("btnHome")->addEventListener(pf::Event::TRIGGERED, this, [](BottomPanel& bar) {
        if (bar._pager) {
            bar._pager->home();
        }
    });
    getChild<Button>("btnEnd")->addEventListener(pf::Event::TRIGGERED, this, [](BottomPanel& bar) {
        if (bar._pager) {
            bar._pager->end();
        }
    });
    getChild<Button>("ribbon_invite")->addEventListener(pf::Event::TRIGGERED, this, [](BottomPanel&) {
        MainPanel::showInviteDialog();
    });
    getChild<Button>("rndInvite")->addEventListener(pf::Event::TRIGGERED, this, [](BottomPanel&) {
        MainPanel::showInviteDialog();
    });
    getChild<Button>("stuckReward")->addEventListener(pf::Event::TRIGGERED, this, &BottomPanel::onStuckReward);
}

void BottomPanel::removeListenerFromBtn()
{
    // The names must match those in addListenerFromBtn(); a button added there belongs here too.
    for (std::string_view name :
         {"btnShop", "btnPageRight", "btnPageLeft", "btnHome", "btnEnd", "ribbon_invite", "rndInvite", "stuckReward"}) {
        if (auto button = child<Button>(name)) {
            button->removeEventListeners(pf::Event::TRIGGERED);
        }
    }
}

void BottomPanel::onResize()
{
    // Centres the bar: 800 wide on a stage of 1000, it starts at 100.
    setX((Dim::W_S - width()) / 2);
    // The two-shelf bar is taller than the offset: it stands on the stage's bottom instead.
    setY(Dim::H_S - (_layout == LAYOUT_PORT ? PORT_HEIGHT * scaleY() : BOTTOM_OFFSET));
}

// Undoes construct(): first what could still call into the bar, such as listeners, timers and
// tweens, then the pager. The static friends' list is left for the next bar.
void BottomPanel::destruct()
{
    Connection::GLOBAL_DISPATCHER().removeEventListener(NetworkEvent::UNJAMMED_FRIEND, this, &BottomPanel::onUnjammed);
    removeListenerFromBtn();
    // Holds the addresses of the members, so that reset() clears the members themselves and not
    // copies.
    for (pf::Ref<pf::Timer>* timer : {&_inviteTimer, &_helpTimer, &_jumpTimer, &_dustTimer}) {
        if (*timer) {
            (*timer)->stop();
            timer->reset();
        }
    }
    if (auto shop = child<Button>("btnShop")) {
        if (auto sticker = shop->child("actionStick")) {
            // The jump's tweens act on the sticker and would otherwise outlast the bar.
            pf::Juggler::main().removeTweens(sticker.get());
        }
    }
    removeLoader();
    if (_pager) {
        _pager->destruct();
        _pager.reset();
    }
    // A newer bar may have registered itself before this one went; its entry must stay.
    if (instance().get() == this) {
        s_instance.reset();
    }
    // Comes last, because the steps above still look up the bar's children.
    Container::destruct();
}

} // namespace hd
