#include "ui/panels/BossPanel.h"

#include "data/Game.h"
#include "games/bubble/BubbleMain.h"
#include "platform/display/DisplayObjectContainer.h"

#include <algorithm>

namespace hd {

BossPanel::BossPanel(pf::Ref<pf::DisplayObjectContainer> stand) : _stand(stand) {}

void BossPanel::updateBossImage()
{
    BubbleMain* session = BubbleMain::getInstance();
    if (!session || !session->gdata()) {
        return;
    }
    const int health = BOSS_HP_100 - session->gdata()->score();
    int called = 1;
    if (health <= BOSS_HP_25) {
        called = 4;
    } else if (health <= BOSS_HP_50) {
        called = 3;
    } else if (health <= BOSS_HP_75) {
        called = 2;
    }
    _mood = std::max(_mood, called);
}

void BossPanel::derstructor()
{
    _stand.reset();
}

} // namespace hd
