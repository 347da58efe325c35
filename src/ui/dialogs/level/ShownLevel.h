#pragma once

#include "utils/JsonRead.h"

#include <array>
#include <memory>
#include <string>

namespace hd {

/// What the level dialogs read of a level's record in the levels file.
struct ShownLevel {
    int id = 0;
    /// The level's kind ("type"); empty when it names none.
    std::string type;
    /// The three score targets of the stars; a missing or wrong-typed target is 0.
    std::array<int, 3> scoreTargets{};
    /// The whole record, for the goal row; null when the levels file has no such level.
    std::shared_ptr<const Json> record;

    static ShownLevel of(int id, std::shared_ptr<const Json> record);
};

} // namespace hd
