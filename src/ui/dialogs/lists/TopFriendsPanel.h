#pragma once

#include "net/socialapi/FriendsAppList.h"
#include "ui/Container.h"
#include "ui/dialogs/lists/FriendData.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hd {

class Dialog;
class MobileScroll;
class Pager;
class TopListItem;

/// The friends' top list of one level, beside a level dialog: the friends who play and the player, best score on the
/// level first, each with a heart that sends the friend a life. Every list built also writes the level's best friend
/// and the next best into the level session's fields.
///
/// The base form is a paged list of six rows with its own header and page arrows: a tap on a heart picks that friend
/// alone and sends the picked friends a life at once, through the game server. The dialogs make only the phone
/// variants (factory()): the landscape one stands at the right edge of the dialog layer and scrolls down, the
/// portrait one at the bottom and scrolls across, and their hearts ask the player's network to deliver the life.
///
/// How a dialog holds it:
///   - when the dialog has appeared: `_top = TopFriendsPanel::factory(level, score, afterLevel);`, add `_top` to the
///     dialog's "top_holder" part, then `_top->show(*this)` (slides in over TWEEN_DURATION);
///   - on a rotation that leaves the list in the wrong variant: `_top = TopFriendsPanel::replace(_top, this);` (the
///     same level, score and flag, placed at once);
///   - before the dialog's own hide: `_top->hideWithTween([dialog] { dialog->hide(); })`; the callback runs once the
///     list has slid out and been taken down. Taking a list down twice is harmless.
class TopFriendsPanel : public Container {
public:
    static constexpr std::string_view LAYOUT = "TopFriendsList";
    static constexpr double TWEEN_DURATION = 0.2;
    static constexpr double FADE_TIME = 0.3;
    static constexpr std::size_t MAX_FRIENDS = 100;
    /// The base form comes in from here (faded out) to its place beside the dialog.
    static constexpr double START_X = 100;
    static constexpr double REST_X = 230;

    TopFriendsPanel() : Container(LayoutConfig{}) {}

    /// The phone variant for the orientation, for the level; with afterLevel the player is listed with newScore when
    /// that is higher than his stored one. Nothing is built yet.
    static pf::Ref<TopFriendsPanel> factory(int levelId, int newScore = 0, bool afterLevel = false);
    /// Takes old down and puts a list for the current orientation, with old's level, score and flag, into the same
    /// holder, placed at once. Null when old was null.
    static pf::Ref<TopFriendsPanel> replace(const pf::Ref<TopFriendsPanel>& old, Dialog* dialog);
    /// The base form for the level, not yet built.
    static pf::Ref<TopFriendsPanel> makeBase(int levelId, int newScore = 0, bool afterLevel = false);

    /// Builds the rows, the view and the list; the panel must be in its holder already.
    void init(Dialog& dialog) { init(&dialog); }
    /// The same without a dialog to hide (a list shown on its own).
    void init(Dialog* dialog);
    /// init, then the slide-in.
    void show(Dialog& dialog) { show(&dialog); }
    void show(Dialog* dialog);
    /// Fades the panel out, then hide().
    void smartHide(std::function<void()> call = {});
    /// Runs the pending call, takes the panel off its parent and down.
    void hide();
    /// The phone variants slide back out of the screen and take the panel down; the base form stays. onDone runs
    /// afterwards (also when already down).
    virtual void hideWithTween(std::function<void()> onDone = {});
    /// Releases rows, listeners and layout; a second call changes nothing.
    virtual void destroy();

    /// The sorted row records for the level.
    std::vector<FriendData> getSortedData() const;
    int getLevelScore(const std::string& id) const;
    /// Sends a life to every picked friend, then unpicks them all (the base form's send).
    void sendToSelected();

    const std::vector<pf::Ref<TopListItem>>& rows() const { return _friendsViews; }
    /// The base form's pager, null in the phone variants.
    const pf::Ref<Pager>& pager() const { return _pager; }
    int levelId() const { return _levelId; }
    int newScore() const { return _newScore; }
    bool needMeAfterLevelComplete() const { return _needMeAfterLevelComplete; }
    bool destroyed() const { return _destroyed; }

protected:
    std::string_view parseUIClass() const override { return LAYOUT; }
    void construct() override;

    void buildList();
    virtual void initView();
    virtual void initScrollBar();
    virtual void tween();
    virtual void changeItemSelection(pf::Event& event);
    /// Re-checks every heart and unpicks every friend.
    void onUpdateFriends();
    /// The rows that show: the phone's list, or the base form's page on screen.
    std::vector<TopListItem*> visibleRows() const;

    /// The panel's size: its "gizmo".
    pf::Rectangle panelBounds() const;

    int _levelId = 0;
    int _newScore = 0;
    bool _needMeAfterLevelComplete = false;
    Dialog* _parentDialog = nullptr;
    /// The server's scores on the level as the last level-top answer left them; none when it sent no list.
    std::optional<std::vector<TopScore>> levelTop;
    std::vector<FriendData> friendsData;
    std::vector<pf::Ref<TopListItem>> _friendsViews;
    pf::Ref<pf::Sprite> _top_list;
    pf::Ref<Pager> _pager;
    std::function<void()> _call;
    bool _destroyed = false;
    bool _built = false;

private:
    void onPageDown();
    void onPageUp();
};

/// The landscape list: flush right on the dialog layer, centred in height, scrolling down.
class TopFriendsPanelMobile : public TopFriendsPanel {
public:
    static constexpr std::string_view LAYOUT = "TopFriendsListMobile";

    void hideWithTween(std::function<void()> onDone = {}) override;
    /// Also takes the shared connect button off first; a second call only does that again.
    void destroy() override;
    const pf::Ref<MobileScroll>& scroll() const { return _scroll; }

protected:
    std::string_view parseUIClass() const override { return LAYOUT; }
    void construct() override;
    /// Whether the list stands at the bottom and scrolls across.
    virtual bool portrait() const { return false; }
    virtual std::string_view backName() const { return "backTopLand"; }
    void initView() override;
    void initScrollBar() override;
    void tween() override;
    /// Asks the player's network to deliver a life to the row's friend.
    void changeItemSelection(pf::Event& event) override;

    /// Where the panel rests, in its holder's coordinates.
    pf::Point restingPlace() const;
    /// The off-screen place it slides from and back to.
    pf::Point offScreenPlace() const;
    pf::Point layerToHolder(pf::Point inLayer) const;

    pf::Ref<MobileScroll> _scroll;
};

/// The portrait list: at the bottom of the dialog layer, centred in width, scrolling across.
class TopFriendsPanelMobilePort : public TopFriendsPanelMobile {
public:
    static constexpr std::string_view LAYOUT = "TopFriendsListMobilePort";

protected:
    std::string_view parseUIClass() const override { return LAYOUT; }
    bool portrait() const override { return true; }
    std::string_view backName() const override { return "backTopPort"; }
};

} // namespace hd
