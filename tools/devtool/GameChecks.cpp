// The checks of what the game itself asks for by name: its layout classes, the pictures of its atlases, its text
// keys, and the embedded data files read with the game's own readers.

#include "ContentCheck.h"
#include "LevelChecks.h"

#include "Main.h"
#include "Res.h"
#include "data/LocationList.h"
#include "data/SeedPacksList.h"
#include "data/ShopListItems.h"
#include "modules/Root3dAsset.h"
#include "ui/bottom/BottomFriendItem.h"
#include "ui/bottom/BottomPanel.h"
#include "ui/buttons/Button.h"
#include "ui/buttons/natives/RewardsForFriend.h"
#include "ui/dialogs/ActionDialog.h"
#include "ui/dialogs/CustomPopup.h"
#include "ui/dialogs/PackLevelFailedLastChanceDialog.h"
#include "ui/dialogs/RoadBlockFriendItem.h"
#include "ui/dialogs/SeeYouDialog.h"
#include "ui/dialogs/SeedsSaleDialog.h"
#include "ui/dialogs/SyncDialog.h"
#include "ui/dialogs/UrgentUpdateDialog.h"
#include "ui/dialogs/error/ErrorDialog.h"
#include "ui/dialogs/level/BeatFriendOnLevelDialog.h"
#include "ui/dialogs/level/BeatFriendOnMapDialog.h"
#include "ui/dialogs/level/BeatFriendOnTournament.h"
#include "ui/dialogs/level/BoosterListItem.h"
#include "ui/dialogs/level/BoosterUnlockedDialog.h"
#include "ui/dialogs/level/BossIntroDialog.h"
#include "ui/dialogs/level/BossLevelCompletedResultsDialog.h"
#include "ui/dialogs/level/BossLevelFailedLastChanceDialog.h"
#include "ui/dialogs/level/BossLooseDialog.h"
#include "ui/dialogs/level/EpisodeCompletedDialog.h"
#include "ui/dialogs/level/LevelCompletedPopup.h"
#include "ui/dialogs/level/LevelCompletedResultsDialog.h"
#include "ui/dialogs/level/LevelFailedLastChanceDialog.h"
#include "ui/dialogs/level/LevelInfoDialog.h"
#include "ui/dialogs/level/NoMoreLivesDialog.h"
#include "ui/dialogs/level/QuestConditions.h"
#include "ui/dialogs/level/QuitLevelDialog.h"
#include "ui/dialogs/level/RetryLevelDialog.h"
#include "ui/dialogs/level/SelectBossDamage.h"
#include "ui/dialogs/level/StartLevelOnTime.h"
#include "ui/dialogs/lists/TopFriendsPanel.h"
#include "ui/dialogs/lists/TopListItem.h"
#include "ui/dialogs/mail/MailDialog.h"
#include "ui/dialogs/mail/MailItem.h"
#include "ui/dialogs/promo/CompetitionDialog.h"
#include "ui/dialogs/promo/ViralActionConditionView.h"
#include "ui/dialogs/promo/ViralityDialog.h"
#include "ui/dialogs/requests/GoldBalanceView.h"
#include "ui/dialogs/requests/InviteFriendsDialog.h"
#include "ui/dialogs/requests/RequestDialogFriendItem.h"
#include "ui/dialogs/requests/SendAskLifeRequestDialog.h"
#include "ui/dialogs/requests/SendInvitesToFriendsDialog.h"
#include "ui/dialogs/requests/SendOpenLocationRequestDialog.h"
#include "ui/dialogs/roadblock/RoadBlockDialog.h"
#include "ui/dialogs/roadblock/RoadBlockDialogFriend.h"
#include "ui/dialogs/shop/ShopDialog.h"
#include "ui/dialogs/shop/ShopGoldBalanceView.h"
#include "ui/dialogs/shop/ShopItem.h"
#include "ui/dialogs/shop/ShopItemKinds.h"
#include "ui/dialogs/wheel/WheelDialog.h"
#include "ui/dialogs/wheel/WheelOfFortunePopup.h"
#include "ui/dialogs/wheel/WlItemView.h"
#include "ui/gifts/GiftContentDialog.h"
#include "ui/gifts/GiftContentItemView.h"
#include "ui/gifts/OpenGiftDialog.h"
#include "ui/map/Chip3d.h"
#include "ui/panels/MainPanelMobile.h"
#include "ui/panels/MenuPanel.h"
#include "ui/panels/SettingsPanelMobile.h"
#include "ui/popup/PurchaseProofPopUp.h"
#include "ui/popup/SubscriptionPopUp.h"
#include "ui/popup/seeds/BuySeedsPopup.h"
#include "ui/social/NetCheckLoading.h"
#include "ui/social/SocNetworkButtonMobile.h"
#include "ui/social/SocNetworkPanelMobile.h"
#include "ui/tutorial/HelperQX.h"
#include "utils/JsonRead.h"
#include "utils/LangManager.h"

#include "platform/core/Diagnostics.h"
#include "platform/vector/SvgError.h"
#include "platform/vector/VectorLibrary.h"

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace devtool {

namespace {

namespace fs = std::filesystem;

/// The layout classes that the code builds by name.
const std::vector<std::string_view> LAYOUT_CLASSES = {
    hd::CustomPopup::LAYOUT,
    // The title, the map panel in both forms, the settings strips and the bottom friends bar with its tiles.
    hd::MenuPanel::LAYOUT,
    hd::MainPanelMobile::LAYOUT,
    hd::MainPanel::WIDE_LAYOUT,
    hd::SettingsPanelMobile::LAYOUT_THREE,
    hd::SettingsPanelMobile::LAYOUT_FOUR,
    // The network chooser, the connect button and the connection spinner.
    hd::SocNetworkPanelMobile::LAYOUT,
    hd::SocNetworkButtonMobile::LAYOUT,
    // The bar over a full-screen network page.
    hd::Main::LIGHT_BOX_BAR,
    hd::NetCheckLoading::LAYOUT,
    hd::BottomPanel::LAYOUT,
    hd::BottomPanel::LAYOUT_PORT,
    hd::BottomFriendItem::PLAYING_LAYOUT,
    hd::BottomFriendItem::INVITE_LAYOUT,
    hd::RoadBlockFriendItem::LAYOUT,
    hd::TopListItem::LAYOUT,
    hd::TopFriendsPanel::LAYOUT,
    hd::TopFriendsPanelMobile::LAYOUT,
    hd::TopFriendsPanelMobilePort::LAYOUT,
    "IconPresent",
    "IconCollect",
    "IconProgress",
    "IconRecipes",
    "IconMap",
    hd::HelperQX::LAYOUT,
    hd::SeeYouDialog::LAYOUT,
    hd::UrgentUpdateDialog::LAYOUT,
    hd::SyncDialog::LAYOUT,
    hd::ErrorDialog::LAYOUT,
    hd::SubscriptionPopUp::LAYOUT,
    hd::SubscriptionPopUp::STAR_LAYOUT,
    hd::SeedsSaleDialog::LAYOUT,
    hd::ActionDialog::LAYOUT,
    hd::PackLevelFailedLastChanceDialog::LAYOUT,
    // The good news after a level: the banner, the booster or amulet opened, the location completed, the brags.
    hd::LevelCompletedPopupMobile::LAYOUT,
    hd::BoosterUnlockedDialogMobile::LAYOUT,
    hd::EpisodeCompletedDialogMobile::LAYOUT,
    hd::EpisodeCompletedDialogMobile::LAYOUT_PORTRAIT,
    hd::BeatFriendOnLevelDialogMobile::LAYOUT,
    hd::BeatFriendOnMapDialogMobile::LAYOUT,
    hd::BeatFriendOnTournament::LAYOUT,
    // The dialogs before and around the start of a level.
    hd::LevelInfoDialogMobile::LAYOUT,
    hd::BossIntroDialogMobile::LAYOUT,
    hd::SelectBossDamageMobile::LAYOUT,
    hd::SelectBossDamageMobile::LAYOUT_PORT,
    hd::BoosterListItem::LAYOUT,
    hd::StartLevelOnTime::LAYOUT,
    hd::QuitLevelDialog::LAYOUT,
    hd::QuestConditionMobile::LAYOUT,
    // The close button is told by its class; a layout that renames it leaves dialogs without their close action.
    hd::Button::CLOSE_BUTTON_CLASS,
    // The map's level points, decorations and friends' pictures.
    "Location_1",
    "Location_2",
    "Location_3",
    "Location_4",
    "Location_5",
    "Location_6",
    "Location_dummy",
    "animation_in_location_1",
    "animation_in_location_2",
    "animation_in_location_3",
    "animation_in_location_4",
    "animation_in_location_5",
    "animation_in_location_6",
    "animation_in_location_7",
    "animation_in_location_8",
    "animation_in_location_9",
    "animation_in_location_10",
    "animation_in_location_11",
    "animation_in_location_12",
    "animation_in_location_13",
    "animation_in_location_14",
    "level_unlockers",
    "hardcore_level_dimmy",
    "BarricadeOnRoadblock",
    "MapFoot",
    hd::Chip3d::LAYOUT,
    // The level screen: the in-level panel in its two forms, its parts made by code, the hero-mode banner and the
    // cells under the board.
    "GamePanelQXMobile",
    "GamePanelQXBossModeMobile",
    "ProgressAva",
    "BoosterItemQXMobile",
    "HeroModePopupMobile",
    "FieldCellLight",
    "FieldCellDark",
    "FieldCellHarvestMode",
    // The shop, its tiles, the purchase confirmation, the gold bank with its rows and the returned gold.
    hd::ShopDialogMobile::LAYOUT,
    hd::ShopDialogMobile::LAYOUT_PORT,
    hd::ShopItemAmulet::LAYOUT,
    hd::ShopItemAmuletMobile::LAYOUT_PORT,
    hd::PurchaseProofPopUp::LAYOUT,
    hd::BuySeedsPopup::LAYOUT,
    hd::BuySeedsPopupMobile::LAYOUT_PORT,
    hd::BuySeedsPopupItemMobile::LAYOUT_LAND,
    hd::BuySeedsPopupItemMobile::LAYOUT_PORT,
    hd::ReturnGoldPopup::LAYOUT,
    hd::ShopItemBooster::LAYOUT,
    hd::ShopItemBooster::FREE_LAYOUT,
    hd::ShopItemSubscription::LAYOUT,
    hd::ShopItemGift::LAYOUT,
    hd::ShopItem::DISCOUNT_GHOST_LAYOUT,
    hd::ShopGoldBalanceView::LAYOUT,
    hd::ShopSeedsItem::LAYOUT,
    hd::MoneyBonus::LAYOUT,
    hd::BuySeedsPopupItem::LAYOUT,
    hd::ShopDialog::LAYOUT,
    hd::ShopDialog::LAYOUT_TALL,
    // The dialogs that end a boss level.
    hd::BossLevelFailedLastChanceDialog::LAYOUT,
    hd::BossLooseDialog::LAYOUT,
    hd::BossLevelCompletedResultsDialog::LAYOUT,
    // The dialogs after a level: the results, the last chance in its two forms and the failed level.
    hd::LevelCompletedResultsDialog::LAYOUT,
    hd::LevelFailedLastChanceDialog::LAYOUT,
    hd::LevelFailedLastChanceDialog::LAYOUT_PORT,
    hd::RetryLevelDialog::LAYOUT,
    // The mailbox and its rows, the road block, the notice of a friend's help and the New Year gifts.
    hd::MailDialogMobile::LAYOUT_LAND,
    hd::MailDialogMobile::LAYOUT_PORT,
    hd::MailItemMobile::LAYOUT_LAND,
    hd::MailItemMobile::LAYOUT_PORT,
    hd::RoadBlockDialog::LAYOUT,
    hd::RoadBlockDialogMobile::LAYOUT_PORT,
    hd::RoadBlockDialogFriend::LAYOUT,
    hd::OpenGiftDialog::LAYOUT,
    hd::GiftContentDialog::LAYOUT,
    hd::GiftContentItemView::LAYOUT,
    // The friend pickers, their tile, the invite offer, the gold at hand and the invite's rewards.
    hd::RequestDialogFriendItem::LAYOUT,
    hd::SendAskLifeRequestDialog::LAYOUT,
    hd::SendAskLifeRequestDialog::LAYOUT_PORT,
    hd::SendOpenLocationRequestDialog::LAYOUT,
    hd::SendOpenLocationRequestDialog::LAYOUT_PORT,
    hd::SendInvitesToFriendsDialog::LAYOUT,
    hd::InviteFriendsDialog::LAYOUT,
    hd::GoldBalanceView::LAYOUT,
    hd::RewardsForFriend::LAYOUT,
    // The promotions: the wheel of fortune with its sectors and prize, the viral tasks and the competition notice.
    hd::WheelDialog::LAYOUT,
    hd::WlItemView::LAYOUT,
    hd::WheelOfFortunePopup::LAYOUT,
    hd::ViralityDialog::LAYOUT,
    hd::ViralActionConditionView::LAYOUT,
    hd::CompetitionDialog::LAYOUT,
    // The lives that ran out.
    hd::NoMoreLivesDialog::LAYOUT,
    hd::NoMoreLivesDialog::LAYOUT_PORT,
};

/// A picture the code takes from an atlas by its name; a prefix finds the frames of a clip.
struct Picture {
    // The stem of a descriptor file, so PreloaderMob leads to PreloaderMob.xml in a resolution's
    // folder. The view owns no characters, so a row has to point at text that lives as long as the
    // table, such as a literal or a constant.
    std::string_view atlas;
    // Compared with the name attribute of the descriptor's SubTexture elements. The match is
    // case-sensitive and takes in the folder part, as in L-Bomb/vine_long, so an odd spelling here
    // has to stay equal to the one in the atlas.
    std::string_view name;
    // A row with two values leaves this false and wants the exact name. With true, one picture
    // whose name starts with the text is enough, so a clip that lost some of its frames still
    // passes.
    bool prefix = false;
};

// The rows are checked one by one and need no order. The same picture may stand under two
// headings, as icon2_pick does; it is then looked up and counted twice, and reported twice if it
// is absent. A new row needs an atlas name that matches its descriptor file, or the atlas is taken
// for one not baked yet.
const std::vector<Picture> PICTURES = {
    // The first frame and the launch screen.
    {"PrePreloader", "LoaderLogo"},
    {"PrePreloader", "progressWheel"},
    {"PreloaderMob", "background"},
    {"PreloaderMob", "signboard"},
    {"PreloaderMob", "progressFrame"},
    {"PreloaderMob", "progressFill"},
    // The title screen.
    {"MenuTitle", "MenuTitleFirst"},
    {"MenuTitle", "MenuTitleSecond"},
    {hd::Root3dAsset::MENU_LANDSCAPE, hd::Root3dAsset::MENU_LANDSCAPE},
    {hd::Root3dAsset::MENU_PORTRAIT, hd::Root3dAsset::MENU_PORTRAIT},
    // The bitmap fonts, each a picture named after the font.
    {hd::Root3dAsset::ATLAS_PARTICLES, hd::Root3dAsset::GRAY_FONT},
    {hd::Root3dAsset::ATLAS_PARTICLES, hd::Root3dAsset::BARREL_FONT},
    {hd::Root3dAsset::ATLAS_MAP, hd::Root3dAsset::MAP_FONT},
    {hd::Root3dAsset::ATLAS_MAP, hd::Root3dAsset::MAP_WITE_FONT},
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, hd::Root3dAsset::EXTRA_VALUE_FONT},
    // The nine-slice panel and the pictures that layout placeholders show.
    {hd::Root3dAsset::POPUP_BACK, "p1"},
    {hd::Root3dAsset::POPUP_BACK, "p2"},
    {hd::Root3dAsset::POPUP_BACK, "p3"},
    {hd::Root3dAsset::POPUP_BACK, "p4"},
    {hd::Root3dAsset::POPUP_BACK, "p5"},
    {hd::Root3dAsset::POPUP_BACK, "p6"},
    {hd::Root3dAsset::POPUP_BACK, "p7"},
    {hd::Root3dAsset::POPUP_BACK, "p8"},
    {hd::Root3dAsset::POPUP_BACK, "p9"},
    {hd::Root3dAsset::POPUP_LABEL_BROWN_BACK, "LabelBrownBack"},
    {hd::Root3dAsset::BOSS_CELL_BACK, "BossDiffSelPopUpPaperBackLand"},
    {hd::Root3dAsset::BOSS_CELL_BACK, "BossDiffSelPopUpPaperBackPort"},
    {hd::Root3dAsset::MEGA_HARVEST_RAY, "MG_Ray"},
    {hd::Root3dAsset::ATLAS_HELPER, "bubble"},
    {hd::Root3dAsset::ATLAS_HELPER, "helper_1"},
    {hd::Root3dAsset::ATLAS_HELPER, "helper_2"},
    {hd::Root3dAsset::ATLAS_HELPER, "helper_3"},
    {hd::Root3dAsset::ATLAS_HELPER, "helper_4"},
    {hd::Root3dAsset::ATLAS_ICONS, "addMovesPanel"},
    {hd::Root3dAsset::ATLAS_ICONS, "icon_small_amuletOfNewYear"},
    {hd::Root3dAsset::ATLAS_ICONS, "gold"},
    {hd::Root3dAsset::ATLAS_ICONS, "loaderIcon"},
    // The pictures of the items the shop sells.
    {hd::Root3dAsset::ATLAS_ICONS, "icon2_pick"},
    {hd::Root3dAsset::ATLAS_ICONS, "icon2_locust"},
    {hd::Root3dAsset::ATLAS_ICONS, "icon2_plus1"},
    {hd::Root3dAsset::ATLAS_ICONS, "icon2_cat"},
    {hd::Root3dAsset::ATLAS_ICONS, "icon_plus5"},
    {hd::Root3dAsset::ATLAS_ICONS, "icon_amuletOfTime"},
    {hd::Root3dAsset::ATLAS_ICONS, "icon_amuletOfLife"},
    {hd::Root3dAsset::ATLAS_ICONS, "icon_amuletOfDestruction"},
    {hd::Root3dAsset::ATLAS_ICONS, "icon_amuletOfMovement"},
    {hd::Root3dAsset::ATLAS_ICONS, "icon_amuletOfSaintPumpkin"},
    {hd::Root3dAsset::ATLAS_ICONS, "icon_amuletOfSubscription"},
    {hd::Root3dAsset::ATLAS_ICONS, "icon_amuletOfNewYear"},
    {hd::Root3dAsset::ATLAS_ICONS, "icon_amuletFrozenHeart"},
    {hd::Root3dAsset::TOP_FRIENDS, "topFriendsPort"},
    {hd::Root3dAsset::TOP_FRIENDS, "TopListSecondItem"},
    {hd::Root3dAsset::TOP_FRIENDS, "TopListItem"},
    {hd::Root3dAsset::TOP_FRIENDS, "TopListFirstItem"},
    {hd::Root3dAsset::TOP_FRIENDS, "seedGrumlet"},
    // The board's pieces and cells that change with the rules.
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "worm_1_idle", true},
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "transform_1/worm_transform_", true},
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "transform_2/worm_transform_", true},
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "flower_1_idle", true},
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "transform_1/flower_transform_1", true},
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "transform_2/flower_transform_2", true},
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "sandwormAttack", true},
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "sandwormRetreat", true},
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "CherryBomb_", true},
    // The cherry bomb's badge and fuse, the basket and its stickers.
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "CherryBomb_timer"},
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "CherryBomb_fire"},
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "basket_back"},
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "basket_front"},
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "sticker_1"},
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "sticker_2"},
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "sticker_3"},
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "sticker_4"},
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "sticker_5"},
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "sticker_6"},
    {hd::Root3dAsset::ATLAS_ICONS, "check"},
    // The special pieces' effects.
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "T-Bomb/boom/", true},
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "TomatoBlast", true},
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "TomatoWave"},
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "whirlwind"},
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "crack"},
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "dust"},
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "tooth"},
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "spark"},
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "splash"},
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "L-Bomb/vine_long"},
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "L-Bomb/vine_short"},
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "contusion", true},
    // The boosters, their cursors and the rain.
    {"AtlasBoosterPick", "hit", true},
    {"AtlasBoosterPick", "apply/flare_"},
    {"AtlasBoosterPick", "cursor", true},
    {"AtlasBoosterLocust", "jump", true},
    {"AtlasBoosterLocust", "fly", true},
    {"AtlasBoosterLocust", "cursor", true},
    {"AtlasBoosterCat", "jumpRight/jump", true},
    {"AtlasBoosterCat", "jumpRight/hang", true},
    {"AtlasBoosterCat", "jumpRight/fall", true},
    {"AtlasBoosterCat", "cursor", true},
    {hd::Root3dAsset::ATLAS_BOOSTER_PLUS_ONE, "ariel"},
    {hd::Root3dAsset::ATLAS_BOOSTER_PLUS_ONE, "light_1"},
    {hd::Root3dAsset::ATLAS_BOOSTER_PLUS_ONE, "rain_little"},
    {hd::Root3dAsset::ATLAS_BOOSTER_PLUS_ONE, "drop_rain"},
    {hd::Root3dAsset::ATLAS_BOOSTER_PLUS_ONE, "sprinkle", true},
    // The mechanics: the swamp's bush, the mushroom's puffs, the boss's shots.
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "swamp_bush_back"},
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "swamp_bush_middle"},
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "swamp_bush_front"},
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "leaves_3", true},
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "transform_2/flower", true},
    {hd::Root3dAsset::ATLAS_PARTICLES, "mushroom/cloudOfMushroom"},
    {hd::Root3dAsset::ATLAS_PARTICLES, "mushroom/cloudOfSpores"},
    {hd::Root3dAsset::ATLAS_PARTICLES, "mushroom/sporesSpurt1"},
    {hd::Root3dAsset::ATLAS_PARTICLES, "mushroom/sporesSpurt2"},
    {hd::Root3dAsset::ATLAS_PARTICLES, "mushroom/sporesSpurt3"},
    // The map: its strips, the cloud band, the level buttons, the pulse, the avatar and the boss figure.
    {"map_loc1", "map_loc1"},
    {"map_loc2", "map_loc2"},
    {"map_loc3", "map_loc3"},
    {"map_loc4", "map_loc4"},
    {"map_loc5", "map_loc5"},
    {"map_loc6", "map_loc6"},
    {"map_loc7", "map_loc7"},
    {"map_loc1_blur", "map_loc1_blur"},
    {"map_loc2_blur", "map_loc2_blur"},
    {"map_loc3_blur", "map_loc3_blur"},
    {"map_loc4_blur", "map_loc4_blur"},
    {"map_loc5_blur", "map_loc5_blur"},
    {"map_loc6_blur", "map_loc6_blur"},
    {"map_loc7_blur", "map_loc7_blur"},
    {hd::Root3dAsset::TEXTURE_CLOUDS, hd::Root3dAsset::TEXTURE_CLOUDS},
    {hd::Root3dAsset::ATLAS_MAP, "levelBtn"},
    {hd::Root3dAsset::ATLAS_MAP, "bg_level"},
    {hd::Root3dAsset::ATLAS_MAP, "star"},
    {hd::Root3dAsset::ATLAS_MAP, "smoke"},
    {hd::Root3dAsset::ATLAS_MAP, "border_avatar_me"},
    {hd::Root3dAsset::ATLAS_MAP, "boss"},
    {hd::Root3dAsset::ATLAS_MAP, "shadow"},
    {hd::Root3dAsset::ATLAS_MAP, "unlocer"},
    {hd::Root3dAsset::ATLAS_MAP, "unlocer_disable"},
    {hd::Root3dAsset::ATLAS_MAP, "normal_select"},
    {hd::Root3dAsset::ATLAS_MAP, "normal_lock"},
    {hd::Root3dAsset::ATLAS_MAP, "normal_unlock"},
    {hd::Root3dAsset::ATLAS_MAP, "time_select"},
    {hd::Root3dAsset::ATLAS_MAP, "time_lock"},
    {hd::Root3dAsset::ATLAS_MAP, "timel_unlock"},
    {hd::Root3dAsset::ATLAS_MAP, "ingred_select"},
    {hd::Root3dAsset::ATLAS_MAP, "ingred_lock"},
    {hd::Root3dAsset::ATLAS_MAP, "ingred_unlock"},
    {hd::Root3dAsset::ATLAS_MAP, "boss_select"},
    {hd::Root3dAsset::ATLAS_MAP, "boss_lock"},
    {hd::Root3dAsset::ATLAS_MAP, "boss_unlock"},
    {hd::Root3dAsset::ATLAS_MAP, "vantle_select"},
    {hd::Root3dAsset::ATLAS_MAP, "vantle_lock"},
    {hd::Root3dAsset::ATLAS_MAP, "vantle_unlock"},
    {hd::Root3dAsset::ATLAS_MAP, "location_shine", true},
    {hd::Root3dAsset::ATLAS_MAP, "cat_footprint"},
    {hd::Root3dAsset::ATLAS_MAP, "hardcore_blick"},
    // The in-level panel: the gauge's broth and its mask, the boosters' and goals' pictures, the goal plates, the
    // boss's clips, the cook's run and the butterfly's flight.
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "boiler", true},
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "GamePanel_BoilerMask"},
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "light"},
    {hd::Root3dAsset::ATLAS_CRYSTALS_MAIN, "fly", true},
    {hd::Root3dAsset::ATLAS_ICONS, "icon2_pick"},
    {hd::Root3dAsset::ATLAS_ICONS, "icon2_locust"},
    {hd::Root3dAsset::ATLAS_ICONS, "icon2_plus1"},
    {hd::Root3dAsset::ATLAS_ICONS, "icon2_cat"},
    {hd::Root3dAsset::ATLAS_ICONS, "icon_plus5"},
    {hd::Root3dAsset::ATLAS_ICONS, "icon_plusTime"},
    {hd::Root3dAsset::ATLAS_ICONS, "Crystal_1_icon"},
    {hd::Root3dAsset::ATLAS_ICONS, "Crystal_6_icon"},
    {hd::Root3dAsset::ATLAS_ICONS, "worm_3_icon"},
    {hd::Root3dAsset::ATLAS_ICONS, "flower_3_idle"},
    {hd::Root3dAsset::ATLAS_ICONS, "pepperbox"},
    {hd::Root3dAsset::POPUP_BACK, "veg_bg_1"},
    {hd::Root3dAsset::POPUP_BACK, "veg_bg_2"},
    {hd::Root3dAsset::POPUP_BACK, "veg_bg_3"},
    {hd::Root3dAsset::POPUP_BACK, "veg_bg_4"},
    {hd::Root3dAsset::POPUP_BACK, "bg_hor"},
    {hd::Root3dAsset::ATLAS_BOSS, "first_state", true},
    {hd::Root3dAsset::ATLAS_BOSS, "second_state", true},
    {hd::Root3dAsset::ATLAS_BOSS, "third_state", true},
    {hd::Root3dAsset::ATLAS_BOSS, "fourth_state__birdies", true},
    {hd::Root3dAsset::ATLAS_BOSS, "first_to_second", true},
    {hd::Root3dAsset::ATLAS_BOSS, "second_to_third", true},
    {hd::Root3dAsset::ATLAS_BOSS, "third_to_fourth", true},
    {hd::Root3dAsset::ATLAS_BOSS, "damage", true},
    {hd::Root3dAsset::ATLAS_BOSS, "shot", true},
    {hd::Root3dAsset::ATLAS_COOK_RUN, "witch_fly", true},
    {hd::Root3dAsset::TEXTURE_MAP_1_BLUR, hd::Root3dAsset::TEXTURE_MAP_1_BLUR},
    // The wheel of fortune's prizes that its sectors treat apart, and the viral tasks' spinner.
    {hd::Root3dAsset::ATLAS_ICONS, "heap_of_seeds"},
    {hd::Root3dAsset::ATLAS_ICONS, "bag_of_seeds"},
    {hd::Root3dAsset::ATLAS_ICONS, "bags_of_seeds"},
    {hd::Root3dAsset::ATLAS_ICONS, "vip_sign"},
    {hd::Root3dAsset::ATLAS_ICONS, "icon_cat"},
    {hd::Root3dAsset::ATLAS_ICONS, hd::ViralActionConditionView::SPINNER_TEXTURE},
    // The gold of an opened gift.
    {hd::Root3dAsset::ATLAS_ICONS, hd::GiftContentItemView::SEEDS_ICON},
};

/// The text keys that the code asks for by name.
const std::vector<std::string_view> TEXT_KEYS = {
    // The news of the mixes a player makes.
    "fbog_new_mix_title",
    "fbog_new_mix_desc",
    "fbog_make_mix_title",
    "fbog_make_mix_desc",
    "new_mix_og_mes_4_4",
    "am_mix_og_mes_4_4",
    "new_mix_og_mes_T_4",
    "am_mix_og_mes_T_4",
    "new_mix_og_mes_T_T",
    "am_mix_og_mes_T_T",
    "new_mix_og_mes_5_4",
    "am_mix_og_mes_5_4",
    "new_mix_og_mes_5_T",
    "am_mix_og_mes_5_T",
    "new_mix_og_mes_5_5",
    "am_mix_og_mes_5_5",
    // The good news after a level and its wall posts.
    "message_level_completed",
    "yelk",
    "defeated",
    "message_episode_completed",
    "see_you_soon",
    "congrats",
    "congratulation_text_last_level",
    "congratulation_text_no_yellow",
    "location_name_1",
    "location_name_2",
    "location_name_3",
    "location_name_4",
    "location_name_5",
    "location_name_6",
    "all_loc_complete_post",
    "posting_i_complete_lockation_man",
    "posting_i_complete_lockation_woman",
    "posting_i_begin_explore",
    "posting_i_begin_explore_2",
    "posting_i_begin_explore_3",
    "posting_i_begin_explore_man",
    "posting_i_begin_explore_woman",
    "posting_i_begin_explore_1_m",
    "posting_i_begin_explore_1_f",
    "button_say",
    "booster_open",
    "amulet_open",
    "posting_i_open_man",
    "posting_i_open_woman",
    "posting_amulet_explore",
    "posting_common_explore",
    "beat_friend_on_level",
    "posting_i_beat_man",
    "posting_i_beat_woman",
    "you_ahead",
    "you_ahead_of_friend",
    "posting_i_beat_on_map_man",
    "posting_i_beat_on_map_woman",
    "posting_i_beat_on_map_lvl",
    "posting_i_beat_on_map_end",
    "tournament_header_text",
    // The boss level's start and the choice of the extra damage.
    "title_text_boss_level_info",
    "boss_damage",
    "boss_damage_desc",
    "no",
    "strengthening",
    "extra_damage",
    // The level info's tournament winner.
    "tournament_desc_bonus",
    // The lives that ran out, and the wall post of a won level.
    "no_lives",
    "five_lives",
    "why_buy_lives",
    "button_buy",
    "button_ask_friends",
    "best_offer_text1",
    "best_offer_text2",
    "best_offer_text3",
    "posting_i_have_harvest_0",
    "posting_i_have_harvest_1",
    "posting_i_have_harvest_2",
    "posting_i_have_harvest_3",
    // The dialogs that end a boss level.
    "no_more_moves_new",
    "header_level_failed_cherrybomb",
    "yolk_wants_you_dead",
    "get_5_moves",
    "to_win",
    "boss_board_stuck",
    "button_continue",
    "game_level",
    "button_retry",
    "level_not_complete",
    // The road block and the tournament on the map's level buttons.
    "closed_roadblock",
    "tournament_user_winner",
    "tournament_open",
    "tournament_close",
    "tournament_name_winner",
    "boss_win",
    "boss_dead",
    "label_score",
    "button_continue_2",
    "button_share",
    "posting_boss_complete",
    "bests_friends",
    "title_top_friends",
    "button_select_all",
    "post_send_life",
    "life_sent",
    "life_already_sent",
    "desc_text_invite_no_friend_hint",
    // The toast of a user action that finds no connection, and the gallery's sample popup.
    "no_conn_label",
    // The friend pickers and the requests they send.
    "send_to_all",
    "button_send_lives",
    "no_lives",
    "ask_friends_to_send_you_life",
    "ask_button_hint_no_friends",
    "ask_button_hint_closed",
    "open_location",
    "ask_friends_to_open_location",
    "ask_friends_to_open_location_desc",
    "invite_first",
    "invite_friends_header",
    "invite_friends",
    "invite_friends_title",
    "invite_friends_first_desc",
    "invite_friends_second_desc",
    "invite_friends_second_desc_2",
    "gift_friends_header",
    "gift_friends_title",
    "gift_friends_desc",
    "ny_gift_request",
    "and",
    "post_simple_ask_life",
    "post_unlock",
    "post_invite_friend",
    "life_ask",
    "seeds",
    // The title, the map panel and the bottom friends bar.
    "button_play",
    "shop_title",
    "tip_recovery_life",
    "frozen_heart_hint",
    "button_make_grumlet",
    "invite",
    "invite_bottom_panel",
    "help",
    "button_get",
    "jammed_friend_time",
    "jammed_friend_moves",
    "invite_me",
    "jammed_oooops",
    "presents",
    "collections",
    "achievements",
    "recipes",
    "map_title",
    "action",
    // The in-level panel and the hero-mode banner.
    "label_moves_left",
    "label_time_left",
    "seconds",
    "boosterCanHelp",
    "tip_lockboost",
    "cost",
    "booster_name_2",
    "booster_name_3",
    "booster_name_5",
    "booster_description_2",
    "booster_description_3",
    "booster_description_4",
    "booster_description_5",
    "hero_mode",
    // The shop, the purchase confirmation, the gold bank and the returned gold; the items' names and descriptions.
    "shop_title",
    "proof_purchase",
    "proof_use",
    "button_accept",
    "button_buy",
    "button_buy_disabled",
    "disabled_need_level",
    "forever",
    "purchased",
    "is_new",
    "buy_seeds",
    "purch_made",
    "return_title",
    "return_desc",
    "handful_of_coins",
    "pouch_of_coins",
    "burse_of_coins",
    "cassette_of_coins",
    "chest_of_coins",
    "button_get",
    "free_text_booster",
    "seeds",
    "available_text",
    "bonus",
    "shop_tab_all",
    "shop_tab_super",
    "shop_tab_amulets",
    "shop_tab_booster",
    "booster_name_1",
    "booster_description_1",
    "booster_name_2",
    "booster_description_2",
    "booster_name_3",
    "booster_description_3",
    "booster_name_4",
    "booster_description_4",
    "booster_name_5",
    "booster_description_5",
    "booster_name_101",
    "booster_description_101",
    "booster_name_102",
    "booster_description_102",
    "booster_name_103",
    "booster_description_103",
    "booster_name_104",
    "booster_description_104",
    "booster_name_105",
    "booster_description_105",
    "booster_name_106",
    "booster_description_106",
    "booster_name_107",
    "booster_description_107",
    "booster_name_108",
    "booster_description_108",
    "booster_name_109",
    "booster_description_109",
    "booster_name_110",
    "booster_description_110",
    "booster_name_111",
    "booster_description_111",
    "booster_name_112",
    "booster_description_112",
    // The system dialogs.
    "pause",
    "closetitle",
    "closebtn",
    "update_now_title_1",
    "update_now_title_2",
    "update_now_button",
    "sync_header",
    "sync_desc1",
    "sync_desc2",
    "sync_select_btn",
    "sync_lvlLabel",
    "sync_boostLabel",
    "sync_seedslLabel",
    // The wheel of fortune and its prize.
    "wheelBtn_hint",
    "wheel_of_fortune_description_text_1",
    "roll",
    "wheel_of_fortune_win",
    "button_take",
    "booster",
    "set_status",
    "friend_booster_tell",
    "wheel_invite_request",
    "wheel_of_fortune_win_text_1",
    "wheel_of_fortune_win_text_1_m",
    "wheel_of_fortune_win_text_1_f",
    // The viral tasks.
    "bonus_header",
    "bonus_title",
    "bonus_title_2",
    "take_reward",
    "take_reward_open",
    "take_reward_close",
    "posting_special_bonus",
    "task_complete",
    "install_game",
    "invite_in_group",
    "like_game",
    "header_level_failed_no_moves",
    "no_possible_moves",
    "purchases_unavailable",
    "like_game_mm",
    "like_game_vk",
    "like_game_ok",
    "tell_friends",
    "invite_friends_virality",
    "status_playing",
    // The competition notice.
    "header_competition_dialog",
    "desc_1_competition_dialog",
    "desc_2_competition_dialog",
    "btn_competition_dialog",
    "header_interview_dialog",
    "interview_1_interview_dialog",
    "interview_2_interview_dialog",
    // The mailbox, the road block and the gifts.
    "mail",
    "mailno",
    "button_accept_all",
    "location_locked",
    "location_locked_desc",
    "button_send_lives",
    "button_accept",
    "life_recieved_bonus",
    "life_recieved_bonus_desc",
    "life_recieved",
    "life_recieved_desc",
    "mail_title_thx",
    "invite_request",
    "life_asked",
    "life_asked_desc",
    "seeds_received",
    "invite_response_gift",
    "post_accept",
    "post_send_life_thanks",
    "post_send_life",
    "obstacle",
    "ask_or_buy_level",
    "desc_text_invite",
    "desc_text_invite_hint",
    "or_text",
    "desc_text_spam_friend",
    "ask_button",
    "desc_text_spam_friend_hint",
    "desc_text_spam_no_friend_hint",
    "desc_text_buy",
    "button_buy",
    "wait_open_location",
    "obstacle_open",
    "open_roadblock_title",
    "open_roadblock_description",
    "button_continue_2",
    "posting_i_begin_explore",
    "ny_gift",
    "ny_open_gift_title_man_1",
    "ny_open_gift_title_man_2",
    "ny_open_gift_title_woman_1",
    "ny_open_gift_title_woman_2",
    "ny31_open_gift_title1",
    "ny31_open_gift_title2",
    "open",
    "ny_gift_header",
    "ny_gift_opened_title",
    "ny_thanks_button",
    "new_year31_dialog_button",
    "ny_thanks_request",
};

// Reads a whole file into memory. Nothing comes back only when the file cannot be opened; an empty
// file gives an empty string, so callers can tell a missing file from one with no content and
// leave the second to their parser.
std::optional<std::string> readText(const fs::path& file)
{
    // Binary mode keeps the bytes as they are on disk. The parsers report errors as offsets into
    // this text and lineAt turns them into lines, so a translation of line ends on the way in
    // would be out of step with the file.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::stringstream text;
    // For an empty file this inserts no characters and sets the stream's fail bit. The bit is not
    // looked at, because str() still gives the right answer, an empty string.
    text << in.rdbuf();
    return text.str();
}

// Loads the layouts folder into a library of its own, then takes each listed name through two
// steps: is the class known, and can it be built. A name that fails one step gets one fault, and
// the loop goes on, so a single run shows all the names that fail.
void checkLayoutClasses(const ContentFolders& folders, ContentReport& report)
{
    const fs::path layouts = fs::path(folders.assets) / "layouts";
    // Local to the call, so the answers below rest on this folder alone and not on classes that
    // some other code has loaded before.
    pf::VectorLibrary library;
    try {
        // The folder is read in one go before any name is asked for, because a layout class may
        // sit in any of its files.
        library.addFolder(layouts);
    } catch (const pf::SvgError& error) {
        // The error's own text is passed on without a file beside it, unlike the other faults
        // here. The check then ends: after a reading that broke off, classes could be absent from
        // the library for that reason alone, and the list would fill with faults that follow from
        // the first.
        report.located(error.what());
        return;
    }
    for (std::string_view name : LAYOUT_CLASSES) {
        // Asked before create and fileOf, so that both are only called for a class the library
        // knows. A class that is unknown has no file to name, which is why this fault is laid at
        // the folder.
        if (!library.hasClass(name)) {
            report.fault(layouts.string(), "no layout class " + std::string(name) + " that the code asks for");
            continue;
        }
        // The built object is dropped at once; only whether there is one matters. This goes
        // further than the lookup above, since a class can be present by name and still fail to
        // build. The fault can now name the file that holds it.
        if (!library.create(name)) {
            report.fault(library.fileOf(name).string(), "the layout class " + std::string(name) + " cannot be built");
            continue;
        }
        // Counts list entries that passed both steps, not files read, so the total grows with
        // LAYOUT_CLASSES.
        report.countLoaded();
    }
}

/// The picture names of a baked descriptor, or nothing when it is not there.
std::optional<std::set<std::string>> pictureNames(const fs::path& descriptor, ContentReport& report)
{
    // Three results must stay apart for checkPictures: nothing when the descriptor cannot be
    // opened, an empty set when it is there but is not XML, and otherwise the names found. The
    // descriptor is read anew for each row of PICTURES, since no result is kept between calls.
    std::optional<std::string> text = readText(descriptor);
    if (!text) {
        return std::nullopt;
    }
    pugi::xml_document document;
    // load_string parses a copy, so the text stays whole and the offset in the result can be
    // turned into a line of it. The result is false as a condition when the parse failed.
    if (pugi::xml_parse_result parsed = document.load_string(text->c_str()); !parsed) {
        report.fault(descriptor.string(), lineAt(*text, parsed.offset),
                     std::string("not XML: ") + parsed.description());
        // An empty set and not nullopt, because nullopt would make the caller treat a broken
        // descriptor as an atlas that is not baked. The caller goes on to say that the wanted
        // picture is absent, so a broken descriptor shows two faults for a row.
        return std::set<std::string>{};
    }
    // The order of the set matters: holds finds a prefix by a search in sorted names. An unordered
    // container would serve the exact names but not the clips.
    std::set<std::string> names;
    // pugixml hands back an empty node for a child that is not there, and its children are an
    // empty range. A document with another root element therefore gives no names instead of an
    // error here, and the rows that want a picture of it report the fault.
    for (pugi::xml_node region : document.child("TextureAtlas").children("SubTexture")) {
        // An element without the name attribute yields an empty string, which goes into the set
        // like another name. It does no harm to a lookup, because the names and prefixes in
        // PICTURES have at least one character.
        names.insert(region.attribute("name").as_string());
    }
    return names;
}

// Answers one row against the names of one descriptor, either by the exact name or by the start of
// a name, as the row's prefix flag says.
bool holds(const std::set<std::string>& names, const Picture& picture)
{
    if (!picture.prefix) {
        // The set compares std::string with std::string, so the view has to become a string before
        // the lookup.
        return names.contains(std::string(picture.name));
    }
    // Names that share a prefix stand side by side in sorted order, and none of them sorts before
    // the prefix itself, so one look at the first name not below it is enough. With whirlwind,
    // worm_1_idle0001 and worm_3 in the set, the prefix worm_1_idle lands on worm_1_idle0001 and
    // holds. With apply/flare_ and hit1, the prefix jump lands on the end and does not.
    auto first = names.lower_bound(std::string(picture.name));
    // The end has to be ruled out first, as it must not be dereferenced. A name equal to the
    // prefix also counts as a match.
    return first != names.end() && first->starts_with(picture.name);
}

// Looks up each row of PICTURES in the high-resolution descriptor and, where the atlas has one, in
// the standard one. A missing high-resolution descriptor means the atlas is not baked and earns a
// note; a missing standard one beside it means the bake is incomplete and is a fault.
void checkPictures(const ContentFolders& folders, ContentReport& report)
{
    // Kept across all rows, because many of them name the same atlas. As a set it holds such an
    // atlas once, so the end of the check gives one note for it and not one for each of its
    // pictures, in alphabetical order.
    std::set<std::string> notShipped;
    for (const Picture& picture : PICTURES) {
        // An atlas that is always high resolution has no standard folder of its own.
        std::vector<std::string> resolutions = {"HD"};
        if (!hd::Root3dAsset::checkIfAlwaysHD(picture.atlas)) {
            // Added after HD, and the order counts: the standard descriptor is judged by whether
            // the high-resolution one was found, so that one has to be tried first.
            resolutions.emplace_back("SD");
        }
        for (const std::string& resolution : resolutions) {
            // For the row PreloaderMob and background this gives PreloaderMob.xml under HD and
            // then the same file name under SD.
            const fs::path descriptor = fs::path(folders.atlases) / resolution / (std::string(picture.atlas) + ".xml");
            std::optional<std::set<std::string>> names = pictureNames(descriptor, report);
            // Only the absence of the file is handled here. An empty set is a value too and goes
            // on to the picture lookup below.
            if (!names) {
                if (resolution == "HD") {
                    // Remembered instead of reported, since an atlas that is still to be baked
                    // must not fail the check.
                    notShipped.insert(std::string(picture.atlas));
                } else if (!notShipped.contains(std::string(picture.atlas))) {
                    // Reached only after this row found the high-resolution descriptor. It is
                    // reported for each row of the atlas, so an atlas with six rows and no
                    // standard descriptor gives six faults.
                    report.fault(descriptor.string(), "missing, while the high-resolution atlas is baked");
                }
                // Leaves the resolutions of this row, not the rows. After a missing
                // high-resolution descriptor the standard one is not looked for, so an atlas that
                // has neither yields its note and no fault.
                break;
            }
            if (!holds(*names, picture)) {
                // The dots mark a search by prefix in the message: a row for boiler with the flag
                // set reads as boiler... and tells the reader that no frame of the clip was found,
                // not that one picture with that exact name is absent.
                report.fault(descriptor.string(), "has no picture " + std::string(picture.name) +
                                                      (picture.prefix ? "..." : "") + " that the code asks for");
                // Goes on to the next resolution, so a picture that is in neither descriptor is
                // reported for both, each time with the file to mend.
                continue;
            }
            // Counts a picture once per resolution: a row found in both descriptors adds two, a
            // row of an atlas that is always high resolution adds one.
            report.countLoaded();
        }
    }
    // The launcher logs these and reads them on first use, so they stop nothing yet.
    for (const std::string& atlas : notShipped) {
        report.note("not shipped yet: the atlas " + atlas);
    }
}

// Feeds each language file to the game's own text manager and asks it for the listed keys, so that
// a key passes only if the game's lookup would find it. The manager's state is static and shared,
// which is why it is reset around each use.
void checkTextKeys(const ContentFolders& folders, ContentReport& report)
{
    // The languages are judged apart. A key has to be in both files, and a missing file for one
    // language does not keep the other from being checked.
    for (const char* language : {"ru", "en"}) {
        // Gives data/texts_ru.xml and data/texts_en.xml under the assets folder. A further
        // language needs only its code in the list above, provided its file follows the same
        // pattern.
        const fs::path file = fs::path(folders.assets) / "data" / ("texts_" + std::string(language) + ".xml");
        std::optional<std::string> text = readText(file);
        if (!text) {
            // Both text files are required, so unlike an atlas or the levels file a missing one is
            // a fault.
            report.fault(file.string(), "missing");
            continue;
        }
        // Has to come before the load, so that texts of the language checked before cannot answer
        // for a key that this file lacks.
        hd::LangManager::reset();
        hd::LangManager::loadTexts(*text);
        for (std::string_view key : TEXT_KEYS) {
            // A key with no text is told by the lookup giving back the key in braces: asking for
            // congrats and getting {congrats} means it is missing. The test has to change along
            // with that form in LangManager, or missing keys would pass. A lookup that gives an
            // empty string differs from the braces and passes.
            if (hd::LangManager::get(key) == "{" + std::string(key) + "}") {
                // A key that TEXT_KEYS lists under several headings, such as button_buy, is
                // reported once for each time it is listed.
                report.fault(file.string(), "has no text for the key " + std::string(key) + " that the code asks for");
            }
        }
        // Counts the file and not its keys, and does so even when some keys were missing, as their
        // faults are already in the report.
        report.countLoaded();
    }
    // Leaves no texts of the last language behind in the shared manager for the code that runs
    // after this check.
    hd::LangManager::reset();
}

/// While it lives, the readers' warnings become faults of the file being read and their other lines stay quiet.
class ReaderWarnings {
public:
    // Puts the sink in place for as long as the object lives. The report is kept by reference and
    // has to outlive it.
    explicit ReaderWarnings(ContentReport& report) : _report(report)
    {
        // The sink holds the address of this object, so the object must stay where it is and must
        // take the sink away before it ends.
        pf::setLogSink([this](pf::LogLevel level, std::string_view line) {
            // Levels other than Info pass, so errors are turned into faults in the same way as
            // warnings.
            if (level != pf::LogLevel::Info) {
                // The fault is laid at the file named last through reading; before the first such
                // call the name is empty. The line is only a view, so it is copied into a string.
                _report.fault(_file, std::string(line));
            }
        });
    }
    // Has to run before the object's memory goes, or the next log line would reach a dead object.
    // It sets no sink at all and does not bring back one that was set earlier, so two of these
    // must not overlap in time.
    ~ReaderWarnings() { pf::setLogSink(nullptr); }
    // A copy would share the one sink: it would still point at the first object, and the end of
    // either would take it away. Deleting the copy also leaves the class without a move.
    ReaderWarnings(const ReaderWarnings&) = delete;
    ReaderWarnings& operator=(const ReaderWarnings&) = delete;

    // To be called before a reader starts on a file, because the sink learns of the file from here
    // alone and not from the reader.
    void reading(const fs::path& file) { _file = file.string(); }

private:
    ContentReport& _report;
    // Held as a string of its own, since callers pass a path that is a temporary and is gone after
    // the call.
    std::string _file;
};

/// A data file's JSON, or nothing (with the fault) when it cannot be read.
std::optional<hd::Json> dataFile(const fs::path& file, ContentReport& report)
{
    // The steps go from missing, to not JSON, to not an object, and stop at the first that fails,
    // so a file gets at most one fault from here. A caller that receives a value may rely on it
    // being a JSON object.
    std::optional<std::string> text = readText(file);
    if (!text) {
        report.fault(file.string(), "missing");
        return std::nullopt;
    }
    // Declared ahead of the try so that the value is still there for the check after it. It is a
    // JSON null until the parse succeeds.
    hd::Json parsed;
    try {
        parsed = hd::Json::parse(*text);
    } catch (const hd::Json::parse_error& error) {
        // The line of the last character read: a string left open is laid at its own line, not the next.
        report.fault(file.string(), lineAt(*text, error.byte > 0 ? error.byte - 1 : 0),
                     std::string("not JSON: ") + error.what());
        return std::nullopt;
    }
    // A text such as [1, 2] is valid JSON and gets past the parse, but the data files are to be
    // objects at the top, and the readers that follow are given an object.
    if (!parsed.is_object()) {
        report.fault(file.string(), "is not one JSON object");
        return std::nullopt;
    }
    // Counted as soon as the form is right, before a caller looks at the entries. A file can
    // therefore count as loaded and still have faults for what it holds.
    report.countLoaded();
    return parsed;
}

// Runs the shop file through the game's own catalogue and then compares what came out with what
// went in: as many items as entries, and a positive numeric id on each. A file that dataFile
// refuses returns early, before the shared catalogue is touched.
void checkCatalogue(const fs::path& file, ContentReport& report)
{
    std::optional<hd::Json> items = dataFile(file, report);
    if (!items) {
        return;
    }
    // The one catalogue of the whole process and not a copy, so the items loaded here have to be
    // taken out again at the end.
    hd::ShopListItems& catalogue = hd::ShopListItems::getInstance();
    catalogue.initList(*items);
    // The size of a JSON object is its number of keys. If the file has 17 keys and the reader made
    // 16 items, one entry was not taken, and this comparison is what brings it to light. The fault
    // does not say which entry it was.
    if (catalogue.getListItems().size() != items->size()) {
        report.fault(file.string(), "holds entries that are no items");
    }
    for (const auto& item : catalogue.getListItems()) {
        long long id = 0;
        // The order matters: id is looked at only when the conversion succeeded. An id that reads
        // as zero or less is refused like one that is no number, and the message quotes the id as
        // the item holds it.
        if (!hd::JsonRead::idNumber(item->id(), id) || id <= 0) {
            report.fault(file.string(), "an item has no numeric id: \"" + item->id() + "\"");
        }
    }
    // Hands the shared catalogue an empty list in place of the one just checked, so that the items
    // do not stay for later code.
    catalogue.initList(hd::Json::array());
}

// Reads the locations with the game's own list and checks that their level ranges follow one
// another from level 1 without a gap or an overlap, in the order in which the list gives them.
void checkLocations(const fs::path& file, ContentReport& report)
{
    std::optional<hd::Json> entries = dataFile(file, report);
    if (!entries) {
        return;
    }
    hd::LocationList& list = hd::LocationList::getInstance();
    // Starts from an emptied list, because a location left from before would enter the run of
    // ranges below and upset it.
    list.clear();
    list.initList(*entries);
    // Needs a test of its own: with no location the loop below does not run and would find nothing
    // wrong.
    if (list.locations().empty()) {
        report.fault(file.string(), "holds no location");
    }
    // The level at which the next location has to start. With ranges 1 to 20 and 21 to 40 it goes
    // 1, 21, 41 and nothing is reported. If the second ran from 22 to 40, the fault would say that
    // it does not run on from 21.
    int expectedFrom = 1;
    for (const hd::Location& location : list.locations()) {
        // The first part catches gaps, overlaps and a wrong order; the second catches a range that
        // ends before it starts. A location of a single level, with both ends equal, is allowed.
        if (location.from != expectedFrom || location.to < location.from) {
            report.fault(file.string(), "location " + std::to_string(location.id) + " runs from " +
                                            std::to_string(location.from) + " to " + std::to_string(location.to) +
                                            ", not on from " + std::to_string(expectedFrom));
        }
        // Taken from the location itself even when it was at fault, so that one gap gives one
        // fault and the locations after it are measured from where this one really ends.
        expectedFrom = location.to + 1;
    }
    // Empties the shared list again, so that the checked locations do not stay in the process
    // after the check.
    list.clear();
}

// Reads the gold packs with the game's own list and checks that there is at least one and that
// each can be offered for sale. The list is static, so it is cleared before the load and after the
// check.
void checkGoldPacks(const fs::path& file, ContentReport& report)
{
    std::optional<hd::Json> packs = dataFile(file, report);
    if (!packs) {
        return;
    }
    // Clears before the load, so that packs from an earlier load cannot hide a file that brings
    // none.
    hd::SeedPacksList::clear();
    hd::SeedPacksList::initList(*packs);
    if (hd::SeedPacksList::getList().empty()) {
        report.fault(file.string(), "holds no gold pack");
    }
    for (const hd::SeedPack& pack : hd::SeedPacksList::getList()) {
        // The amount of gold has to be above zero, while the price is only asked to be there, not
        // to have a certain form. A pack that lacks several of these still gets one fault. When
        // the id is the missing part, the message shows empty quotes.
        if (pack.id.empty() || pack.count <= 0 || pack.price.empty()) {
            report.fault(file.string(), "the pack \"" + pack.id + "\" lacks an id, a price or its gold");
        }
    }
    // Leaves the shared list empty for the code that comes after.
    hd::SeedPacksList::clear();
}

// Goes through the embedded files one after another with the log sink in place, so that what the
// game's readers complain about is reported beside the faults found by the checks themselves. A
// bad file does not stop the ones after it.
void checkDataFiles(const ContentFolders& folders, ContentReport& report)
{
    const fs::path data = fs::path(folders.assets) / "data";
    // Made before the first reader runs and alive until the function returns, so it also covers
    // the levels at the end. The name is given before each reader call below, and has to be the
    // path that the check itself receives, or the two kinds of fault would point at different
    // files.
    ReaderWarnings warnings(report);
    warnings.reading(data / "boosters.json");
    checkCatalogue(data / "boosters.json", report);
    warnings.reading(data / "locations.json");
    checkLocations(data / "locations.json", report);
    warnings.reading(data / "gold_packs.json");
    checkGoldPacks(data / "gold_packs.json", report);
    // Asks only that the file is there and is one JSON object. The value is dropped, because the
    // faults and the count are written to the report inside dataFile.
    dataFile(data / "server_addresses.json", report);
    // The levels file is optional in a build; when it is there the game's reader must take it.
    const fs::path levels = data / "levels.json";
    // Does without dataFile, which would make a fault of a missing file. Without a levels file the
    // whole block is passed over and the report says nothing of it.
    if (std::optional<std::string> text = readText(levels)) {
        warnings.reading(levels);
        // The raw text goes to the game's own store, and getLevels then gives the value, so the
        // check sees the levels in the way the game does. The store is shared and is reset at the
        // end of the block.
        hd::Res::setLevels(*text);
        try {
            // Asked for inside the try, as a parse error may come out of this call. The answer is
            // kept because it decides two things: the fault below, and whether the levels can be
            // checked one by one.
            const bool object = hd::Res::getLevels().is_object();
            if (!object) {
                report.fault(levels.string(), "is not one JSON object");
            }
            // Comes after getLevels has returned, so text that makes it throw is not counted,
            // while a value that is no object is.
            report.countLoaded();
            if (object) {
                // Only for an object, since the checks of the single levels look for entries by
                // name. The text goes along with the path, beside the value that the store already
                // holds.
                checkLevels(levels, *text, data, report);
            }
        } catch (const hd::Json::parse_error& error) {
            // The byte in the error counts from 1 and offsets count from 0, so an error at byte 3
            // becomes offset 2, the character that was read last. A byte of 0 stays at 0, because
            // taking 1 from an unsigned zero would give a huge offset.
            report.fault(levels.string(), lineAt(*text, error.byte > 0 ? error.byte - 1 : 0),
                         std::string("not JSON: ") + error.what());
        } catch (const std::exception& error) {
            // Has to stand after parse_error, which derives from this type and would otherwise be
            // caught here and lose its line. Other exceptions carry no position, so the fault
            // names only the file.
            report.fault(levels.string(), std::string("not JSON: ") + error.what());
        }
        // Both handlers fall through to this line, so the levels are taken out of the shared store
        // after a failure as well as after a good run.
        hd::Res::reset();
    }
}

// The lambda runs while the program's globals are set up, and so the checks are registered without
// a call from elsewhere. All that this source defines is local to it, so no other source can refer
// to it; it has to be linked in as an object, because a linker that picks from a static library by
// need would leave it out and the checks would be absent without an error.
const bool REGISTERED = [] {
    // Each entry pairs the title of a check with its function, which runs later and not here. At
    // this point other globals of the program may not be set up yet, so the lambda does nothing
    // beyond registering.
    registerContentCheck({"layout classes the code asks for", checkLayoutClasses});
    registerContentCheck({"pictures the code asks for", checkPictures});
    registerContentCheck({"text keys the code asks for", checkTextKeys});
    registerContentCheck({"embedded data files", checkDataFiles});
    // The value carries no meaning; it only gives the constant something to be initialised with.
    return true;
}();

} // namespace

} // namespace devtool
