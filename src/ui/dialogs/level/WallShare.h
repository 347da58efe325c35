#pragma once

#include "platform/core/Bind.h"

#include <functional>
#include <string>
#include <string_view>

namespace hd {

class Dialog;
class WallPostImageType;

/// What the dialogs that post good news to the player's wall do alike: the connectivity check with its toast, the
/// player's sex that picks a text, the post through the active network, the connect-a-network button that stands
/// over a share button while the player plays without a network, and the pictures of the player and the friends.
class WallShare {
public:
    WallShare() = delete;

    /// Checks the connection, letting the checker show its toast when the probe fails, and runs online on the
    /// dialog with the answer, unless the dialog has gone by then.
    template <class D>
    static void whenChecked(D& dialog, std::function<void(D&, bool online)> online);

    /// The player plays without a social network.
    static bool withoutNetwork();
    /// The player's profile says male.
    static bool playerIsMale();
    /// The text of the key for a male player, else of the other key.
    static std::string bySex(std::string_view manKey, std::string_view womanKey);
    /// Posts the message with the picture on the player's wall; onSuccess runs only when the network reports a post.
    /// False when no network adapter is active.
    static bool post(const std::string& message, const WallPostImageType& picture, std::function<void()> onSuccess);
    /// Lays the connect button over the dialog's button while the player plays without a network, opening its choices
    /// at once with open; with a network it leaves the button alone.
    static void coverWithConnectButton(Dialog& dialog, std::string_view button, bool open = false);

    /// Shows the picture of url in the dialog's holder of that name, in place of one shown there before; empty
    /// gives nothing.
    static void showPicture(const Dialog& dialog, std::string_view holder, const std::string& url);
    /// Takes the pictures out of the holder.
    static void clearPicture(const Dialog& dialog, std::string_view holder);

private:
    static void check(std::function<void(bool)> answer);
};

template <class D>
void WallShare::whenChecked(D& dialog, std::function<void(D&, bool online)> online)
{
    check(pf::weak(&dialog, [online = std::move(online)](D& self, bool answer) { online(self, answer); }));
}

} // namespace hd
