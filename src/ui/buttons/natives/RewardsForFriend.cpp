/*
 * Pairs the invite's rewards, in their listed order, with the numbered slots of the layout, giving
 * each slot a picture and a count. A slot part that the layout lacks is skipped.
 */
#include "ui/buttons/natives/RewardsForFriend.h"

#include "data/Booster.h"
#include "data/ShopListItems.h"
#include "data/UserVirality.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "ui/UIParser.h"
#include "ui/dialogs/shop/ShopItem.h"
#include "utils/LangManager.h"

#include <string>

namespace hd {

void RewardsForFriend::setData()
{
    if (auto word = child<pf::TextField>("and_text")) {
        word->setText(LangManager::get("and"));
    }
    // Raised before use, so slots count from 1: the second reward fills "place_reward_2" and
    // "text_reward_2".
    int number = 0;
    for (const auto& [boosterId, count] : UserVirality::REWARDS_FOR_INVITE) {
        ++number;
        const std::string n = std::to_string(number);
        if (auto place = child<pf::DisplayObjectContainer>("place_reward_" + n)) {
            pf::Ref<Booster> booster = ShopListItems::getInstance().getBoosterById(boosterId);
            pf::Ref<pf::Texture> texture = booster ? ShopItem::iconTexture(*booster) : nullptr;
            // A booster that is not found or has no picture leaves its place unfilled, but its
            // count is still written below.
            if (texture) {
                auto icon = pf::make<pf::Image>(texture);
                icon->setName("use_booster_" + std::string(boosterId));
                UIParser::fitIn(icon, *place);
            }
        }
        if (auto text = child<pf::TextField>("text_reward_" + n)) {
            text->setText("x" + std::to_string(count));
        }
    }
}

} // namespace hd
