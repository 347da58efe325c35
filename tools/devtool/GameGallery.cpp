// The game's screens and dialogs in the gallery: each starts the real game on the gallery's runtime and stops at the
// screen it shows.

#include "AppLinks.h"
#include "Gallery.h"

#include "Display.h"
#include "GameGalleryScenes.h"
#include "HarrowdellLauncherMobile.h"
#include "Main.h"
#include "data/Booster.h"
#include "data/Game.h"
#include "data/LocationList.h"
#include "data/RecordLinks.h"
#include "data/ShopListItems.h"
#include "data/User.h"
#include "data/UserBoosters.h"
#include "data/Userlevels.h"
#include "games/bubble/BubbleBackground.h"
#include "games/bubble/BubbleField.h"
#include "games/bubble/BubbleFieldMask.h"
#include "games/bubble/BubbleMain.h"
#include "games/bubble/BubbleSuggest.h"
#include "games/bubble/balls/BallModel.h"
#include "games/bubble/balls/BaseBall.h"
#include "games/bubble/cells/BubbleCell.h"
#include "modules/Root3d.h"
#include "modules/Root3dAsset.h"
#include "net/Connection.h"
#include "net/socialapi/FriendsAllList.h"
#include "net/socialapi/FriendsAppList.h"
#include "net/socialapi/SocApiUser.h"
#include "ui/Map.h"
#include "ui/UIParser.h"
#include "ui/bottom/BottomPanel.h"
#include "ui/buttons/Button.h"
#include "ui/dialogs/CustomPopup.h"
#include "ui/dialogs/Dialog.h"
#include "ui/dialogs/level/LevelCompletedResultsDialog.h"
#include "ui/dialogs/level/NoMoreLivesDialog.h"
#include "ui/dialogs/level/StartLevelOnTime.h"
#include "ui/dialogs/shop/ShopDialog.h"
#include "ui/event/GuiEvent.h"
#include "ui/map/Chip3d.h"
#include "ui/panels/BossPanel.h"
#include "ui/panels/CookCollectsVegetables.h"
#include "ui/panels/CounterPanel.h"
#include "ui/panels/FloatingWordsLayer.h"
#include "ui/panels/GamePanel.h"
#include "ui/panels/GamePanelLinks.h"
#include "ui/panels/LevelLoadingPanel.h"
#include "ui/panels/MainPanelMobile.h"
#include "ui/panels/MegaHarvesterPanel.h"
#include "ui/panels/SettingsPanelMobile.h"
#include "ui/popup/PurchaseProofPopUp.h"
#include "ui/popup/seeds/BuySeedsPopup.h"
#include "ui/tutorial/HelperLinks.h"
#include "ui/tutorial/HelperQX.h"

#include "data/SeedPacksList.h"
#include "net/socialapi/ZelSocApi.h"
#include "platform/core/Clock.h"
#include "ui/dialogs/ActionDialog.h"
#include "ui/dialogs/PackLevelFailedLastChanceDialog.h"
#include "ui/dialogs/SeeYouDialog.h"
#include "ui/dialogs/SeedsSaleDialog.h"
#include "ui/dialogs/SyncDialog.h"
#include "ui/dialogs/UrgentUpdateDialog.h"
#include "ui/dialogs/error/ErrorDialog.h"
#include "ui/popup/SubscriptionPopUp.h"
#include "utils/Dim.h"
#include "utils/DimensionManager.h"
#include "utils/LangManager.h"
#include "utils/Log.h"
#include "utils/TimeoutUtil.h"
#include "utils/Timestamp.h"
#include <nlohmann/json.hpp>

#include "platform/desktop/Runtime.h"
#include "platform/display/Image.h"
#include "platform/display/Stage.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>

namespace devtool {

namespace {

constexpr int LAUNCHER_FRAMES = 120;
constexpr int TITLE_FRAMES = 600;
/// The launch screen's bar, part way up.
constexpr int LAUNCH_SETTLE_FRAMES = 20;
/// The fade of the launch screen over the title.
constexpr int TITLE_SETTLE_FRAMES = 30;
/// A dialog's drop-in, well before a popup hides itself.
constexpr int DIALOG_SETTLE_FRAMES = 15;
/// The map's entry after its 30 frames, and the curtain's slide out.
constexpr int MAP_FRAMES = 200;
/// The pulse and the shine under way, and the avatar grown.
constexpr int MAP_SETTLE_FRAMES = 40;
/// The map panel is built 30 frames after Play, behind the curtain.
constexpr int PANEL_FRAMES = 300;
/// The curtain's slide out and a second of the lives clock.
constexpr int PANEL_SETTLE_FRAMES = 60;
constexpr int WAIT_SECONDS = 1207;
constexpr int GALLERY_GOLD = 1250;

void advanceUntil(pf::Runtime& runtime, const std::function<bool()>& reached, int most, const char* what)
{
    for (int frame = 0; frame < most && !reached(); ++frame) {
        runtime.advanceFrames(1);
    }
    if (!reached()) {
        throw std::runtime_error(std::string("the game did not reach ") + what);
    }
}

bool launcherShown(pf::Runtime& runtime)
{
    return static_cast<bool>(runtime.stage()->getChildByName("HarrowdellLauncher"));
}

void startToTitle(pf::Runtime& runtime);

/// A dialog shown over the title once it has settled.
GalleryEntry overTitle(std::string name, std::function<void()> open)
{
    return {std::move(name),
            [open = std::move(open)](pf::Runtime& runtime) {
                startToTitle(runtime);
                runtime.advanceFrames(TITLE_SETTLE_FRAMES);
                open();
            },
            DIALOG_SETTLE_FRAMES};
}

void startToTitle(pf::Runtime& runtime)
{
    hd::AppLinks::forgetGame();
    hd::Main::start(runtime);
    advanceUntil(
        runtime,
        [] { return hd::Main::instance() != nullptr && hd::Main::instance()->titleBuilt() && hd::Dim::autoOrient(); },
        TITLE_FRAMES, "the title");
}

bool mapShown()
{
    return hd::Map::exists() && hd::Map::getInstance()->isInited() && hd::Map::getInstance()->stage() != nullptr &&
           !hd::LevelLoadingPanel::onScreen;
}

/// The map at the player's level, entered from the title as the Play button enters it.
void startToMap(pf::Runtime& runtime, int level)
{
    startToTitle(runtime);
    runtime.advanceFrames(TITLE_SETTLE_FRAMES);
    // As if the levels file held every level of the locations file.
    const int last = hd::LocationList::getInstance().maxlevel();
    hd::Main::MAX_LVL_AVAILABLE = static_cast<unsigned>(last);
    hd::RecordLinks::maxLevelAvailable = last;
    hd::Main::player().setLevel(level);
    hd::Main::player().setLife(5);
    // The levels behind won with one to three stars: a level is passed only with its first star.
    for (int passed = std::max(1, level - 6); passed < level; ++passed) {
        hd::Userlevels::saveLevelRecord(passed, 2500 * (1 + passed % 3));
    }
    hd::Display::initLayers();
    advanceUntil(runtime, mapShown, MAP_FRAMES, "the map");
}

/// The first names of the sample friends, by their ids, as the network would give them.
std::string friendName(const std::string& id)
{
    static const std::map<std::string, std::string, std::less<>> names = {
        {"11", "Маша"}, {"12", "Петя"}, {"13", "Оля"}, {"14", "Дима"}, {"21", "Света"}, {"22", "Коля"}, {"23", "Аня"}};
    const auto found = names.find(id);
    return found != names.end() ? found->second : "Саша";
}

/// Friends who play, beside the levels around the player's, each with a photo.
void addFriends(const std::vector<std::pair<std::string, int>>& friends)
{
    std::vector<pf::Ref<hd::SocApiUser>> all;
    std::vector<std::string> ids;
    for (const auto& [id, level] : friends) {
        auto user = std::make_shared<hd::SocApiUser>();
        user->network_id = id;
        user->first_name = friendName(id);
        user->level = level;
        user->setPhoto(scenes::samplePhoto(id, user->first_name));
        all.push_back(user);
        ids.push_back(id);
    }
    hd::FriendsAllList::setAllFriends(all);
    hd::FriendsAppList::setAppFriends(ids);
}

/// The map's first frames, before a level is opened from it.
constexpr int MAP_BEFORE_LEVEL_FRAMES = 32;
/// The level screen's slide-in and the board's opening.
constexpr int LEVEL_FRAMES = 300;

hd::BubbleMain& startLevel(pf::Runtime& runtime, int level)
{
    startToTitle(runtime);
    hd::Display::initLayers();
    runtime.advanceFrames(MAP_BEFORE_LEVEL_FRAMES);
    hd::Display::switchScreen(hd::Display::GAME_SCREEN, hd::Display::Params{60, level, {}});
    advanceUntil(
        runtime,
        [] {
            const auto& session = hd::Display::getInstance().game();
            return session && session->openToMoves();
        },
        LEVEL_FRAMES, "the level");
    return *hd::Display::getInstance().game();
}

/// A lesson's fade-in and the placing of its arrows.
constexpr int LESSON_SETTLE_FRAMES = 30;

/// A new player's first start of the level, through the lesson to that step; each step before it is played with the
/// swap that it acts out.
void showLesson(pf::Runtime& runtime, int level, int step)
{
    startToMap(runtime, level);
    if (hd::HelperQX::exists()) {
        hd::HelperQX::getInstance().destroyHelper(true);
    }
    hd::Display::switchScreen(hd::Display::GAME_SCREEN, hd::Display::Params{60, level, {}});
    std::vector<hd::UserBooster> stock;
    for (const char* id : {"2", "3", "4", "5"}) {
        stock.push_back({id, "", 3, -1});
    }
    // The level's start is answered from the local save, which holds no booster; the lesson of one needs it.
    advanceUntil(
        runtime,
        [&stock] {
            hd::UserBoosters::setList(stock);
            return hd::HelperQX::exists() && hd::HelperQX::onScreen;
        },
        LEVEL_FRAMES, "the lesson");
    const std::shared_ptr<hd::Game::Json> record = hd::Game::getLevelById(level);
    for (int done = 1; done < step; ++done) {
        runtime.advanceFrames(LESSON_SETTLE_FRAMES);
        std::vector<std::pair<int, int>> cells;
        const hd::Game::Json& grid = (*record)["suggestCord_step" + std::to_string(done)];
        for (int row = 0; row < 8; ++row) {
            for (int column = 0; column < 8; ++column) {
                const int code = grid[row][column].get<int>();
                if (code == 2 || code == 4) {
                    cells.emplace_back(column, row);
                }
            }
        }
        hd::BubbleField* field = hd::BubbleField::getInstance();
        for (std::size_t index = 0; index < 2 && index < cells.size(); ++index) {
            ++field->downCounter;
            field->click(*hd::BaseBall::of(field->cellAt(cells[index].first, cells[index].second).ball()));
        }
        advanceUntil(
            runtime,
            [done] {
                return hd::HelperQX::exists() && hd::HelperQX::onScreen &&
                       hd::HelperQX::getInstance().currentStep() > done;
            },
            LEVEL_FRAMES, "the next lesson step");
    }
}

void startToMapPanel(pf::Runtime& runtime)
{
    startToTitle(runtime);
    runtime.advanceFrames(TITLE_SETTLE_FRAMES);
    hd::Display::initLayers();
    advanceUntil(
        runtime, [] { return static_cast<bool>(hd::MainPanel::instance()); }, PANEL_FRAMES, "the map panel");
}

/// Lets the first map lesson of a player at level 1 come up and ends it, so that the panel stands in full light.
void endFirstMapLesson(pf::Runtime& runtime)
{
    runtime.advanceFrames(PANEL_SETTLE_FRAMES);
    if (hd::HelperQX::exists()) {
        hd::HelperQX::getInstance().destroyHelper(true);
    }
}

/// A player with lives to wait for, a little gold and mail, so that every counter of the panel shows.
void waitingPlayer()
{
    hd::User& player = hd::User::player();
    player.setLife(3);
    player.setTimeLeftForNewLife(WAIT_SECONDS);
    player.setCoins(GALLERY_GOLD);
    hd::Display::dispEvent(hd::GuiEvent::UI_UPDATE_USER);
}

constexpr std::string_view NO_PHOTO_FRIEND = "23";

pf::Ref<hd::SocApiUser> galleryFriend(const std::string& id, const std::string& name, int level, int score)
{
    auto user = std::make_shared<hd::SocApiUser>();
    user->network_id = id;
    user->first_name = name;
    user->last_name = "";
    user->level = level;
    user->total_score = score;
    // One friend has no photo on the network, which gives its stand-in address: the game's built-in picture shows.
    user->setPhoto(id == NO_PHOTO_FRIEND ? "https://avatars.invalid/stub_50x50.gif" : scenes::samplePhoto(id, name));
    return user;
}

/// Friends who play, two of them stuck, and friends who do not play.
void galleryFriends()
{
    const std::vector<pf::Ref<hd::SocApiUser>> friends = {
        galleryFriend("11", "Маша", 14, 900), galleryFriend("12", "Петя", 9, 500), galleryFriend("13", "Оля", 22, 1500),
        galleryFriend("14", "Дима", 5, 120),  galleryFriend("21", "Света", -1, 0), galleryFriend("22", "Коля", -1, 0),
        galleryFriend("23", "Аня", -1, 0),
    };
    friends[1]->jammed = true;
    friends[3]->jammed = true;
    friends[2]->vip = true;
    hd::FriendsAllList::setAllFriends(friends);
    hd::FriendsAppList::setAppFriends({"11", "12", "13", "14"});
    hd::BottomPanel::resetFriendsDp();
}

constexpr int LEVEL_SETTLE_FRAMES = 10;

/// The goals' counters count each piece as a match brings it in: so many of each kind.
void collectGoals(const std::vector<std::pair<int, int>>& collected)
{
    for (const auto& [kind, count] : collected) {
        hd::BallModel piece;
        piece.setType(kind);
        for (int i = 0; i < count && hd::CounterPanel::instance(); ++i) {
            hd::CounterPanel::instance()->addCollectedItem(piece);
        }
    }
}

/// A level of the levels file played as the given type, some moves made, some goals collected and a score reached.
void showLevel(pf::Runtime& runtime, int id, std::string_view type, std::vector<std::pair<int, int>> collected,
               int movesMade, int score)
{
    hd::Connection::initFromJSONs();
    // The player has come far enough for the pick and the locust, holds three picks and no locust.
    hd::Main::player().setLevel(7);
    hd::UserBoosters::clear();
    hd::UserBoosters::addBooster("2", 3);
    hd::GamePanel::top = {};
    hd::BubbleMain& session = startLevel(runtime, id);
    if (session.gdata()->type != type) {
        throw std::runtime_error("level " + std::to_string(id) + " is no " + std::string(type) + " level");
    }
    if (session.gdata()->isType(hd::Game::ON_TIME)) {
        // The player has started the clock, and as many seconds have run as the moves given: the timed start
        // stands before the level only until then.
        runtime.advanceFrames(DIALOG_SETTLE_FRAMES);
        hd::StartLevelOnTime::getInstance()->start();
        runtime.advanceFrames(DIALOG_SETTLE_FRAMES);
        session.gdata()->setTimeLeft(std::max(1, session.gdata()->timeLimit - movesMade));
    }
    // Some moves made, never all of them: the level goes on.
    session.gdata()->moves = std::max(0, std::min(movesMade, session.gdata()->maxMoves - 3));
    collectGoals(collected);
    session.gdata()->setScore(score);
    hd::Display::dispEvent(hd::GuiEvent::UPDATE_MOVES);
    hd::Display::dispEvent(hd::GuiEvent::UPDATE_SCORE);
    runtime.advanceFrames(LEVEL_SETTLE_FRAMES);
}

void startShopPlayer(pf::Runtime& runtime)
{
    startToTitle(runtime);
    runtime.advanceFrames(TITLE_SETTLE_FRAMES);
    hd::User::player().setLevel(7);
    hd::User::player().setCoins(100);
    hd::UserBoosters::setList(hd::Json::array({hd::Json{{"booster_id", "2"}, {"count", "2"}}}));
}

const bool REGISTERED = [] {
    registerGalleryEntry({"HarrowdellLauncherMobile",
                          [](pf::Runtime& runtime) {
                              hd::AppLinks::forgetGame();
                              hd::Main::start(runtime);
                              advanceUntil(
                                  runtime, [&] { return launcherShown(runtime); }, LAUNCHER_FRAMES,
                                  "the launch screen");
                          },
                          LAUNCH_SETTLE_FRAMES});
    registerGalleryEntry({"MenuPanel", startToTitle, TITLE_SETTLE_FRAMES});
    registerGalleryEntry({"CustomPopup",
                          [](pf::Runtime& runtime) {
                              startToTitle(runtime);
                              runtime.advanceFrames(TITLE_SETTLE_FRAMES);
                              hd::CustomPopup::getInstance()->showMessage(hd::LangManager::get("no_conn_label"));
                          },
                          DIALOG_SETTLE_FRAMES});
    registerGalleryEntry({"Map", [](pf::Runtime& runtime) { startToMap(runtime, 1); }, MAP_SETTLE_FRAMES});
    registerGalleryEntry({"MapMiddle",
                          [](pf::Runtime& runtime) {
                              startToMap(runtime, 40);
                              // Offline the network's lists, read at start, come back empty: the friends come after.
                              addFriends({{"11", 36}, {"12", 38}, {"13", 36}, {"14", 33}});
                              hd::Map::getInstance()->initAvatars(false);
                              // Each chip's photo fetches answer as the network would: the faces stand in the
                              // picture loader already, and the fetches to the sample host never arrive.
                              const pf::Bitmap arrived(1, 1);
                              for (const pf::Ref<hd::Chip3d>& chip : hd::Map::getInstance()->friendsIcon()) {
                                  const int shown =
                                      std::min(static_cast<int>(chip->friends().size()), hd::Chip3d::MAX_PICTURES);
                                  while (chip->fid < shown) {
                                      chip->onFriend(&arrived);
                                  }
                              }
                          },
                          MAP_SETTLE_FRAMES});
    // The road blocks that the map leaves out, built on request over the top of the third location.
    registerGalleryEntry({"MapRoadBlock",
                          [](pf::Runtime& runtime) {
                              startToMap(runtime, 45);
                              hd::Map::getInstance()->buildUnlockerPoints();
                          },
                          MAP_SETTLE_FRAMES});
    registerGalleryEntry({"BubbleMain", [](pf::Runtime& runtime) { startLevel(runtime, 2); }, DIALOG_SETTLE_FRAMES});
    // A board with two baskets and a cherry bomb.
    registerGalleryEntry(
        {"BubbleMain.baskets", [](pf::Runtime& runtime) { startLevel(runtime, 60); }, DIALOG_SETTLE_FRAMES});
    // The periodic sale offer, which nothing in the game starts, shown over a level of a player who holds no booster.
    registerGalleryEntry({"BubbleMain.saleOffer",
                          [](pf::Runtime& runtime) {
                              startLevel(runtime, 14);
                              hd::Main::player().setLevel(14);
                              hd::BubbleField::getInstance()->suggest().showSeedsOffer();
                          },
                          DIALOG_SETTLE_FRAMES});
    registerGalleryEntry({"SettingsPanelMobile",
                          [](pf::Runtime& runtime) {
                              startToTitle(runtime);
                              runtime.advanceFrames(TITLE_SETTLE_FRAMES);
                              hd::Main::settingsPanelInstance->show();
                          },
                          DIALOG_SETTLE_FRAMES});
    registerGalleryEntry({"MainPanelMobile",
                          [](pf::Runtime& runtime) {
                              startToMapPanel(runtime);
                              waitingPlayer();
                              endFirstMapLesson(runtime);
                          },
                          PANEL_SETTLE_FRAMES});
    registerGalleryEntry({"MainPanelMobile.settings",
                          [](pf::Runtime& runtime) {
                              startToMapPanel(runtime);
                              waitingPlayer();
                              endFirstMapLesson(runtime);
                              hd::Main::settingsPanelInstance->show();
                          },
                          DIALOG_SETTLE_FRAMES});
    registerGalleryEntry({"MainPanel",
                          [](pf::Runtime& runtime) {
                              startToMapPanel(runtime);
                              runtime.advanceFrames(PANEL_SETTLE_FRAMES);
                              // The wider panel stands where the phone's would, with no lesson over it.
                              if (hd::HelperQX::exists()) {
                                  hd::HelperQX::getInstance().destroyHelper(true);
                              }
                              if (pf::Ref<hd::MainPanel> phone = hd::MainPanel::instance()) {
                                  phone->setVisible(false);
                              }
                              auto wide = pf::make<hd::MainPanel>();
                              hd::Root3d::instance().addChildAt(wide, 1);
                              waitingPlayer();
                          },
                          PANEL_SETTLE_FRAMES});
    registerGalleryEntry({"BottomPanel",
                          [](pf::Runtime& runtime) {
                              startToMapPanel(runtime);
                              runtime.advanceFrames(PANEL_SETTLE_FRAMES);
                              galleryFriends();
                              hd::MainPanel::instance()->setVisible(false);
                              // The bar alone, without the first map lesson's dark layer over it.
                              if (hd::HelperQX::exists()) {
                                  hd::HelperQX::getInstance().destroyHelper(true);
                              }
                              auto bar = pf::make<hd::BottomPanel>();
                              hd::Root3d::instance().addChild(bar);
                              bar->setScale(std::min(1.0, hd::Dim::W_S / bar->width()));
                              bar->onResize();
                          },
                          DIALOG_SETTLE_FRAMES});
    registerGalleryEntry({"HelperQX",
                          [](pf::Runtime& runtime) {
                              startToMapPanel(runtime);
                              runtime.advanceFrames(PANEL_SETTLE_FRAMES);
                              // A one-step hint over the map panel's shop button, with its continue button, in
                              // place of the first map lesson, whose arrow would stay.
                              auto panel = std::dynamic_pointer_cast<hd::MainPanelMobile>(hd::MainPanel::instance());
                              if (hd::HelperQX::exists()) {
                                  hd::HelperQX::getInstance().destroyHelper(true);
                              }
                              hd::HelperQX::getInstance().onSelectLevelDialogBooster(
                                  std::static_pointer_cast<pf::DisplayObject>(panel->btnShop()));
                          },
                          PANEL_SETTLE_FRAMES});
    // Level 1's second lesson step, over the goals at the top, after the first taught swap; and level 3's lesson of
    // the pick, for a player who holds one.
    registerGalleryEntry(
        {"HelperQX.lesson1", [](pf::Runtime& runtime) { showLesson(runtime, 1, 2); }, LESSON_SETTLE_FRAMES});
    registerGalleryEntry(
        {"HelperQX.lesson3", [](pf::Runtime& runtime) { showLesson(runtime, 3, 1); }, LESSON_SETTLE_FRAMES});
    // The first-map lesson as a new player meets it: its hole and arrow over level 1's button on the map.
    registerGalleryEntry({"HelperQX.map",
                          [](pf::Runtime& runtime) {
                              startToMap(runtime, 1);
                              advanceUntil(
                                  runtime, [] { return hd::HelperQX::exists(); }, MAP_FRAMES, "the map lesson");
                          },
                          MAP_SETTLE_FRAMES});
    // The level screen of each type: three peppers and five watermelons' worth of goals part collected, a few
    // moves made; on the boss level the boss is a third down.
    registerGalleryEntry({"GamePanel-move",
                          [](pf::Runtime& runtime) {
                              showLevel(runtime, 2, "move", {{1, 5}, {5, 9}}, 12, 47);
                          },
                          LEVEL_SETTLE_FRAMES});
    registerGalleryEntry({"GamePanel-time",
                          [](pf::Runtime& runtime) {
                              showLevel(runtime, 21, "time", {{2, 7}}, 9, 14);
                          },
                          LEVEL_SETTLE_FRAMES});
    registerGalleryEntry({"GamePanel-ingrid", [](pf::Runtime& runtime) { showLevel(runtime, 20, "ingrid", {}, 3, 0); },
                          LEVEL_SETTLE_FRAMES});
    registerGalleryEntry({"GamePanel-boss",
                          [](pf::Runtime& runtime) {
                              showLevel(runtime, 10, "boss", {{1, 8}, {3, 3}}, 6, 30);
                          },
                          LEVEL_SETTLE_FRAMES * 4});
    // Hero mode: the banner halfway through its stay, over the level whose frame has begun to glow.
    registerGalleryEntry({"MegaHarvesterPanelMobile",
                          [](pf::Runtime& runtime) {
                              showLevel(runtime, 2, "move", {{1, 12}, {5, 12}}, 14, 100);
                              hd::BubbleMain::megaHarvester = true;
                              hd::Display::dispEvent(hd::GuiEvent::UI_UPDATE_DIALOG);
                              runtime.advanceFrames(40);
                              hd::BubbleMain::megaHarvester = false;
                              hd::MegaHarvesterPanel::getInstance()->show();
                          },
                          LEVEL_SETTLE_FRAMES * 2});
    // The closing run a second and a half in, the pieces dropping behind the cook.
    registerGalleryEntry({"CookCollectsVegetables",
                          [](pf::Runtime& runtime) {
                              showLevel(runtime, 2, "move", {{1, 12}, {5, 12}}, 16, 110);
                              hd::CookCollectsVegetables::getInstance().show();
                          },
                          15 + 45});
    // The shop's windows, on the title screen of a player at level 7 with 100 gold and two picks in stock: the
    // pick and the locust are open, the later boosters and the amulets locked.
    registerGalleryEntry({"ShopDialogMobile",
                          [](pf::Runtime& runtime) {
                              startShopPlayer(runtime);
                              hd::ShopDialog::getInstance()->show();
                          },
                          DIALOG_SETTLE_FRAMES});
    registerGalleryEntry({"ShopDialog",
                          [](pf::Runtime& runtime) {
                              startShopPlayer(runtime);
                              pf::make<hd::ShopDialog>()->show();
                          },
                          DIALOG_SETTLE_FRAMES});
    // The lives that ran out: from level 17 the amulet of life is the best offer beside the refill.
    for (const auto& [name, level] : {std::pair{"NoMoreLivesDialog", 17}, std::pair{"NoMoreLivesDialog.early", 16}}) {
        registerGalleryEntry({name,
                              [level](pf::Runtime& runtime) {
                                  startShopPlayer(runtime);
                                  hd::User::player().setLevel(level);
                                  hd::User::player().max_life = 5;
                                  hd::User::player().setLife(0);
                                  hd::NoMoreLivesDialog::getInstance()->showAndStart(std::to_string(level));
                              },
                              DIALOG_SETTLE_FRAMES});
    }
    // The results with the friends' top list of the level beside or under them.
    registerGalleryEntry({"LevelCompletedResultsDialog.friends",
                          [](pf::Runtime& runtime) {
                              // The level won with both goals met and a few moves left.
                              showLevel(runtime, 2, "move", {{1, 12}, {5, 12}}, 12, 130);
                              hd::BubbleMain& session = *hd::BubbleMain::getInstance();
                              hd::ZelSocApi::network = "vkm";
                              addFriends({{"11", 5}, {"12", 3}, {"13", 7}, {"14", 4}});
                              // The player's own row shows the network profile's name and photo.
                              auto me = std::make_shared<hd::SocApiUser>();
                              me->network_id = hd::User::player().user_id;
                              me->first_name = "Ксюша";
                              me->setPhoto(scenes::samplePhoto(me->network_id, me->first_name));
                              hd::User::player().socData = me;
                              hd::FriendsAppList::setTopScoresForLevel(
                                  2, hd::Json::array({hd::Json{{"user_id", "11"}, {"score", 140}},
                                                      hd::Json{{"user_id", "12"}, {"score", 60}},
                                                      hd::Json{{"user_id", "13"}, {"score", 95}},
                                                      hd::Json{{"user_id", "14"}, {"score", 120}}}));
                              session.gdata()->setScore(130);
                              auto results = hd::LevelCompletedResultsDialog::getInstance();
                              results->showAtEnd(0, session.gdata());
                              // The stars fill in as the player sees them once the dialog has dropped in.
                              runtime.advanceFrames(DIALOG_SETTLE_FRAMES);
                              results->showStarProgress();
                          },
                          DIALOG_SETTLE_FRAMES + 40});
    registerGalleryEntry({"PurchaseProofPopUpMobile",
                          [](pf::Runtime& runtime) {
                              startShopPlayer(runtime);
                              hd::PurchaseProofPopUp::instance()->proof(
                                  hd::ShopListItems::getInstance().getBoosterById(hd::ShopListItems::BOOST_PICK));
                          },
                          DIALOG_SETTLE_FRAMES});
    registerGalleryEntry({"BuySeedsDialogMobile",
                          [](pf::Runtime& runtime) {
                              startShopPlayer(runtime);
                              hd::BuySeedsPopup::instance()->show();
                          },
                          DIALOG_SETTLE_FRAMES});
    // Packs that come with a booster carry its icon at the foot of their picture.
    registerGalleryEntry({"BuySeedsDialogMobileBooster",
                          [](pf::Runtime& runtime) {
                              startShopPlayer(runtime);
                              hd::Json packs = hd::Json::object();
                              const char* rows[][4] = {{"650", "13.99", "cassette_of_coins", "3"},
                                                       {"240", "5.99", "burse_of_coins", "2"},
                                                       {"30", "0.99", "handful_of_coins", nullptr}};
                              int key = 0;
                              for (const auto& row : rows) {
                                  hd::Json pack = {{"id", row[0]},  {"price", row[1]}, {"count", row[0]},
                                                   {"bonus", "0"},  {"title", row[2]}, {"icon_name", row[2]},
                                                   {"action", "0"}, {"period", "0"}};
                                  if (row[3]) {
                                      pack["booster"] = {{"id", row[3]}, {"type", "booster"}};
                                  }
                                  packs[std::to_string(key++)] = pack;
                              }
                              hd::SeedPacksList::clear();
                              hd::SeedPacksList::initList(packs);
                              hd::BuySeedsPopup::instance()->show();
                          },
                          DIALOG_SETTLE_FRAMES});
    registerGalleryEntry({"ReturnGold",
                          [](pf::Runtime& runtime) {
                              startShopPlayer(runtime);
                              hd::Connection::refundMoneyAmount = 240;
                              hd::ReturnGoldPopup::instance()->show();
                          },
                          DIALOG_SETTLE_FRAMES});
    registerGalleryEntry(overTitle("SeeYouDialog", [] { hd::SeeYouDialog::getInstance()->show(); }));
    registerGalleryEntry(overTitle("UrgentUpdateDialog", [] { hd::UrgentUpdateDialog::getInstance()->showDialog(); }));
    registerGalleryEntry(overTitle("SyncDialog", [] {
        const pf::Ref<hd::SyncDialog>& dialog = hd::SyncDialog::getInstance();
        dialog->show();
        dialog->initDeviceInfo1(37, 12, 1450, "0");
        dialog->initDeviceInfo2(52, 4, 380, "1");
    }));
    registerGalleryEntry(overTitle("ErrorDialog", [] {
        hd::ErrorDialog::errorData = hd::ErrorDialog::Reply::parse(
            hd::Json{{"error_message", "Сервер на обслуживании. Загляни к нам чуть позже!"}});
        hd::ErrorDialog::showError();
    }));
    // Over the map of a player past the first lesson, whose pointer would otherwise cover the popup.
    registerGalleryEntry({"SubscriptionPopUp",
                          [](pf::Runtime& runtime) {
                              startToMap(runtime, 12);
                              hd::SubscriptionPopUp::instance()->proof(
                                  hd::ShopListItems::getInstance().getBoosterById("110"));
                          },
                          DIALOG_SETTLE_FRAMES});
    registerGalleryEntry(
        {"SubscriptionPopUp-offer",
         [](pf::Runtime& runtime) {
             startToMap(runtime, 12);
             // The first-purchase offer, as a catalogue with a "duration" would run it: 3 hours
             // left.
             auto item = std::make_shared<hd::Booster>(*hd::ShopListItems::getInstance().getBoosterById("110"));
             item->endFirstBuy = static_cast<double>(pf::Clock::instance().wallMilliseconds()) + 3 * 3600 * 1000.0 - 1;
             hd::SubscriptionPopUp::instance()->proof(item);
         },
         DIALOG_SETTLE_FRAMES});
    registerGalleryEntry(overTitle("SeedsSaleDialog", [] {
        // The shipped packs hold no first-purchase pack: the gallery lays one on top of them.
        hd::SeedPacksList::clear();
        hd::SeedPacksList::initList(hd::Json{{"0",
                                              {{"id", "300"},
                                               {"price", "1.99"},
                                               {"old_price", "5.99"},
                                               {"count", "300"},
                                               {"bonus", "0"},
                                               {"title", "chest_of_coins"},
                                               {"icon_name", "chest_of_coins"},
                                               {"action", "1"},
                                               {"period", "0"}}}});
        hd::ZelSocApi::network = "okm";
        hd::SeedsSaleDialog::getInstance()->show();
    }));
    // The discounted pack over the level that ran out, its moves all spent or its clock run down.
    registerGalleryEntry({"PackLevelFailedLastChanceDialog",
                          [](pf::Runtime& runtime) {
                              hd::BubbleMain& session = startLevel(runtime, 43);
                              // Most of the goals met, as the offer's "the goal is close" says.
                              collectGoals({{2, 13}, {10, 2}});
                              session.gdata()->moves = session.gdata()->maxMoves;
                              hd::Display::dispEvent(hd::GuiEvent::UPDATE_MOVES);
                              hd::PackLevelFailedLastChanceDialog::Links::hasCherryBomb = [] { return true; };
                              hd::PackLevelFailedLastChanceDialog::instance()->showResults(0, 43, "move", 50);
                          },
                          DIALOG_SETTLE_FRAMES});
    registerGalleryEntry({"PackLevelFailedLastChanceDialog-time",
                          [](pf::Runtime& runtime) {
                              hd::BubbleMain& session = startLevel(runtime, 44);
                              runtime.advanceFrames(DIALOG_SETTLE_FRAMES);
                              hd::StartLevelOnTime::getInstance()->start();
                              runtime.advanceFrames(DIALOG_SETTLE_FRAMES);
                              collectGoals({{3, 22}, {4, 19}});
                              session.gdata()->setTimeLeft(0);
                              hd::Display::dispEvent(hd::GuiEvent::UPDATE_TIME);
                              hd::PackLevelFailedLastChanceDialog::Links::hasCherryBomb = nullptr;
                              hd::PackLevelFailedLastChanceDialog::instance()->showResults(0, 44, "time", 40);
                          },
                          DIALOG_SETTLE_FRAMES});
    registerGalleryEntry(overTitle("ActionDialog", [] {
        // A sale is offered only with goods that the player's level has opened.
        hd::User::player().setLevel(12);
        hd::SaleAction sale;
        sale.end_date = static_cast<std::int64_t>(hd::Timestamp::time()) + 2 * 3600 + 59 * 60 + 59;
        for (const char* id : {"2", "3", "5"}) {
            sale.boosters.push_back(*hd::ShopListItems::getInstance().getBoosterById(id));
        }
        hd::ActionDialog::create(sale)->show();
    }));
    // The gold-pack kind: a pack sold through the store with a booster that comes free.
    registerGalleryEntry(overTitle("ActionDialogSeeds", [] {
        hd::ZelSocApi::network = "okm";
        hd::SeedPack pack;
        pack.id = "240";
        pack.price = "5.99";
        pack.count = 240;
        pack.title = "burse_of_coins";
        pack.icon_name = "burse_of_coins";
        pack.period = true;
        pack.discount = 30;
        pack.booster = *hd::ShopListItems::getInstance().getBoosterById("3");
        pack.end_date = static_cast<std::int64_t>(hd::Timestamp::time()) + 5 * 3600 + 20 * 60;
        hd::ActionDialog::createActionSeeds(pack)->show();
    }));
    return true;
}();

} // namespace

namespace scenes {

void startToTitle(pf::Runtime& runtime)
{
    devtool::startToTitle(runtime);
}

void startToMap(pf::Runtime& runtime, int level)
{
    devtool::startToMap(runtime, level);
}

hd::BubbleMain& startLevel(pf::Runtime& runtime, int level)
{
    return devtool::startLevel(runtime, level);
}

void collectGoals(const std::vector<std::pair<int, int>>& collected)
{
    devtool::collectGoals(collected);
}

} // namespace scenes

} // namespace devtool
