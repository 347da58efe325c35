/*
 * Keeps listeners in lists by event type and runs them in the order they were added. Each listener
 * is a shared record holding a weak reference to its owner, so listening does not keep the owner
 * alive. Dispatch walks a copy of the list, which lets listeners add or remove others meanwhile;
 * the removed flag on the shared record is what tells that walk to skip one taken out.
 */
#include "platform/core/EventDispatcher.h"

#include "platform/core/Diagnostics.h"

#include <algorithm>
#include <stdexcept>

namespace pf {

void EventDispatcher::addListener(std::string_view type, Object* owner, const ListenerKey& key,
                                  std::function<void(Object&, Event&)> call)
{
    // Until a shared pointer holds the owner, weak_from_this() gives an empty reference, and the
    // listener would count as dead at the first dispatch.
    if (owner != nullptr && !owner->isShared()) {
        throw std::logic_error("a listener was added before its owner was made: add it in construct()");
    }
    auto& list = _listeners[std::string(type)];
    bool present = std::any_of(list.begin(), list.end(), [&](const auto& listener) {
        return !listener->removed && listener->ownerAddress == owner && listener->key == key;
    });
    // Adding the same owner and key again changes nothing: the first entry keeps its place and its
    // call.
    if (present) {
        return;
    }
    auto listener = std::make_shared<Listener>();
    listener->ownerAddress = owner;
    // Tells a listener that never had an owner from one whose owner has died, as both lock to
    // null.
    listener->hasOwner = owner != nullptr;
    if (owner != nullptr) {
        listener->owner = owner->weak_from_this();
    }
    listener->key = key;
    listener->call = std::move(call);
    list.push_back(std::move(listener));
}

void EventDispatcher::removeListener(std::string_view type, const Object* owner, const ListenerKey& key)
{
    auto found = _listeners.find(std::string(type));
    if (found == _listeners.end()) {
        return;
    }
    auto& list = found->second;
    std::erase_if(list, [&](const auto& listener) {
        if (listener->ownerAddress != owner || listener->key != key) {
            return false;
        }
        // Erasing from the list does not reach a snapshot being walked, but the flag does.
        listener->removed = true;
        return true;
    });
}

void EventDispatcher::removeEventListeners(std::string_view type)
{
    auto markAll = [](auto& list) {
        for (auto& listener : list) {
            listener->removed = true;
        }
    };
    // An empty type removes the listeners of every type.
    if (type.empty()) {
        for (auto& [name, list] : _listeners) {
            markAll(list);
        }
        _listeners.clear();
        return;
    }
    auto found = _listeners.find(std::string(type));
    if (found != _listeners.end()) {
        markAll(found->second);
        _listeners.erase(found);
    }
}

void EventDispatcher::removeListenersOf(const Object* owner)
{
    for (auto& [name, list] : _listeners) {
        std::erase_if(list, [&](const auto& listener) {
            if (listener->ownerAddress != owner) {
                return false;
            }
            listener->removed = true;
            return true;
        });
    }
}

bool EventDispatcher::hasEventListener(std::string_view type) const
{
    auto found = _listeners.find(std::string(type));
    return found != _listeners.end() && !found->second.empty();
}

void EventDispatcher::dispatchEvent(Event& event)
{
    // An event that already has a target keeps it when passed to another dispatcher.
    if (event.target() == nullptr) {
        setTarget(event, this);
    }
    invokeListeners(event);
}

void EventDispatcher::dispatchEventWith(std::string type, bool bubbles, std::any data)
{
    Event event(std::move(type), bubbles, std::move(data));
    dispatchEvent(event);
}

void EventDispatcher::invokeListeners(Event& event)
{
    auto found = _listeners.find(event.type());
    if (found == _listeners.end() || found->second.empty()) {
        return;
    }
    // The dispatcher may be dropped by one of its own listeners; it stays alive until the last has run.
    Ref<Object> keepAlive = weak_from_this().lock();
    // Copies the pointers, not the records. A listener added during this dispatch first runs at
    // the next one.
    std::vector<std::shared_ptr<Listener>> snapshot = found->second;
    event._currentTarget = this;
    bool forget = false;
    for (const auto& listener : snapshot) {
        if (listener->removed) {
            continue;
        }
        // The locked reference keeps the owner alive until its call returns.
        Ref<Object> owner = listener->owner.lock();
        if (listener->hasOwner && !owner) {
            listener->removed = true;
            forget = true;
            continue;
        }
        // A listener without an owner is given the dispatcher itself.
        Object* self = owner ? owner.get() : static_cast<Object*>(this);
        runGuarded(event.type(), [&] { listener->call(*self, event); });
        if (event.stopsImmediatePropagation()) {
            break;
        }
    }
    if (forget) {
        // Looked up afresh, because the listeners just run may have erased this type's entry or
        // changed the map.
        auto again = _listeners.find(event.type());
        if (again != _listeners.end()) {
            std::erase_if(again->second, [](const auto& listener) { return listener->removed; });
        }
    }
}

} // namespace pf
