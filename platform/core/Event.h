#pragma once

#include <any>
#include <string>
#include <string_view>
#include <utility>

namespace pf {

class EventDispatcher;

/// A named happening with an optional value. Events that bubble travel from their target up the scene tree.
class Event {
public:
    // Types the platform sends.
    static constexpr std::string_view ADDED = "added";
    static constexpr std::string_view ADDED_TO_STAGE = "addedToStage";
    static constexpr std::string_view REMOVED = "removed";
    static constexpr std::string_view REMOVED_FROM_STAGE = "removedFromStage";
    static constexpr std::string_view ENTER_FRAME = "enterFrame";
    static constexpr std::string_view COMPLETE = "complete";
    static constexpr std::string_view CHANGE = "change";
    static constexpr std::string_view RESIZE = "resize";
    static constexpr std::string_view TRIGGERED = "triggered";
    static constexpr std::string_view TIMER = "timer";
    static constexpr std::string_view TIMER_COMPLETE = "timerComplete";
    static constexpr std::string_view CONTEXT3D_CREATE = "context3DCreate";

    explicit Event(std::string type, bool bubbles = false, std::any data = {})
        : _type(std::move(type)), _bubbles(bubbles), _data(std::move(data))
    {
    }
    virtual ~Event() = default;

    const std::string& type() const { return _type; }
    bool bubbles() const { return _bubbles; }

    /// The value the event carries, if any.
    const std::any& data() const { return _data; }
    void setData(std::any data) { _data = std::move(data); }

    /// The value as T, or fallback when the event carries none or another type.
    template <class T>
    T dataAs(T fallback = T{}) const
    {
        if (const T* value = std::any_cast<T>(&_data)) {
            return *value;
        }
        return fallback;
    }

    /// Where the event was sent, and whose listeners run now.
    EventDispatcher* target() const { return _target; }
    EventDispatcher* currentTarget() const { return _currentTarget; }

    void stopPropagation() { _stopsPropagation = true; }
    void stopImmediatePropagation()
    {
        _stopsPropagation = true;
        _stopsImmediatePropagation = true;
    }
    bool stopsPropagation() const { return _stopsPropagation; }
    bool stopsImmediatePropagation() const { return _stopsImmediatePropagation; }

private:
    friend class EventDispatcher;

    std::string _type;
    bool _bubbles = false;
    std::any _data;
    EventDispatcher* _target = nullptr;
    EventDispatcher* _currentTarget = nullptr;
    bool _stopsPropagation = false;
    bool _stopsImmediatePropagation = false;
};

} // namespace pf
