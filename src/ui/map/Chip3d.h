#pragma once

#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"
#include "utils/JsonRead.h"

#include <string>
#include <vector>

namespace pf {
class Event;
class TextField;
class Timer;
} // namespace pf

namespace hd {

class SocApiUser;
struct HelpStatus;

/// The friends who stand at one level of the map: the pictures of up to three of them, fanned out beside the level's
/// button, the first on top. The pictures come one by one through the shared picture queue; a friend whose photo
/// has no address, or whose fetch the queue gives up, is passed over for the next one.
class Chip3d : public pf::Sprite {
public:
    static constexpr int MAX_PICTURES = 3;
    static constexpr std::string_view LAYOUT = "friend_map_icon";
    static constexpr double PICTURE_SCALE = 0.6;
    static constexpr double FIRST_OFFSET = 28;
    static constexpr double STEP = 20;
    static constexpr double ALPHA_STEP = 0.3;
    /// The period of the chip's own timer and of the turn between a friend's bubble and photo.
    static constexpr double TOGGLE_MS = 5000;

    Chip3d();

    void addFriend(pf::Ref<SocApiUser> user);
    /// One step of the picture chain: without a picture it starts the chain; with one it makes the next friend's
    /// picture and queues the fetch of the one after.
    void onFriend(const pf::Bitmap* picture = nullptr);
    void update() { setVisible(true); }
    void clean() { setVisible(false); }
    /// Hides the pictures, or shows them growing into place; nothing calls it.
    void showFriends(bool flag);
    /// Stops every running tween of the target, as when the pictures are shown again while they still grow.
    static void TweenDisableHandler(pf::DisplayObject* target);

    // The help for a stuck friend, which the chip never asks for: nothing sends the command, registers the listener
    // or starts the timers below.

    /// The server's answer to the help for a stuck friend: on "ok" the help request goes to the friend it names,
    /// with the words of a timed level when the chip's level is timed; on "error_help_jammed_level" the message
    /// "jammed_oooops". Either way the cobweb is removed.
    void onHelpReply(const HelpStatus& status);
    /// A friend was helped ({id}): that friend's picture shows the photo again, without cobweb, bubble or words.
    void onUnjammed(pf::Event& event);
    /// Dust from the cobweb of the first picture that shows one.
    void onWebDust();
    /// Turns every 5000 ms between the pictures' bubble with its words and none.
    void startBubbleToggle();
    /// Shows or hides the pictures' bubbles and their words.
    void toggleBubble();
    /// The tip that the first chip makes for every chip, never shown; null before the first chip.
    static const pf::Ref<pf::TextField>& tip();
    /// The chip's timer of 5000 ms, made with the chip and never started.
    const pf::Ref<pf::Timer>& timer() const { return _timer; }
    const pf::Ref<pf::Timer>& bubbleTimer() const { return _bubbleTimer; }

    int number = 0;
    std::string game_type;
    /// The pictures made so far.
    int fid = 0;

    const std::vector<pf::Ref<SocApiUser>>& friends() const { return _friends; }
    const pf::Ref<pf::Sprite>& mcFriends() const { return _mcFriends; }

protected:
    void construct() override;

private:
    /// Queues the photo of the first friend from _next on that has an address; the chain ends when none is left.
    void queueNext();
    void makePicture(const SocApiUser& user);

    std::vector<pf::Ref<SocApiUser>> _friends;
    pf::Ref<pf::Sprite> _mcFriends;
    /// The friend whose photo is being fetched, and the next one to look at.
    std::size_t _fetching = 0;
    std::size_t _next = 0;
    pf::Ref<pf::Timer> _timer;
    pf::Ref<pf::Timer> _bubbleTimer;
    bool _bubbleShown = false;

    /// The chip has no cobweb of its own: there is nothing to take away.
    void removeWeb() {}
};

} // namespace hd
