#pragma once

#include <functional>
#include <type_traits>
#include <utility>

/// A later call that reaches a test's own locals. The test outlives every call it has run later, so such a call is
/// handed over as a plain callback instead of being bound to an owner.
template <class Fn>
auto localCall(Fn fn)
{
    if constexpr (std::is_invocable_v<Fn&>) {
        return std::function<void()>(std::move(fn));
    } else {
        return std::function<void(double)>(std::move(fn));
    }
}
