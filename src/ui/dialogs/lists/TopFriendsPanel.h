#pragma once

#include "ui/Container.h"
#include "ui/dialogs/lists/FriendData.h"

#include <functional>
#include <string_view>
#include <vector>

namespace hd {

class Dialog;
class MobileScroll;
class TopListItem;

/// The friends' top list of one level, beside a level dialog: the friends who play and the player, best score on the
/// level first, each with a heart that sends the friend a life. Only the phone variants are made: the landscape one
/// stands at the right edge of the dialog layer and scrolls down, the portrait one at the bottom and scrolls across.
///
/// How a dialog holds it:
///   - when the dialog has appeared: `_top = TopFriendsPanel::factory(level, score, afterLevel);`, add `_top` to the
///     dialog's "top_holder" part, then `_top->show(*this)` (slides in over TWEEN_DURATION);
///   - on a rotation that leaves the list in the wrong variant: `_top = TopFriendsPanel::replace(_top, this);` (the
///     same level, score and flag, placed at once);
///   - before the dialog's own hide: `_top->hideWithTween([dialog] { dialog->hide(); })`; the callback runs once the
///     list has slid out and been taken down. Taking a list down twice is harmless.
/// Every list built also writes the level's best friend and the next best into the level session's fields.
class TopFriendsPanel : public Container {
public:
    static constexpr double TWEEN_DURATION = 0.2;
    static constexpr double FADE_TIME = 0.3;
    static constexpr std::size_t MAX_FRIENDS = 100;

    /// The variant for the orientation, for the level; with afterLevel the player is listed with newScore when that
    /// is higher than his stored one. Nothing is built yet.
    static pf::Ref<TopFriendsPanel> factory(int levelId, int newScore = 0, bool afterLevel = false);
    /// Takes old down and puts a list for the current orientation, with old's level, score and flag, into the same
    /// holder, placed at once. Null when old was null.
    static pf::Ref<TopFriendsPanel> replace(const pf::Ref<TopFriendsPanel>& old, Dialog* dialog);

    /// Builds the rows, places the panel and fills the scroller; the panel must be in its holder already.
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
    /// Slides back out of the screen, takes the panel down, then calls onDone (also when already down).
    virtual void hideWithTween(std::function<void()> onDone = {});
    /// Releases rows, listeners and layout; a second call only takes the chooser off again.
    virtual void destroy();

    /// The sorted row records for the level.
    std::vector<FriendData> getSortedData() const;
    int getLevelScore(const std::string& id) const;

    const std::vector<pf::Ref<TopListItem>>& rows() const { return _friendsViews; }
    int levelId() const { return _levelId; }
    int newScore() const { return _newScore; }
    bool needMeAfterLevelComplete() const { return _needMeAfterLevelComplete; }
    bool destroyed() const { return _destroyed; }
    const pf::Ref<MobileScroll>& scroll() const { return _scroll; }

protected:
    TopFriendsPanel() : Container(LayoutConfig{}) {}

    /// Whether the list stands at the bottom and scrolls across.
    virtual bool portrait() const = 0;
    virtual std::string_view backName() const = 0;
    void buildList();
    virtual void initView();
    virtual void initScrollBar();
    virtual void tween();
    virtual void changeItemSelection(pf::Event& event);
    void onUpdateFriends();

    /// The panel's size: its "gizmo".
    pf::Rectangle panelBounds() const;
    /// Where the panel rests, in its holder's coordinates.
    pf::Point restingPlace() const;
    /// The off-screen place it slides from and back to.
    pf::Point offScreenPlace() const;
    pf::Point layerToHolder(pf::Point inLayer) const;

    int _levelId = 0;
    int _newScore = 0;
    bool _needMeAfterLevelComplete = false;
    Dialog* _parentDialog = nullptr;
    std::vector<FriendData> friendsData;
    std::vector<pf::Ref<TopListItem>> _friendsViews;
    pf::Ref<pf::Sprite> _top_list;
    pf::Ref<MobileScroll> _scroll;
    std::function<void()> _call;
    bool _destroyed = false;
    bool _built = false;
};

/// The landscape list: flush right on the dialog layer, centred in height, scrolling down.
class TopFriendsPanelMobile : public TopFriendsPanel {
public:
    static constexpr std::string_view LAYOUT = "TopFriendsListMobile";

protected:
    std::string_view parseUIClass() const override { return LAYOUT; }
    bool portrait() const override { return false; }
    std::string_view backName() const override { return "backTopLand"; }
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
