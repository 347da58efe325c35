#pragma once

#include <span>
#include <string>
#include <string_view>

namespace hd {

/// The pictures that can go with a post on the player's wall. Each kind is one shared instance with its number, its
/// constant's name and the base name of its picture file; the adapters turn it into the address
/// POSTS_IMAGES_URL/name.jpg on the game's content server. The kind's photo in the VK community's album is
/// "photo-", the community's id (the deployment's setting "vk.community_id"), "_" and the photo's id (the setting
/// "vk.photo." followed by the constant's name); empty while either is unset.
class WallPostImageType {
public:
    /// The kind's number, as sendNoticeOnWall carries it; 0 is no kind.
    const int id;
    const std::string_view constant;
    const std::string_view name;

    std::string photoVkId() const;

    static const WallPostImageType OPEN_LOCATION_2;
    static const WallPostImageType OPEN_LOCATION_3;
    static const WallPostImageType OPEN_LOCATION_4;
    static const WallPostImageType OPEN_LOCATION_5;
    static const WallPostImageType OPEN_LOCATION_6;
    static const WallPostImageType OPEN_LOCATION_7;
    static const WallPostImageType OPEN_LOCATION_8;
    static const WallPostImageType OPEN_LOCATION_9;
    static const WallPostImageType OPEN_LOCATION_10;
    static const WallPostImageType OPEN_LOCATION_11;
    static const WallPostImageType OPEN_LOCATION_12;
    static const WallPostImageType OPEN_LOCATION_13;
    static const WallPostImageType OPEN_LOCATION_14;
    static const WallPostImageType OPEN_LOCATION_15;
    static const WallPostImageType COMPLETE_LOCATION_1;
    static const WallPostImageType COMPLETE_LOCATION_2;
    static const WallPostImageType COMPLETE_LOCATION_3;
    static const WallPostImageType COMPLETE_LOCATION_4;
    static const WallPostImageType COMPLETE_LOCATION_5;
    static const WallPostImageType COMPLETE_LOCATION_6;
    static const WallPostImageType COMPLETE_LOCATION_7;
    static const WallPostImageType COMPLETE_LOCATION_8;
    static const WallPostImageType COMPLETE_LOCATION_9;
    static const WallPostImageType COMPLETE_LOCATION_10;
    static const WallPostImageType COMPLETE_LOCATION_11;
    static const WallPostImageType COMPLETE_LOCATION_12;
    static const WallPostImageType COMPLETE_LOCATION_13;
    static const WallPostImageType COMPLETE_LOCATION_14;
    static const WallPostImageType COMPLETE_LOCATION_15;
    static const WallPostImageType OPEN_BOOSTER_CAT;
    static const WallPostImageType OPEN_BOOSTER_LOCUST;
    static const WallPostImageType OPEN_BOOSTER_PLUS_5;
    static const WallPostImageType OPEN_BOOSTER_PICK;
    static const WallPostImageType OPEN_BOOSTER_PLUS_1;
    static const WallPostImageType OPEN_AMULET_OF_LIFE;
    static const WallPostImageType OPEN_AMULET_OF_TIME;
    static const WallPostImageType OPEN_AMULET_OF_DESTRUCTION;
    static const WallPostImageType OPEN_AMULET_OF_MOVEMENT;
    static const WallPostImageType OPEN_AMULET_OF_SAINT_PUMPKIN;
    static const WallPostImageType OPEN_AMULET_OF_FROZEN_HEART;
    static const WallPostImageType LEVEL_COMPLETE_0;
    static const WallPostImageType LEVEL_COMPLETE;
    static const WallPostImageType LEVEL_COMPLETE_1;
    static const WallPostImageType LEVEL_COMPLETE_2;
    static const WallPostImageType LEVEL_COMPLETE_3;
    static const WallPostImageType LEVEL_COMPLETE_BOSS;
    static const WallPostImageType FRIEND_PASSED;
    static const WallPostImageType STEEPER_FRIEND;
    static const WallPostImageType DAILY;
    static const WallPostImageType QUEST_COMPLETED;
    static const WallPostImageType SPECIAL_BONUS;
    static const WallPostImageType FORTUNE_WHEEL;
    static const WallPostImageType NY_ACTION_GIFT_1;
    static const WallPostImageType NY_ACTION_GIFT_2;
    static const WallPostImageType GAME_UPDATE;

    /// Every kind, in declaration order.
    static std::span<const WallPostImageType* const> all();
    /// The kind of that constant's name, or null: callers then post their fallback kind.
    static const WallPostImageType* byName(std::string_view constantName);
    /// The kind of that number, or null.
    static const WallPostImageType* byId(int id);
    /// The picture's base name of a kind's number; "" for none.
    static std::string_view nameOf(int id);
};

} // namespace hd
