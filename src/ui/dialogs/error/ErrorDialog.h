#pragma once

#include "utils/JsonRead.h"

#include "platform/core/Geometry.h"
#include "platform/core/Object.h"

#include <string>

namespace pf {
class Event;
class Quad;
class Sprite;
} // namespace pf

namespace hd {

class Container;

/// The server-error overlay: a dark backdrop and a panel with the server's message over everything on the display
/// root. It has no button and stays for the rest of the run; the game stays frozen under it.
class ErrorDialog {
public:
    static constexpr std::string_view LAYOUT = "assets.GUI_mob::ErrorDialog";
    static constexpr double BACKDROP_ALPHA = 0.6;
    static constexpr double FADE_TIME = 0.5;
    /// The room kept around a panel that must shrink to fit.
    static constexpr double FIT_MARGIN = 60;
    static constexpr double BACKDROP_COVER = 1.5;

    /// What the overlay shows of the reply's "error" record.
    struct Reply {
        std::string error_message;

        /// Read loosely: a number is its text; an absent message, or one of another type, is empty.
        static Reply parse(const Json& error);
    };

    /// The error shown.
    static inline Reply errorData;

    /// Lays the overlay onto the display root, or onto the given parent.
    static void showError(pf::Sprite* parent = nullptr);
    static bool onScreen();
    static const pf::Ref<Container>& panel();
    static const pf::Ref<pf::Quad>& backdrop();

    /// Scale and place of a panel with these bounds on a root of this size.
    struct Fit {
        double scale = 1;
        double x = 0;
        double y = 0;
    };
    static Fit fit(const pf::Rectangle& bounds, double width, double height);

    static void resetForTests();

private:
    static void onResize();
    static void onResizeEvent(pf::Event& event);
};

} // namespace hd
