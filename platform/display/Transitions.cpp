/*
 * Computes the easing curves and keeps them in a map by name. The in and out curves are functions
 * of their own, and a template joins two of them at half time for the mixed forms. Lookups hand
 * out copies, so replacing a name later leaves curves already handed out as they were.
 */
#include "platform/display/Transitions.h"

#include <cmath>
#include <map>
#include <numbers>
#include <string>

namespace pf {

namespace {

/// How far the back curves reach beyond their ends: about a tenth of the way.
constexpr double BACK_OVERSHOOT = 1.70158;
/// The elastic curves' period, as a share of the run, and the phase that makes them start at rest.
constexpr double ELASTIC_PERIOD = 0.3;
// A quarter period turns the sine to -1 at progress 0, so easeOutElastic starts from -1 + 1 = 0.
constexpr double ELASTIC_PHASE = ELASTIC_PERIOD / 4;
constexpr double ELASTIC_DECAY = 10;
/// The bounce curve is four parabolas: the fall, then three bounces of falling height.
constexpr double BOUNCE_STRENGTH = 7.5625;
constexpr double BOUNCE_SPAN = 2.75;

double linear(double p)
{
    return p;
}

double easeIn(double p)
{
    return p * p * p;
}

double easeOut(double p)
{
    // easeIn turned about the middle of the run: at 0.5 it gives 1 - 0.125 = 0.875.
    double q = p - 1;
    return q * q * q + 1;
}

double easeInBack(double p)
{
    // Negative until p passes about 0.63, which is the pull backwards: at 0.5 it gives about
    // -0.088.
    return p * p * ((BACK_OVERSHOOT + 1) * p - BACK_OVERSHOOT);
}

double easeOutBack(double p)
{
    double q = p - 1;
    return q * q * ((BACK_OVERSHOOT + 1) * q + BACK_OVERSHOOT) + 1;
}

double easeInElastic(double p)
{
    // The ends are returned exactly, because the formula alone would give about -0.0005 at 0.
    if (p <= 0 || p >= 1) {
        return p <= 0 ? 0.0 : 1.0;
    }
    double q = p - 1;
    return -std::pow(2.0, ELASTIC_DECAY * q) * std::sin((q - ELASTIC_PHASE) * 2 * std::numbers::pi / ELASTIC_PERIOD);
}

double easeOutElastic(double p)
{
    // Here the formula would miss at the other end, giving about 1.0005 at 1.
    if (p <= 0 || p >= 1) {
        return p <= 0 ? 0.0 : 1.0;
    }
    return std::pow(2.0, -ELASTIC_DECAY * p) * std::sin((p - ELASTIC_PHASE) * 2 * std::numbers::pi / ELASTIC_PERIOD) +
           1;
}

double easeOutBounce(double p)
{
    // The strength is the square of the span, 2.75 * 2.75, so this parabola reaches exactly 1
    // where the next piece begins.
    if (p < 1 / BOUNCE_SPAN) {
        return BOUNCE_STRENGTH * p * p;
    }
    if (p < 2 / BOUNCE_SPAN) {
        // q counts from the middle of the piece, where the curve dips to 0.75. At either edge q is
        // 0.5 / 2.75, which adds 0.25 and brings it back to 1. The later pieces work alike with
        // shallower dips.
        double q = p - 1.5 / BOUNCE_SPAN;
        return BOUNCE_STRENGTH * q * q + 0.75;
    }
    if (p < 2.5 / BOUNCE_SPAN) {
        double q = p - 2.25 / BOUNCE_SPAN;
        return BOUNCE_STRENGTH * q * q + 0.9375;
    }
    if (p >= 1) {
        return 1;
    }
    double q = p - 2.625 / BOUNCE_SPAN;
    return BOUNCE_STRENGTH * q * q + 0.984375;
}

double easeInBounce(double p)
{
    // Runs the bounce backwards and upside down, so the small bounces come first.
    return 1 - easeOutBounce(1 - p);
}

/// The first half of the run on one curve, squeezed, and the second half on the other.
template <double (*First)(double), double (*Second)(double)>
double combined(double p)
{
    // The halves meet at 0.5 because the curves give 1 at 1 and 0 at 0. With easeIn then easeOut,
    // 0.25 gives 0.5 * 0.125 = 0.0625 and 0.75 gives 0.9375.
    if (p < 0.5) {
        return 0.5 * First(2 * p);
    }
    return 0.5 * Second(2 * p - 1) + 0.5;
}

using Registry = std::map<std::string, Transition, std::less<>>;

Registry builtIns()
{
    return {
        {std::string(Transitions::LINEAR), linear},
        {std::string(Transitions::EASE_IN), easeIn},
        {std::string(Transitions::EASE_OUT), easeOut},
        {std::string(Transitions::EASE_IN_OUT), combined<easeIn, easeOut>},
        {std::string(Transitions::EASE_OUT_IN), combined<easeOut, easeIn>},
        {std::string(Transitions::EASE_IN_BACK), easeInBack},
        {std::string(Transitions::EASE_OUT_BACK), easeOutBack},
        {std::string(Transitions::EASE_IN_OUT_BACK), combined<easeInBack, easeOutBack>},
        {std::string(Transitions::EASE_OUT_IN_BACK), combined<easeOutBack, easeInBack>},
        {std::string(Transitions::EASE_IN_ELASTIC), easeInElastic},
        {std::string(Transitions::EASE_OUT_ELASTIC), easeOutElastic},
        {std::string(Transitions::EASE_IN_OUT_ELASTIC), combined<easeInElastic, easeOutElastic>},
        {std::string(Transitions::EASE_OUT_IN_ELASTIC), combined<easeOutElastic, easeInElastic>},
        {std::string(Transitions::EASE_IN_BOUNCE), easeInBounce},
        {std::string(Transitions::EASE_OUT_BOUNCE), easeOutBounce},
        {std::string(Transitions::EASE_IN_OUT_BOUNCE), combined<easeInBounce, easeOutBounce>},
        {std::string(Transitions::EASE_OUT_IN_BOUNCE), combined<easeOutBounce, easeInBounce>},
    };
}

Registry& registry()
{
    // Filled on the first call, so lookups and registrations find the built-in curves there,
    // whichever comes first.
    static Registry curves = builtIns();
    return curves;
}

} // namespace

Transition Transitions::find(std::string_view name)
{
    const Registry& curves = registry();
    auto found = curves.find(name);
    return found == curves.end() ? Transition() : found->second;
}

void Transitions::registerTransition(std::string_view name, Transition curve)
{
    registry()[std::string(name)] = std::move(curve);
}

} // namespace pf
