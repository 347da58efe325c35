#pragma once

#include "platform/core/EventDispatcher.h"

#include <string>
#include <string_view>
#include <vector>

namespace hd {

/// The one set of network ids that the player has ticked in a friend list, in the order they were ticked and without
/// repeats. The friend pickers and the level's top list read it when the player presses send, and clear it when they
/// close or after sending. Every change is announced with CHANGE on the selector.
class UserIdSelector : public pf::EventDispatcher {
public:
    static UserIdSelector& instance();

    /// Toggles the id; answers whether it is now selected.
    bool select(const std::string& id);
    /// Adds the id when it is absent.
    void selectOnly(const std::string& id);
    /// Removes the id when it is present.
    void unSelectOnly(const std::string& id);
    bool isSelected(std::string_view id) const;
    const std::vector<std::string>& getSelected() const { return _selected; }
    /// Removes the ids one by one from the end, announcing each removal.
    void clear();
    /// Announces a change.
    void say();

private:
    std::vector<std::string> _selected;
};

} // namespace hd
