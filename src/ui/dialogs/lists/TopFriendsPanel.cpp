/*
 * Ranks friends by their score on a level, builds their rows and sends lives from them. A factory
 * only stores the level, score and flag; init() then reads the level's top scores, sorts the
 * records, builds the rows and lastly runs the virtual initView() and initScrollBar(), an order in
 * which later steps use what earlier ones made. show() adds the slide-in. Rows report taps to
 * changeItemSelection(), which leads to a request through Connection. Closing ends in destroy(),
 * guarded by _destroyed. The best friends go into static fields of BubbleMain, which outlive the
 * panel.
 */
#include "ui/dialogs/lists/TopFriendsPanel.h"

#include "Display.h"
#include "Main.h"
#include "data/Game.h"
#include "data/User.h"
#include "games/bubble/BubbleMain.h"
#include "net/Connection.h"
#include "net/mobile/NetworkChecker.h"
#include "net/socialapi/FriendsAppList.h"
#include "net/socialapi/SocApiUser.h"
#include "net/socialapi/ZelSocApi.h"
#include "platform/display/Juggler.h"
#include "platform/display/TextField.h"
#include "ui/buttons/Button.h"
#include "ui/containers/MobileScroll.h"
#include "ui/dialogs/Dialog.h"
#include "ui/dialogs/lists/Pager.h"
#include "ui/dialogs/lists/TopListItem.h"
#include "ui/dialogs/lists/UserIdSelector.h"
#include "ui/event/GuiEvent.h"
#include "ui/panels/LevelLoadingPanel.h"
#include "ui/social/SocNetworkButtonMobile.h"
#include "utils/Dim.h"
#include "utils/LangManager.h"
#include "utils/Log.h"

#include <algorithm>
#include <any>

namespace hd {

namespace {

/// Where the shared connect button stands on the list: a fixed place in portrait, and in landscape this many of its
/// heights above the bottom of the list's back.
constexpr double PORTRAIT_CHOOSER_X = 343;
constexpr double PORTRAIT_CHOOSER_Y = 290;
constexpr double LANDSCAPE_CHOOSER_RISE = 1.3;

// level and currentLevelScore keep their defaults, -1 and 0; getSortedData() fills in the level
// score afterwards.
FriendData fromProfile(const SocApiUser& profile)
{
    FriendData record;
    record.firstName = profile.first_name;
    record.secondName = profile.last_name;
    record.network_id = profile.network_id;
    record.photoUrl = profile.photo();
    record.score = profile.score;
    record.online = profile.online;
    return record;
}

// A blank record has score -1, this one 0. Its currentLevelScore of 0 is the mark to beat in
// buildList(), so a friend without points on the level is not taken as the best.
FriendData emptyRecord()
{
    FriendData record;
    record.score = 0;
    record.currentLevelScore = 0;
    return record;
}

} // namespace

pf::Ref<TopFriendsPanel> TopFriendsPanel::factory(int levelId, int newScore, bool afterLevel)
{
    pf::Ref<TopFriendsPanel> panel;
    if (Dim::isPortrait()) {
        panel = pf::make<TopFriendsPanelMobilePort>();
    } else {
        panel = pf::make<TopFriendsPanelMobile>();
    }
    // init() and the steps it runs read these three, so they must be set before the panel is
    // built.
    panel->_levelId = levelId;
    panel->_newScore = newScore;
    panel->_needMeAfterLevelComplete = afterLevel;
    return panel;
}

pf::Ref<TopFriendsPanel> TopFriendsPanel::makeBase(int levelId, int newScore, bool afterLevel)
{
    auto panel = pf::make<TopFriendsPanel>();
    panel->_levelId = levelId;
    panel->_newScore = newScore;
    panel->_needMeAfterLevelComplete = afterLevel;
    return panel;
}

void TopFriendsPanel::construct()
{
    Container::construct();
    // The base form starts invisible and away from its resting x; tween() brings in both.
    setAlpha(0);
    setX(START_X);
}

void TopFriendsPanelMobile::construct()
{
    TopFriendsPanel::construct();
    // The phone variants slide in at full opacity, so the base form's fade and offset are undone.
    setAlpha(1);
    setX(0);
}

pf::Ref<TopFriendsPanel> TopFriendsPanel::replace(const pf::Ref<TopFriendsPanel>& old, Dialog* dialog)
{
    if (!old) {
        return nullptr;
    }
    // The parent is read first, because taking the old panel off loses it. Without a parent the
    // new list is returned unbuilt, since its place is worked out in the holder's coordinates.
    pf::DisplayObjectContainer* holder = old->parent();
    // The new list keeps the old one's level, new score and flag, so a turn of the screen keeps the player's score.
    auto next = factory(old->_levelId, old->_newScore, old->_needMeAfterLevelComplete);
    old->removeFromParent(true);
    // This also runs a call that smartHide() left pending on the old panel.
    old->hide();
    if (holder != nullptr) {
        holder->addChild(next);
        next->init(dialog);
    }
    return next;
}

int TopFriendsPanel::getLevelScore(const std::string& id) const
{
    // A missing list and a missing entry both give 0, so callers cannot tell an unplayed level
    // from scores that did not arrive.
    if (!levelTop) {
        return 0;
    }
    for (const TopScore& entry : *levelTop) {
        if (entry.user_id == id) {
            return entry.score;
        }
    }
    return 0;
}

std::vector<FriendData> TopFriendsPanel::getSortedData() const
{
    std::vector<FriendData> records;
    std::vector<pf::Ref<SocApiUser>> friends = FriendsAppList::getFullFriendsInfo();
    // The cut comes before the sort and before the player's own record is added, so a full list
    // can have 101 records.
    if (friends.size() > MAX_FRIENDS) {
        friends.resize(MAX_FRIENDS);
    }
    // Without friends the player is not listed either, and the list stays empty.
    if (friends.empty()) {
        return records;
    }
    User& player = User::player();
    const int myScore = getLevelScore(player.user_id);
    auto myRecord = [&](int score) {
        FriendData me = player.socData ? fromProfile(*player.socData) : FriendData{};
        me.network_id = player.socData ? player.socData->network_id : player.user_id;
        me.me = true;
        me.currentLevelScore = score;
        return me;
    };
    // After a level, a stored 500 with a new 800 gives 800, and with a new 300 keeps 500. With
    // nothing stored, the player is listed only after a level, with the new score even when that
    // is 0.
    if (myScore > 0) {
        records.push_back(myRecord(_needMeAfterLevelComplete && _newScore > myScore ? _newScore : myScore));
    } else if (_needMeAfterLevelComplete) {
        records.push_back(myRecord(_newScore));
    }
    for (const pf::Ref<SocApiUser>& profile : friends) {
        if (!profile) {
            continue;
        }
        FriendData record = fromProfile(*profile);
        record.currentLevelScore = getLevelScore(record.network_id);
        records.push_back(std::move(record));
    }
    // The sort is stable and the player was added first: on equal scores the player stands above
    // the friends, who keep the order they came in.
    std::stable_sort(records.begin(), records.end(), [](const FriendData& a, const FriendData& b) {
        return a.currentLevelScore > b.currentLevelScore;
    });
    return records;
}

void TopFriendsPanel::buildList()
{
    // Both fields start afresh with every list, also an empty one, so the best friend of a list built before (on
    // another network, say) never stands for this level.
    BubbleMain::friendMaxScoreOnCurrentLevel = emptyRecord();
    BubbleMain::friendBeforeTheTopCurrentLevel = emptyRecord();
    if (friendsData.empty()) {
        return;
    }
    BubbleMain* session = BubbleMain::getInstance();
    const bool onLevel = Display::getInstance().screen() == Display::GAME_SCREEN && session && session->gdata();
    for (std::size_t i = 0; i < friendsData.size(); ++i) {
        FriendData copy = FriendData::copy(friendsData[i]);
        // While this same level is being played, the running score counts if it beats the listed
        // one: 1200 in play over a stored 900 shows 1200. Only the row's copy changes; friendsData
        // keeps 900.
        if (copy.me && onLevel && session->gdata()->level == _levelId &&
            session->gdata()->score() > copy.currentLevelScore) {
            copy.currentLevelScore = session->gdata()->score();
        }
        auto row = TopListItem::factory(copy, static_cast<int>(i));
        row->addEventListener(pf::Event::TRIGGERED, this, &TopFriendsPanel::changeItemSelection);
        // The strict comparison keeps the first of several equal friends, and the player is passed
        // over.
        if (!copy.me && copy.currentLevelScore > BubbleMain::friendMaxScoreOnCurrentLevel->currentLevelScore) {
            BubbleMain::friendMaxScoreOnCurrentLevel = copy;
        }
        _friendsViews.push_back(row);
        _top_list->addChild(row);
    }
    // The best friend is known only once the first loop is done, so the next best takes a second
    // pass that skips that id. Friends with 900, 700 and 700 give 900 as the best and the first
    // 700 as the next; with a single scoring friend the next best stays the empty record.
    for (const FriendData& record : friendsData) {
        if (!record.me && record.currentLevelScore > BubbleMain::friendBeforeTheTopCurrentLevel->currentLevelScore &&
            record.network_id != BubbleMain::friendMaxScoreOnCurrentLevel->network_id) {
            BubbleMain::friendBeforeTheTopCurrentLevel = record;
        }
    }
}

void TopFriendsPanel::init(Dialog* dialog)
{
    // A second call changes nothing, so a panel that replace() has built can still be given to
    // show(), which then adds just the slide.
    if (_destroyed || _built) {
        return;
    }
    _built = true;
    _parentDialog = dialog;
    levelTop.reset();
    // The scores must be in place before getSortedData(), which looks the friends up in levelTop.
    levelTop = FriendsAppList::getTopScoresForLevel(_levelId);
    _top_list = pf::make<pf::Sprite>();
    friendsData = getSortedData();
    buildList();
    initView();
    initScrollBar();
}

void TopFriendsPanel::show(Dialog* dialog)
{
    init(dialog);
    tween();
}

pf::Rectangle TopFriendsPanel::panelBounds() const
{
    // Measured in the panel's own coordinates, so the result does not depend on where the panel
    // stands. Without a gizmo the whole content counts, including what has been added so far.
    if (auto gizmo = child("gizmo")) {
        return gizmo->getBounds(this);
    }
    return getBounds(this);
}

pf::Point TopFriendsPanelMobile::layerToHolder(pf::Point inLayer) const
{
    // Places are worked out in the dialog layer, but a panel's position is relative to its parent,
    // so the point goes through global coordinates. Without a layer or a parent it comes back
    // unchanged.
    const pf::Ref<pf::Sprite>& layer = Dialog::layer();
    const pf::DisplayObjectContainer* holder = parent();
    if (!layer || holder == nullptr) {
        return inLayer;
    }
    return holder->globalToLocal(layer->localToGlobal(inLayer));
}

pf::Point TopFriendsPanelMobile::restingPlace() const
{
    // With a 1000 by 600 area at 0, 0, a 300 by 400 panel rests at 700, 100 in landscape. With a
    // 600 by 1000 area, a 500 by 200 panel rests at 50, 800 in portrait.
    const pf::Rectangle gui = Dim::guiRect;
    const pf::Rectangle bounds = panelBounds();
    if (portrait()) {
        return layerToHolder({gui.x + (gui.width - bounds.width) / 2, gui.y + gui.height - bounds.height});
    }
    return layerToHolder({gui.x + gui.width - bounds.width, gui.y + (gui.height - bounds.height) / 2});
}

pf::Point TopFriendsPanelMobile::offScreenPlace() const
{
    // Differs from restingPlace() on the sliding axis alone, by the panel's own size: in the same
    // examples the landscape x goes from 700 to 1000 and the portrait y from 800 to 1000, just
    // past the edge.
    const pf::Rectangle gui = Dim::guiRect;
    const pf::Rectangle bounds = panelBounds();
    if (portrait()) {
        return layerToHolder({gui.x + (gui.width - bounds.width) / 2, gui.y + gui.height});
    }
    return layerToHolder({gui.x + gui.width, gui.y + (gui.height - bounds.height) / 2});
}

void TopFriendsPanelMobile::initView()
{
    // The panel is put at rest straight away, so a list built by replace(), which runs no slide,
    // already stands in its place.
    const pf::Point place = restingPlace();
    setPosition(place.x, place.y);
    if (auto text = child<pf::TextField>("tfConnection")) {
        text->setText(LangManager::get("bests_friends"));
    }
    const bool offline = ZelSocApi::network == "no";
    auto back = child(backName());
    if (back) {
        back->setVisible(offline);
    }
    if (auto text = child("tfConnection")) {
        text->setVisible(offline);
    }
    const pf::Ref<SocNetworkButtonMobile>& chooser = Main::socNetworkTopInstance;
    // The button is shared through Main and placed here only while no network is in use. destroy()
    // takes it off again if this panel is still its parent.
    if (!offline || !chooser) {
        return;
    }
    if (portrait()) {
        // The last argument is the callback that closes the dialog in landscape; portrait leaves
        // it null.
        chooser->init({this, nullptr, nullptr});
        chooser->setPosition(PORTRAIT_CHOOSER_X, PORTRAIT_CHOOSER_Y);
        return;
    }
    // Once the player has chosen a network, the dialog that shows the list closes.
    chooser->init({this, nullptr, pf::weak(this, [](TopFriendsPanelMobile& panel) {
                       if (panel._parentDialog != nullptr) {
                           panel._parentDialog->hide();
                       }
                   })});
    if (back) {
        // Centred across the back: with the back at x 20 and 300 wide, a button 100 wide goes to
        // 120. With the back at y 0 and 400 high, a button 50 high goes to 400 - 65 = 335.
        chooser->setPosition(back->x() + (back->width() - chooser->width()) * 0.5,
                             back->y() + back->height() - LANDSCAPE_CHOOSER_RISE * chooser->height());
    }
}

void TopFriendsPanelMobile::initScrollBar()
{
    _scroll = child<MobileScroll>("scroll");
    auto viewport = child<pf::Sprite>("items_holder");
    // The rows sit in _top_list, which reaches the screen through setContent() below, so both
    // parts are needed for them to show.
    if (!_scroll || !viewport) {
        return;
    }
    _scroll->setOrientation(portrait() ? MobileScroll::HORIZONTAL : MobileScroll::VERTICAL);
    _scroll->setContent(viewport, _top_list);
    _scroll->scrollTo(0);
}

void TopFriendsPanelMobile::tween()
{
    const pf::Point rest = restingPlace();
    const pf::Point from = offScreenPlace();
    // init() left the panel at rest, so it has to jump off screen before the tween can bring it
    // back.
    setPosition(from.x, from.y);
    pf::Juggler::main().tween(self<TopFriendsPanelMobile>(), TWEEN_DURATION, {{"x", rest.x}, {"y", rest.y}},
                              pf::Transitions::EASE_OUT_BACK);
}

void TopFriendsPanelMobile::hideWithTween(std::function<void()> onDone)
{
    const pf::Point to = offScreenPlace();
    // A slide-in still running would pull at the same x and y, so it is dropped before the
    // slide-out starts.
    pf::Juggler::main().removeTweens(this);
    pf::Juggler::main().tween(self<TopFriendsPanel>(), TWEEN_DURATION, {{"x", to.x}, {"y", to.y}},
                              pf::Transitions::EASE_IN_BACK, 0,
                              pf::keep(this, [onDone = std::move(onDone)](TopFriendsPanelMobile& panel) {
                                  // The panel is taken down before the callback runs, since that
                                  // callback may close the dialog that holds it.
                                  panel.destroy();
                                  if (onDone) {
                                      onDone();
                                  }
                              }));
}

void TopFriendsPanel::smartHide(std::function<void()> call)
{
    // Kept in the panel and not in the tween, so that hide() runs it even when called before the
    // fade has ended.
    _call = std::move(call);
    pf::Juggler::main().removeTweens(this);
    pf::Juggler::main().tween(self<TopFriendsPanel>(), FADE_TIME, {{"alpha", 0.0}, {"x", 0.0}, {"y", 0.0}},
                              pf::Transitions::EASE_IN, 0,
                              pf::keep(this, [](TopFriendsPanel& panel) { panel.hide(); }));
}

void TopFriendsPanel::hide()
{
    // This reference keeps the panel alive to the end of the method, even if the call or the
    // removal lets go of the last other one.
    auto keep = self<TopFriendsPanel>();
    if (_call) {
        // The member is emptied before the call runs, so a call that leads back into hide() is not
        // run twice.
        auto call = std::move(_call);
        _call = {};
        call();
    }
    removeFromParent(true);
    destroy();
}

void TopFriendsPanelMobile::changeItemSelection(pf::Event& event)
{
    auto* row = dynamic_cast<TopListItem*>(event.currentTarget());
    if (row == nullptr || _destroyed) {
        return;
    }
    // The id is copied, because the network callbacks below may run after the row is gone.
    const std::string id = row->friendData().network_id;
    Log::add("TopFriendsPanel: a life for", id);
    LevelLoadingPanel::getInstance().showWithoutCook();
    row->setEnabled(false);
    auto rowRef = row->self<TopListItem>();
    // On failure or cancel the heart is free again and the overlay goes; success locks the friend.
    auto release = [weakRow = std::weak_ptr<TopListItem>(rowRef)] {
        // The overlay is shared and goes whether or not the row still exists; the weak reference
        // leaves alone a row released in the meantime.
        LevelLoadingPanel::getInstance().hideWithoutCook();
        if (auto alive = weakRow.lock()) {
            alive->checkSentAndUpdate();
        }
    };
    NetworkChecker::getInstance().checkNetwork(
        [id, release](bool online) {
            if (!online) {
                LevelLoadingPanel::getInstance().hideWithoutCook();
                return;
            }
            Connection::friendRequest(id, Connection::FRIEND_REQUEST_SEND_LIFE, 1, {}, release, release);
        },
        true);
}

void TopFriendsPanelMobile::destroy()
{
    // Taken out first, so that releasing the list does not release the shared button.
    if (const pf::Ref<SocNetworkButtonMobile>& chooser = Main::socNetworkTopInstance;
        chooser && chooser->parent() == this) {
        chooser->removeFromParent();
    }
    // Read before the base call, which sets the flag.
    const bool first = !_destroyed;
    TopFriendsPanel::destroy();
    if (first) {
        _scroll.reset();
    }
}

void TopFriendsPanel::destroy()
{
    if (_destroyed) {
        return;
    }
    // Set before the teardown, so that a call coming back in here returns at once and a late tap
    // is ignored by changeItemSelection().
    _destroyed = true;
    pf::Juggler::main().removeTweens(this);
    if (auto down = child("btnPageDown")) {
        down->removeEventListener(pf::Event::TRIGGERED, this, &TopFriendsPanel::onPageDown);
    }
    if (auto up = child("btnPageUp")) {
        up->removeEventListener(pf::Event::TRIGGERED, this, &TopFriendsPanel::onPageUp);
    }
    if (auto send = child("send_btn")) {
        send->removeEventListener(pf::Event::TRIGGERED, this, &TopFriendsPanel::sendToSelected);
    }
    if (_pager) {
        _pager->container()->removeFromParent();
        _pager->destruct();
        _pager.reset();
    }
    while (!_friendsViews.empty()) {
        pf::Ref<TopListItem> row = _friendsViews.back();
        // The row leaves the list before it is destroyed, while the local reference keeps it alive
        // for the calls below.
        _friendsViews.pop_back();
        row->removeFromParent();
        row->removeListenersOf(this);
        row->destroy();
    }
    destruct();
}

// The base form: a header, six rows a page and the arrows that turn the pages. Its pick-all box, its send button and
// their stand-in are labelled but stay hidden: a tap on a heart sends at once.
void TopFriendsPanel::initView()
{
    if (auto header = child<pf::TextField>("txt_header")) {
        header->setText(LangManager::get("title_top_friends"));
    }
    if (auto check = child<pf::TextField>("txt_check")) {
        check->setText(LangManager::get("button_select_all"));
    }
    const std::string sendLabel = LangManager::get("button_send_lives");
    if (auto stub = child<pf::DisplayObjectContainer>("stub")) {
        if (auto text = std::dynamic_pointer_cast<pf::TextField>(stub->getChildByName("txt"))) {
            text->setText(sendLabel);
        }
        stub->setVisible(false);
    }
    if (auto send = child<Button>("send_btn")) {
        send->setLabel(sendLabel);
        send->addEventListener(pf::Event::TRIGGERED, this, &TopFriendsPanel::sendToSelected);
        send->setVisible(false);
    }
    for (std::string_view name : {"check_all", "txt_check"}) {
        if (auto part = child(name)) {
            part->setVisible(false);
        }
    }
}

// The pager makes the rows that show, a page at a time; the list's own rows stay off screen and only stand for the
// level's best friends.
void TopFriendsPanel::initScrollBar()
{
    // The pager stores its records as std::any. The cast in makeRow has to name the stored type,
    // FriendData, exactly; with another type std::any_cast would throw.
    std::vector<std::any> records(friendsData.begin(), friendsData.end());
    auto makeRow = [](const std::any& record, int index) -> pf::Ref<Container> {
        return TopListItem::factory(std::any_cast<const FriendData&>(record), index);
    };
    Pager::Handlers handlers{
        {std::string(pf::Event::TRIGGERED),
         pf::weak(this, [](TopFriendsPanel& panel, pf::Event& event) { panel.changeItemSelection(event); })}};
    // One column of six, paged vertically: 14 records make pages that start at 0, 6 and 12.
    _pager = Pager::factory(std::move(records), makeRow, Pager::PATTER_1X6, std::move(handlers), true);
    if (auto holder = child<pf::DisplayObjectContainer>("items_holder")) {
        // The clip is taken in the holder's own coordinates, because the pager's container becomes
        // its child.
        _pager->setRect(holder->getBounds(holder.get()));
        holder->addChild(_pager->container());
    }
    auto down = child("btnPageDown");
    auto up = child("btnPageUp");
    // The pager shows and hides the arrows only when it has both; an arrow that stands alone is
    // still wired below.
    _pager->setButtons(down, up);
    if (down) {
        down->addEventListener(pf::Event::TRIGGERED, this, &TopFriendsPanel::onPageDown);
    }
    if (up) {
        up->addEventListener(pf::Event::TRIGGERED, this, &TopFriendsPanel::onPageUp);
    }
}

void TopFriendsPanel::onPageDown()
{
    if (_pager) {
        _pager->forward();
    }
}

void TopFriendsPanel::onPageUp()
{
    if (_pager) {
        _pager->backward();
    }
}

void TopFriendsPanel::tween()
{
    pf::Juggler::main().tween(self<TopFriendsPanel>(), TWEEN_DURATION, {{"alpha", 1.0}, {"x", REST_X}, {"y", 0.0}},
                              pf::Transitions::EASE_OUT_ELASTIC);
}

void TopFriendsPanel::hideWithTween(std::function<void()> onDone)
{
    // The base form has no way out of its own; a caller waiting on it goes on at once.
    if (onDone) {
        onDone();
    }
}

std::vector<TopListItem*> TopFriendsPanel::visibleRows() const
{
    std::vector<TopListItem*> list;
    // During a slide this is still the outgoing page, as the pager swaps its pages when the slide
    // ends. The pointers own nothing, so use them before the page changes.
    if (_pager && _pager->currentPage()) {
        for (const pf::Ref<pf::DisplayObject>& child : _pager->currentPage()->children()) {
            if (auto* row = dynamic_cast<TopListItem*>(child.get())) {
                list.push_back(row);
            }
        }
        return list;
    }
    for (const pf::Ref<TopListItem>& row : _friendsViews) {
        list.push_back(row.get());
    }
    return list;
}

void TopFriendsPanel::onUpdateFriends()
{
    // Rows of other pages need no refresh, since the pager builds them anew when their page comes
    // in.
    for (TopListItem* row : visibleRows()) {
        row->checkSentAndUpdate();
        row->setSelected(false);
    }
}

// A tap picks the friend alone; with someone picked the life goes at once.
void TopFriendsPanel::changeItemSelection(pf::Event& event)
{
    auto* tapped = dynamic_cast<TopListItem*>(event.currentTarget());
    if (tapped == nullptr || _destroyed) {
        return;
    }
    const std::string& id = tapped->friendData().network_id;
    for (TopListItem* row : visibleRows()) {
        if (row != tapped) {
            row->setSelected(false);
        }
    }
    // Friends picked on another page, or elsewhere, are let go as well.
    const std::vector<std::string> picked = UserIdSelector::instance().getSelected();
    // picked is a copy, so unpicking friends in the selector does not disturb this loop.
    for (const std::string& other : picked) {
        if (other != id) {
            UserIdSelector::instance().unSelectOnly(other);
        }
    }
    // The tap toggles the heart, and the send follows only if the selector then holds someone.
    tapped->setSelected(!tapped->selected());
    if (!UserIdSelector::instance().getSelected().empty()) {
        sendToSelected();
    }
}

void TopFriendsPanel::sendToSelected()
{
    // Copied, because the ids are still needed after the rows are unpicked. With nobody picked no
    // request goes out; one friend and several go by different calls.
    const std::vector<std::string> ids = UserIdSelector::instance().getSelected();
    if (ids.size() > 1) {
        Connection::sendRequestsToFriends(ids, Connection::FRIEND_REQUEST_SEND_LIFE, 1);
    } else if (ids.size() == 1) {
        Connection::friendRequestSendSeeds(ids.front(), Connection::FRIEND_REQUEST_SEND_LIFE, 1);
    }
    for (TopListItem* row : visibleRows()) {
        row->setSelected(false);
    }
    // Rows exist only for the page on screen, so friends picked on other pages have to be unpicked
    // by id.
    for (const std::string& id : ids) {
        UserIdSelector::instance().unSelectOnly(id);
    }
}

} // namespace hd
