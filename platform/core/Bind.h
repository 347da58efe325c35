#pragma once

#include "platform/core/Object.h"

#include <concepts>
#include <functional>
#include <memory>
#include <tuple>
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

/// A call that belongs to no object: a function that captures nothing, run with values given when it was made and
/// then with the call's own arguments. Made by unowned().
template <class Fn, class... Values>
class UnownedCall {
public:
    UnownedCall(Fn fn, Values... values) : _fn(std::move(fn)), _values(std::move(values)...) {}

    template <class... Args>
    void operator()(Args&&... args)
    {
        std::apply([&](Values&... values) { std::invoke(_fn, values..., std::forward<Args>(args)...); }, _values);
    }

private:
    Fn _fn;
    std::tuple<Values...> _values;
};

namespace detail {

template <class T>
inline constexpr bool pointsToObject = std::is_pointer_v<T>;
template <class T>
inline constexpr bool pointsToObject<std::shared_ptr<T>> = true;
template <class T>
inline constexpr bool pointsToObject<std::reference_wrapper<T>> = true;

/// A function pointer, or a lambda or function object that holds nothing: nothing in it can dangle.
template <class Fn>
inline constexpr bool capturesNothing = std::is_function_v<std::remove_pointer_t<Fn>> ||
                                        (std::is_class_v<Fn> && std::is_empty_v<Fn>);

/// What captures nothing and can be called with the arguments.
template <class Fn, class... Args>
concept CapturelessCall = capturesNothing<Fn> && std::is_invocable_v<Fn&, Args...>;

} // namespace detail

/// Binds values to a function that captures nothing, for a later call that reaches no object. A value that points to
/// an object (a bare pointer such as `this`, a Ref or a reference) is refused: bind that object with weak() or keep().
template <class Fn, class... Values>
auto unowned(Fn fn, Values... values)
{
    static_assert(detail::capturesNothing<Fn>, "the function must capture nothing: pass values after it");
    static_assert(!(detail::pointsToObject<Values> || ...),
                  "a later call reaches an object only through weak() or keep()");
    return UnownedCall<Fn, Values...>(std::move(fn), std::move(values)...);
}

template <class Signature>
class BoundCall;

/// What a timer, a delayed or frame-counted call or a tween runs later: a call bound to its owner with weak() or
/// keep(), a call of no object made by unowned(), or a function that captures nothing. A lambda that captures (a
/// bare `this` above all) does not convert, and neither does a std::function, which could hold one: a callback that
/// is handed on to a later call is taken as a BoundCall from its maker, so nothing run later can outlive what it
/// reaches.
template <class... Args>
class BoundCall<void(Args...)> {
public:
    using Function = std::function<void(Args...)>;

    BoundCall() = default;
    BoundCall(std::nullptr_t) {}

    template <class Owner, class Fn>
    BoundCall(WeakCall<Owner, Fn> call) : _call(std::move(call))
    {
    }

    template <class Owner, class Fn>
    BoundCall(KeepCall<Owner, Fn> call) : _call(std::move(call))
    {
    }

    template <class Fn, class... Values>
    BoundCall(UnownedCall<Fn, Values...> call) : _call(std::move(call))
    {
    }

    template <class Fn>
    requires detail::CapturelessCall<Fn, Args...> BoundCall(Fn fn) : _call(std::move(fn)) {}

    explicit operator bool() const { return static_cast<bool>(_call); }

    /// The call as a std::function, for storing it; the bound call is empty afterwards.
    Function release() { return std::exchange(_call, nullptr); }

private:
    Function _call;
};

} // namespace pf
