#include "ui/panels/CookCollectsVegetables.h"

#include "games/bubble/BubbleMain.h"

namespace hd {

CookCollectsVegetables& CookCollectsVegetables::getInstance()
{
    static CookCollectsVegetables run;
    return run;
}

void CookCollectsVegetables::show()
{
    if (BubbleMain* session = BubbleMain::getInstance()) {
        session->endGame(BubbleMain::END_GAME_WIN, false);
    }
}

} // namespace hd
