/*
 * Runs the boss's counter-move as a chain of queued tweens. doBossActions updates the hit and miss
 * streaks, picks targets and has prepareShot queue a flight for each; doNextAction then releases
 * one flight, whose completion calls land, which comes back to doNextAction until the queue is
 * empty and the board is told to refill. The state is static and shared by all steps, with
 * _isAnimated set for the length of the chain. A generation number, raised by reset, cuts off
 * callbacks that outlive the counter-move they belong to.
 */
#include "games/bubble/mechanics/BossHitManager.h"

#include "data/Game.h"
#include "games/bubble/IBubbleCell.h"
#include "games/bubble/animations/mushroom/MushroomBlastCloud.h"
#include "games/bubble/animations/mushroom/MushroomBlastSpores.h"
#include "games/bubble/balls/BallImage.h"
#include "games/bubble/balls/BallType.h"
#include "games/bubble/balls/BaseBall.h"
#include "games/bubble/balls/cherryBomb/CherryBombBall.h"
#include "games/bubble/cells/BubbleCell.h"
#include "games/bubble/cells/SwampCell.h"
#include "games/bubble/mechanics/MechanicsBoard.h"
#include "games/bubble/mechanics/MechanicsLinks.h"
#include "modules/Root3dAsset.h"
#include "platform/core/Random.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/Image.h"
#include "platform/display/Juggler.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextureAtlas.h"
#include "platform/display/Tween.h"
#include "utils/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>

namespace hd {

namespace {

constexpr double CELL = IBubbleCell::CELL_SIZE;
constexpr double START_SCALE = 0.2;
constexpr double END_SCALE = 0.7;
constexpr double START_TURN = -std::numbers::pi / 4;
constexpr double CONTROL_Y = -50;
constexpr double FLIGHT_TIME = 0.8;
constexpr double GHOST_ALPHA = 0.6;
constexpr double GHOST_TIME = 2;
constexpr pf::Point BLAST_AT = {30, 20};
constexpr double BLAST_SCALE = 0.4;
constexpr double BLAST_ALPHA = 0.8;
constexpr double DARKEN_TIME = 0.7;
constexpr double DARKEN_ALPHA = 0.6;
constexpr pf::Point SPORES_OFFSET = {40, 30};
constexpr int STREAK_END = 4;
// The lower limits are exclusive and REMOVAL_UP_TO is inclusive: level 70 still gets the removal
// shot, leaves start at level 71, swamps at 101 and the choice between swamp and cherry bomb at
// 146.
constexpr int SWAMP_FROM = 100;
constexpr int CHERRY_FROM = 145;
constexpr int REMOVAL_UP_TO = 70;
constexpr int FLOWERS_FROM = 10;
constexpr int LEAVES_FROM = 70;

/// Counts resets, so that a shot still flying when the boss was reset lands on nothing.
unsigned& generation()
{
    static unsigned count = 0;
    return count;
}

Game* level()
{
    MechanicsBoard* board = MechanicsBoard::current();
    return board != nullptr ? board->game() : nullptr;
}

bool goalWants(int type)
{
    const Game* game = level();
    return game != nullptr && std::ranges::any_of(game->ingredientsForCompleteQuest,
                                                  [type](const auto& goal) { return goal.first == type; });
}

/// A picture of the main atlas, drawn at board units inside its holder.
pf::Ref<pf::Sprite> mainPicture(std::string_view prefix)
{
    pf::Ref<pf::TextureAtlas> atlas = Root3dAsset::getAtlas(Root3dAsset::ATLAS_CRYSTALS_MAIN);
    std::vector<pf::Ref<pf::Texture>> frames = atlas ? atlas->getTextures(prefix) : std::vector<pf::Ref<pf::Texture>>{};
    if (frames.empty()) {
        return nullptr;
    }
    // The atlas scale is undone on the inner image, which leaves the holder's own scale free for
    // the flight to animate from START_SCALE to END_SCALE.
    auto holder = pf::make<pf::Sprite>();
    auto image = pf::make<pf::Image>(frames.front());
    image->setScale(1 / BallImage::TEXTURE_SCALE_ATLAS_MAIN);
    holder->addChild(image);
    return holder;
}

// A null answer means that the art is not there or the type cannot be shot; prepareShot then
// queues nothing. It is also called for every ghost of the trail, so it must stay free of effects
// on the board.
pf::Ref<pf::DisplayObject> shotPicture(int type)
{
    switch (type) {
    case IBubbleCell::BLOCKED_FLOWER_3X:
        return mainPicture("transform_2/flower");
    case IBubbleCell::BLOCKED_LEAVES_3X:
        return mainPicture("leaves_3");
    case IBubbleCell::BLOCKED_SWAMP:
        return pf::make<SwampCell>();
    case IBubbleCell::OPEN: {
        pf::Ref<pf::TextureAtlas> atlas = Root3dAsset::getAtlas(Root3dAsset::ATLAS_PARTICLES);
        pf::Ref<pf::Texture> texture = atlas ? atlas->getTexture("mushroom/cloudOfMushroom") : nullptr;
        return texture ? pf::make<pf::Image>(texture) : nullptr;
    }
    default:
        if (BallType::isCherryBombType(type)) {
            // Only a picture: no bomb joins the board's count until the shot has landed.
            return mainPicture("CherryBomb_" + std::to_string(type - 80));
        }
        return nullptr;
    }
}

// A quadratic curve that starts at p0, ends at p2 and is pulled towards p1 without reaching it.
// Halfway, at u = 0.5, the weights are 0.25, 0.5 and 0.25.
pf::Point bezier(pf::Point p0, pf::Point p1, pf::Point p2, double u)
{
    const double a = (1 - u) * (1 - u);
    const double b = 2 * (1 - u) * u;
    const double c = u * u;
    return {a * p0.x + b * p1.x + c * p2.x, a * p0.y + b * p1.y + c * p2.y};
}

/// Each colour keeps 1 − p of itself and takes p / 10 of each of the other two.
pf::ColorMatrixFilter::Values darkening(double p)
{
    // At p = 0 this is the identity. At p = 0.5 a colour keeps 0.5 and takes 0.05 from each of the
    // others, so white falls to 0.6; the last row leaves alpha alone.
    const auto keep = static_cast<float>(1 - p);
    const auto mix = static_cast<float>(p / 10);
    return {keep, mix, mix, 0, 0, mix, keep, mix, 0, 0, mix, mix, keep, 0, 0, 0, 0, 0, 1, 0};
}

} // namespace

void BossHitManager::reset()
{
    _hitOnBoss = false;
    _hitCount = 0;
    _slipCount = 0;
    _shootCount = 0;
    _isAnimated = false;
    // These point at cells of the board being left, so the next doSpread must not find them.
    _flowerCell = nullptr;
    _leaveCell = nullptr;
    // Waiting shots are not on the juggler yet and would never complete, so their hidden pictures
    // are taken off the layer here. A shot already in flight has left the queue and removes its
    // own picture when it ends.
    for (const pf::Ref<pf::Tween>& shot : _animateQue) {
        if (pf::Ref<pf::INumericProperties> target = shot->target()) {
            if (auto picture = std::dynamic_pointer_cast<pf::DisplayObject>(target)) {
                picture->removeFromParent(true);
            }
        }
    }
    _animateQue.clear();
    ++generation();
}

std::size_t BossHitManager::queuedShots()
{
    return _animateQue.size();
}

bool BossHitManager::isBossMode()
{
    const Game* game = level();
    return game != nullptr && game->isType(Game::ON_BOSS);
}

bool BossHitManager::doBossActions()
{
    MechanicsBoard* board = MechanicsBoard::current();
    Game* game = level();
    const bool paused = MechanicsLinks::levelPaused && MechanicsLinks::levelPaused();
    const bool stopped =
        MechanicsLinks::levelStopped ? MechanicsLinks::levelStopped() : board != nullptr && board->isFinished();
    // The reset also drops the streaks and any queued shots, so a level that goes on after a pause
    // starts counting from zero.
    if (board == nullptr || game == nullptr || paused || stopped) {
        reset();
        return false;
    }
    // A second call during the counter-move must not count the same move again.
    if (_isAnimated) {
        return true;
    }
    _isAnimated = true;
    board->lockField();
    // The two streaks exclude each other: a hit clears the misses and a miss clears the hits.
    if (_hitOnBoss) {
        ++_hitCount;
        _slipCount = 0;
    } else {
        ++_slipCount;
        _hitCount = 0;
    }
    ++_shootCount;
    // Used up here, so the next move counts as a miss unless setHitOnBoss is called again.
    _hitOnBoss = false;
    const int number = game->level;
    if (_slipCount >= COUNT_SLIP_TO_ACTIONS && number > FLOWERS_FROM) {
        _flowerCell = doSpread(_flowerCell, IBubbleCell::BLOCKED_FLOWER_3X, IBubbleCell::BLOCKED_FLOWER_2X,
                               IBubbleCell::BLOCKED_FLOWER_1X);
    }
    // This shot needs no streak: on these levels every counter-move tries to remove one goal
    // piece.
    if (number > 0 && number <= REMOVAL_UP_TO) {
        shootAtTarget(IBubbleCell::OPEN);
    }
    if (_hitCount >= COUNT_HITS_TO_ACTIONS && number > LEAVES_FROM) {
        _leaveCell = doSpread(_leaveCell, IBubbleCell::BLOCKED_LEAVES_3X, IBubbleCell::BLOCKED_LEAVES_2X,
                              IBubbleCell::BLOCKED_LEAVES_1X);
    }
    // The count was raised above, so this holds on the 5th, 10th and 15th counter-move, not on the
    // first.
    if (_shootCount % COUNT_SHOOTS_TO_ACTIONS == 0) {
        if (number > SWAMP_FROM && number <= CHERRY_FROM) {
            shootAtTarget(IBubbleCell::BLOCKED_SWAMP);
        } else if (number > CHERRY_FROM) {
            if (pf::Random::rules().next() < 0.5) {
                shootAtTarget(IBubbleCell::BLOCKED_SWAMP);
            } else {
                cherryBombAction();
            }
        }
    }
    // With nothing queued this finishes the counter-move before returning. The answer is still
    // true, because the refill has already been asked for.
    doNextAction();
    return true;
}

IBubbleCell* BossHitManager::shootAtTarget(int type)
{
    MechanicsBoard* board = MechanicsBoard::current();
    std::vector<IBubbleCell*> cells =
        board != nullptr ? board->getQuestAvailableRandomCells(1) : std::vector<IBubbleCell*>{};
    if (cells.empty()) {
        return nullptr;
    }
    // Null also when no picture could be made, so doSpread never remembers a cell that no shot is
    // heading for.
    return prepareShot(type, *cells.front()) ? cells.front() : nullptr;
}

// Moves a blocker one stage on, from s1 to s2 or from s2 to s3, at once and without a shot. If the
// remembered cell shows neither stage, for instance because it was opened meanwhile, a new s1 is
// shot at another random target.
IBubbleCell* BossHitManager::doSpread(IBubbleCell* remembered, std::uint32_t s1, std::uint32_t s2, std::uint32_t s3)
{
    if (remembered != nullptr) {
        auto* cell = dynamic_cast<BubbleCell*>(remembered);
        if (cell != nullptr && cell->getType() == s1) {
            cell->changeType(s2);
            return cell;
        }
        if (cell != nullptr && cell->getType() == s2) {
            cell->changeType(s3);
            return cell;
        }
    }
    return shootAtTarget(static_cast<int>(s1));
}

void BossHitManager::cherryBombAction()
{
    MechanicsBoard* board = MechanicsBoard::current();
    std::vector<IBubbleCell*> cells =
        board != nullptr ? board->getQuestAvailableRandomCells(1) : std::vector<IBubbleCell*>{};
    // A flower or leaves shot prepared in this same counter-move has not landed, so its cell still
    // counts as open and can be drawn here. The bomb is then given up for this turn rather than
    // aimed elsewhere.
    if (cells.empty() || cells.front() == _flowerCell || cells.front() == _leaveCell) {
        return;
    }
    std::vector<int> codes;
    // The code less 80 is the type looked up among the goals, so a bomb is offered only if its
    // matching type is wanted.
    for (int code : BallType::getCherryBombs()) {
        if (goalWants(code - 80)) {
            codes.push_back(code);
        }
    }
    if (!codes.empty()) {
        prepareShot(codes[static_cast<std::size_t>(pf::Random::rules().nextInt(static_cast<int>(codes.size())))],
                    *cells.front());
    }
}

bool BossHitManager::prepareShot(int type, IBubbleCell& cell)
{
    MechanicsBoard* board = MechanicsBoard::current();
    pf::Ref<pf::DisplayObject> picture = board != nullptr ? shotPicture(type) : nullptr;
    if (!picture) {
        return false;
    }
    picture->setTouchable(false);
    // The picture joins the layer now but may wait behind other shots, so it stays hidden until
    // its own tween starts.
    picture->setVisible(false);
    picture->setPosition(SHOOT_START_POINT.x, SHOOT_START_POINT.y);
    picture->setScale(START_SCALE);
    picture->setRotation(START_TURN);
    pf::Sprite& layer = board->pieceLayer();
    layer.addChild(picture);
    const pf::Point p0 = SHOOT_START_POINT;
    const pf::Point p2 = cell.getZeroPoint();
    // The control point lies halfway across and above the board's top edge, which makes the shot
    // rise before it drops on the target.
    const pf::Point p1 = {p2.x / 2, CONTROL_Y};
    // The time grows with the distance, so shots keep a similar speed: a target 300 across and 400
    // down is 500 away and takes 0.8 * 500 / 767, about 0.52 seconds.
    const int distance = static_cast<int>(std::hypot(p2.x - p0.x, p2.y - p0.y));
    const double time = FLIGHT_TIME * distance / DISTANCE_TO_LAST_CELL;
    auto tween = pf::make<pf::Tween>(picture, time, pf::Transitions::EASE_IN_OUT);
    tween->scaleTo(END_SCALE);
    tween->rotateTo(0);
    tween->setOnStart(pf::keep(picture, [](pf::DisplayObject& shot) { shot.setVisible(true); }));
    // A raw pointer, because a counted one inside the tween's own callback would keep the tween
    // alive for ever. It is read only while that tween is updating.
    pf::Tween* raw = tween.get();
    const pf::WeakRef<pf::Sprite> weakLayer = layer.self<pf::Sprite>();
    tween->setOnUpdate(pf::keep(picture, [raw, p0, p1, p2, time, type, weakLayer](pf::DisplayObject& shot) {
        // Each update leaves a fading ghost where the shot stood before this step, placed at the
        // shot's index so that it lies beneath it.
        if (pf::Ref<pf::Sprite> shown = weakLayer.lock()) {
            pf::Ref<pf::DisplayObject> ghost = shotPicture(type);
            if (ghost) {
                ghost->setTouchable(false);
                ghost->setAlpha(GHOST_ALPHA);
                ghost->setScale(START_SCALE);
                ghost->setPosition(shot.x(), shot.y());
                ghost->setRotation(shot.rotation());
                shown->addChildAt(ghost, std::max(0, shown->getChildIndex(&shot)));
                pf::Juggler::main().tween(
                    ghost, GHOST_TIME, {{"alpha", 0}, {"scaleX", END_SCALE}, {"scaleY", END_SCALE}},
                    pf::Transitions::EASE_OUT, 0,
                    pf::keep(ghost, [](pf::DisplayObject& gone) { gone.removeFromParent(true); }));
            }
        }
        // The path follows plain elapsed time, while scale and rotation follow the tween's easing.
        // A flight of zero length goes straight to its end instead of dividing by zero.
        const double u = time > 0 ? std::clamp(raw->currentTime() / time, 0.0, 1.0) : 1;
        const pf::Point at = bezier(p0, p1, p2, u);
        shot.setPosition(at.x, at.y);
    }));
    IBubbleCell* target = &cell;
    const unsigned shotGeneration = generation();
    tween->setOnComplete(pf::keep(picture, [type, target, shotGeneration](pf::DisplayObject& shot) {
        shot.removeFromParent(true);
        // After a reset the target may belong to a board that is gone, so neither the cell nor the
        // new chain is touched.
        if (shotGeneration != generation()) {
            return;
        }
        SoundManager::playSound("zheltokShotImpact");
        land(type, *target);
    }));
    // Only queued: its time does not run until startShootAnimate puts it on the juggler.
    _animateQue.push_back(tween);
    return true;
}

void BossHitManager::doNextAction()
{
    if (!_animateQue.empty()) {
        // With the link set, the chain rests here until startShootAnimate is called from outside.
        if (MechanicsLinks::bossShoot) {
            MechanicsLinks::bossShoot();
        } else {
            startShootAnimate();
        }
        return;
    }
    // Cleared before the refill, so that a doBossActions call following from it starts a new
    // counter-move instead of being taken for a repeat.
    _isAnimated = false;
    checkStreaks();
    if (MechanicsBoard* board = MechanicsBoard::current()) {
        board->fullDown();
    }
}

void BossHitManager::startShootAnimate()
{
    // A call that comes after a reset finds the queue empty and fires nothing.
    if (_animateQue.empty()) {
        return;
    }
    MechanicsBoard* board = MechanicsBoard::current();
    if (board != nullptr) {
        auto cloud = pf::make<MushroomBlastCloud>();
        cloud->setPosition(BLAST_AT.x, BLAST_AT.y);
        cloud->setScale(BLAST_SCALE);
        cloud->setAlpha(BLAST_ALPHA);
        board->pieceLayer().addChild(cloud);
        cloud->start();
    }
    SoundManager::playSound("zheltokShot");
    pf::Ref<pf::Tween> shot = _animateQue.front();
    _animateQue.pop_front();
    pf::Juggler::main().add(shot);
}

// Every way through must end in doNextAction once, or _isAnimated stays set and the refill never
// comes. The removal does it later, when the darkening ends.
void BossHitManager::land(int type, IBubbleCell& cell)
{
    MechanicsBoard* board = MechanicsBoard::current();
    auto* shown = dynamic_cast<BubbleCell*>(&cell);
    if (board == nullptr || shown == nullptr) {
        doNextAction();
        return;
    }
    if (BallType::isCherryBombType(type)) {
        BallRef bomb = board->addBall(cell.x(), cell.y(), type);
        if (auto cherry = std::dynamic_pointer_cast<CherryBombBall>(bomb)) {
            // The fraction is cut off: a draw of 0.5 gives 5 + 5 = 10 and a draw of 0.99 gives 14.
            cherry->setCountdownTime(CH_BOMB_TIMER_MIN + static_cast<int>(pf::Random::rules().next() *
                                                                          (CH_BOMB_TIMER_MAX - CH_BOMB_TIMER_MIN)));
        }
        doNextAction();
        return;
    }
    if (type != IBubbleCell::OPEN) {
        shown->changeType(static_cast<std::uint32_t>(type));
        doNextAction();
        return;
    }
    pf::Ref<BaseBall> piece = cell.ball() ? BaseBall::existing(*cell.ball()) : nullptr;
    if (!piece) {
        doNextAction();
        return;
    }
    auto spores = pf::make<MushroomBlastSpores>();
    spores->setPosition(cell.x() * CELL + SPORES_OFFSET.x, cell.y() * CELL + SPORES_OFFSET.y);
    board->pieceLayer().addChild(spores);
    spores->start();
    auto filter = std::make_shared<pf::ColorMatrixFilter>();
    piece->setFilter(filter);
    const BallRef model = cell.ball();
    const unsigned landing = generation();
    auto darken = pf::make<pf::Tween>(piece, DARKEN_TIME, pf::Transitions::EASE_IN);
    darken->fadeTo(DARKEN_ALPHA);
    pf::Tween* raw = darken.get();
    darken->setOnUpdate(pf::weak(piece, [raw, filter, shown, model, landing](BaseBall&) {
        // The generation is compared first, because after a reset the cell must not be read at
        // all.
        if (landing == generation() && shown->ball() == model) {
            filter->setValues(darkening(std::clamp(raw->currentTime() / DARKEN_TIME, 0.0, 1.0)));
        }
    }));
    darken->setOnComplete(pf::keep(piece, [shown, model, landing](BaseBall&) {
        if (landing != generation()) {
            return;
        }
        // The cell is cleared only if it still holds the ball that was hit; the chain goes on
        // either way.
        if (shown->ball() == model) {
            shown->clearFromBall();
        }
        doNextAction();
    }));
    pf::Juggler::main().add(darken);
}

void BossHitManager::checkStreaks()
{
    // Ends a full streak. With a target found, the 2nd miss in a row shoots the first stage, the
    // 3rd and 4th move it on to BLOCKED_FLOWER_1X, and here the count returns to 0, so two more
    // misses are needed for a new flower. Leaves do the same with hits.
    if (_flowerCell != nullptr && _flowerCell->getType() == IBubbleCell::BLOCKED_FLOWER_1X &&
        _slipCount >= STREAK_END) {
        _slipCount = 0;
        _flowerCell = nullptr;
    }
    if (_leaveCell != nullptr && _leaveCell->getType() == IBubbleCell::BLOCKED_LEAVES_1X && _hitCount >= STREAK_END) {
        _hitCount = 0;
        _leaveCell = nullptr;
    }
}

} // namespace hd
