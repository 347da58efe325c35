/*
 * Keeps the single player record and applies server objects to it. Incoming fields are matched by
 * name in a table of setters, and those with a rule, such as the level and the life timer, pass
 * through the same setter methods that other code uses. Around this sit the gold balance, which is
 * kept within range when amounts are added, and the per-level start counts, which grow on demand.
 * Resetting swaps the whole record, so callers should fetch it through player() each time.
 */
#include "data/User.h"

#include "data/RecordLinks.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <memory>
#include <unordered_map>

namespace hd {

using namespace JsonRead;

namespace {

// A function-local static is built on first use, so the record exists even when static
// initialisers elsewhere ask for it.
std::unique_ptr<User>& playerSlot()
{
    static std::unique_ptr<User> player = std::make_unique<User>();
    return player;
}

/// A list by level number, from an array or from an object keyed by the level as text.
std::vector<int> readLevelCounts(const Json& value, const std::vector<int>& current)
{
    std::vector<int> counts;
    if (value.is_array()) {
        for (const Json& count : value) {
            counts.push_back(toInt(count));
        }
        return counts;
    }
    // A value of some other kind keeps the current counts, whereas an empty array or object
    // replaces them with an empty list.
    if (!value.is_object()) {
        return current;
    }
    for (const auto& [key, count] : value.items()) {
        long long level = 0;
        // The key becomes a vector index, so negative levels are skipped, and the upper bound
        // keeps one odd key from forcing a huge allocation.
        if (!idNumber(key, level) || level < 0 || level > 100000) {
            continue;
        }
        // Gaps are filled with 0: {"3": 2} alone gives 0, 0, 0, 2.
        if (counts.size() <= static_cast<std::size_t>(level)) {
            counts.resize(static_cast<std::size_t>(level) + 1, 0);
        }
        counts[static_cast<std::size_t>(level)] = toInt(count);
    }
    return counts;
}

// An explicit null empties the list, while any other value that is not an array leaves it as it
// was.
std::vector<std::string> readMailComplete(const Json& value, const std::vector<std::string>& current)
{
    if (!value.is_array()) {
        return value.is_null() ? std::vector<std::string>{} : current;
    }
    std::vector<std::string> ids;
    for (const Json& record : value) {
        ids.push_back(textAt(record, "to_user_id"));
    }
    return ids;
}

using FieldSetter = std::function<void(User&, const Json&)>;

// The table is built once and shared. Its keys are views of string literals, which live as long as
// the program; a key made from a temporary string would dangle. A new server field needs an entry
// here to be recognised by assignField().
const std::unordered_map<std::string_view, FieldSetter>& fields()
{
    static const std::unordered_map<std::string_view, FieldSetter> table = {
        {"life", [](User& u, const Json& v) { u.setLife(toInt(v, u.life())); }},
        {"coins", [](User& u, const Json& v) { u.setCoins(toInt(v, u.coins())); }},
        {"action_seeds", [](User& u, const Json& v) { u.setActionSeeds(toInt(v, u.action_seeds())); }},
        {"level", [](User& u, const Json& v) { u.setLevel(toInt(v, u.level())); }},
        {"network_id", [](User& u, const Json& v) { u.network_id = toText(v, u.network_id); }},
        {"user_id", [](User& u, const Json& v) { u.user_id = toText(v, u.user_id); }},
        {"score", [](User& u, const Json& v) { u.score = toInt(v, u.score); }},
        {"max_life", [](User& u, const Json& v) { u.max_life = toInt(v, u.max_life); }},
        {"friends_behind", [](User& u, const Json& v) { u.friends_behind = toInt(v, u.friends_behind); }},
        {"life_time", [](User& u, const Json& v) { u.life_time = toInt(v, u.life_time); }},
        {"timeLeftForNewLife",
         [](User& u, const Json& v) { u.setTimeLeftForNewLife(toInt(v, u.timeLeftForNewLife())); }},
        {"hero", [](User& u, const Json& v) { u.hero = toUInt(v, u.hero); }},
        {"mail_complete", [](User& u, const Json& v) { u.mail_complete = readMailComplete(v, u.mail_complete); }},
        {"need_tutorial", [](User& u, const Json& v) { u.need_tutorial = toInt(v, u.need_tutorial); }},
        {"friends_list_actions",
         [](User& u, const Json& v) { u.friends_list_actions = toInt(v, u.friends_list_actions); }},
        {"haveHelpOnJammedLevel",
         [](User& u, const Json& v) { u.haveHelpOnJammedLevel = toText(v, u.haveHelpOnJammedLevel); }},
        {"ab_test", [](User& u, const Json& v) { u.ab_test = toText(v, u.ab_test); }},
        {"level_played", [](User& u, const Json& v) { u.level_played = readLevelCounts(v, u.level_played); }},
        // The social profile is set at login from the network, never from a server object.
        {"socData", [](User&, const Json&) {}},
    };
    return table;
}

} // namespace

User& User::player()
{
    return *playerSlot();
}

void User::resetPlayer()
{
    playerSlot() = std::make_unique<User>();
}

// TEST_GROUP_DEFAULT is not in the list, so "0" gives false.
bool User::isTestGroup(std::string_view group)
{
    return std::find(TEST_GROUPS.begin(), TEST_GROUPS.end(), group) != TEST_GROUPS.end();
}

// A level above the limit is dropped, not lowered to it: with a limit of 200, setting 201 keeps
// the old level. A limit of 0 or less means no limit is applied.
void User::setLevel(int value)
{
    int most = RecordLinks::maxLevelAvailable;
    if (most > 0 && value > most) {
        return;
    }
    _level = value;
}

void User::setTimeLeftForNewLife(int value)
{
    // Only the upper end is capped: 2400 becomes 1800, and a negative value is stored as it is.
    _timeLeftForNewLife = std::min(value, DEFAULT_LIFE_REFILL_TIME);
}

// The result tells whether the name is known, not whether something changed: "socData" returns
// true although its setter does nothing.
bool User::assignField(std::string_view name, const Json& value)
{
    auto found = fields().find(name);
    if (found == fields().end()) {
        return false;
    }
    found->second(*this, value);
    return true;
}

void User::updateFromObject(const Json& source)
{
    BaseData::updateFromObject(source);
    // Runs after the base copy so that "my_time" wins over a "timeLeftForNewLife" in the same
    // object. It goes through the setter, which keeps the cap.
    if (truthyAt(source, "my_time")) {
        setTimeLeftForNewLife(intAt(source, "my_time"));
    }
}

void User::init(const Json& source)
{
    if (!source.is_null()) {
        updateFromObject(source);
    }
}

void User::update(const Json& source)
{
    if (!source.is_null()) {
        updateFromObject(source);
    }
}

void User::initFromApi(const std::string& profileNetworkId)
{
    network_id = profileNetworkId;
}

bool User::isUserLockForUnlockLocation(std::string_view userId) const
{
    return std::any_of(mail_complete.begin(), mail_complete.end(),
                       [userId](const std::string& id) { return sameId(id, userId); });
}

// Counts one more start. With three entries, level 5 extends the list to six, and its count
// becomes 1.
void User::addLevelToPlayed(int level)
{
    if (level < 0) {
        return;
    }
    auto index = static_cast<std::size_t>(level);
    if (level_played.size() <= index) {
        level_played.resize(index + 1, 0);
    }
    ++level_played[index];
}

bool User::isLevelPlayed(int level) const
{
    if (level < 0 || static_cast<std::size_t>(level) >= level_played.size()) {
        return false;
    }
    // A count of 1 is the start now under way or the sole one so far, so it does not count as
    // played before.
    return level_played[static_cast<std::size_t>(level)] > 1;
}

// The sum is made in 64 bits and then clamped, so it can't overflow an int. With 50 gold, taking
// 80 leaves 0; with a balance of -20, adding 30 gives 30, not 10. Taking more than the balance is
// not refused, so a caller that must not undercharge checks canBuy() first.
void User::addCoins(int amount)
{
    // Gold below 0 that a broken reply left counts as none when gold comes in.
    long long sum = static_cast<long long>(amount > 0 ? std::max(_coins, 0) : _coins) + amount;
    _coins = static_cast<int>(std::clamp(sum, 0LL, static_cast<long long>(INT32_MAX)));
}

} // namespace hd
