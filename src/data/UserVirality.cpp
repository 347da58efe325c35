/*
 * Keeps the level numbers from the server's records and decides from them whether help may be
 * asked again. Each setData call starts from an empty list, so data without records allows asking
 * again.
 */
#include "data/UserVirality.h"

#include "data/User.h"

#include "platform/core/Diagnostics.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace hd {

using namespace JsonRead;

std::vector<int> UserVirality::_levels;

void UserVirality::setData(const Json& records)
{
    _levels.clear();
    if (records.is_array() || records.is_object()) {
        for (const Json& record : records) {
            // One entry per record: a single record makes canAskMovesOld refuse.
            _levels.push_back(intAt(record, "level"));
        }
    }
    pf::logLine(pf::LogLevel::Info, "UserVirality list " + JsonRead::dump(records));
}

bool UserVirality::canAsk(int level)
{
    return User::player().ab_test == User::TEST_GROUP_Q ? canAskMovesAB(level) : canAskMovesOld();
}

bool UserVirality::canAskMovesAB(int level)
{
    return std::find(_levels.begin(), _levels.end(), level) == _levels.end();
}

bool UserVirality::canAskMovesOld()
{
    return _levels.empty();
}

} // namespace hd
