#include "ui/panels/CounterPanel.h"

#include "data/Game.h"
#include "modules/Root3dAsset.h"
#include "ui/Container.h"
#include "ui/UIParser.h"
#include "ui/panels/BossPanel.h"
#include "ui/panels/GamePanelLinks.h"

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"

#include <string>

namespace hd {

namespace {

constexpr int BUTTERFLY = 10;
constexpr int FLOWER = 20;

std::string iconOf(int kind)
{
    if (kind >= 1 && kind <= 6) {
        return "Crystal_" + std::to_string(kind) + "_icon";
    }
    if (kind == BUTTERFLY) {
        return "worm_3_icon";
    }
    if (kind == FLOWER) {
        return "flower_3_idle";
    }
    return "pepperbox";
}

int collectedOf(const Game& game, int kind)
{
    for (const Game::GoalElement& element : game.goalElements()) {
        if (element.idElement == kind) {
            return element.count;
        }
    }
    return 0;
}

} // namespace

CounterPanel::~CounterPanel()
{
    if (instance == this) {
        instance = nullptr;
    }
}

void CounterPanel::createCounterPanel(const std::vector<pf::Ref<Container>>& slots,
                                      const pf::Ref<pf::Sprite>& bossStand)
{
    instance = this;
    _slots = slots;
    Game* game = GamePanelLinks::game ? GamePanelLinks::game() : nullptr;
    pf::Ref<pf::TextureAtlas> icons = Root3dAsset::getAtlas(Root3dAsset::ATLAS_ICONS);
    std::size_t index = 0;
    if (game) {
        for (const auto& [kind, target] : game->ingredientsForCompleteQuest) {
            if (index >= slots.size() || static_cast<int>(index) >= MOST_GOALS) {
                break;
            }
            const pf::Ref<Container>& slot = slots[index++];
            slot->setVisible(true);
            if (auto holder = slot->child<pf::DisplayObjectContainer>("icon")) {
                auto picture = pf::make<pf::Image>(icons ? icons->getTexture(iconOf(kind)) : nullptr);
                picture->setSmoothing(pf::TextureSmoothing::Bilinear);
                UIParser::fitIn(picture, *holder);
            }
            const int have = std::min(collectedOf(*game, kind), target);
            if (auto count = slot->child<pf::TextField>("txt")) {
                count->setText(std::to_string(have) + "/" + std::to_string(target));
            }
            if (auto tick = slot->child("check")) {
                tick->setVisible(have >= target);
            }
        }
    }
    for (; index < slots.size(); ++index) {
        slots[index]->setVisible(false);
    }
    if (bossStand) {
        bossPanel = pf::make<BossPanel>(bossStand);
    }
}

bool CounterPanel::checkTargets() const
{
    Game* game = GamePanelLinks::game ? GamePanelLinks::game() : nullptr;
    if (!game) {
        return false;
    }
    int counted = 0;
    for (const auto& [kind, target] : game->ingredientsForCompleteQuest) {
        if (counted++ >= MOST_GOALS) {
            break;
        }
        if (collectedOf(*game, kind) < target) {
            return false;
        }
    }
    return counted > 0;
}

void CounterPanel::destructor()
{
    if (bossPanel) {
        bossPanel->derstructor();
        bossPanel = nullptr;
    }
    _slots.clear();
    if (instance == this) {
        instance = nullptr;
    }
}

} // namespace hd
