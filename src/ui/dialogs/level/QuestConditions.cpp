#include "ui/dialogs/level/QuestConditions.h"

#include "modules/Root3dAsset.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"
#include "ui/UIParser.h"
#include "utils/LangManager.h"

#include <nlohmann/json.hpp>

namespace hd {

void QuestConditionsData::destroy()
{
    name.clear();
    texture = nullptr;
}

const std::vector<QuestConditionsStat::Kind>& QuestConditionsStat::kinds()
{
    static const std::vector<Kind> table = {
        {1, "BlueBall", "Crystal_1_icon"},          {2, "GreenBall", "Crystal_2_icon"},
        {3, "YellowBall", "Crystal_3_icon"},        {4, "RedBall", "Crystal_4_icon"},
        {5, "VioletBall", "Crystal_5_icon"},        {6, "GreyBall", "Crystal_6_icon"},
        {10, "ButterFly", "worm_3_icon"},           {8, "PEPPER_BOX", "pepperbox"},
        {20, "carnivorous_plant", "flower_3_idle"}, {700, "basket", "basket_icon"},
    };
    return table;
}

const QuestConditionsStat::Kind* QuestConditionsStat::kindOf(int id)
{
    for (const Kind& kind : kinds()) {
        if (kind.id == id) {
            return &kind;
        }
    }
    return nullptr;
}

std::vector<std::shared_ptr<QuestConditionsData>> QuestConditionsStat::getConditionsDataList(const Json& level)
{
    return getConditionsDataList(level, Json());
}

std::vector<std::shared_ptr<QuestConditionsData>> QuestConditionsStat::getConditionsDataList(const Json& level,
                                                                                             const Json& counts)
{
    std::vector<std::shared_ptr<QuestConditionsData>> records;
    if (!level.is_object() || !level.contains("ingredientsForCompleteQuest") ||
        !level["ingredientsForCompleteQuest"].is_object()) {
        return records;
    }
    pf::Ref<pf::TextureAtlas> atlas = Root3dAsset::getAtlas(Root3dAsset::ATLAS_ICONS);
    for (const auto& [key, value] : level["ingredientsForCompleteQuest"].items()) {
        int id = 0;
        try {
            id = std::stoi(key);
        } catch (const std::exception&) {
            continue;
        }
        const Kind* kind = kindOf(id);
        if (!kind || !value.is_number()) {
            continue;
        }
        auto record = std::make_shared<QuestConditionsData>();
        record->name = kind->name;
        record->id = id;
        record->questTargetValue = value.get<int>();
        record->texture = atlas ? atlas->getTexture(kind->texture) : nullptr;
        records.push_back(record);
    }
    if (counts.is_array()) {
        for (const auto& record : records) {
            for (const Json& entry : counts) {
                if (entry.is_object() && JsonRead::intAt(entry, "id") == record->id) {
                    record->questCurrentValue = JsonRead::intAt(entry, "count");
                }
            }
        }
    }
    return records;
}

void QuestConditionMobile::setData(const std::shared_ptr<QuestConditionsData>& data, bool results)
{
    _data = data;
    auto count = child<pf::TextField>("count");
    auto current = child<pf::TextField>("curr_count");
    auto ready = child<pf::TextField>("ready");
    if (ready) {
        ready->setText("");
    }
    if (current) {
        current->setText("");
    }
    if (count) {
        count->setText(std::to_string(data->questTargetValue));
    }
    auto box = child<pf::DisplayObjectContainer>("icon");
    if (data->texture && box) {
        auto image = pf::make<pf::Image>(data->texture);
        image->setSmoothing(pf::TextureSmoothing::Bilinear);
        _picture = image;
        UIParser::fitIn(_picture, *box);
    }
    if (!results) {
        return;
    }
    if (count) {
        count->setText("");
    }
    if (data->questCurrentValue >= data->questTargetValue) {
        if (ready) {
            ready->setText(LangManager::get("ready_text"));
        }
    } else if (current) {
        current->setText(std::to_string(data->questCurrentValue) + "/" + std::to_string(data->questTargetValue));
    }
}

void QuestConditionMobile::destroy()
{
    if (_picture) {
        _picture->removeFromParent(true);
        _picture = nullptr;
    }
    _data = nullptr;
    destruct();
}

std::shared_ptr<QuestConditions> QuestConditions::make(std::vector<std::shared_ptr<QuestConditionsData>>& records,
                                                       pf::DisplayObjectContainer& holder, bool results)
{
    auto row = std::make_shared<QuestConditions>();
    row->_records = &records;
    row->_content = pf::make<pf::Sprite>();
    for (size_t i = 0; i < records.size(); ++i) {
        auto icon = pf::make<QuestConditionMobile>();
        icon->setData(records[i], results);
        icon->setPosition((ITEM_WIDTH + GAP) * static_cast<double>(i), 0);
        row->_content->addChild(icon);
        row->_icons.push_back(icon);
    }
    const double total = static_cast<double>(records.size()) * (ITEM_WIDTH + GAP);
    row->_content->setX(std::trunc(holder.width() / 2) - std::trunc(total / 2));
    holder.addChild(row->_content);
    return row;
}

std::shared_ptr<QuestConditions>
QuestConditions::makeTargetConditions(std::vector<std::shared_ptr<QuestConditionsData>>& records,
                                      pf::DisplayObjectContainer& holder)
{
    return make(records, holder, false);
}

std::shared_ptr<QuestConditions>
QuestConditions::makeResultsConditions(std::vector<std::shared_ptr<QuestConditionsData>>& records,
                                       pf::DisplayObjectContainer& holder)
{
    return make(records, holder, true);
}

void QuestConditions::destroy()
{
    if (_records) {
        while (!_records->empty()) {
            if (_records->back()) {
                _records->back()->destroy();
            }
            _records->pop_back();
        }
        _records = nullptr;
    }
    while (!_icons.empty()) {
        pf::Ref<QuestConditionMobile> icon = _icons.back();
        _icons.pop_back();
        icon->removeFromParent();
        icon->destroy();
    }
    if (_content) {
        _content->removeFromParent();
        _content = nullptr;
    }
}

} // namespace hd
