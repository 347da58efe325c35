/*
 * Hands a table of JSON values, from null to nested records with fields of the wrong kind, to the
 * setters that take server data, and requires that no pairing throws. The setters work on the same
 * global records with no reset in between, so each value meets the state left by the ones before
 * it. A few reads and one timer tick at the end check that this state can still be used.
 */
#include "RecordsFixture.h"

#include "data/AmuletClock.h"
#include "data/UserVirality.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

using ReplyShapes = RecordsTest;

namespace {

// Values of every kind, also nested where a list of records is expected.
const char* const SHAPES[] = {
    "null",
    "0",
    "5",
    "-1",
    "1e300",
    "\"\"",
    "\"0\"",
    "\"x\"",
    "true",
    "false",
    "[]",
    "{}",
    "[null]",
    "[5, \"a\"]",
    "[[]]",
    "[{}]",
    "[{\"x\": []}]",
    "{\"0\": null}",
    "{\"a\": {\"b\": []}}",
    "[{\"booster_id\": [], \"count\": {}, \"days\": \"x\", \"level_id\": null, \"user_id\": []}]",
    "{\"prizes\": 5, \"game_type\": [], \"price\": {}, \"free_tries\": [], \"prize\": null}",
    "\"\\u00ff\\ud83c\\udf45\"",
};

} // namespace

TEST_F(ReplyShapes, ValuesOfAnyShapeNeverThrowAndLeaveTheRecordsUsable)
{
    loadCatalogue();
    RecordLinks::maxLevelAvailable = 90;
    User::player().setLevel(30);
    User::player().setCoins(50);
    // Each entry pairs a label for the failure trace with a function that passes the value on,
    // either whole or as a field of a larger object.
    const std::vector<std::pair<const char*, std::function<void(const Json&)>>> setters = {
        {"user",
         [](const Json& v) {
             // A value that is no object would be ignored as a whole, so it goes under field names
             // to reach the conversion of each field.
             User::player().updateFromObject(Json{{"coins", v},
                                                  {"level", v},
                                                  {"life", v},
                                                  {"my_time", v},
                                                  {"level_played", v},
                                                  {"mail_complete", v},
                                                  {"ab_test", v}});
         }},
        {"user_boosters", [](const Json& v) { UserBoosters::setList(v); }},
        {"levels", [](const Json& v) { Userlevels::setLevels(v); }},
        {"stock", [](const Json& v) { Actions::setActions(v); }},
        {"unl", [](const Json& v) { LocationList::getInstance().setUnLocksConfig(v); }},
        {"friends_unlocks", [](const Json& v) { LocationList::getInstance().initFriendsUnlock(v); }},
        {"mail_in", [](const Json& v) { UserMail::setInMail(v); }},
        {"mail_out", [](const Json& v) { UserMail::setOutMail(v); }},
        {"friends_lock", [](const Json& v) { FriendsLock::instance().setList(v); }},
        {"v_help", [](const Json& v) { UserVirality::setData(v); }},
        {"wheel_prizes", [](const Json& v) { WheelOfFortuneManager::instance().setData(v); }},
        {"v_action", [](const Json& v) { ViralAction::instance().setAction(v); }},
        {"gifts", [](const Json& v) { GiftManager::instance().setData(v); }},
        {"catalogue item", [](const Json& v) { Booster item(v); }},
        {"sale item",
         [](const Json& v) {
             Booster item(Json{{"id", v}, {"price", v}, {"first_buy", v}, {"pack_data", v}, {"duration", v}});
         }},
        {"save",
         [](const Json& v) {
             // The save is built anew for each value, so nothing carries over in it as it does in
             // the global records.
             Json save{{"user_boosters", v}, {"lastRegisteredDeviceTime", v}};
             AmuletClock::check(save, 1'600'000'000);
         }},
    };
    // The 22 values times 16 setters give 352 pairings, and one value passes through all the
    // setters before the next.
    for (const char* shape : SHAPES) {
        Json value = Json::parse(shape);
        for (const auto& [name, set] : setters) {
            SCOPED_TRACE(std::string(name) + " = " + shape);
            EXPECT_NO_THROW(set(value));
        }
    }
    // The value 1e300 was among those offered as a level; whatever it converts to, the limit of 90
    // must hold.
    EXPECT_LE(User::player().level(), 90) << "no shape opened a level beyond the last";
    EXPECT_NO_THROW(Actions::getActionsGoods());
    EXPECT_NO_THROW(UserMail::hasMail());
    // One tick counts down whatever entries the lists have kept, since a broken one might do harm
    // only then.
    EXPECT_NO_THROW(advance(UserBoosters::TICK_MS));
}
