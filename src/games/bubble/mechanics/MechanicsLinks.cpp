/*
 * Drops each installed function together with whatever it captured; a link added to the struct
 * needs its own line in clear(), or it would outlive the call.
 */
#include "games/bubble/mechanics/MechanicsLinks.h"

namespace hd {

void MechanicsLinks::clear()
{
    pauseTimeForHelper = nullptr;
    levelPaused = nullptr;
    levelStopped = nullptr;
    levelDispatcher = nullptr;
    isQuestElementComplete = nullptr;
    hasAnyQuestVegetableIncomplete = nullptr;
    selectBoosterTarget = nullptr;
    overAcceptButton = nullptr;
    bossShoot = nullptr;
    boosterLessonOnScreen = nullptr;
    boosterHintWasShown = nullptr;
    boosterInRightPosition = nullptr;
    cursorFrozen = nullptr;
}

} // namespace hd
