/*
 * Plays two board effects: teeth that fly from the epicentre to the affected cells, and a blast
 * clip with waves running out along up to four arms. Both count what still plays with hold() and
 * release(): start() gives back the base's first hold only after a timer, clip or wave has taken
 * its own. COMPLETE lets the board go on, while the last release() ends the effect, possibly
 * later. A wave reports its end through its own COMPLETE, which gives back one hold and is not
 * passed on to the board.
 */
#include "games/bubble/animations/SuperPepperAnimation.h"

#include "games/bubble/BoardSounds.h"
#include "games/bubble/Config.h"
#include "games/bubble/cells/BubbleCell.h"
#include "platform/core/Random.h"
#include "platform/display/Image.h"
#include "platform/display/Juggler.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Tween.h"
#include "utils/MSound.h"

#include <cmath>
#include <numbers>

namespace hd {

namespace {

// Left, right, up, down: the rotation that turns a wave's x axis that way.
constexpr std::array<double, 4> ARM_ANGLES = {std::numbers::pi, 0, -std::numbers::pi / 2, std::numbers::pi / 2};

} // namespace

void SuperPepperAnimation::start()
{
    BoardSounds::play(MSound::USE_SUPER_PEPPER);
    after(THROW_MS, &SuperPepperAnimation::throwTeeth);
    // after() has raised the holds from 1 to 2, so this leaves 1. Released before after(), the
    // effect would finish at once and throw nothing.
    release();
}

void SuperPepperAnimation::throwTeeth()
{
    for (const BubblePosition& target : _affectedCells) {
        throwTooth(target);
    }
    // The fly time is in seconds for tweens and in milliseconds for timers, hence the factor. The
    // timer runs apart from the teeth, so COMPLETE comes even when no tooth could be drawn.
    after(Config::PEPPER_FLY_TIME * 1000, &SuperPepperAnimation::complete);
}

void SuperPepperAnimation::throwTooth(const BubblePosition& target)
{
    pf::Ref<pf::DisplayObject> tooth = makeCentred("tooth");
    if (!tooth || !_fieldContainer.layer) {
        return;
    }
    const pf::Point from = centreOf(_epicentrePosition);
    const pf::Point to = centreOf(target);
    const double distance = std::hypot(to.x - from.x, to.y - from.y);
    tooth->setPosition(from.x, from.y);
    tooth->setScale(START_SCALE);
    _fieldContainer.layer->addChild(tooth);
    track(tooth);
    pf::Juggler& clock = juggler();
    // Maps the draw to -1..1 and then to radians: a draw of 0.75 gives 0.5 * 45 = 22.5 degrees.
    const double turn = (pf::Random::decor().next() * 2 - 1) * MAX_TURN_DEGREES * std::numbers::pi / 180;
    clock.tween(tooth, Config::PEPPER_FLY_TIME, {{"x", to.x}, {"y", to.y}, {"rotation", turn}},
                pf::Transitions::EASE_OUT);
    const double half = Config::PEPPER_FLY_TIME / 2;
    // Not given to the clock here: it starts as the next tween of grow, so the two halves of the
    // scale follow each other while position and turn run over the whole flight.
    auto shrink = pf::make<pf::Tween>(tooth, half, pf::Transitions::EASE_OUT_BOUNCE);
    shrink->scaleTo(END_SCALE);
    // One hold per tooth, given back when its shrink ends. A tooth that returned early above has
    // taken none.
    hold();
    shrink->setOnComplete(pf::weak(this, [tooth](SuperPepperAnimation& self) {
        self.dropPicture(tooth);
        self.release();
    }));
    // One cell away the peak is 0.5 + 0.5 = 1, two cells away 0.75. A target on the epicentre has
    // distance 0 and would divide by zero, so it gets 1.
    const double peak = distance > 0 ? peakScale(distance) : 1;
    auto grow = clock.tween(tooth, half, {{"scaleX", peak}, {"scaleY", peak}}, pf::Transitions::EASE_OUT);
    grow->setNextTween(shrink);
}

TomatoWave::TomatoWave(std::vector<BubblePosition> targets) : _targets(std::move(targets)) {}

void TomatoWave::construct()
{
    pf::Sprite::construct();
    pf::Ref<pf::DisplayObject> picture =
        SuperPowerAnimation::texture(PICTURE) ? pf::make<pf::Image>(SuperPowerAnimation::texture(PICTURE)) : nullptr;
    if (!picture) {
        return;
    }
    // Runs from its left end, half-way up.
    picture->setPivotY(picture->height() / 2);
    _picture = picture;
    addChild(_picture);
}

// Two tracks of equal length run side by side: the linear run along x, and the swell followed by
// the fade. Without a picture a plain delay of the same length leads to finish(), so COMPLETE
// still comes and the owner's hold is given back.
void TomatoWave::blast()
{
    pf::Juggler& clock = pf::Juggler::main();
    if (!_picture) {
        clock.delayCall(pf::weak(this, &TomatoWave::finish), Config::TOMATO_BLAST_TIME);
        return;
    }
    _picture->setScale(START_SCALE);
    // Moves the picture inside the wave, so the wave's own rotation decides the direction on the
    // board. Three targets give a run of three cell sizes.
    clock.tween(_picture, Config::TOMATO_BLAST_TIME, {{"x", travel()}}, pf::Transitions::LINEAR, 0,
                pf::weak(this, &TomatoWave::finish));
    // Takes the time left after the swell, so both tracks end together. scaleX stays at 1.5 while
    // scaleY goes on from 1.5 to 2.
    auto fade = pf::make<pf::Tween>(_picture, Config::TOMATO_BLAST_TIME - SWELL_TIME, pf::Transitions::EASE_IN);
    fade->animate("scaleY", STRETCH_Y);
    fade->fadeTo(0);
    auto swell = clock.tween(_picture, SWELL_TIME, {{"scaleX", SWELL}, {"scaleY", SWELL}}, pf::Transitions::EASE_OUT);
    swell->setNextTween(fade);
}

void TomatoWave::finish()
{
    if (_picture) {
        pf::Juggler::main().removeTweens(_picture.get());
    }
    // Keeps the wave alive while its listeners run and its parent lets go of it. COMPLETE goes out
    // before the wave is removed and disposed.
    const pf::Ref<TomatoWave> keepAlive = self<TomatoWave>();
    dispatchEventWith(std::string(pf::Event::COMPLETE));
    removeFromParent(true);
}

namespace {

// Skips a position outside the cell list, and a cell that is null or no BubbleCell.
void collectAt(const CellList& cells, const BubblePosition& position)
{
    const std::uint32_t index = position.gridIdx();
    if (auto* cell = index < cells.size() ? dynamic_cast<BubbleCell*>(cells[index]) : nullptr) {
        cell->applySuperPower(1, BallModel::SUPERBOMB_TOMATO);
    }
}

} // namespace

void TomatoWave::collectTargets(const CellList& cells)
{
    // The wave reaches its i-th cell after (i + 1) / n of its travel.
    const double n = static_cast<double>(_targets.size());
    // The targets must be ordered outwards from the centre. With three of them the calls come at
    // 1/3, 2/3 and the whole of the blast time; with none the loop does not run, so n = 0 never
    // divides.
    for (std::size_t i = 0; i < _targets.size(); ++i) {
        const BubblePosition target = _targets[i];
        pf::Juggler::main().delayCall(pf::weak(this, [cells, target](TomatoWave&) { collectAt(cells, target); }),
                                      Config::TOMATO_BLAST_TIME * (static_cast<double>(i) + 1) / n);
    }
}

// Needs start() to have sorted the arms; before that the centre list is empty and nothing is
// collected.
void SuperTomatoAnimation::collectCentre()
{
    for (const BubblePosition& position : _arms[0]) {
        collectAt(_fieldContainer.cells, position);
    }
}

// The centre square is tested first, then the column, then the row. With the epicentre at (3, 3),
// (4, 2) falls into the centre, (0, 3) to the left and (3, 6) below. Each list keeps the order of
// the input.
std::array<std::vector<BubblePosition>, 5> SuperTomatoAnimation::sortArms(const BubblePosition& epicentre,
                                                                          const std::vector<BubblePosition>& positions)
{
    std::array<std::vector<BubblePosition>, 5> arms;
    const int ec = static_cast<int>(epicentre.x());
    const int er = static_cast<int>(epicentre.y());
    for (const BubblePosition& p : positions) {
        const int c = static_cast<int>(p.x());
        const int r = static_cast<int>(p.y());
        std::size_t arm = 0;
        if (std::abs(c - ec) <= 1 && std::abs(r - er) <= 1) {
            arm = 0;
        } else if (c < ec) {
            arm = 1;
        } else if (c > ec) {
            arm = 2;
        } else if (r < er) {
            arm = 3;
        } else {
            arm = 4;
        }
        arms[arm].push_back(p);
    }
    return arms;
}

void SuperTomatoAnimation::start()
{
    _arms = sortArms(_epicentrePosition, _affectedCells);
    startBlast();
    startWaves();
    BoardSounds::play(MSound::USE_SUPER_TOMATO);
    release();
}

void SuperTomatoAnimation::startBlast()
{
    _blast = makeClip(BLAST_FRAMES, BLAST_FPS);
    if (_blast->numFrames() == 0 || !_fieldContainer.layer) {
        // Without its clip the blast keeps the clip's time, so that the board never waits for good.
        after(1000.0 * 15 / BLAST_FPS, &SuperTomatoAnimation::complete);
        return;
    }
    const pf::Point centre = centreOf(_epicentrePosition);
    _blast->setPosition(centre.x, centre.y);
    _fieldContainer.layer->addChild(_blast);
    track(_blast);
    hold();
    // The order matters: complete() sends nothing once the effect has finished, and release() may
    // finish it, so release() comes last.
    _blast->addEventListener(pf::Event::COMPLETE, this, [](SuperTomatoAnimation& self) {
        self.dropPicture(self._blast);
        self.complete();
        self.release();
    });
    juggler().add(_blast);
}

void SuperTomatoAnimation::startWaves()
{
    const pf::Point centre = centreOf(_epicentrePosition);
    // Arm 0 is the centre square and gets no wave, which is why the angle table is read at arm -
    // 1.
    for (std::size_t arm = 1; arm < _arms.size(); ++arm) {
        if (_arms[arm].empty() || !_fieldContainer.layer) {
            continue;
        }
        auto wave = pf::make<TomatoWave>(_arms[arm]);
        wave->setPosition(centre.x, centre.y);
        wave->setRotation(ARM_ANGLES[arm - 1]);
        _fieldContainer.layer->addChild(wave);
        track(wave);
        hold();
        wave->addEventListener(pf::Event::COMPLETE, this, [](SuperTomatoAnimation& self) { self.release(); });
        wave->blast();
        _waves.push_back(wave);
    }
}

} // namespace hd
