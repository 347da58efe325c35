/*
 * Once started, draws a chance on each frame event of the board and, on a hit, makes one resting
 * piece blink. The board is held by a bare pointer, so finish() must come before the board is
 * destroyed.
 */
#include "games/bubble/animations/BoringMode.h"

#include "games/bubble/balls/BallImage.h"
#include "games/bubble/balls/BaseBall.h"
#include "platform/core/Random.h"
#include "platform/display/DisplayObject.h"

#include <vector>

namespace hd {

void BoringMode::start(pf::DisplayObject& board, std::function<const CellList&()> cells)
{
    // Ending an earlier run first keeps a second start from leaving two listeners.
    finish();
    _board = &board;
    _cells = std::move(cells);
    board.addEventListener(pf::Event::ENTER_FRAME, this, [](BoringMode& self) { self.tick(); });
}

void BoringMode::finish()
{
    if (_board) {
        _board->removeListenersOf(this);
    }
    _board = nullptr;
    _cells = nullptr;
}

bool BoringMode::tick()
{
    // A draw below 0.05 passes, about one frame in 20. While the mode is off, no random number is
    // used up.
    if (!_cells || pf::Random::decor().next() >= CHANCE_PER_FRAME) {
        return false;
    }
    std::vector<pf::Ref<BaseBall>> resting;
    for (const IBubbleCell* cell : _cells()) {
        const BallRef& model = cell->ball();
        if (!model || !(model->isOfPrimeType() || model->type() == BallModel::WORM_TRANFORM_1)) {
            continue;
        }
        pf::Ref<BaseBall> piece = BaseBall::existing(*model);
        if (piece && piece->currentImage() && piece->currentImage()->animationType() == BallImage::ANIMATION_IDLE) {
            resting.push_back(piece);
        }
    }
    if (resting.empty()) {
        return false;
    }
    resting[static_cast<std::size_t>(pf::Random::decor().nextInt(static_cast<int>(resting.size())))]->makeBoring();
    return true;
}

} // namespace hd
