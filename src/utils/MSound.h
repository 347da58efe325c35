#pragma once

#include <map>
#include <string>
#include <string_view>

namespace hd {

/// The names of the game's sounds and the file that each plays. A family (the vegetables' voices, the line sounds,
/// the flower's stages, the wrong-move sounds) is a constant that the caller completes with its suffix, and every
/// name of the family has its own file. A name without a file stays silent.
class MSound {
public:
    static constexpr std::string_view EXTRA_BONUS = "extraBonus";
    static constexpr std::string_view UPGRADE_WORM = "upgradeWorm";
    static constexpr std::string_view UPGRADE_BUTTERFLY = "upgradeButterfly";
    static constexpr std::string_view UPGRADE_LEAVES = "upgradeLeaves";
    static constexpr std::string_view SELECT_BOOSTER = "selectBooster";
    static constexpr std::string_view BOOSTER_MOVES = "boosterMoves";
    static constexpr std::string_view BOOSTER_EXTRA = "boosterExtra";
    static constexpr std::string_view BOOSTER_PICK = "boosterPick";
    static constexpr std::string_view BOOSTER_LOCUST = "boosterLocust";
    static constexpr std::string_view BOOSTER_CAT = "boosterCat";
    static constexpr std::string_view TRANSFORM_TO_SUPERBOMB = "transformToSuperBomb";
    static constexpr std::string_view TRANSFORM_TO_TL_BOMB = "transformToTLBomb";
    static constexpr std::string_view MUSIC_LOSE_TO_BOSS = "loseToBoss";
    static constexpr std::string_view MUSIC_MAGAHARVESTER = "gameplay_megaharvester";
    /// With "_1", "_2" or "_3".
    static constexpr std::string_view VEGETABLE_YAHOO = "veg_voice_joy";
    /// With "_1", "_2" or "_3".
    static constexpr std::string_view VEGETABLE_YAHOO_COMBINATION = "veg_voice_surp";
    static constexpr std::string_view VEGETABLE_SAD_1 = "veg_voice_sad_1";
    static constexpr std::string_view VEGETABLE_SAD_2 = "veg_voice_sad_2";
    static constexpr std::string_view ADD_COLLECTED_ITEM = "get_veg";
    static constexpr std::string_view QUEST_ITEM_COMPLETE = "get_veg_all";
    static constexpr std::string_view USE_SUPER_WATERMELON_1 = "useSuperWatermelon_1";
    static constexpr std::string_view USE_SUPER_WATERMELON_2 = "useSuperWatermelon_2";
    static constexpr std::string_view USE_SUPER_MELON = "useSuperMelon";
    static constexpr std::string_view USE_SUPER_PEPPER = "useSuperPepper";
    static constexpr std::string_view USE_SUPER_TOMATO = "useSuperTomato";
    static constexpr std::string_view USE_SUPER_PUMPKIN = "useSuperPumpkin";
    static constexpr std::string_view USE_SUPER_AUBERGINE = "useSuperAubergine";
    static constexpr std::string_view USE_T_BOMB = "use_T_bomb";
    static constexpr std::string_view USE_L_BOMB = "use_L_bomb";
    static constexpr std::string_view GET_BOOST = "get_boost";
    static constexpr std::string_view GET_STAR = "star_get";
    static constexpr std::string_view GET_STAR_BOSS_LEVEL = "star_get_boss";
    static constexpr std::string_view GET_STAR_IN_DIALOG = "star_get_window";
    static constexpr std::string_view BOSS_WIN = "boss_win";
    static constexpr std::string_view RUN_CHIEF_MELODY = "chief_boiler";
    /// With a digit from 1 to 4.
    static constexpr std::string_view FALSE_PASSAGE = "wrong_0";
    static constexpr std::string_view START_MEGAHARVEST = "start_megaharvest";
    /// With a digit from 1 to 3.
    static constexpr std::string_view UPGRADE_FLOWER = "upgradeFlower_";
    static constexpr std::string_view THUNDER = "thunder";
    static constexpr std::string_view RAIN_DROP = "rainDrop";
    static constexpr std::string_view UPGRADE_MUSHROOM = "upgradeMushroom";
    static constexpr std::string_view UPGRADE_MUSHROOM_V2 = "upgradeMushroomV2";
    static constexpr std::string_view UPGRADE_MUSHROOM_V3 = "upgradeMushroomV3";
    static constexpr std::string_view MUSHROOM_INFECTION = "mushroomInfection";
    static constexpr std::string_view SWAMP_EXPANSION = "swampExpansion";
    static constexpr std::string_view SWAMP_REMOVE = "swampRemove";
    static constexpr std::string_view WORM_CREEP = "wormCreep";
    static constexpr std::string_view WORM_EAT = "wormEat";
    static constexpr std::string_view WORM_DIE = "wormDie";
    static constexpr std::string_view BASKET_COMPLETE = "basketComplete";
    static constexpr std::string_view ZHELTOK_SHOT = "zheltokShot";
    static constexpr std::string_view ZHELTOK_SHOT_IMPACT = "zheltokShotImpact";
    static constexpr std::string_view ZHELTOK_HIT = "veg_hit_v2";
    static constexpr std::string_view MUSIC_LOBBY = "lobby";
    static constexpr std::string_view CLICK = "click";
    /// With a digit; the digits 1 to 5 have files.
    static constexpr std::string_view UPLINE = "upline";
    static constexpr std::string_view MUSIC_WIN = "win";
    static constexpr std::string_view MUSIC_LOSE = "lose";
    static constexpr std::string_view SWAP = "swap";
    static constexpr std::string_view DIALOG_SHOW = "dialog_show";
    static constexpr std::string_view DIALOG_HIDE = "dialog_hide";
    static constexpr std::string_view MUSIC_GAMEPLAY = "gameplay";
    static constexpr std::string_view INGREDIENT = "ingredient";
    static constexpr std::string_view EXPLO = "explo";
    static constexpr std::string_view ZOOM_IN = "zoom_in";

    /// Sound name to file name; a sound's file is "sound/" + file name + ".mp3" in the install folder.
    static const std::map<std::string, std::string, std::less<>>& filesDictionary();

    /// The track that goes on when a level continues after extra moves or time.
    static std::string_view getGamePlayTrackName() { return MUSIC_GAMEPLAY; }
};

} // namespace hd
