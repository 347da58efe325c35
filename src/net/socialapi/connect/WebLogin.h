#pragma once

#include <functional>
#include <string>

namespace pf {
class Event;
}

namespace hd {

/// A login page in the game's web view: it opens the view with its address filter and page, hands every new address
/// of the view to the login until finish(), and closes the view without hiding the wait overlay. One at a time: a new
/// login replaces the one before, whose later answers are then ignored. All static.
class WebLogin {
public:
    WebLogin() = delete;

    using AddressHandler = std::function<void(const std::string& address)>;

    /// Returns the attempt's number, which stays current until the next open() or finish().
    static int open(const std::string& filter, const std::string& page, AddressHandler onAddress);
    /// The login is over: stop listening and close the view.
    static void finish();
    /// Whether the attempt is still the one on screen, and its page has not been closed by the player.
    static bool current(int attempt);

    static void reset();

private:
    static void onLocation(pf::Event& event);

    static inline AddressHandler _handler;
    static inline int _attempt = 0;
    static inline bool _open = false;
};

} // namespace hd
