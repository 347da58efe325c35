/*
 * Builds a small level summary from a JSON record and keeps the defaults for whatever the record
 * lacks or types wrongly.
 */
#include "ui/dialogs/level/ShownLevel.h"

#include <nlohmann/json.hpp>

namespace hd {

ShownLevel ShownLevel::of(int id, std::shared_ptr<const Json> record)
{
    ShownLevel level;
    level.id = id;
    if (record) {
        const Json* type = JsonRead::find(*record, "type");
        level.type = type != nullptr && type->is_string() ? type->get<std::string>() : std::string();
        const Json* targets = JsonRead::find(*record, "scoreTargets");
        const std::size_t given = targets != nullptr && targets->is_array() ? targets->size() : 0;
        // Bounded on both sides: two given targets leave the third at 0, and a fourth is ignored.
        for (std::size_t i = 0; i < level.scoreTargets.size() && i < given; ++i) {
            level.scoreTargets[i] = JsonRead::toInt((*targets)[i]);
        }
    }
    // Moved last, because the reads above go through record.
    level.record = std::move(record);
    return level;
}

} // namespace hd
