// Opening a level from the map and coming back to it: the tap on a level or on the player's avatar, the request of
// the level's top list, the map update after the player's level changed, the avatar's walk, the shines and pulse, and
// the avatar's picture.

#include "ui/Map.h"

#include "Display.h"
#include "Main.h"
#include "data/Game.h"
#include "data/LocationList.h"
#include "data/User.h"
#include "data/Userlevels.h"
#include "managers/StartWindowsManager.h"
#include "modules/Root3dAsset.h"
#include "net/Connection.h"
#include "net/PhotoSO.h"
#include "statistics/VexiloApiWrapperMobile.h"
#include "ui/MobileAvaLoader.h"
#include "ui/dialogs/Dialog.h"
#include "ui/dialogs/level/LevelCompletedResultsDialog.h"
#include "ui/dialogs/level/NoMoreLivesDialog.h"
#include "ui/map/MapAnimatorQX.h"
#include "ui/map/MapLevel.h"
#include "ui/panels/LevelLoadingPanel.h"
#include "ui/panels/MainPanelMobile.h"
#include "ui/tutorial/HelperQX.h"
#include "utils/Dim.h"
#include "utils/DimensionManager.h"
#include "utils/JsonRead.h"
#include "utils/Log.h"
#include "utils/MSound.h"
#include "utils/SoundManager.h"
#include "utils/TimeoutUtil.h"

#include "platform/core/Event.h"
#include "platform/core/Timer.h"
#include "platform/display/Image.h"
#include "platform/display/Juggler.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "platform/display/TouchEvent.h"
#include "platform/display/Transitions.h"
#include "platform/display/Tween.h"
#include "platform/vector/BitmapCanvas.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace hd {

namespace {

// The name under which makeShine asks the map atlas for its frames; the clip under a pressed
// button and the one on the player's current level both come from it.
constexpr std::string_view SHINE = "location_shine";
constexpr double SHINE_FPS = 20;
constexpr double TOUCH_SHINE_SECONDS = 0.4;
constexpr double CURRENT_SHINE_SECONDS = 0.6;
constexpr std::string_view ME = "me";
constexpr std::string_view BORDER = "border_avatar_me";
constexpr int AVATAR_CANVAS = 80;
constexpr int AVATAR_SQUARE = 50;
constexpr int AVATAR_MARGIN = 15;
// The 80-unit canvas starts at 80 / 20 = 4 units, and rebuildAvatar then grows it to full size.
constexpr double AVATAR_START_SCALE = 1.0 / 20;
// -50 / 2.0 - 7 gives -32: the picture is centred on the chip's origin, so its square begins at
// -25 and the border's corner lies 7 units further out.
constexpr double BORDER_OFFSET = -AVATAR_SQUARE / 2.0 - 7;
constexpr double BORDER_SCALE = 0.95;
constexpr double HOLDER_SCALE = 0.7;
constexpr double AVATAR_GROW_SECONDS = 0.2;
// Lifts the avatar above the button's top edge. meGo and startWalk both use it, so a jump and a
// walk aim at the same spot.
constexpr double AVATAR_RISE = 35;

pf::Ref<pf::TextureAtlas> mapAtlas()
{
    return Root3dAsset::getAtlas(Root3dAsset::ATLAS_MAP);
}

// The clip is not on a juggler yet: the caller adds it to one, or its frames stand still. It takes
// no touches, so a press on it still belongs to the button underneath. Without the atlas it is
// built from an empty frame list.
pf::Ref<pf::MovieClip> makeShine()
{
    pf::Ref<pf::TextureAtlas> atlas = mapAtlas();
    std::vector<pf::Ref<pf::Texture>> frames = atlas ? atlas->getTextures(SHINE) : std::vector<pf::Ref<pf::Texture>>{};
    auto clip = pf::make<pf::MovieClip>(frames, SHINE_FPS);
    clip->setTouchable(false);
    return clip;
}

/// The pending state of one level request: whether the reply is to open a dialog.
struct LevelRequest {
    // True from the sending of the request until its reply or its early end; the guard timer acts
    // only while it is set.
    bool running = false;
    // Set by levelDialogComing before the reply's callback runs; the callback reads it to tell a
    // request that opened a dialog from one that came to nothing.
    bool dialogComing = false;
    // Set only by startLevelInfo, which shows the full panel, so that levelRequestEnded knows to
    // hide that one too.
    bool curtain = false;
    // Started by showLevelInfo alone; a request from startLevelInfo leaves it null, which is why
    // it is tested before each stop.
    pf::Ref<pf::Timer> guard;
};

// One state serves the whole process, so a new request overwrites the one before it, whichever map
// sent it.
LevelRequest& request()
{
    static LevelRequest state;
    return state;
}

/// The player's picture on a transparent 80 x 80 canvas, scaled to cover the 50 x 50 square 15 in from the corner.
pf::Bitmap avatarCanvas(const pf::Bitmap& picture)
{
    // The larger ratio is taken so that the shorter side fills the square. A 100 x 200 picture
    // gives max(0.5, 0.25) = 0.5, is drawn 50 x 100 at y = (50 - 100) / 2 = -25, and loses 25 at
    // the top and bottom. The floor of 1 keeps an empty side from dividing by zero.
    const double s = std::max(static_cast<double>(AVATAR_SQUARE) / std::max(1, picture.width()),
                              static_cast<double>(AVATAR_SQUARE) / std::max(1, picture.height()));
    // The picture goes through a canvas of the square's own size first, which cuts off the
    // overhang; drawn straight onto the larger canvas it would spill into the margin.
    pf::BitmapCanvas square(AVATAR_SQUARE, AVATAR_SQUARE);
    square.draw(picture, pf::Matrix{s, 0, 0, s, (AVATAR_SQUARE - picture.width() * s) / 2,
                                    (AVATAR_SQUARE - picture.height() * s) / 2});
    pf::BitmapCanvas canvas(AVATAR_CANVAS, AVATAR_CANVAS);
    canvas.draw(square.toBitmap(), pf::Matrix{1, 0, 0, 1, AVATAR_MARGIN, AVATAR_MARGIN});
    return canvas.toBitmap();
}

/// Puts a shine clip in the button's shine holder so that its middle lies on the middle of the plate.
void centreShine(pf::MovieClip& clip, const MapLevel& button)
{
    // The holder's own offset is taken off first, then half the difference in size is applied. For
    // a plate 100 wide and a clip 140 wide, x is 50 - 70 = -20 from the plate's left edge, so the
    // clip sticks out 20 on each side.
    clip.setPosition(-MapLevel::SHINE_DX + button.drawnWidth() / 2 - clip.width() / 2,
                     -MapLevel::SHINE_DY + button.drawnHeight() / 2 - clip.height() / 2);
}

} // namespace

// Handles the tap on an ordinary level. showLevelInfo makes its own checks and may refuse, but the
// click sounds either way; only a tap dropped by the two tests above it stays silent.
void Map::onLevelTriggered(pf::Event& event)
{
    if (_dragBack) {
        return;
    }
    if (Display::getInstance().screen() != Display::MAP_SCREEN) {
        return;
    }
    auto* button = dynamic_cast<MapLevel*>(event.currentTarget());
    if (button) {
        showLevelInfo(button->name());
    }
    SoundManager::playSound(MSound::CLICK);
}

// Unlike onLevelTriggered this passes the button's id, not its name, and a level that is still
// closed answers with a hint on how to open it.
void Map::onHardcoreTriggered(pf::Event& event)
{
    auto* button = dynamic_cast<MapLevel*>(event.currentTarget());
    if (!button || _dragBack) {
        return;
    }
    if (button->isOpenLevel()) {
        showLevelInfo(button->id());
    } else {
        button->addHintToOpen();
    }
}

void Map::onUnlockerTriggered(pf::Event& event)
{
    auto* button = dynamic_cast<MapLevel*>(event.currentTarget());
    // A road block answers only while the player has not passed it: with numberLevel 21, a player
    // at level 20 goes on, and one at level 21 is turned away.
    if (!button || _dragBack || Main::player().level() > button->numberLevel() - 1) {
        return;
    }
    if (openRoadBlock) {
        // The id is a letter followed by the block's number, as roadBlockAfter builds it, so the
        // first character is skipped: "u3" gives 3.
        openRoadBlock(std::atoi(button->id().c_str() + 1));
    }
}

void Map::showHardcoreLevelInfo(const std::string& id, bool force)
{
    if (_mapLocked && !force) {
        return;
    }
    if (Main::player().life() <= 0) {
        NoMoreLivesDialog::getInstance()->showAndStart(id);
        return;
    }
    LevelLoadingPanel::getInstance().show();
}

// One clip is shared by all the level buttons. A press moves it into the touched button's holder
// and fades it in; the release fades it out and takes it off again.
void Map::onLevelTouch(pf::Event& event)
{
    if (_mapLocked) {
        return;
    }
    auto* button = dynamic_cast<MapLevel*>(event.currentTarget());
    if (!button || !button->enabled() || !button->shine()) {
        return;
    }
    auto& touches = static_cast<pf::TouchEvent&>(event);
    const pf::Touch* touch = touches.getTouch(button);
    // A finger has no hover: the shine answers a press, not a pointer passing over.
    if (!touch || touch->phase == pf::TouchPhase::Hover) {
        return;
    }
    if (touch->phase != pf::TouchPhase::Ended) {
        if (!_selectedLevelShine) {
            _selectedLevelShine = makeShine();
        }
        // A holder that already has a child is left alone. This keeps later phases of the same
        // touch from restarting the fade, and keeps a second shine off the current level's button.
        if (button->shine()->numChildren() > 0) {
            return;
        }
        button->shine()->addChild(_selectedLevelShine);
        centreShine(*_selectedLevelShine, *button);
        if (juggler()) {
            juggler()->add(_selectedLevelShine);
            // A fade-out left from an earlier release must go first, or it would pull the alpha
            // down against the new fade-in and then remove the clip.
            juggler()->removeTweens(_selectedLevelShine.get());
            _selectedLevelShine->setAlpha(0);
            juggler()->tween(_selectedLevelShine, TOUCH_SHINE_SECONDS, {{"alpha", 1.0}});
        }
        return;
    }
    if (!_selectedLevelShine || !juggler()) {
        return;
    }
    // Remembered for the end of the fade, which removes the clip only if it still hangs in this
    // button's holder.
    _currentLevelWithShine = button;
    juggler()->tween(_selectedLevelShine, TOUCH_SHINE_SECONDS, {{"alpha", 0.0}}, pf::Transitions::LINEAR, 0,
                     pf::weak(this, [](Map& map) {
                         if (!map._selectedLevelShine) {
                             return;
                         }
                         if (juggler()) {
                             juggler()->removeTweens(map._selectedLevelShine.get());
                             juggler()->remove(map._selectedLevelShine.get());
                         }
                         if (map._currentLevelWithShine && map._currentLevelWithShine->shine() &&
                             map._selectedLevelShine->parent() == map._currentLevelWithShine->shine().get()) {
                             map._selectedLevelShine->removeFromParent();
                         }
                     }));
}

// Acts on the press, not on the release. _mePosLevel is where the avatar stands or is heading: at
// a road block the press opens the block, elsewhere the level.
void Map::onMyChipTouch(pf::Event& event)
{
    if (_mapLocked || !_mePosLevel) {
        return;
    }
    auto& touches = static_cast<pf::TouchEvent&>(event);
    if (!touches.getTouch(_mapMyChip.get(), pf::TouchPhase::Began)) {
        return;
    }
    SoundManager::playSound(MSound::CLICK);
    if (_mePosLevel->unlocker()) {
        openRoadBlockAt(*_mePosLevel);
        return;
    }
    showLevelInfo(_mePosLevel->name());
}

// Finds the road block that stands right after the given level, or null. unlockersList holds the
// levels and the place in it gives the id: with {20, 40}, level 40 is found at k = 2 and the
// button "u2" is looked up by id, so the order of _unlockers does not matter.
MapLevel* Map::roadBlockAfter(int level) const
{
    for (std::size_t k = 1; k <= unlockersList.size() && k <= _unlockers.size(); ++k) {
        if (unlockersList[k - 1] != level) {
            continue;
        }
        // Without a record of the level no block is given, and mapOpen then sends the avatar to
        // the level's own button.
        if (!Userlevels::getLevelById(level)) {
            return nullptr;
        }
        const std::string id = "u" + std::to_string(k);
        for (const pf::Ref<MapLevel>& block : _unlockers) {
            if (block->id() == id) {
                return block.get();
            }
        }
    }
    return nullptr;
}

void Map::openRoadBlockAt(const MapLevel& unlocker)
{
    if (openRoadBlock) {
        openRoadBlock(std::atoi(unlocker.id().c_str() + 1));
    }
}

// Checks whether a level may be opened, then requests its top list. force passes only the map
// lock; the screen, the lives and the test for a level already being shown still apply.
void Map::showLevelInfo(const std::string& levelId, bool force)
{
    if (_mapLocked && !force) {
        return;
    }
    if (Display::getInstance().screen() != Display::MAP_SCREEN) {
        return;
    }
    // Tested before IS_LEVEL_INFO_SHOWN is set, so running out of lives leaves no flag behind that
    // would block the next tap.
    if (Main::player().life() <= 0) {
        NoMoreLivesDialog::getInstance()->showAndStart(levelId);
        return;
    }
    if (IS_LEVEL_INFO_SHOWN || MainPanelMobile::isShowingPopup) {
        return;
    }
    // Blocks a second request while this one runs. levelRequestEnded clears it when no dialog
    // comes; a reply with a dialog on the way leaves it set.
    IS_LEVEL_INFO_SHOWN = true;
    LevelLoadingPanel::getInstance().showWithoutCook();
    LevelRequest& pending = request();
    // Clears what the last request left. An old dialogComing would make the reply below believe
    // that a dialog is opening, and the overlay would stay.
    pending = LevelRequest{};
    pending.running = true;
    pending.guard = pf::Timer::after(LevelLoadingPanel::WATCHDOG_MS, pf::weak(this, [](Map& map) {
                                         // No answer in time: the overlay's watchdog has given the touches back; the
                                         // map takes the next tap again.
                                         if (request().running && !request().dialogComing) {
                                             map.levelRequestEnded();
                                         }
                                     }));
    // Whoever opens the dialog must call levelDialogComing before this callback runs, otherwise
    // the request counts as fruitless and the overlay is taken away.
    Connection::loadLevelTopResults(levelId, pf::weak(this, [](Map& map) {
                                        if (!request().dialogComing) {
                                            map.levelRequestEnded();
                                        }
                                        request().running = false;
                                    }));

    long long number = 0;
    // An id that is not a number leaves level at 0 for the lookups below; the request above has
    // used the text itself.
    const int level = JsonRead::idNumber(levelId, number) ? static_cast<int>(number) : 0;
    const int location = LocationList::getInstance().levelOfLocation(level);
    // Only one blurred background is kept. The old one is unloaded first, and the index is changed
    // so that the next level of the same location skips the reload.
    if (location != Root3dAsset::mapBlurIndex) {
        Root3dAsset::unloadRes_BLUR();
        Root3dAsset::mapBlurIndex = location;
        // The result is dropped on purpose: the call is made to have the atlas loaded before the
        // dialog needs it, as with the boss atlas below.
        Root3dAsset::getAtlas(std::string(Root3dAsset::TEXTURE_MAP_) + std::to_string(location) + "_blur");
    }
    if (std::shared_ptr<Json> record = Game::getLevelById(level);
        record && JsonRead::textAt(*record, "type") == "boss") {
        Root3dAsset::getAtlas(Root3dAsset::ATLAS_BOSS);
    }
    VexiloApiWrapperMobile::instance().trackEvent("levelopen/" + levelId);
}

// Requests the top list behind the full loading panel. It does not check the lock, the screen or
// the lives, nor set IS_LEVEL_INFO_SHOWN, so those matters rest with the caller.
void Map::startLevelInfo(const std::string& levelId, bool hardcore)
{
    LevelLoadingPanel::getInstance().show();
    LevelRequest& pending = request();
    pending = LevelRequest{};
    pending.running = true;
    pending.curtain = true;
    auto answered = pf::weak(this, [](Map& map) {
        if (!request().dialogComing) {
            map.levelRequestEnded();
        } else {
            // The dialog waits for the curtain to go.
            LevelLoadingPanel::getInstance().hide();
        }
        request().running = false;
    });
    long long number = 0;
    // The order matters: idNumber fills number before the button is looked up by it. If the id is
    // not a number or has no hardcore button, the ordinary top list is requested instead.
    if (hardcore && JsonRead::idNumber(levelId, number) && getMapLevelHardcoreFromID(static_cast<int>(number))) {
        Connection::loadHardcoreLevelTopResults(levelId, answered);
        return;
    }
    Connection::loadLevelTopResults(levelId, answered);
}

// Marks the running request as successful. It also stops the guard, which would otherwise still
// fire, though it would find dialogComing set and do nothing.
void Map::levelDialogComing()
{
    request().dialogComing = true;
    if (request().guard) {
        request().guard->stop();
    }
}

// Gives the map back after a request without a dialog. The reply and the guard timer can both lead
// here, so each step tests what is still shown or running before undoing it.
void Map::levelRequestEnded()
{
    LevelRequest& pending = request();
    if (pending.guard) {
        pending.guard->stop();
    }
    Log::add("Map: the level request ended without a dialog");
    IS_LEVEL_INFO_SHOWN = false;
    LevelLoadingPanel& panel = LevelLoadingPanel::getInstance();
    if (LevelLoadingPanel::shownWithoutCook) {
        panel.hideWithoutCook();
    }
    if (pending.curtain) {
        panel.hide();
    }
    pending.running = false;
    pending.curtain = false;
}

// Brings the map in line with the player's level, using oldl as the level it last knew. The avatar
// moves only if the two differ or a walk has to be repeated, and not while the results dialog is
// up.
void Map::updateMap(bool jump)
{
    updateClouds(false);
    Log::add("oldl " + std::to_string(oldl));
    const int level = Main::player().level();
    Log::add("Main.player.level " + std::to_string(level));
    if (!LevelCompletedResultsDialog::isOnScreen && (level != oldl || _walkAgain)) {
        _walkAgain = false;
        LocationList& locations = LocationList::getInstance();
        // Compares with the old level, so oldl may be overwritten only further down. Animations
        // are dropped only when the new level lies in another location.
        if (locations.levelOfLocation(level) != locations.levelOfLocation(oldl)) {
            MapAnimatorQX::deleteAllAnimation();
        }
        mapOpen(jump);
        setNewStatusLevels(jump);
    }
    oldl = level;
    // A frozen map is drawn from a flattened copy, so the changes above stay invisible until the
    // copy is taken again.
    if (freeze) {
        unflatten();
        flatten();
    }
}

void Map::setNewStatusLevels(bool instant)
{
    const int player = Main::player().level();
    for (std::size_t i = 0; i < _levels.size(); ++i) {
        // Buttons are stored in level order from zero, so _levels[0] is level 1. With the player
        // at level 5, the entries 0 to 4 are enabled and entry 4 gets the shine.
        const int n = static_cast<int>(i) + 1;
        MapLevel& button = *_levels[i];
        button.setEnabled(n <= player);
        if (n == player) {
            addlvlShineToCurrentLevel(&button);
        }
        // Only buttons within the active range are redrawn; those outside it have just their
        // enabled state changed.
        if (n >= _minActiveLevel && n <= _maxActiveLevel) {
            button.update(instant);
        }
    }
    // The icons are a flattened copy as well and would keep showing the old state.
    if (_lvlIcons) {
        _lvlIcons->unflatten();
        _lvlIcons->flatten();
    }
}

// Sends the avatar to the player's level and scrolls the map there. If the level has no button,
// nothing moves.
void Map::mapOpen(bool jump)
{
    Log::add(std::string("mapOpen: ") + (jump ? "true" : "false"));
    MapLevel* button = getMapLevelByID(Main::player().level());
    if (!button) {
        return;
    }
    // At a locked location's end the avatar goes on to the road block that bars the way.
    MapLevel* block = roadBlockAfter(Main::player().level());
    meGo(block != nullptr ? block : button, jump);
    // The pulse and the scrolling stay with the level's own button even when the avatar goes on to
    // a road block.
    _levelPulseContainer->setPosition(button->x() + button->drawnWidth() / 2,
                                      button->y() + button->drawnHeight() / 2 + 2);
    // The position comes as y first, then x, and mapGo takes it in the same order.
    const auto [ty, tx] = getLevelPosition(std::to_string(Main::player().level()));
    const int d = Dim::orientation == DimensionManager::LANDSCAPE ? LANDSCAPE_SHIFT : 0;
    mapGo(ty, tx + d, jump);
}

// Places the avatar at once, or locks the map and lets startWalk move it after a delay.
// _mePosLevel already names the goal before the walk starts; the lock keeps onMyChipTouch from
// using it on the way.
void Map::meGo(MapLevel* button, bool jump)
{
    if (jump) {
        // A walk still waiting for its delay must be stopped too, or it would set off after the
        // jump.
        if (_walkTimer) {
            _walkTimer->stop();
            _walkTimer.reset();
        }
        pf::Juggler::main().removeTweens(_mapMyChip.get());
        if (_mapLocked || playerAvaIsMoving) {
            // A walk cut short by a jump never arrives: the map is given back here.
            _mapLocked = false;
            playerAvaIsMoving = false;
            if (!freeze) {
                setTouchable(true);
            }
            Dim::setAutoOrient(true);
        }
        // Above the middle of the button, in whole units: x 100.4 and a plate 60 wide give 100.4 +
        // 30 + 1 = 131.4, rounded to 131.
        _mapMyChip->setPosition(std::round(button->x() + button->drawnWidth() / 2 + 1),
                                std::round(button->y() - AVATAR_RISE));
        _mePosLevel = button;
    } else {
        _mapLocked = true;
        _newLevel = button;
        _mePosLevel = button;
        if (_walkTimer) {
            _walkTimer->stop();
        }
        _walkTimer = pf::Timer::after(WALK_DELAY_MS, pf::weak(this, &Map::startWalk));
    }
    _curLevel = button;
}

// Runs when the delay set by meGo is over. The map has been locked since then, so each way out
// must either start the tween, whose end unlocks it, or unlock it here.
void Map::startWalk()
{
    _walkTimer.reset();
    MapLevel* target = _newLevel;
    if (!target) {
        _mapLocked = false;
        return;
    }
    target->update();
    target->blink();
    playerAvaIsMoving = true;
    Dim::setAutoOrient(false);
    // Turns automatic rotation on again after a fixed number of frames, whether or not
    // onWalkComplete has done so.
    TimeoutUtil::timeout(ORIENT_HOLD_FRAMES, [] { Dim::setAutoOrient(true); });
    pf::Juggler::main().removeTweens(_mapMyChip.get());
    const double x = std::trunc(target->x() + target->drawnWidth() / 2 + 1);
    const double y = std::trunc(target->y() - AVATAR_RISE);
    pf::Juggler::main().tween(_mapMyChip, WALK_SECONDS, {{"x", x}, {"y", y}}, pf::Transitions::LINEAR, 0,
                              pf::weak(this, &Map::onWalkComplete));
    setTouchable(false);
}

// Unlocks the map, then picks one follow-up: waiting dialogs come first, then a road block, and
// last the player's level.
void Map::onWalkComplete()
{
    playerAvaIsMoving = false;
    _mapLocked = false;
    if (!freeze) {
        setTouchable(true);
    }
    Dim::setAutoOrient(true);
    TimeoutUtil::timeout(REMARK_FRAMES, this, [](Map& map) { map.setNewStatusLevels(); });
    if (!Dialog::queue().empty()) {
        // The dialogs' end runs the map update, which walks again and then opens the level.
        _walkAgain = true;
        Display::getInstance().setNeedUpdateMap(true);
        return;
    }
    if (_mePosLevel && _mePosLevel->unlocker()) {
        openRoadBlockAt(*_mePosLevel);
        return;
    }
    if (Main::player().level() != 1) {
        // When the flag is false it holds back one automatic opening and is then set again, so the
        // next walk opens the level. Level 1 is not opened by itself.
        if (_showLevelAfterAvaMoveComplete) {
            startCurrentLevel();
        } else {
            _showLevelAfterAvaMoveComplete = true;
        }
    }
}

void Map::startCurrentLevel()
{
    if (StartWindowsManager::instance().isPopupActive || HelperQX::onScreen || !Dialog::queue().empty()) {
        return;
    }
    showLevelInfo(std::to_string(Main::player().level()));
}

// Moves the single current-level shine to the given button and fades it in from zero, so calling
// it again restarts the fade.
void Map::addlvlShineToCurrentLevel(MapLevel* button)
{
    if (!button) {
        return;
    }
    if (!_currentShine) {
        _currentShine = makeShine();
    }
    // The holder may not exist before the button's first update, so one is asked for here; if
    // there is still none, the button goes without a shine.
    if (!button->shine()) {
        button->update();
    }
    if (!button->shine()) {
        return;
    }
    button->shine()->addChild(_currentShine);
    centreShine(*_currentShine, *button);
    if (juggler()) {
        juggler()->add(_currentShine);
        juggler()->removeTweens(_currentShine.get());
        _currentShine->setAlpha(0);
        juggler()->tween(_currentShine, CURRENT_SHINE_SECONDS, {{"alpha", 1.0}});
    }
}

void Map::loadMe(bool fromStore)
{
    // The loaders may answer later; a map gone by then takes no picture.
    auto onPicture = pf::weak(this, [](Map& map, const pf::Bitmap& picture) { map.onAvatarPicture(picture); });
    if (fromStore) {
        MobileAvaLoader::loadFromSO(onPicture);
    } else {
        MobileAvaLoader::loadAva(onPicture);
    }
}

// Takes each picture the loader delivers, the built-in one included, stores it and makes it the
// avatar. An empty picture leaves the present avatar alone.
void Map::onAvatarPicture(const pf::Bitmap& picture)
{
    if (picture.empty()) {
        return;
    }
    PhotoSO::savePhoto(picture);
    auto& textures = Root3dAsset::textures();
    // The old texture is released before its entry is replaced. The chip's image still uses it, so
    // rebuildAvatar has to follow in the same call.
    if (auto old = textures.find(ME); old != textures.end() && old->second) {
        old->second->dispose();
    }
    pf::Ref<pf::Texture> texture = pf::Texture::fromBitmap(avatarCanvas(picture));
    // After a lost display context the picture is drawn again from the stored one.
    texture->setRestoreAction([](pf::Texture& lost) {
        std::optional<pf::Bitmap> stored = PhotoSO::getPhoto();
        lost.uploadBitmap(avatarCanvas(stored ? *stored : MobileAvaLoader::defaultAvatar()));
    });
    textures[std::string(ME)] = texture;
    rebuildAvatar();
}

void Map::rebuildAvatar()
{
    auto& textures = Root3dAsset::textures();
    auto found = textures.find(ME);
    if (found == textures.end() || !found->second || !_mapMyChip) {
        return;
    }
    // The chip is emptied first, or each new picture would pile up on the old ones.
    _mapMyChip->removeChildren(0, -1, true);
    auto picture = pf::make<pf::Image>(found->second);
    // The pivot is taken at full size, before scaling, so the picture grows from its middle and
    // stays centred on the chip's origin.
    picture->setPivotX(picture->width() / 2);
    picture->setPivotY(picture->height() / 2);
    picture->setScale(AVATAR_START_SCALE);
    _mapMyChip->addChild(picture);
    pf::Ref<pf::TextureAtlas> atlas = mapAtlas();
    auto border = pf::make<pf::Image>(atlas ? atlas->getTexture(BORDER) : nullptr);
    border->setPosition(BORDER_OFFSET, BORDER_OFFSET);
    border->setScale(BORDER_SCALE * MapLevel::BUTTON_SCALE);
    _mapMyChip->addChild(border);
    _mapMyChip->setScale(HOLDER_SCALE);
    // A frozen map is drawn from its flattened copy, which would keep the picture as small as when the copy was
    // taken: the copy is taken again once the picture has grown.
    pf::Juggler::main().tween(picture, AVATAR_GROW_SECONDS, {{"scaleX", 1.0}, {"scaleY", 1.0}},
                              pf::Transitions::EASE_OUT_BACK, 0, pf::weak(this, [](Map& map) {
                                  if (freeze) {
                                      map.unflatten();
                                      map.flatten();
                                  }
                              }));
}

} // namespace hd
