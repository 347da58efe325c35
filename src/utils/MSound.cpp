/*
 * Builds the table from sound names to file names once and hands out the same read-only map on
 * every call. Names that stand alone are listed one by one, while the numbered families are added
 * by loops that join a constant and a digit. A name has to match its key exactly, so a caller
 * completing a family must join it the same way as the loops here.
 */
#include "utils/MSound.h"

namespace hd {

namespace {

// The std::less<> comparator lets find() take a string_view or a literal without building a
// std::string for the lookup.
std::map<std::string, std::string, std::less<>> buildTable()
{
    using M = MSound;
    // The constants are string_views, whose conversion to std::string is explicit, hence the
    // wrapping of each key. Several names may share a key's spelling with their file, but the key
    // is what callers ask for: "swap" plays "change".
    std::map<std::string, std::string, std::less<>> files = {
        {std::string(M::EXTRA_BONUS), "get_bonus"},
        {std::string(M::UPGRADE_WORM), "trans_crysalic"},
        {std::string(M::UPGRADE_BUTTERFLY), "trans_crysalis"},
        {std::string(M::UPGRADE_LEAVES), "trans_leaves"},
        {std::string(M::SELECT_BOOSTER), "select_boost"},
        {std::string(M::BOOSTER_MOVES), "moves"},
        {std::string(M::BOOSTER_EXTRA), "bonus_boost"},
        {std::string(M::BOOSTER_PICK), "shovel"},
        {std::string(M::BOOSTER_LOCUST), "locust"},
        {std::string(M::BOOSTER_CAT), "chabby"},
        {std::string(M::TRANSFORM_TO_SUPERBOMB), "get_super"},
        {std::string(M::TRANSFORM_TO_TL_BOMB), "get_hoc"},
        {std::string(M::MUSIC_LOSE_TO_BOSS), "boss_lose"},
        {std::string(M::MUSIC_MAGAHARVESTER), "theme_megaharvester_1_1"},
        {std::string(M::VEGETABLE_SAD_1), "veg_voice_sad_01"},
        {std::string(M::VEGETABLE_SAD_2), "veg_voice_sad_02"},
        {std::string(M::ADD_COLLECTED_ITEM), "get_veg"},
        {std::string(M::QUEST_ITEM_COMPLETE), "get_veg_all"},
        {std::string(M::USE_SUPER_WATERMELON_1), "use_watermelon_1"},
        {std::string(M::USE_SUPER_WATERMELON_2), "use_watermelon_2"},
        {std::string(M::USE_SUPER_MELON), "use_melon"},
        {std::string(M::USE_SUPER_PEPPER), "use_pepper"},
        {std::string(M::USE_SUPER_TOMATO), "use_tomato"},
        {std::string(M::USE_SUPER_PUMPKIN), "use_pumpkin"},
        {std::string(M::USE_SUPER_AUBERGINE), "use_aubergine"},
        {std::string(M::USE_T_BOMB), "use_t_bomb"},
        {std::string(M::USE_L_BOMB), "use_l_bomb"},
        {std::string(M::GET_BOOST), "get_boost"},
        {std::string(M::GET_STAR), "star_get"},
        {std::string(M::GET_STAR_BOSS_LEVEL), "star_get_boss"},
        {std::string(M::GET_STAR_IN_DIALOG), "star_get_window"},
        {std::string(M::BOSS_WIN), "boss_win"},
        {std::string(M::RUN_CHIEF_MELODY), "chief_boiler"},
        {std::string(M::THUNDER), "bonus_boost_1"},
        {std::string(M::RAIN_DROP), "bonus_boost_2"},
        {std::string(M::UPGRADE_MUSHROOM), "mushr_1"},
        {std::string(M::MUSHROOM_INFECTION), "mushr_2"},
        {std::string(M::SWAMP_EXPANSION), "reed_1"},
        {std::string(M::SWAMP_REMOVE), "reed_2"},
        {std::string(M::WORM_CREEP), "worm_go"},
        {std::string(M::WORM_EAT), "worm_eat"},
        {std::string(M::WORM_DIE), "worm_destr"},
        {std::string(M::BASKET_COMPLETE), "basket_done"},
        {std::string(M::MUSIC_LOBBY), "map"},
        {std::string(M::CLICK), "click"},
        {std::string(M::MUSIC_WIN), "win"},
        {std::string(M::MUSIC_LOSE), "lose"},
        {std::string(M::SWAP), "change"},
        {std::string(M::DIALOG_SHOW), "window_show"},
        {std::string(M::DIALOG_HIDE), "window_hide"},
        {std::string(M::MUSIC_GAMEPLAY), "theme_levels_1_1"},
        {"start_megaharvester", "start_megaharvester"},
    };
    // The voice families need a "_" before the digit, while UPGRADE_FLOWER already ends in one.
    // With n = 2 the keys are "veg_voice_joy_2", "veg_voice_surp_2" and "upgradeFlower_2", and
    // their files "veg_voice_joy_02", "veg_voice_surp_02" and "trans_flow_02".
    for (int n = 1; n <= 3; ++n) {
        const std::string digit = std::to_string(n);
        files[std::string(M::VEGETABLE_YAHOO) + "_" + digit] = "veg_voice_joy_0" + digit;
        files[std::string(M::VEGETABLE_YAHOO_COMBINATION) + "_" + digit] = "veg_voice_surp_0" + digit;
        files[std::string(M::UPGRADE_FLOWER) + digit] = "trans_flow_0" + digit;
    }
    // The constant already carries the leading zero, so the digit alone completes it: "wrong_01"
    // to "wrong_04", each being both the name and the file.
    for (int n = 1; n <= 4; ++n) {
        const std::string name = std::string(M::FALSE_PASSAGE) + std::to_string(n);
        files[name] = name;
    }
    // Gives "upline1" to "upline5"; a higher digit finds no entry, so a caller that counts further
    // has to limit its digit.
    for (int n = 1; n <= 5; ++n) {
        const std::string name = std::string(M::UPLINE) + std::to_string(n);
        files[name] = name;
    }
    return files;
}

} // namespace

const std::map<std::string, std::string, std::less<>>& MSound::filesDictionary()
{
    // A function-local static is built on the first call, and the language guarantees a single
    // initialisation even when threads race for it. The reference returned stays good for the rest
    // of the run.
    static const auto table = buildTable();
    return table;
}

} // namespace hd
