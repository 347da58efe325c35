#pragma once

#include "platform/core/Object.h"

#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>

namespace pf {

namespace detail {

/// Calls fn with the owner first when it takes one, otherwise with the arguments alone.
template <class Owner, class Fn, class... Args>
decltype(auto) callWithOwner(Owner& owner, Fn& fn, Args&&... args)
{
    if constexpr (std::is_invocable_v<Fn&, Owner&, Args...>) {
        return std::invoke(fn, owner, std::forward<Args>(args)...);
    } else {
        return std::invoke(fn, std::forward<Args>(args)...);
    }
}

} // namespace detail

/// A call bound weakly to its owner: skipped once the owner is gone, and the owner is held alive while it runs.
template <class Owner, class Fn>
class WeakCall {
public:
    WeakCall(WeakRef<Owner> owner, Fn fn) : _owner(std::move(owner)), _fn(std::move(fn)) {}

    template <class... Args>
    void operator()(Args&&... args)
    {
        if (Ref<Owner> alive = _owner.lock()) {
            detail::callWithOwner(*alive, _fn, std::forward<Args>(args)...);
        }
    }

    bool expired() const { return _owner.expired(); }

private:
    WeakRef<Owner> _owner;
    Fn _fn;
};

/// A call that keeps its owner alive until it has run: for what must still happen after the owner was dropped.
template <class Owner, class Fn>
class KeepCall {
public:
    KeepCall(Ref<Owner> owner, Fn fn) : _owner(std::move(owner)), _fn(std::move(fn)) {}

    template <class... Args>
    void operator()(Args&&... args)
    {
        Ref<Owner> alive = _owner;
        detail::callWithOwner(*alive, _fn, std::forward<Args>(args)...);
    }

private:
    Ref<Owner> _owner;
    Fn _fn;
};

namespace detail {

template <class Owner>
Ref<Owner> sharedOf(Owner* owner)
{
    static_assert(std::is_base_of_v<Object, Owner>, "only an Object can own a later call");
    return std::static_pointer_cast<Owner>(static_cast<Object*>(owner)->shared_from_this());
}

template <class Owner, class Method>
auto memberCall(Method method)
{
    return [method](Owner& owner, auto&&... args) { return (owner.*method)(std::forward<decltype(args)>(args)...); };
}

} // namespace detail

/// Binds fn to owner weakly. fn may take the owner as its first argument, or be a member function of it.
template <class Owner, class Fn>
auto weak(Owner* owner, Fn fn)
{
    if constexpr (std::is_member_function_pointer_v<Fn>) {
        auto call = detail::memberCall<Owner>(fn);
        return WeakCall<Owner, decltype(call)>(detail::sharedOf(owner), std::move(call));
    } else {
        return WeakCall<Owner, Fn>(detail::sharedOf(owner), std::move(fn));
    }
}

template <class Owner, class Fn>
auto weak(const Ref<Owner>& owner, Fn fn)
{
    return weak(owner.get(), std::move(fn));
}

/// Binds fn to owner and keeps the owner alive until the call has run.
template <class Owner, class Fn>
auto keep(Owner* owner, Fn fn)
{
    if constexpr (std::is_member_function_pointer_v<Fn>) {
        auto call = detail::memberCall<Owner>(fn);
        return KeepCall<Owner, decltype(call)>(detail::sharedOf(owner), std::move(call));
    } else {
        return KeepCall<Owner, Fn>(detail::sharedOf(owner), std::move(fn));
    }
}

template <class Owner, class Fn>
auto keep(const Ref<Owner>& owner, Fn fn)
{
    return keep(owner.get(), std::move(fn));
}

} // namespace pf
