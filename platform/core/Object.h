#pragma once

#include <memory>
#include <utility>

namespace pf {

template <class T>
using Ref = std::shared_ptr<T>;

template <class T>
using WeakRef = std::weak_ptr<T>;

/// The base of everything that is shared and may be referred to by later calls: scene objects, dialogs, managers.
///
/// An object is made by make<T>(...), which runs the constructor and then construct(). Work that needs virtual
/// overrides or a shared reference to the object itself (adding listeners, building from a layout) belongs in
/// construct(), not in the constructor.
class Object : public std::enable_shared_from_this<Object> {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    /// A shared reference to this object, as its most derived known type.
    template <class T = Object>
    Ref<T> self()
    {
        return std::static_pointer_cast<T>(shared_from_this());
    }

    template <class T = Object>
    Ref<const T> self() const
    {
        return std::static_pointer_cast<const T>(shared_from_this());
    }

    /// True once make() has handed the object out; listeners and timers can only be bound from then on.
    bool isShared() const { return !weak_from_this().expired(); }

protected:
    /// The second step of making: overrides work here, and self() is valid.
    virtual void construct() {}

    template <class T, class... Args>
    friend Ref<T> make(Args&&... args);
};

/// Makes a shared object and runs its construct().
template <class T, class... Args>
Ref<T> make(Args&&... args)
{
    Ref<T> object = std::make_shared<T>(std::forward<Args>(args)...);
    static_cast<Object&>(*object).construct();
    return object;
}

} // namespace pf
