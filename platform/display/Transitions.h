#pragma once

#include <functional>
#include <string_view>

namespace pf {

/// A curve that maps a tween's progress through its run, 0 to 1, to the share of the way from start to end value.
/// It gives 0 at 0 and 1 at 1; in between it may leave that range (back and elastic curves overshoot).
using Transition = std::function<double(double)>;

/// The named curves that tweens run on. The built-in families are the plain cubic one, back (a small overshoot),
/// elastic (a decaying spring) and bounce, each easing in, out, in-out and out-in; a game may register curves of its
/// own under further names.
class Transitions {
public:
    static constexpr std::string_view LINEAR = "linear";
    static constexpr std::string_view EASE_IN = "easeIn";
    static constexpr std::string_view EASE_OUT = "easeOut";
    static constexpr std::string_view EASE_IN_OUT = "easeInOut";
    static constexpr std::string_view EASE_OUT_IN = "easeOutIn";
    static constexpr std::string_view EASE_IN_BACK = "easeInBack";
    static constexpr std::string_view EASE_OUT_BACK = "easeOutBack";
    static constexpr std::string_view EASE_IN_OUT_BACK = "easeInOutBack";
    static constexpr std::string_view EASE_OUT_IN_BACK = "easeOutInBack";
    static constexpr std::string_view EASE_IN_ELASTIC = "easeInElastic";
    static constexpr std::string_view EASE_OUT_ELASTIC = "easeOutElastic";
    static constexpr std::string_view EASE_IN_OUT_ELASTIC = "easeInOutElastic";
    static constexpr std::string_view EASE_OUT_IN_ELASTIC = "easeOutInElastic";
    static constexpr std::string_view EASE_IN_BOUNCE = "easeInBounce";
    static constexpr std::string_view EASE_OUT_BOUNCE = "easeOutBounce";
    static constexpr std::string_view EASE_IN_OUT_BOUNCE = "easeInOutBounce";
    static constexpr std::string_view EASE_OUT_IN_BOUNCE = "easeOutInBounce";

    /// The curve registered under name, or an empty function when there is none.
    static Transition find(std::string_view name);

    /// Registers curve under name, replacing a curve of that name.
    static void registerTransition(std::string_view name, Transition curve);
};

} // namespace pf
