/*
 * Runs a worm by a turn counter, _wormPhase, which act() raises once per move: 1 and 2 tighten the
 * square it circles, 3 eats, 4 leaves a hole and resets to 0. chooseVictim() picks the cell and
 * defineCreepAreas() draws nested squares around it, which showCurrentArea() reads by phase. An
 * attack that finds its victim gone steps the counter back and searches those squares. Two timers
 * drive the circling and its dust, independently of the turns. A turn ends in sendComplete(),
 * either at once or after a clip or a delay.
 */
#include "games/bubble/mechanics/SandWorm.h"

#include "games/bubble/BoardServices.h"
#include "games/bubble/balls/BallImage.h"
#include "games/bubble/balls/BallType.h"
#include "games/bubble/balls/BaseBall.h"
#include "games/bubble/balls/SandWormHoleBall.h"
#include "games/bubble/balls/cherryBomb/CherryBombBall.h"
#include "games/bubble/cells/BubbleCell.h"
#include "games/bubble/mechanics/AfterMoveMechanicEvent.h"
#include "games/bubble/mechanics/MechanicsBoard.h"
#include "games/bubble/mechanics/MechanicsLinks.h"
#include "particle/ParticlesPreset.h"
#include "particle/ParticlesSystem.h"
#include "platform/core/Bind.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/Random.h"
#include "platform/core/Timer.h"
#include "platform/display/Juggler.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Tween.h"
#include "utils/SoundManager.h"

#include <algorithm>

namespace hd {

namespace {

constexpr double CELL = IBubbleCell::CELL_SIZE;
constexpr double HALF_CELL = CELL / 2;
// Distances are in board units and times in seconds. An eaten piece waits 0.1 s, rises for 0.5 s
// and drops for 0.4 s, so it is gone one second after the bite.
constexpr double EAT_RISE = 71;
constexpr double EAT_RISE_SCALE = 0.9;
constexpr double EAT_RISE_TIME = 0.5;
constexpr double EAT_RISE_DELAY = 0.1;
constexpr double EAT_DROP_ABOVE = 14.2;
constexpr double EAT_DROP_SCALE = 0.6;
constexpr double EAT_DROP_TIME = 0.4;
constexpr double HOLE_RISE = 14.2;
constexpr double HOLE_GROW = 1.2;
constexpr double HOLE_GROW_TIME = 0.3;

bool eatableCellType(std::uint32_t type)
{
    return type == IBubbleCell::OPEN || type == IBubbleCell::HERBAL_FIELD || type == IBubbleCell::BLOCKED_SWAMP ||
           BubbleCell::isLeavesType(type);
}

bool goalWants(int type)
{
    // The board services decide when there are any; otherwise the goal list of the board's game is
    // searched. With neither, no type is wanted and the worm finds nothing to eat.
    if (const BoardServices* services = BoardServices::current()) {
        return services->checkTypeRequiredForQuest(type);
    }
    MechanicsBoard* board = MechanicsBoard::current();
    const Game* game = board != nullptr ? board->game() : nullptr;
    return game != nullptr && std::ranges::any_of(game->ingredientsForCompleteQuest,
                                                  [type](const auto& goal) { return goal.first == type; });
}

} // namespace

SandWorm::SandWorm() = default;

SandWorm::~SandWorm() = default;

void SandWorm::installFactory()
{
    Game::sandWormFactory = [](Game&) -> std::shared_ptr<Game::SandWorm> {
        auto worm = pf::make<SandWorm>();
        // init() does nothing while there is no board. act() calls it again, so a worm made before
        // its board is set up on a later turn.
        worm->init();
        return worm;
    };
}

MechanicsBoard* SandWorm::board() const
{
    return MechanicsBoard::current();
}

bool SandWorm::canEat(int type, std::uint32_t)
{
    if (!BallType::isBaseType(type) || !goalWants(type)) {
        return false;
    }
    const bool complete = MechanicsLinks::isQuestElementComplete && MechanicsLinks::isQuestElementComplete(type);
    const bool anyOpen =
        !MechanicsLinks::hasAnyQuestVegetableIncomplete || MechanicsLinks::hasAnyQuestVegetableIncomplete();
    return !complete || !anyOpen;
}

void SandWorm::init()
{
    MechanicsBoard* field = board();
    if (_inited || field == nullptr) {
        return;
    }
    _inited = true;
    _field = field->cells();
    _creepingParticles = pf::make<pf::Sprite>();
    _creepingParticles->setTouchable(false);
    field->pieceLayer().addChild(_creepingParticles);
    _creeper = pf::make<pf::Sprite>();
    _creeper->setTouchable(false);
    // The head is an invisible quad that rides on the creeper's x axis; it marks where the dust
    // comes out as the creeper turns.
    _creeperHead = pf::make<pf::Quad>(CELL, CELL);
    _creeperHead->setPivotX(HALF_CELL);
    _creeperHead->setPivotY(HALF_CELL);
    _creeperHead->setAlpha(0);
    _creeper->addChild(_creeperHead);
    field->pieceLayer().addChild(_creeper);
    _creepTimer = pf::make<pf::Timer>(CREEP_INTERVAL);
    _creepTimer->addEventListener(pf::Event::TIMER, this, &SandWorm::onCreepTick);
    _creepTimer->start();
    _showDustTimer = pf::make<pf::Timer>(DUST_INTERVAL, CREEP_LINKS);
    _showDustTimer->addEventListener(pf::Event::TIMER, this, &SandWorm::onDustTick);
    // This comes last because showing the first square moves the creeper and the head made above.
    chooseVictim();
}

bool SandWorm::creeping() const
{
    return _creepTimer && _creepTimer->running();
}

void SandWorm::sendComplete()
{
    // A worm taken down with its board tells a later board nothing.
    if (_destroyed) {
        return;
    }
    ++_completesSent;
    pf::EventDispatcher* target = MechanicsLinks::levelDispatcher ? MechanicsLinks::levelDispatcher() : nullptr;
    // A link that is installed but returns null also falls back on the board's dispatcher.
    if (target == nullptr) {
        MechanicsBoard* field = board();
        target = field != nullptr ? field->levelDispatcher() : nullptr;
    }
    if (target != nullptr) {
        target->dispatchEventWith(std::string(AfterMoveMechanicEvent::SAND_WORM_COMPLETE));
    }
}

std::vector<IBubbleCell*> SandWorm::findEatableItems(const Area& area) const
{
    std::vector<IBubbleCell*> found;
    MechanicsBoard* field = board();
    if (field == nullptr) {
        return found;
    }
    for (int y = area.top; y < area.top + area.side; ++y) {
        for (int x = area.left; x < area.left + area.side; ++x) {
            IBubbleCell* cell = field->cellAt(x, y);
            if (cell == nullptr || cell->isSnowCovered() || !eatableCellType(cell->getType()) || !cell->ball()) {
                continue;
            }
            if (canEat(cell->ball()->type(), cell->ball()->getSubType())) {
                found.push_back(cell);
            }
        }
    }
    return found;
}

IBubbleCell* SandWorm::pickFrom(const std::vector<IBubbleCell*>& cells) const
{
    if (cells.empty()) {
        return nullptr;
    }
    return cells[static_cast<std::size_t>(pf::Random::rules().nextInt(static_cast<int>(cells.size())))];
}

void SandWorm::chooseVictim()
{
    // When nothing is edible the victim becomes null and the squares stay as they were; the attack
    // turn then looks for another victim.
    IBubbleCell* victim = pickFrom(findEatableItems(FIELD_AREA));
    _victimCell = victim;
    if (victim != nullptr) {
        defineCreepAreas(false);
    }
}

// Builds the squares from the current phase inwards, each inside the one before. With keepOuter at
// phase 1 the square of 6 is kept and those of 4 and 2 are drawn anew within it; at phase 0 there
// is nothing to keep.
void SandWorm::defineCreepAreas(bool keepOuter)
{
    if (_victimCell == nullptr) {
        return;
    }
    if (_wormPhase == 0) {
        keepOuter = false;
    }
    Area parent = FIELD_AREA;
    if (keepOuter) {
        _creepAreas.resize(std::min<std::size_t>(_creepAreas.size(), static_cast<std::size_t>(_wormPhase)));
        if (!_creepAreas.empty()) {
            parent = _creepAreas.back();
        }
    } else {
        _creepAreas.clear();
    }
    const int vx = static_cast<int>(_victimCell->x());
    const int vy = static_cast<int>(_victimCell->y());
    pf::Random& random = pf::Random::rules();
    // After a clear at phase 2 only the square of 2 is built, and it sits at index 0;
    // chooseAnotherVictim() notices this by the length of the list.
    for (int i = std::max(0, _wormPhase); i < static_cast<int>(CREEP_AREA_SIZES.size()); ++i) {
        const int side = CREEP_AREA_SIZES[static_cast<std::size_t>(i)];
        // Positions along one axis: a square of 6 on the board of 8 has 3, offsets 0 to 2. A draw
        // that misses the victim is repeated, so the number of random draws varies.
        const int room = parent.side - side + 1;
        Area area{parent.left, parent.top, side};
        // Any square of the side inside the parent that holds the victim; the parent always holds it.
        do {
            area.left = parent.left + static_cast<int>(random.next() * room);
            area.top = parent.top + static_cast<int>(random.next() * room);
        } while (!area.contains(vx, vy));
        _creepAreas.push_back(area);
        parent = area;
    }
    showCurrentArea();
}

void SandWorm::showCurrentArea()
{
    // Phase 3 has no square of its own, so an attack turn leaves the creeper where it is.
    if (_wormPhase < 0 || static_cast<std::size_t>(_wormPhase) >= _creepAreas.size() || !_creeper) {
        return;
    }
    const Area& area = _creepAreas[static_cast<std::size_t>(_wormPhase)];
    pf::Juggler& juggler = pf::Juggler::main();
    // The creeper goes to the centre of the square and the head out to the middle of its outermost
    // cells. With cells of 71, left 1 and side 6 give x = 4 × 71 = 284 and a radius of 35.5 × 5 =
    // 177.5.
    juggler.tween(_creeper, SHOW_AREA_TIME,
                  {{"x", (area.left + area.side / 2.0) * CELL}, {"y", (area.top + area.side / 2.0) * CELL}},
                  pf::Transitions::EASE_OUT);
    juggler.tween(_creeperHead, SHOW_AREA_TIME, {{"x", HALF_CELL * (area.side - 1)}}, pf::Transitions::EASE_OUT);
}

void SandWorm::onCreepTick()
{
    if (!_creeper) {
        return;
    }
    // A sixth of a turn per tick makes a full circle in six ticks, 4.2 s. The division turns the
    // timer's milliseconds into the juggler's seconds.
    pf::Juggler::main().tween(_creeper, CREEP_INTERVAL / 1000, {{"rotation", _creeper->rotation() + CREEP_ANGLE}},
                              pf::Transitions::EASE_OUT);
    SoundManager::playSound("wormCreep");
    // The dust timer is limited to ten ticks of 70 ms, so its count has to be reset before it can
    // serve the next step.
    _showDustTimer->reset();
    _showDustTimer->start();
}

void SandWorm::onDustTick()
{
    MechanicsBoard* field = board();
    if (field == nullptr || !_creepingParticles || !_creeperHead) {
        return;
    }
    // Pieces added to the layer change its order, so the dust is put back just below the topmost
    // child on each tick.
    if (pf::DisplayObjectContainer* layer = _creepingParticles->parent()) {
        layer->setChildIndex(_creepingParticles, std::max(0, layer->numChildren() - 2));
    }
    // The point goes through stage coordinates because the head turns with the creeper while the
    // dust's sprite does not.
    const pf::Point stage = _creeperHead->localToGlobal({HALF_CELL, HALF_CELL});
    IBubbleCell* cell = field->getCellByCoords(stage);
    if (cell == nullptr || cell->isClosed()) {
        return;
    }
    const pf::Point at = _creepingParticles->globalToLocal(stage);
    ParticlesSystem& particles = ParticlesSystem::getInstance();
    particles.createParticles(*_creepingParticles, ParticlesPreset::SAND_WORM_CREEPING_SOIL, at.x, at.y);
    particles.createParticles(*_creepingParticles, ParticlesPreset::SAND_WORM_CREEPING_DUST, at.x, at.y);
}

void SandWorm::stopTimers()
{
    if (_creepTimer) {
        _creepTimer->stop();
    }
    if (_showDustTimer) {
        _showDustTimer->stop();
    }
}

void SandWorm::act()
{
    if (_destroyed) {
        return;
    }
    init();
    ++_wormPhase;
    // Holes age before the check for life, so those of a dead worm still close, and before a new
    // hole is dug, which therefore starts ageing on the next turn.
    ageHoles();
    if (!_isAlive) {
        if (_anyHoleClosed) {
            pf::Timer::after(DEAD_HOLE_DELAY, pf::keep(this, [](SandWorm& self) { self.sendComplete(); }));
        } else {
            sendComplete();
        }
        return;
    }
    if (_wormPhase == WORM_PHASE_ATTACK) {
        creepCloser();
        eatVictim();
    } else if (_wormPhase >= WORM_PHASE_HOLE) {
        // The retreat must come first: it digs at the old _victimCell, which chooseVictim()
        // overwrites, and it sets the phase to 0, from which all three squares are drawn.
        retreatUnderground();
        chooseVictim();
    } else {
        creepCloser();
        sendComplete();
    }
}

void SandWorm::ageHoles()
{
    _anyHoleClosed = false;
    for (IBubbleCell* cell : _field) {
        auto hole = std::dynamic_pointer_cast<SandWormHoleBall>(cell->ball());
        if (!hole) {
            continue;
        }
        hole->upgrade(0);
        if (hole->closed()) {
            cell->setBall(nullptr);
            _anyHoleClosed = true;
        }
    }
}

void SandWorm::creepCloser()
{
    if (_creepTimer && !_creepTimer->running()) {
        _creepTimer->start();
    }
    showCurrentArea();
}

void SandWorm::eatVictim()
{
    IBubbleCell* cell = _victimCell;
    // The victim was chosen on an earlier turn; since then its piece may have gone, been snowed
    // over or stopped being wanted.
    if (cell == nullptr || !cell->ball() || cell->isSnowCovered() ||
        !canEat(cell->ball()->type(), cell->ball()->getSubType())) {
        chooseAnotherVictim();
        return;
    }
    stopTimers();
    // The reference keeps the piece once the cell lets go of it. The cell is emptied before
    // addBall() below, which would otherwise take the piece's picture away before its flight is
    // shown.
    BallRef eaten = cell->ball();
    cell->setBall(nullptr);
    if (auto bomb = std::dynamic_pointer_cast<CherryBombBall>(eaten); bomb && bomb->isCherryBomb()) {
        bomb->onEaten();
    }
    if (pf::Ref<BaseBall> piece = BaseBall::existing(*eaten)) {
        // Moves the pivot to the piece's centre without shifting the picture: from pivot 0 at
        // scale 0.5, x grows by half of CENTRE. The scaling below then shrinks the piece towards
        // its middle.
        const double cx = piece->x() + (BaseBall::CENTRE - piece->pivotX()) * piece->scaleX();
        const double cy = piece->y() + (BaseBall::CENTRE - piece->pivotY()) * piece->scaleY();
        piece->setPivotX(BaseBall::CENTRE);
        piece->setPivotY(BaseBall::CENTRE);
        piece->setPosition(cx, cy);
        piece->setVisible(true);
        if (pf::DisplayObjectContainer* layer = piece->parent()) {
            layer->setChildIndex(piece, layer->numChildren() - 1);
        }
        const double scale = piece->scaleX();
        // The drop is built first so that it can be chained behind the rise. Both take their
        // targets from the starting scale: a piece at 1.0 goes to 0.9 and then to 0.6, not 0.54.
        auto drop = pf::make<pf::Tween>(piece, EAT_DROP_TIME, pf::Transitions::EASE_OUT_BOUNCE);
        drop->moveTo(cx, cy - EAT_DROP_ABOVE);
        drop->scaleTo(scale * EAT_DROP_SCALE);
        drop->setOnComplete(pf::keep(piece, [](pf::DisplayObject& gone) { gone.removeFromParent(true); }));
        auto rise = pf::Juggler::main().tween(
            piece, EAT_RISE_TIME,
            {{"y", cy - EAT_RISE}, {"scaleX", scale * EAT_RISE_SCALE}, {"scaleY", scale * EAT_RISE_SCALE}},
            pf::Transitions::EASE_OUT, EAT_RISE_DELAY);
        rise->setNextTween(drop);
    }
    MechanicsBoard* field = board();
    BallRef head = field != nullptr ? field->addBall(cell->x(), cell->y(), BallType::SAND_WORM_ATTACK) : nullptr;
    SoundManager::playSound("wormEat");
    if (cell->isSwamp() || cell->isLeaves()) {
        if (auto* shown = dynamic_cast<BubbleCell*>(cell)) {
            shown->updateView();
        }
    }
    whenPlayedThrough(head);
}

// Ends the turn when the piece's idle clip has finished. Without a view or frames, or with a clip
// already complete, there is no COMPLETE to wait for, so the event goes out through a zero delay
// instead.
void SandWorm::whenPlayedThrough(const BallRef& piece)
{
    pf::Ref<BaseBall> view = piece ? BaseBall::existing(*piece) : nullptr;
    pf::Ref<pf::MovieClip> clip = view && view->currentImage() ? view->currentImage()->mcIdle() : nullptr;
    if (!clip || clip->numFrames() == 0 || clip->isComplete()) {
        pf::Juggler::main().delayCall(pf::keep(this, [](SandWorm& self) { self.sendComplete(); }), 0);
        return;
    }
    // The listener shares this flag and lets only the first COMPLETE through; a second one would
    // report the end of a turn twice.
    auto sent = std::make_shared<bool>(false);
    clip->addEventListener(pf::Event::COMPLETE, this, [sent](SandWorm& self) {
        if (!*sent) {
            *sent = true;
            self.sendComplete();
        }
    });
}

void SandWorm::chooseAnotherVictim()
{
    // The attack phase 3 becomes 2, the index of the innermost square.
    --_wormPhase;
    // No square yet, or only the one built when the first victim turned up on an attack turn: the squares cannot
    // be searched by phase, so the worm looks over the whole board again.
    if (_creepAreas.empty() || static_cast<std::size_t>(_wormPhase) >= _creepAreas.size()) {
        sendComplete();
        chooseVictim();
        return;
    }
    // A piece found here is eaten in the same turn. It has just passed the tests that eatVictim()
    // repeats, so that call does not come back here.
    if (IBubbleCell* victim = pickFrom(findEatableItems(_creepAreas[static_cast<std::size_t>(_wormPhase)]))) {
        _victimCell = victim;
        _wormPhase = WORM_PHASE_ATTACK;
        eatVictim();
        return;
    }
    sendComplete();
    // This turn is over, and the search widens to prepare the next ones. A victim in the square of
    // 4 leaves the phase at 1, so the attack comes two turns later; one in the square of 6 leaves
    // it at 0, a turn later still.
    while (_wormPhase > 0) {
        --_wormPhase;
        if (IBubbleCell* victim = pickFrom(findEatableItems(_creepAreas[static_cast<std::size_t>(_wormPhase)]))) {
            _victimCell = victim;
            defineCreepAreas(true);
            return;
        }
    }
    chooseVictim();
}

void SandWorm::retreatUnderground()
{
    MechanicsBoard* field = board();
    IBubbleCell* cell = _victimCell;
    BallRef hole;
    if (field != nullptr && cell != nullptr) {
        if (const BallRef& old = cell->ball()) {
            if (pf::Ref<BaseBall> picture = BaseBall::existing(*old)) {
                pf::Juggler::main().removeTweens(picture.get());
                picture->removeFromParent(true);
            }
        }
        hole = field->addBall(cell->x(), cell->y(), BallType::SAND_WORM_HOLE);
    }
    pf::Ref<BaseBall> view = hole ? BaseBall::existing(*hole) : nullptr;
    pf::Ref<pf::MovieClip> clip = view && view->currentImage() ? view->currentImage()->mcIdle() : nullptr;
    if (clip) {
        pf::Juggler::main().tween(clip, HOLE_GROW_TIME,
                                  {{"y", clip->y() - HOLE_RISE},
                                   {"scaleX", clip->scaleX() * HOLE_GROW},
                                   {"scaleY", clip->scaleY() * HOLE_GROW}});
    }
    // Set before the caller chooses the next victim; the creep timer, stopped for the attack,
    // starts again with the new round.
    _wormPhase = 0;
    if (_creepTimer) {
        _creepTimer->start();
    }
    whenPlayedThrough(hole);
}

// Ends the feeding but not the turns: act() goes on ageing the holes and sending the completion
// for a dead worm.
void SandWorm::kill()
{
    if (!_isAlive) {
        return;
    }
    SoundManager::playSound("wormDie");
    _isAlive = false;
    stopTimers();
}

void SandWorm::destroy()
{
    // Delayed calls and clip listeners may still arrive after this point; the flag makes
    // sendComplete() ignore them.
    _destroyed = true;
    stopTimers();
    if (_creepTimer) {
        _creepTimer->removeEventListeners();
    }
    if (_showDustTimer) {
        _showDustTimer->removeEventListeners();
    }
    if (_creeper) {
        pf::Juggler::main().removeTweens(_creeper.get());
        pf::Juggler::main().removeTweens(_creeperHead.get());
        _creeper->removeFromParent(true);
    }
    if (_creepingParticles) {
        _creepingParticles->removeFromParent(true);
    }
    _field.clear();
    _victimCell = nullptr;
}

} // namespace hd
