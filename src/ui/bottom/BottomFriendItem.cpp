/*
 * Shows one friend in the bottom bar and lets the player help a friend who is stuck. factory()
 * picks the layout by whether the friend plays, and setData() fills the tile and attaches the
 * listeners that kind needs. A tap runs through onTouch() and help() to the server; its answer
 * goes to onHelpReply(), which sends the friend a request, and the outcome of that reaches
 * removeWeb() through onRequestDone(). Tiles and the bar tell each other of a helped friend with
 * UNJAMMED_FRIEND on the global dispatcher. The hover tip is shared by the tiles, with a note of
 * which tile showed it last.
 */
#include "ui/bottom/BottomFriendItem.h"

#include "data/Game.h"
#include "modules/Root3d.h"
#include "net/Connection.h"
#include "net/HelpStatus.h"
#include "net/NetworkEvent.h"
#include "net/socialapi/FriendsAppList.h"
#include "net/socialapi/SocApiUser.h"
#include "particle/ParticlesPreset.h"
#include "particle/ParticlesSystem.h"
#include "ui/ImageLoaderA.h"
#include "ui/Map.h"
#include "ui/bottom/BottomPanel.h"
#include "ui/buttons/Button.h"
#include "ui/dialogs/CustomPopup.h"
#include "ui/map/MapLevel.h"
#include "ui/panels/MainPanel.h"
#include "ui/panels/MapPanelLinks.h"
#include "utils/Dim.h"
#include "utils/LangManager.h"
#include "utils/Log.h"

#include "platform/core/Event.h"
#include "platform/core/Timer.h"
#include "platform/display/Juggler.h"
#include "platform/display/TextField.h"
#include "platform/display/Touch.h"
#include "platform/display/TouchEvent.h"
#include "platform/display/Transitions.h"

#include <algorithm>

namespace hd {

namespace {

// Made by the first showTip() and dropped by the destruct() of any tile, even one that did not
// show it, so its users test it for null.
pf::Ref<pf::TextField> s_tip;
/// The tile that showed the tip; only compared, never followed.
const BottomFriendItem* s_tipOwner = nullptr;

} // namespace

bool BottomPanel::isTimedLevel(int level)
{
    // The map's button knows the level's type; without the map the levels file says it.
    if (Map::exists()) {
        if (MapLevel* button = Map::getInstance()->getMapLevelByID(level)) {
            return button->typeLevel() == Game::ON_TIME;
        }
    }
    // A level without a record counts as one limited by moves.
    std::shared_ptr<Json> record = Game::getLevelById(level);
    return record && JsonRead::textAt(*record, "type") == Game::ON_TIME;
}

pf::Ref<Container> BottomFriendItem::factory(const std::any& record, int)
{
    // BottomPanel hands this function to the pager, whose records are std::any. One that holds
    // another type, or a null friend, gives no tile.
    const auto* user = std::any_cast<pf::Ref<SocApiUser>>(&record);
    if (user == nullptr || !*user) {
        return nullptr;
    }
    const bool plays = FriendsAppList::issetFriendById((*user)->network_id);
    auto tile = pf::make<BottomFriendItem>(plays ? PLAYING_LAYOUT : INVITE_LAYOUT);
    tile->setData(*user);
    return tile;
}

// Only notes the layout; the parts are parsed in setData(), when parseUIClass() can answer. The
// layout is a view, so its text must outlive the tile, as the two layout constants do.
BottomFriendItem::BottomFriendItem(std::string_view layout) : Container(Unbuilt{}), _layout(layout) {}

BottomFriendItem::~BottomFriendItem() = default;

const pf::Ref<pf::TextField>& BottomFriendItem::tip()
{
    return s_tip;
}

int BottomFriendItem::getPosition() const
{
    const auto& list = BottomPanel::friendsDp();
    // Compares the references, not the network ids. A friend missing from the list, for instance
    // after BottomPanel::resetFriendsDp(), gives -1.
    auto found = std::find(list.begin(), list.end(), _user);
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

// The inviting kind returns early: it gets a button but neither the touch nor the UNJAMMED_FRIEND
// listener, so hovering and helping concern playing friends alone.
void BottomFriendItem::setData(const pf::Ref<SocApiUser>& user)
{
    if (!isParsed()) {
        parse();
    }
    _user = user;
    _invite = _layout == INVITE_LAYOUT;
    auto avatar = getChild<Container>("avatar");
    ImageLoaderA::loadAva(user->photo(), {}, avatar->getChild<pf::DisplayObjectContainer>("image_holder"));
    if (_invite) {
        avatar->getChild("vip_sticker")->setVisible(false);
        if (auto name = child<pf::TextField>("tfName")) {
            name->setText(user->first_name);
        }
        auto invite = getChild<Button>("rndInvite");
        invite->setLabel(LangManager::get("invite"));
        invite->addEventListener(pf::Event::TRIGGERED, this, &BottomFriendItem::onInvite);
        return;
    }
    getChild<pf::TextField>("tfName")->setText(user->first_name);
    auto badge = getChild<Container>("level");
    // Level 0 or below hides the badge, and its text is then left unset.
    badge->setVisible(user->level > 0);
    if (user->level > 0) {
        badge->getChild<pf::TextField>("tfLevel")->setText(std::to_string(user->level));
    }
    avatar->getChild("vip_sticker")->setVisible(user->vip);
    auto web = getChild("web");
    web->setVisible(user->jammed);
    web->setTouchable(false);
    // The mark is set by BottomPanel::buildFriendsList() for the leaders by score, so the list
    // must be built before the tiles.
    if (user->in_top_friends_list) {
        setFrame("2");
    }
    addEventListener(pf::TouchEvent::TOUCH, this, &BottomFriendItem::onTouch);
    Connection::GLOBAL_DISPATCHER().addEventListener(NetworkEvent::UNJAMMED_FRIEND, this,
                                                     &BottomFriendItem::onUnjammed);
    // Remembered because help() may drop this listener long before destruct() does.
    _listeningUnjammed = true;
}

void BottomFriendItem::onInvite()
{
    MainPanel::showInviteDialog();
}

// Sorts the touch by phase: none on this tile means the pointer has left, a hover shows or hides
// the tip, and any other phase hides it. Only a touch that ended can go on to help().
void BottomFriendItem::onTouch(pf::Event& event)
{
    auto* touches = dynamic_cast<pf::TouchEvent*>(&event);
    if (touches == nullptr || !_user) {
        return;
    }
    if (touches->getTouch(this) == nullptr) {
        // The pointer has left for another part, which heard of it first: a tip shown there stays.
        if (s_tipOwner == this) {
            hideTip();
        }
        return;
    }
    if (const pf::Touch* hover = touches->getTouch(this, pf::TouchPhase::Hover)) {
        if (_user->jammed) {
            showTip(hover->globalX, hover->globalY);
        } else {
            hideTip();
        }
        return;
    }
    hideTip();
    const pf::Touch* ended = touches->getTouch(this, pf::TouchPhase::Ended);
    // A finger that was pressed here and let go outside the tile is not a tap. The touch is in
    // global coordinates, so it is converted before the test.
    if (ended == nullptr || !hitTest(globalToLocal({ended->globalX, ended->globalY}))) {
        return;
    }
    Log::add("score " + std::to_string(_user->total_score));
    if (_user->jammed) {
        help();
    }
}

// Treats the friend as helped before the server answers: with jammed cleared at once, a second tap
// sends no second request.
void BottomFriendItem::help()
{
    Connection::accept_help_jammed_level(
        "help", _user->network_id,
        pf::weak(this, [](BottomFriendItem& tile, const HelpStatus& status) { tile.onHelpReply(status); }));
    // Must precede the dispatch below. Otherwise the tile would hear its own event and hide the
    // cobweb at once, leaving removeWeb() nothing visible to fade.
    Connection::GLOBAL_DISPATCHER().removeEventListener(NetworkEvent::UNJAMMED_FRIEND, this,
                                                        &BottomFriendItem::onUnjammed);
    _listeningUnjammed = false;
    _user->jammed = false;
    // Reaches the bar as well, whose help slot then picks another friend.
    Connection::GLOBAL_DISPATCHER().dispatchEventWith(std::string(NetworkEvent::UNJAMMED_FRIEND), false,
                                                      UnjammedFriend{_user->network_id});
}

// Handles the two outcomes named here and passes over others. After HELPED the cobweb waits for
// the request's result; after ALREADY_HELPED it goes at once, without dust.
void BottomFriendItem::onHelpReply(const HelpStatus& status)
{
    for (const auto& [outcome, id] : status.entries) {
        if (outcome == HelpStatus::HELPED) {
            Log::add("помощь прошла");
            const bool timed = BottomPanel::isTimedLevel(_user->level);
            if (MapPanelLinks::sendRequestsToFriends) {
                MapPanelLinks::sendRequestsToFriends(
                    {id}, timed ? "jammed_time" : "jammed_moves", BottomPanel::FRIEND_HELP_JAMMED, timed ? 1 : 0,
                    pf::weak(this, [](BottomFriendItem& tile) { tile.onRequestDone(true); }),
                    pf::weak(this, [](BottomFriendItem& tile) { tile.onRequestDone(false); }));
            }
        } else if (outcome == HelpStatus::ALREADY_HELPED) {
            Log::add("уже помогли");
            CustomPopup::getInstance()->showMessage(LangManager::get("jammed_oooops"));
            removeWeb(false);
        }
    }
}

// The cobweb goes whether or not the request was sent; success decides on the counter and the
// dust.
void BottomFriendItem::onRequestDone(bool success)
{
    if (success) {
        Connection::increase_friends_list_counter();
    }
    removeWeb(success);
}

void BottomFriendItem::removeWeb(bool reward)
{
    pf::Ref<pf::DisplayObject> web = child("web");
    if (!web) {
        return;
    }
    pf::Juggler::main().tween(web, WEB_FADE_TIME, {{"alpha", 0}});
    // The timer doubles as a mark that the dust has begun, so a second reward does not start
    // another.
    if (!reward || _dustTimer) {
        return;
    }
    _dustTimer = pf::make<pf::Timer>(DUST_MS);
    _dustTimer->addEventListener(pf::Event::TIMER, this, [](BottomFriendItem& tile) {
        pf::Ref<pf::DisplayObject> cobweb = tile.child("web");
        if (!cobweb) {
            return;
        }
        // The dust starts from the cobweb's middle: at x 40 and 60 wide, that is 70.
        ParticlesSystem::getInstance().createParticles(
            tile, ParticlesPreset::WEB_DUST, cobweb->x() + cobweb->width() / 2, cobweb->y() + cobweb->height() / 2);
    });
    _dustTimer->start();
}

void BottomFriendItem::onUnjammed(pf::Event& event)
{
    const auto* helped = std::any_cast<UnjammedFriend>(&event.data());
    if (helped == nullptr || !_user) {
        return;
    }
    // Another tile or the bar helped this friend. The cobweb is hidden without a fade, which
    // belongs to the place where the help was given.
    if (JsonRead::sameId(helped->id, _user->network_id)) {
        if (auto web = child("web")) {
            web->setVisible(false);
        }
    }
}

void BottomFriendItem::showTip(double globalX, double globalY)
{
    if (!Root3d::exists()) {
        return;
    }
    if (!s_tip) {
        s_tip = pf::make<pf::TextField>(TIP_WIDTH, TIP_HEIGHT, "", std::string(TIP_FONT), TIP_FONT_SIZE, 0xffffff);
        s_tip->setAutoScale(true);
        s_tip->setHAlign(pf::HAlign::Center);
        // A tip that took touches could come between the pointer and the tile and end the hover
        // that shows it.
        s_tip->setTouchable(false);
    }
    const bool timed = BottomPanel::isTimedLevel(_user->level);
    s_tip->setText(
        LangManager::getText(timed ? "jammed_friend_time" : "jammed_friend_moves", std::to_string(_user->level)));
    Root3d& root = Root3d::instance();
    pf::Point at = root.gameContainer()->globalToLocal({globalX, globalY});
    // With H_S at 700, a pointer at y 650 has 50 left below it, less than 80, so the tip moves up
    // to 570; at y 600 there are 100 left and it stays.
    if (Dim::H_S - at.y < TIP_RISE) {
        at.y -= TIP_RISE;
    }
    // Centres the tip on the pointer: at x 300 it starts at 190.
    s_tip->setPosition(at.x - TIP_WIDTH / 2, at.y);
    s_tip->setVisible(true);
    // Lets onTouch() tell a tip of its own from one that a neighbour has put up since.
    s_tipOwner = this;
    root.addChild(s_tip);
}

// Hides the tip but keeps it for the next showTip(), whichever tile had it up.
void BottomFriendItem::hideTip()
{
    if (s_tip) {
        s_tip->setVisible(false);
    }
    s_tipOwner = nullptr;
}

void BottomFriendItem::destruct()
{
    if (s_tip) {
        s_tip->removeFromParent();
        s_tip.reset();
    }
    s_tipOwner = nullptr;
    if (_dustTimer) {
        _dustTimer->stop();
        _dustTimer.reset();
    }
    removeEventListener(pf::TouchEvent::TOUCH, this, &BottomFriendItem::onTouch);
    // After help() the listener is already gone and the flag is false.
    if (_listeningUnjammed) {
        Connection::GLOBAL_DISPATCHER().removeEventListener(NetworkEvent::UNJAMMED_FRIEND, this,
                                                            &BottomFriendItem::onUnjammed);
        _listeningUnjammed = false;
    }
    if (auto invite = child<Button>("rndInvite")) {
        invite->removeEventListeners(pf::Event::TRIGGERED);
    }
    // Comes last, because the lookup above still needs the tile's children.
    Container::destruct();
}

} // namespace hd
