/*
 * Converts what is left of a won level into bombs, batch by batch. act checks the level, shows the
 * banner on the first pass and later calls convert, which picks the pieces and starts the timer;
 * onTick then turns one piece a tick and, after the last, asks the board to fire. The level is
 * reached through _links, whose entries are tested before they are called. _bombTargets holds the
 * batch between ticks.
 */
#include "games/bubble/mechanics/megaHarvest/MegaHarvest.h"

#include "games/bubble/BoardSounds.h"
#include "games/bubble/BubbleMain.h"
#include "games/bubble/balls/BaseBall.h"
#include "platform/core/Random.h"
#include "platform/core/Timer.h"
#include "utils/Log.h"
#include "utils/SoundManager.h"

#include <algorithm>
#include <cmath>

namespace hd {

namespace {

constexpr std::string_view EXTRA_BONUS_SOUND = "extraBonus";

// R is deduced from both arguments, so the fallback needs the link's exact return type: 0.0 for a
// link that gives a double, not 0.
template <class R>
R ask(const std::function<R()>& link, R otherwise)
{
    return link ? link() : otherwise;
}

void call(const std::function<void()>& link)
{
    if (link) {
        link();
    }
}

} // namespace

MegaHarvest& MegaHarvest::getInstance()
{
    static pf::Ref<MegaHarvest> instance = pf::make<MegaHarvest>();
    return *instance;
}

// One timer serves all batches; the repeat count of 1 is replaced by the batch's size in convert.
void MegaHarvest::construct()
{
    _timer = pf::make<pf::Timer>(ADD_BOMB_INTERVAL, 1);
    _timer->addEventListener(pf::Event::TIMER, this, &MegaHarvest::onTick);
}

bool MegaHarvest::isActive()
{
    return BubbleMain::megaHarvester;
}

bool MegaHarvest::isAllowed() const
{
    // Unfilled links give level 0 and an empty group, which is refused.
    const int level = ask(_links.level, 0);
    const std::string group = ask(_links.abTest, std::string());
    return level > 1 || (level > 0 && (group == "c" || group == "d"));
}

void MegaHarvest::act()
{
    Log::n("Megaharvest : act, harvestMode:", harvestMode());
    if (!isAllowed()) {
        return;
    }
    if (!isActive()) {
        // The board is still locked from the move that just ended; the banner calls again when it has gone.
        call(_links.showBanner);
        SoundManager::playMusic(MUSIC, true);
        return;
    }
    if (harvestMode() == MODE_ADD_EXTRABONUSES) {
        // This mode makes no bombs: its bonus is given by the after-move chain (addExtraBonuses).
        return;
    }
    // The field is locked before convert picks its pieces, because they are turned over several
    // later ticks.
    call(_links.lockField);
    convert(ask(_links.isTimeLevel, false));
}

int MegaHarvest::addExtraBonuses()
{
    const bool time = ask(_links.isTimeLevel, false);
    // A started portion of time counts in full: 12 seconds give ceil(12 / 5) = 3. The number is
    // fixed before the loop, as each conversion lowers what the links report.
    const int left =
        time ? static_cast<int>(std::ceil(ask(_links.timeLeft, 0.0) / SECONDS_FOR_BOMB)) : ask(_links.movesLeft, 0);
    CellList cells = ask(_links.extraValueCells, CellList());
    if (cells.empty() || left <= 0) {
        return 0;
    }
    pf::Random& chance = pf::Random::rules();
    // Shuffles by swapping each place, from the last down, with a random one at or before it.
    for (std::size_t i = cells.size(); i > 1; --i) {
        std::swap(cells[i - 1], cells[static_cast<std::size_t>(chance.nextInt(static_cast<int>(i)))]);
    }
    for (int move = 0; move < left; ++move) {
        // The remainder deals the moves out in rounds: 7 moves on 3 cells give the first cell
        // three and the others two each.
        IBubbleCell& cell = *cells[static_cast<std::size_t>(move) % cells.size()];
        BallModel& piece = *cell.ball();
        // Under snow the gain stays with the piece, as every other extra value does.
        if (cell.isSnowCovered()) {
            piece.setExtraValuePermanent(piece.extraValuePermanent() + 1);
        } else {
            piece.setExtraValue(piece.extraValue() + 1);
        }
        call(time ? _links.convertTimeToScore : _links.convertMoveToScore);
    }
    BoardSounds::play(EXTRA_BONUS_SOUND);
    return left;
}

// Null and empty cells are passed over, and the list is rebuilt for each batch because the board
// changes between them.
void MegaHarvest::findTargetCandidates()
{
    _targetCandidates.clear();
    for (IBubbleCell* cell : ask(_links.fieldCells, CellList())) {
        if (cell && cell->ball() && cell->ball()->isOfPrimeType() && !cell->isFrozen()) {
            _targetCandidates.push_back(cell->ball());
        }
    }
    _targetCandidatesCount = _targetCandidates.size();
}

void MegaHarvest::convert(bool time)
{
    _convertingTime = time;
    int wanted = 0;
    if (time) {
        call(_links.stopCountdown);
        wanted = static_cast<int>(std::ceil(ask(_links.timeLeft, 0.0) / SECONDS_FOR_BOMB));
    } else {
        wanted = ask(_links.movesLeft, 0);
    }
    _batchMode = harvestMode();
    // With 12 moves left the cascade mode takes 5 in this batch, while MODE_ADD_BOMBS_ALL asks for
    // all 12.
    const int n = _batchMode == MODE_ADD_BOMBS_ALL ? wanted : std::min(BOMBS_PER_CASCADE, wanted);
    findTargetCandidates();
    pf::Random& chance = pf::Random::rules();
    for (std::size_t i = _targetCandidatesCount; i > 1; --i) {
        std::swap(_targetCandidates[i - 1],
                  _targetCandidates[static_cast<std::size_t>(chance.nextInt(static_cast<int>(i)))]);
    }
    // A negative n is raised to 0 before the cast, which would otherwise wrap to a huge size. With
    // 3 candidates and n of 5 the batch is 3.
    const std::size_t batch = std::min(_targetCandidatesCount, static_cast<std::size_t>(std::max(n, 0)));
    _bombTargets.assign(_targetCandidates.begin(), _targetCandidates.begin() + static_cast<std::ptrdiff_t>(batch));

    if (_bombTargets.empty()) {
        Log::e("Megaharvest convertMovesToBombs error, not prepare targets for bombs");
        // With no piece to turn, every special on the board is asked to fire; only if none does is
        // the level ended here.
        const bool fired = _links.explodeBombsOnField && _links.explodeBombsOnField(-1);
        if (!fired) {
            finishWithoutBombs(time);
        }
        return;
    }
    // One tick for each target, so the timer runs out with the list.
    _timer->setRepeatCount(static_cast<int>(_bombTargets.size()));
    _timer->reset();
    _timer->start();
}

void MegaHarvest::onTick()
{
    if (_bombTargets.empty()) {
        _timer->stop();
        return;
    }
    // Taking from the back is cheap and costs no randomness, as the list was shuffled.
    BallRef piece = _bombTargets.back();
    _bombTargets.pop_back();
    const std::uint32_t subtype = pf::Random::rules().next() >= 0.5 ? BallModel::T_BOMB : BallModel::L_BOMB;
    // A piece that has a view is transformed through it; one without a view is changed in the
    // model alone.
    if (auto view = BaseBall::existing(*piece)) {
        // No report: the animator holds no pack for this transform.
        view->doTransform(subtype, false);
    } else {
        piece->applyTransform(subtype);
    }
    call(_convertingTime ? _links.convertTimeToScore : _links.convertMoveToScore);
    if (_bombTargets.empty()) {
        // Uses the mode stored when the batch began, so a call to setHarvestMode during the batch
        // does not change how it ends.
        const int count = _batchMode == MODE_ADD_BOMBS_ALL ? -1 : 1;
        const bool state = _links.explodeBombsOnField && _links.explodeBombsOnField(count);
        Log::i("MegaHarvest::explodeField state:", state);
    }
}

void MegaHarvest::finishWithoutBombs(bool time)
{
    if (time) {
        // Counted once before the loop, because each call takes time off the clock: 11 seconds
        // give three calls.
        const int parts = static_cast<int>(std::ceil(ask(_links.timeLeft, 0.0) / SECONDS_FOR_BOMB));
        for (int left = parts; left > 0 && _links.convertTimeToScore; --left) {
            _links.convertTimeToScore();
        }
    } else {
        for (int left = ask(_links.movesLeft, 0); left > 0 && _links.convertMoveToScore; --left) {
            _links.convertMoveToScore();
        }
    }
    if (_links.endGame) {
        _links.endGame(0);
    }
}

// Clearing the targets also makes a late tick harmless, since onTick returns on an empty list. The
// links and the chosen mode stay.
void MegaHarvest::stop()
{
    _timer->stop();
    _bombTargets.clear();
    _targetCandidates.clear();
    _targetCandidatesCount = 0;
}

} // namespace hd
