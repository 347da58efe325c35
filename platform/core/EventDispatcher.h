#pragma once

#include "platform/core/Bind.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace pf {

/// Sends events to listeners.
///
/// A listener is identified by its owner and its function: a member function, or a lambda that takes the owner as its
/// first argument. Added twice it is called once. Listeners are held weakly: one whose owner is gone is skipped and
/// forgotten, and the owner is alive throughout its call. Listeners may be added and removed while an event is being
/// sent; those added then are first called for the next event.
class EventDispatcher : public Object {
public:
    EventDispatcher() = default;
    ~EventDispatcher() override = default;

    /// A member function of owner, taking the event or nothing.
    template <class Owner>
    void addEventListener(std::string_view type, Owner* owner, void (Owner::*method)(Event&))
    {
        addListener(type, ownerOf(owner), methodKey(method),
                    [method](Object& self, Event& event) { (static_cast<Owner&>(self).*method)(event); });
    }

    template <class Owner>
    void addEventListener(std::string_view type, Owner* owner, void (Owner::*method)())
    {
        addListener(type, ownerOf(owner), methodKey(method),
                    [method](Object& self, Event&) { (static_cast<Owner&>(self).*method)(); });
    }

    /// A lambda given the owner (and the event, if it takes one). Capture no bare `this`: use the owner argument.
    template <class Owner, class Fn>
    requires(!std::is_member_function_pointer_v<Fn>) void addEventListener(std::string_view type, Owner* owner, Fn fn)
    {
        addListener(type, ownerOf(owner), lambdaKey<Fn>(), [fn = std::move(fn)](Object& self, Event& event) mutable {
            if constexpr (std::is_invocable_v<Fn&, Owner&, Event&>) {
                fn(static_cast<Owner&>(self), event);
            } else {
                fn(static_cast<Owner&>(self));
            }
        });
    }

    /// A free function, for services that have no owner of their own.
    void addEventListener(std::string_view type, void (*function)(Event&))
    {
        addListener(type, nullptr, methodKey(function), [function](Object&, Event& event) { function(event); });
    }

    void removeEventListener(std::string_view type, void (*function)(Event&))
    {
        removeListener(type, nullptr, methodKey(function));
    }

    template <class Owner>
    void removeEventListener(std::string_view type, Owner* owner, void (Owner::*method)(Event&))
    {
        removeListener(type, owner, methodKey(method));
    }

    template <class Owner>
    void removeEventListener(std::string_view type, Owner* owner, void (Owner::*method)())
    {
        removeListener(type, owner, methodKey(method));
    }

    template <class Owner, class Fn>
    requires(!std::is_member_function_pointer_v<Fn>) void removeEventListener(std::string_view type, Owner* owner,
                                                                              const Fn&)
    {
        removeListener(type, owner, lambdaKey<Fn>());
    }

    /// Removes every listener of a type, or of every type when type is empty.
    void removeEventListeners(std::string_view type = {});

    /// Removes every listener that owner has here, of any type.
    void removeListenersOf(const Object* owner);

    bool hasEventListener(std::string_view type) const;

    /// Sends the event to this dispatcher's listeners. Display objects also send it up the tree when it bubbles.
    virtual void dispatchEvent(Event& event);
    void dispatchEventWith(std::string type, bool bubbles = false, std::any data = {});

protected:
    /// Runs the listeners of this dispatcher alone, with this as the current target.
    void invokeListeners(Event& event);

    static void setTarget(Event& event, EventDispatcher* target) { event._target = target; }

private:
    using ListenerKey = std::array<unsigned char, 2 * sizeof(void*) + sizeof(std::size_t)>;

    struct Listener {
        const Object* ownerAddress = nullptr;
        WeakRef<Object> owner;
        bool hasOwner = false;
        ListenerKey key{};
        std::function<void(Object&, Event&)> call;
        bool removed = false;
    };

    template <class Owner>
    static Object* ownerOf(Owner* owner)
    {
        static_assert(std::is_base_of_v<Object, Owner>, "a listener's owner must be an Object");
        return owner;
    }

    template <class Method>
    static ListenerKey methodKey(Method method)
    {
        static_assert(sizeof(Method) <= sizeof(ListenerKey));
        ListenerKey key{};
        std::memcpy(key.data(), &method, sizeof(Method));
        return key;
    }

    template <class Fn>
    static ListenerKey lambdaKey()
    {
        ListenerKey key{};
        std::size_t hash = std::type_index(typeid(Fn)).hash_code();
        key.back() = 1; // never equal to a member function's key
        std::memcpy(key.data(), &hash, sizeof(hash));
        return key;
    }

    void addListener(std::string_view type, Object* owner, const ListenerKey& key,
                     std::function<void(Object&, Event&)> call);
    void removeListener(std::string_view type, const Object* owner, const ListenerKey& key);

    std::unordered_map<std::string, std::vector<std::shared_ptr<Listener>>> _listeners;
};

} // namespace pf
