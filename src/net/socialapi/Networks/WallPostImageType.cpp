/*
 * Defines the table of wall-post pictures and the lookups over it. Each kind is a constant object
 * carrying a number, a constant's name and a picture base name, and KINDS points to them in number
 * order. Callers go from a number to a kind through byId, from a constant's name through byName,
 * or straight from a number to a picture name through nameOf. photoVkId takes a separate path: it
 * combines the constant's name with deployment settings. The table itself never changes, so the
 * lookups need no setup call and hand out pointers and views that stay valid for the whole run.
 */
#include "net/socialapi/Networks/WallPostImageType.h"

#include "platform/desktop/DeploymentSettings.h"

#include <array>

namespace hd {

// In this group the number is the location minus one: location 2 has number 1 and location 15 has
// number 14. The numbers are what callers pass around, and byId turns them into array positions,
// so a kind inserted in the middle would shift every later number. New kinds fit at the end.
const WallPostImageType WallPostImageType::OPEN_LOCATION_2{1, "OPEN_LOCATION_2", "open_location_2"};
const WallPostImageType WallPostImageType::OPEN_LOCATION_3{2, "OPEN_LOCATION_3", "open_location_3"};
const WallPostImageType WallPostImageType::OPEN_LOCATION_4{3, "OPEN_LOCATION_4", "open_location_4"};
const WallPostImageType WallPostImageType::OPEN_LOCATION_5{4, "OPEN_LOCATION_5", "open_location_5"};
const WallPostImageType WallPostImageType::OPEN_LOCATION_6{5, "OPEN_LOCATION_6", "open_location_6"};
const WallPostImageType WallPostImageType::OPEN_LOCATION_7{6, "OPEN_LOCATION_7", "open_location_7"};
const WallPostImageType WallPostImageType::OPEN_LOCATION_8{7, "OPEN_LOCATION_8", "open_location_8"};
const WallPostImageType WallPostImageType::OPEN_LOCATION_9{8, "OPEN_LOCATION_9", "open_location_9"};
const WallPostImageType WallPostImageType::OPEN_LOCATION_10{9, "OPEN_LOCATION_10", "open_location_10"};
const WallPostImageType WallPostImageType::OPEN_LOCATION_11{10, "OPEN_LOCATION_11", "open_location_11"};
const WallPostImageType WallPostImageType::OPEN_LOCATION_12{11, "OPEN_LOCATION_12", "open_location_12"};
const WallPostImageType WallPostImageType::OPEN_LOCATION_13{12, "OPEN_LOCATION_13", "open_location_13"};
const WallPostImageType WallPostImageType::OPEN_LOCATION_14{13, "OPEN_LOCATION_14", "open_location_14"};
const WallPostImageType WallPostImageType::OPEN_LOCATION_15{14, "OPEN_LOCATION_15", "open_location_15"};
// The numbering continues without a gap, and this group starts at location 1, so here the number
// is the location plus 14: location 1 has 15 and location 15 has 29.
const WallPostImageType WallPostImageType::COMPLETE_LOCATION_1{15, "COMPLETE_LOCATION_1", "complete_location_1"};
const WallPostImageType WallPostImageType::COMPLETE_LOCATION_2{16, "COMPLETE_LOCATION_2", "complete_location_2"};
const WallPostImageType WallPostImageType::COMPLETE_LOCATION_3{17, "COMPLETE_LOCATION_3", "complete_location_3"};
const WallPostImageType WallPostImageType::COMPLETE_LOCATION_4{18, "COMPLETE_LOCATION_4", "complete_location_4"};
const WallPostImageType WallPostImageType::COMPLETE_LOCATION_5{19, "COMPLETE_LOCATION_5", "complete_location_5"};
const WallPostImageType WallPostImageType::COMPLETE_LOCATION_6{20, "COMPLETE_LOCATION_6", "complete_location_6"};
const WallPostImageType WallPostImageType::COMPLETE_LOCATION_7{21, "COMPLETE_LOCATION_7", "complete_location_7"};
const WallPostImageType WallPostImageType::COMPLETE_LOCATION_8{22, "COMPLETE_LOCATION_8", "complete_location_8"};
const WallPostImageType WallPostImageType::COMPLETE_LOCATION_9{23, "COMPLETE_LOCATION_9", "complete_location_9"};
const WallPostImageType WallPostImageType::COMPLETE_LOCATION_10{24, "COMPLETE_LOCATION_10", "complete_location_10"};
const WallPostImageType WallPostImageType::COMPLETE_LOCATION_11{25, "COMPLETE_LOCATION_11", "complete_location_11"};
const WallPostImageType WallPostImageType::COMPLETE_LOCATION_12{26, "COMPLETE_LOCATION_12", "complete_location_12"};
const WallPostImageType WallPostImageType::COMPLETE_LOCATION_13{27, "COMPLETE_LOCATION_13", "complete_location_13"};
const WallPostImageType WallPostImageType::COMPLETE_LOCATION_14{28, "COMPLETE_LOCATION_14", "complete_location_14"};
const WallPostImageType WallPostImageType::COMPLETE_LOCATION_15{29, "COMPLETE_LOCATION_15", "complete_location_15"};
// Boosters take numbers 30 to 34.
const WallPostImageType WallPostImageType::OPEN_BOOSTER_CAT{30, "OPEN_BOOSTER_CAT", "open_booster_cat"};
const WallPostImageType WallPostImageType::OPEN_BOOSTER_LOCUST{31, "OPEN_BOOSTER_LOCUST", "open_booster_locust"};
// The picture name is not always the constant in lower case: here "PLUS_5" becomes "plus5". It
// must therefore be written out for each kind and cannot be derived from the constant.
const WallPostImageType WallPostImageType::OPEN_BOOSTER_PLUS_5{32, "OPEN_BOOSTER_PLUS_5", "open_booster_plus5"};
const WallPostImageType WallPostImageType::OPEN_BOOSTER_PICK{33, "OPEN_BOOSTER_PICK", "open_booster_pick"};
const WallPostImageType WallPostImageType::OPEN_BOOSTER_PLUS_1{34, "OPEN_BOOSTER_PLUS_1", "open_booster_plus1"};
// Amulets take numbers 35 to 40.
const WallPostImageType WallPostImageType::OPEN_AMULET_OF_LIFE{35, "OPEN_AMULET_OF_LIFE", "open_amulet_of_life"};
const WallPostImageType WallPostImageType::OPEN_AMULET_OF_TIME{36, "OPEN_AMULET_OF_TIME", "open_amulet_of_time"};
const WallPostImageType WallPostImageType::OPEN_AMULET_OF_DESTRUCTION{37, "OPEN_AMULET_OF_DESTRUCTION",
                                                                      "open_amulet_of_destruction"};
const WallPostImageType WallPostImageType::OPEN_AMULET_OF_MOVEMENT{38, "OPEN_AMULET_OF_MOVEMENT",
                                                                   "open_amulet_of_movement"};
const WallPostImageType WallPostImageType::OPEN_AMULET_OF_SAINT_PUMPKIN{39, "OPEN_AMULET_OF_SAINT_PUMPKIN",
                                                                        "open_amulet_of_movement"};
const WallPostImageType WallPostImageType::OPEN_AMULET_OF_FROZEN_HEART{40, "OPEN_AMULET_OF_FROZEN_HEART",
                                                                       "open_amulet_of_frozen_heart"};
// This kind and the next share one picture but keep separate numbers and constants. A picture name
// therefore does not identify a kind, and the two can still have different photo settings in
// photoVkId.
const WallPostImageType WallPostImageType::LEVEL_COMPLETE_0{41, "LEVEL_COMPLETE_0", "level_complete"};
const WallPostImageType WallPostImageType::LEVEL_COMPLETE{42, "LEVEL_COMPLETE", "level_complete"};
// The suffixed level kinds have pictures of their own, unlike the two before them.
const WallPostImageType WallPostImageType::LEVEL_COMPLETE_1{43, "LEVEL_COMPLETE_1", "level_complete_1"};
const WallPostImageType WallPostImageType::LEVEL_COMPLETE_2{44, "LEVEL_COMPLETE_2", "level_complete_2"};
const WallPostImageType WallPostImageType::LEVEL_COMPLETE_3{45, "LEVEL_COMPLETE_3", "level_complete_3"};
const WallPostImageType WallPostImageType::LEVEL_COMPLETE_BOSS{46, "LEVEL_COMPLETE_BOSS", "level_complete_boss"};
// From here to the end the kinds are single events with no numbered location, 47 to 55.
const WallPostImageType WallPostImageType::FRIEND_PASSED{47, "FRIEND_PASSED", "friend_passed"};
const WallPostImageType WallPostImageType::STEEPER_FRIEND{48, "STEEPER_FRIEND", "steeper_friend"};
const WallPostImageType WallPostImageType::DAILY{49, "DAILY", "daily"};
const WallPostImageType WallPostImageType::QUEST_COMPLETED{50, "QUEST_COMPLETED", "quest_completed"};
const WallPostImageType WallPostImageType::SPECIAL_BONUS{51, "SPECIAL_BONUS", "special_bonus"};
const WallPostImageType WallPostImageType::FORTUNE_WHEEL{52, "FORTUNE_WHEEL", "fortune_wheel"};
const WallPostImageType WallPostImageType::NY_ACTION_GIFT_1{53, "NY_ACTION_GIFT_1", "ny_action_gift_1"};
const WallPostImageType WallPostImageType::NY_ACTION_GIFT_2{54, "NY_ACTION_GIFT_2", "ny_action_gift_2"};
// The last number equals the size of KINDS, which is also the upper bound that byId accepts.
// photoVkId treats this kind apart by its constant's name.
const WallPostImageType WallPostImageType::GAME_UPDATE{55, "GAME_UPDATE", "game_update"};

namespace {

// Position and number must stay in step: the kind at index i has number i + 1, which byId relies
// on without checking the found kind's own id. A new kind needs its definition, an entry here in
// the same order and a larger size. Too many entries for the size fail to compile, but a size
// larger than the list leaves null pointers at the end, which byName would dereference.
const std::array<const WallPostImageType*, 55> KINDS{&WallPostImageType::OPEN_LOCATION_2,
                                                     &WallPostImageType::OPEN_LOCATION_3,
                                                     &WallPostImageType::OPEN_LOCATION_4,
                                                     &WallPostImageType::OPEN_LOCATION_5,
                                                     &WallPostImageType::OPEN_LOCATION_6,
                                                     &WallPostImageType::OPEN_LOCATION_7,
                                                     &WallPostImageType::OPEN_LOCATION_8,
                                                     &WallPostImageType::OPEN_LOCATION_9,
                                                     &WallPostImageType::OPEN_LOCATION_10,
                                                     &WallPostImageType::OPEN_LOCATION_11,
                                                     &WallPostImageType::OPEN_LOCATION_12,
                                                     &WallPostImageType::OPEN_LOCATION_13,
                                                     &WallPostImageType::OPEN_LOCATION_14,
                                                     &WallPostImageType::OPEN_LOCATION_15,
                                                     &WallPostImageType::COMPLETE_LOCATION_1,
                                                     &WallPostImageType::COMPLETE_LOCATION_2,
                                                     &WallPostImageType::COMPLETE_LOCATION_3,
                                                     &WallPostImageType::COMPLETE_LOCATION_4,
                                                     &WallPostImageType::COMPLETE_LOCATION_5,
                                                     &WallPostImageType::COMPLETE_LOCATION_6,
                                                     &WallPostImageType::COMPLETE_LOCATION_7,
                                                     &WallPostImageType::COMPLETE_LOCATION_8,
                                                     &WallPostImageType::COMPLETE_LOCATION_9,
                                                     &WallPostImageType::COMPLETE_LOCATION_10,
                                                     &WallPostImageType::COMPLETE_LOCATION_11,
                                                     &WallPostImageType::COMPLETE_LOCATION_12,
                                                     &WallPostImageType::COMPLETE_LOCATION_13,
                                                     &WallPostImageType::COMPLETE_LOCATION_14,
                                                     &WallPostImageType::COMPLETE_LOCATION_15,
                                                     &WallPostImageType::OPEN_BOOSTER_CAT,
                                                     &WallPostImageType::OPEN_BOOSTER_LOCUST,
                                                     &WallPostImageType::OPEN_BOOSTER_PLUS_5,
                                                     &WallPostImageType::OPEN_BOOSTER_PICK,
                                                     &WallPostImageType::OPEN_BOOSTER_PLUS_1,
                                                     &WallPostImageType::OPEN_AMULET_OF_LIFE,
                                                     &WallPostImageType::OPEN_AMULET_OF_TIME,
                                                     &WallPostImageType::OPEN_AMULET_OF_DESTRUCTION,
                                                     &WallPostImageType::OPEN_AMULET_OF_MOVEMENT,
                                                     &WallPostImageType::OPEN_AMULET_OF_SAINT_PUMPKIN,
                                                     &WallPostImageType::OPEN_AMULET_OF_FROZEN_HEART,
                                                     &WallPostImageType::LEVEL_COMPLETE_0,
                                                     &WallPostImageType::LEVEL_COMPLETE,
                                                     &WallPostImageType::LEVEL_COMPLETE_1,
                                                     &WallPostImageType::LEVEL_COMPLETE_2,
                                                     &WallPostImageType::LEVEL_COMPLETE_3,
                                                     &WallPostImageType::LEVEL_COMPLETE_BOSS,
                                                     &WallPostImageType::FRIEND_PASSED,
                                                     &WallPostImageType::STEEPER_FRIEND,
                                                     &WallPostImageType::DAILY,
                                                     &WallPostImageType::QUEST_COMPLETED,
                                                     &WallPostImageType::SPECIAL_BONUS,
                                                     &WallPostImageType::FORTUNE_WHEEL,
                                                     &WallPostImageType::NY_ACTION_GIFT_1,
                                                     &WallPostImageType::NY_ACTION_GIFT_2,
                                                     &WallPostImageType::GAME_UPDATE};

} // namespace

// Builds the album photo's id from two deployment settings read at each call; nothing is cached
// here. The result is empty when there is no photo to name, so callers must be ready for empty
// text.
std::string WallPostImageType::photoVkId() const
{
    // The answer is settled before any setting is read, so a "vk.photo.GAME_UPDATE" setting would
    // have no effect. The comparison is by text, so renaming the constant's string would also end
    // this exception.
    if (constant == "GAME_UPDATE") {
        return {};
    }
    const pf::DeploymentSettings& settings = pf::DeploymentSettings::current();
    const std::string community = settings.get("vk.community_id");
    // The key uses the constant's name, not the picture's: the booster with picture
    // "open_booster_plus5" is looked up as "vk.photo.OPEN_BOOSTER_PLUS_5". The view is copied into
    // a string so that it can be appended.
    const std::string photo = settings.get("vk.photo." + std::string(constant));
    // Both parts are required, since one alone would give a malformed id such as "photo-_456".
    if (community.empty() || photo.empty()) {
        return {};
    }
    // With community "123" and photo "456" the result is "photo-123_456".
    return "photo-" + community + "_" + photo;
}

std::span<const WallPostImageType* const> WallPostImageType::all()
{
    // The span refers to the static array and copies nothing, so it stays valid after the call.
    return KINDS;
}

// A linear scan over the constants' names, not the picture names. It needs an exact match
// including case: "DAILY" finds number 49, while "daily" finds nothing.
const WallPostImageType* WallPostImageType::byName(std::string_view constantName)
{
    for (const WallPostImageType* kind : KINDS) {
        // Whole names are compared, so "LEVEL_COMPLETE" skips "LEVEL_COMPLETE_0", which stands
        // before it, and returns number 42.
        if (kind->constant == constantName) {
            return kind;
        }
    }
    return nullptr;
}

// Needs no search, because the number gives the position directly. The returned pointer refers to
// a shared constant, which the caller must not delete.
const WallPostImageType* WallPostImageType::byId(int id)
{
    // The range is tested before the subtraction and the cast, so 0 or a negative number cannot
    // wrap into a huge index. Number 1 reads index 0, 55 reads index 54, and 56 gives null.
    return id >= 1 && id <= static_cast<int>(KINDS.size()) ? KINDS[static_cast<std::size_t>(id - 1)] : nullptr;
}

// Goes through byId, so it accepts the same range. The view points at a string literal and can be
// kept, as no temporary stands behind it.
std::string_view WallPostImageType::nameOf(int id)
{
    const WallPostImageType* kind = byId(id);
    // An unknown number gives an empty view instead of a null pointer, so pictureAddress can build
    // a string from the result without a check of its own.
    return kind != nullptr ? kind->name : std::string_view();
}

} // namespace hd
