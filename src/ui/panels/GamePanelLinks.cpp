#include "ui/panels/GamePanelLinks.h"

namespace hd {

void GamePanelLinks::reset()
{
    game = {};
    boardAcceptsMoves = {};
    sessionPaused = {};
    heroModeActive = {};
    addMoves = {};
    stopCountdown = {};
    startCountdown = {};
    cellByCoords = {};
    cellByCoordsForLocust = {};
    tryUseBooster = {};
    ballsThatNeedExtraValue = {};
    selectPiece = {};
    makeCursor = {};
    showCursor = {};
    hideCursor = {};
    applyPlusOne = {};
    proof = {};
    makeSettingsStrip = {};
    toggleSettingsStrip = {};
    tutorialOnScreen = {};
    tutorialHide = {};
    tutorialHidePointer = {};
    tutorialHintForBooster = {};
    tutorialHoldsTarget = {};
    tutorialSaveFlag = {};
    pickInGameHintWasShown = false;
    locustInGameHintWasShown = false;
    catInGameHintWasShown = false;
    plusOneInGameHintWasShown = false;
}

} // namespace hd
