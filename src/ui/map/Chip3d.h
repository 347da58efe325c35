#pragma once

#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"

#include <string>
#include <vector>

namespace hd {

class SocApiUser;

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
};

} // namespace hd
