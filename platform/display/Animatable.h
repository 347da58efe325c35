#pragma once

#include <optional>
#include <string_view>

namespace pf {

/// Something that moves on with time: a clip, a tween, a clock of its own.
class IAnimatable {
public:
    virtual ~IAnimatable() = default;
    virtual void advanceTime(double seconds) = 0;
    /// True once it has nothing left to do; a juggler then lets it go. Clocks and looping clips never finish.
    virtual bool isComplete() const { return false; }
};

/// Numeric properties reachable by name, so that a tween can animate any of them: "x", "y", "alpha", "scaleX",
/// "rotation", "width", and whatever a subclass adds.
class INumericProperties {
public:
    virtual ~INumericProperties() = default;
    virtual std::optional<double> numberProperty(std::string_view name) const = 0;
    /// False when there is no such property.
    virtual bool setNumberProperty(std::string_view name, double value) = 0;
};

} // namespace pf
