#pragma once

#include "ui/Container.h"
#include "utils/JsonRead.h"

#include <any>
#include <string>
#include <string_view>

namespace pf {
class Event;
class TextField;
class Timer;
class TouchEvent;
} // namespace pf

namespace hd {

class SocApiUser;
struct HelpStatus;

/// One friend's tile in the bottom friends bar: the name, the level badge, the picture with its VIP sticker and a
/// cobweb when the friend is stuck on a level. A tap on a stuck friend's tile helps: "jammedlevel" goes to the server
/// and, when it accepts, the help request to the friend. A friend who does not play gets a tile with an invite button.
class BottomFriendItem : public Container {
public:
    static constexpr std::string_view PLAYING_LAYOUT = "DefUserFrame";
    static constexpr std::string_view INVITE_LAYOUT = "NoneUserFrame";
    static constexpr double TIP_FONT_SIZE = 16;
    static constexpr std::string_view TIP_FONT = "Dom BoldC BT";
    static constexpr double TIP_WIDTH = 220;
    static constexpr double TIP_HEIGHT = 60;
    /// How far above the stage's bottom the tip must stand, else it rises by as much.
    static constexpr double TIP_RISE = 80;
    static constexpr double WEB_FADE_TIME = 1;
    static constexpr double DUST_MS = 200;

    /// A tile for the friend, of the playing or the inviting kind; the index is not used.
    static pf::Ref<Container> factory(const std::any& record, int index);

    explicit BottomFriendItem(std::string_view layout);
    ~BottomFriendItem() override;

    void setData(const pf::Ref<SocApiUser>& user);
    const pf::Ref<SocApiUser>& user() const { return _user; }
    bool isInvite() const { return _invite; }
    /// The tile's index in the bar's list of friends, or -1.
    int getPosition() const;

    /// The one tip that every tile shares, or null while none is made.
    static const pf::Ref<pf::TextField>& tip();

    void destruct() override;

protected:
    std::string_view parseUIClass() const override { return _layout; }

private:
    void onTouch(pf::Event& event);
    void onUnjammed(pf::Event& event);
    void onInvite();
    void help();
    void onHelpReply(const HelpStatus& status);
    void onRequestDone(bool success);
    void removeWeb(bool reward);
    void showTip(double globalX, double globalY);
    static void hideTip();

    std::string_view _layout;
    pf::Ref<SocApiUser> _user;
    bool _invite = false;
    bool _listeningUnjammed = false;
    pf::Ref<pf::Timer> _dustTimer;
};

} // namespace hd
