/*
 * Hands each key of the source to the record's own assignField and ignores whether it was known.
 */
#include "data/BaseData.h"

#include <nlohmann/json.hpp>

namespace hd {

void BaseData::updateFromObject(const Json& source)
{
    if (!source.is_object()) {
        return;
    }
    for (const auto& [key, value] : source.items()) {
        assignField(key, value);
    }
}

} // namespace hd
