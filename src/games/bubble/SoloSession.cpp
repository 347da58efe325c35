/*
 * Answers a lone board's session calls: a non-zero end code is recorded and stops the board, while
 * zero lets an unfinished game move on.
 */
#include "games/bubble/SoloSession.h"

#include "games/bubble/BubbleField.h"
#include "platform/core/EventDispatcher.h"

namespace hd {

SoloSession::SoloSession(BubbleField& field) : _field(field), _dispatcher(pf::make<pf::EventDispatcher>()) {}

void SoloSession::checkEndGame(int code)
{
    if (_field.isGameFinished()) {
        return;
    }
    if (code != 0) {
        endGame(code);
        return;
    }
    _field.executeAftermoveMechanics();
}

void SoloSession::endGame(int code)
{
    endCodes.push_back(code);
    _field.stopGame();
}

double SoloSession::backdropWidth() const
{
    constexpr double BOARD_WIDTH = 8.0 * IBubbleCell::CELL_SIZE;
    // Converting to global coordinates takes in the board's position and scale.
    return _field.localToGlobal({BOARD_WIDTH, 0}).x;
}

void SoloSession::useBoosterComplete()
{
    _field.currentBoosterId = 0;
}

} // namespace hd
