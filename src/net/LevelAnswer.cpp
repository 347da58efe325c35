/*
 * Reads a level reply field by field, so that a missing list still leaves a usable answer.
 */
#include "net/LevelAnswer.h"

#include <nlohmann/json.hpp>

namespace hd {

LevelAnswer LevelAnswer::parse(const Json& answer)
{
    LevelAnswer parsed;
    parsed.id = JsonRead::intAt(answer, "id");
    parsed.source = JsonRead::dump(answer);
    const Json* list = JsonRead::find(answer, "top");
    if (list == nullptr || !list->is_array()) {
        return parsed;
    }
    parsed.hasTop = true;
    for (const Json& entry : *list) {
        if (!entry.is_object()) {
            // The empty slot keeps later rows at their index: a number followed by a record gives
            // two entries, the second filled.
            parsed.top.emplace_back(std::nullopt);
            continue;
        }
        parsed.top.push_back(TopScore{JsonRead::textAt(entry, "user_id"), JsonRead::intAt(entry, "score")});
    }
    return parsed;
}

} // namespace hd
