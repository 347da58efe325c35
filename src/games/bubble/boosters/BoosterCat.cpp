/*
 * Runs the cat as a chain of animations, each started by the end of the one before: leap, hang,
 * then the pieces' drop and the cat's fall side by side. _droppedBallsTotal goes up for each piece
 * that starts to drop and down as it lands, and at zero finish reports completion, even while the
 * cat is still falling. cutOff abandons the chain at any stage without reporting completion.
 */
#include "games/bubble/boosters/BoosterCat.h"

#include "games/bubble/BoosterRules.h"
#include "games/bubble/IBubbleCell.h"
#include "games/bubble/balls/BaseBall.h"
#include "games/bubble/mechanics/MechanicsBoard.h"
#include "platform/core/Bind.h"
#include "platform/core/Random.h"
#include "platform/core/Timer.h"
#include "platform/display/Juggler.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/display/Tween.h"
#include "utils/SoundManager.h"

namespace hd {

namespace {

constexpr double CELL = IBubbleCell::CELL_SIZE;
constexpr std::string_view SOUND = "boosterCat";

// The pivot becomes the middle of the current frame; a clip without a texture keeps its pivot.
void centre(pf::MovieClip& clip)
{
    if (clip.texture()) {
        clip.setPivotX(clip.texture()->width() / 2);
        clip.setPivotY(clip.texture()->height() / 2);
    }
}

} // namespace

BoosterCat::~BoosterCat() = default;

void BoosterCat::applyToCell(IBubbleCell& cell)
{
    ManualBooster::applyToCell(cell);
    MechanicsBoard* board = MechanicsBoard::current();
    const BallRef& target = cell.ball();
    // Without a board or a piece on the target the list stays empty.
    if (board != nullptr && target) {
        _affectedCells = board->getCellsWithBallsOfType(target->type());
    }
    const double c = cell.x();
    const double r = cell.y();
    _hangPoint = {cell.getCenterPoint().x, cell.getCenterPoint().y + 1.5 * CELL};
    _jump = makeClip(ATLAS_CAT, "jumpRight/jump", FPS, false);
    _jump->setSmoothing(pf::TextureSmoothing::Bilinear);
    centre(*_jump);
    // The leap starts nine columns left of the target and nine rows below it: for column 10, row 4
    // that is one cell across and thirteen down.
    _jump->setPosition(CELL * (c - 9), CELL * (r + 9));
    _jump->setScale(JUMP_START_SCALE);
    _jump->setAlpha(JUMP_START_ALPHA);
    if (board != nullptr) {
        board->topLayer().addChild(_jump);
    }
    pf::Juggler::main().tween(
        _jump, JUMP_TIME,
        {{"x", _hangPoint.x}, {"y", _hangPoint.y}, {"scaleX", BODY_SCALE}, {"scaleY", BODY_SCALE}, {"alpha", 1}},
        pf::Transitions::LINEAR, 0, pf::weak(this, [](BoosterCat& self) { self.onLanded(); }));
    SoundManager::playSound(SOUND);
}

void BoosterCat::onLanded()
{
    release(_jump);
    _hang = makeClip(ATLAS_CAT, "jumpRight/hang", FPS, true);
    centre(*_hang);
    _hang->setScale(BODY_SCALE);
    _hang->setPosition(_hangPoint.x, _hangPoint.y);
    if (MechanicsBoard* board = MechanicsBoard::current()) {
        board->topLayer().addChild(_hang);
    }
    onPlayedThrough(_hang, [this] { onHung(); });
}

void BoosterCat::onHung()
{
    // drop may finish and let go of the booster at once, so this reference keeps it alive until
    // fall has run.
    pf::Ref<ManualBooster> alive = self<ManualBooster>();
    release(_hang);
    drop();
    fall();
}

void BoosterCat::drop()
{
    const IBubbleCell* target = cell();
    const BoosterEffect taken = target ? BoosterRules::cat(_affectedCells, *target) : BoosterEffect{};
    for (const BallRef& ball : taken.pieces) {
        // The board takes every one of them; only plain pieces and cherry bombs tumble down.
        if (!ball->isOfPrimeType() && !ball->isCherryBomb()) {
            continue;
        }
        if (pf::Ref<BaseBall> piece = BaseBall::existing(*ball)) {
            dropPiece(piece, static_cast<int>(ball->pos().y()));
        }
    }
    // With nothing to drop no landing will ever be reported, so completion has to be triggered
    // here.
    if (_droppedBallsTotal == 0) {
        finish();
    }
}

void BoosterCat::dropPiece(const pf::Ref<BaseBall>& piece, int row)
{
    // Moves the piece to the front of its layer, so it passes over its neighbours on the way down.
    if (pf::DisplayObjectContainer* layer = piece->parent()) {
        layer->setChildIndex(piece, layer->numChildren() - 1);
    }
    // All pieces end at the same height, so higher rows take longer: row 3 needs (9 - 3) * 0.25 =
    // 1.5 seconds, and row 9 none.
    const double t = (9 - row) * DROP_TIME_PER_ROW;
    ++_droppedBallsTotal;
    _dropped.push_back(piece);
    pf::Juggler::main().tween(piece, t, {{"y", 7 * CELL}}, pf::Transitions::EASE_OUT_BOUNCE, 0,
                              pf::weak(this, [piece](BoosterCat& self) { self.onPieceDown(piece); }));
    const double sway = 2 * t / 3;
    // The stun comes a third of the way into the drop and the sway fills the rest. For a drop of
    // 1.5 seconds it starts after 500 ms and lasts 1 second; u = 0.75 then shifts the piece by 300
    // * 1 * 0.25 = 75 units to the right.
    _timers.push_back(
        pf::Timer::after(1000 * t / 3, pf::weak(this, [piece, sway](BoosterCat&) {
                             piece->addContusion();
                             const double u = pf::Random::decor().next();
                             pf::Juggler::main().tween(piece, sway, {{"x", piece->x() + DROP_SWAY * sway * (u - 0.5)}});
                         })));
}

void BoosterCat::onPieceDown(const pf::Ref<BaseBall>& piece)
{
    pf::Juggler::main().removeTweens(piece.get());
    if (--_droppedBallsTotal == 0) {
        finish();
    }
}

void BoosterCat::fall()
{
    _fall = makeClip(ATLAS_CAT, "jumpRight/fall", FPS, false);
    centre(*_fall);
    _fall->setScale(BODY_SCALE);
    _fall->setPosition(_hangPoint.x, _hangPoint.y);
    if (MechanicsBoard* board = MechanicsBoard::current()) {
        board->topLayer().addChild(_fall);
    }
    // The fall runs to row 11, so a target in row 3 gives 8 rows and 0.6 seconds.
    const double rows = 11 - (cell() != nullptr ? static_cast<double>(cell()->y()) : 0);
    pf::Juggler::main().tween(_fall, rows * FALL_TIME_PER_ROW, {{"y", 11 * CELL}}, pf::Transitions::EASE_IN, 0,
                              pf::keep(this, [](BoosterCat& self) {
                                  release(self._fall);
                                  if (self._finished) {
                                      self.letGo();
                                  }
                              }));
    SoundManager::playSound(SOUND);
}

void BoosterCat::finish()
{
    // cutOff sets this flag too, so nothing can report completion after the booster was cut off.
    if (_finished) {
        return;
    }
    _finished = true;
    release(_jump);
    release(_hang);
    _timers.clear();
    _dropped.clear();
    // Listeners of the completion may release the booster, and _fall is still read afterwards.
    pf::Ref<ManualBooster> alive = self<ManualBooster>();
    complete();
    dispatchComplete();
    // While the cat is falling, letting go is left to the end of that tween.
    if (!_fall) {
        letGo();
    }
}

void BoosterCat::cutOff()
{
    release(_jump);
    release(_hang);
    release(_fall);
    for (const auto& timer : _timers) {
        timer->stop();
    }
    _timers.clear();
    // Removing the tweens also keeps their landing callbacks from coming.
    for (const auto& piece : _dropped) {
        pf::Juggler::main().removeTweens(piece.get());
    }
    _dropped.clear();
    _finished = true;
}

} // namespace hd
