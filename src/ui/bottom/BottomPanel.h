#pragma once

#include "ui/Container.h"
#include "utils/JsonRead.h"

#include <string>
#include <string_view>
#include <vector>

namespace pf {
class Event;
class Image;
class Quad;
class Sprite;
class Timer;
} // namespace pf

namespace hd {

class Pager;
class SocApiUser;
struct HelpStatus;

/// The bottom friends bar: a paged row of friends' tiles, six to a page; a help slot that proposes in turn a friend
/// stuck on a level and a friend who does not play; an invite slot with a random friend who does not play; an invite
/// ribbon for a player without friends; the shop button with its promotion sticker; and five menu buttons kept hidden.
/// The map screen shows the map panel instead, so only the gallery builds it; it takes any layout with its parts.
class BottomPanel : public Container {
public:
    /// One row, on a wide screen.
    static constexpr std::string_view LAYOUT = "BottomPanelMobile";
    /// Two shelves, the slots above the friends, on a tall screen.
    static constexpr std::string_view LAYOUT_PORT = "BottomPanelMobilePort";
    static constexpr double ROTATION_MS = 20000;
    static constexpr double JUMP_MS = 3000;
    static constexpr double JUMP_HEIGHT = 4;
    static constexpr double JUMP_TIME = 0.3;
    /// The bar's top stands this far above the stage's bottom, or its own height when it is taller.
    static constexpr double BOTTOM_OFFSET = 142;
    /// The height of the two-shelf bar.
    static constexpr double PORT_HEIGHT = 310;
    static constexpr int PAGE_SIZE = 6;
    static constexpr int TOP_FRIENDS = 3;
    static constexpr double SWITCHED_OFF_ALPHA = 0.75;
    static constexpr double LOADER_SECONDS = 15;
    static constexpr double LOADER_TURNS_PER_SECOND = 1.8;
    static constexpr double FLOATER_RISE = 100;
    static constexpr double FLOATER_TIME = 1.5;
    static constexpr double WEB_FADE_TIME = 1;
    static constexpr double DUST_MS = 200;
    static constexpr int FRIEND_HELP_JAMMED = 7;
    static constexpr int FRIEND_REQUEST_INVITE = 1003;

    /// The bar created last, or null.
    static pf::Ref<BottomPanel> instance();
    /// The bar's list of friends; the first bar of a run builds it and later bars reuse it.
    static const std::vector<pf::Ref<SocApiUser>>& friendsDp();
    /// Forgets the list; for tests and a new run.
    static void resetFriendsDp();

    /// Whether a level is played against the clock.
    static bool isTimedLevel(int level);

    /// The layout of the screen's orientation.
    BottomPanel();
    explicit BottomPanel(std::string_view layout);
    ~BottomPanel() override;

    void onResize();
    void changeRandomFriendtoHelp();
    void blockHelpToFriend();
    void startJumpTimer();
    void addListenerFromBtn();
    void removeListenerFromBtn();
    void destruct() override;

    // What the tests and the gallery read.
    const pf::Ref<Pager>& pager() const { return _pager; }
    const pf::Ref<SocApiUser>& helpFriend() const { return _helpFriend; }
    bool showJammedFriend() const { return _showJammedFriend; }
    bool helpSlotActive() const { return _helpActive; }
    bool inviteSlotActive() const { return _inviteActive; }
    const pf::Ref<SocApiUser>& inviteFriend() const { return _inviteFriend; }

protected:
    void construct() override;
    std::string_view parseUIClass() const override { return _layout; }

private:
    void buildMenuButtons();
    void buildFriendsList();
    void buildPager();
    void buildInviteRibbon();
    void buildInviteSlot();
    void buildHelpSlot();
    void changeRandomFriendToInvite();
    void switchSlotOff(std::string_view frameName, std::string_view buttonName, std::string_view hintKey);
    void onStuckReward();
    void onHelpReply(const HelpStatus& status);
    void onRequestDone(bool success);
    void removeWeb(bool reward);
    void showLoader();
    void removeLoader();
    void onUnjammed(pf::Event& event);
    void jump();
    void onShop();

    std::string_view _layout;
    pf::Ref<Pager> _pager;
    pf::Ref<SocApiUser> _helpFriend;
    std::string _helpFriendId;
    pf::Ref<SocApiUser> _inviteFriend;
    bool _showJammedFriend = true;
    /// The bar reacts to UNJAMMED_FRIEND while set.
    bool _hearUnjammed = true;
    bool _helpActive = false;
    bool _inviteActive = false;
    pf::Ref<pf::Sprite> _loader;
    pf::Ref<pf::Timer> _inviteTimer;
    pf::Ref<pf::Timer> _helpTimer;
    pf::Ref<pf::Timer> _jumpTimer;
    pf::Ref<pf::Timer> _dustTimer;
    bool _jumping = false;
    pf::Ref<pf::Sprite> _floater;
};

} // namespace hd
