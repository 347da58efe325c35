/*
 * Turns the goals in a level record into a centred row of icons. getConditionsDataList reads them
 * into shared records, makeTargetConditions or makeResultsConditions builds one icon per record
 * through a factory function, and each icon fills its layout when setData calls init. The row
 * keeps a pointer to the caller's vector of records, not a copy, so that vector has to stay in
 * place until destroy has emptied it.
 */
#include "ui/dialogs/level/QuestConditions.h"

#include "modules/Root3dAsset.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"
#include "platform/vector/BitmapCanvas.h"
#include "ui/UIParser.h"
#include "utils/LangManager.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>

namespace hd {

// Releases the texture and the name but keeps the numbers. Whoever still shares the record sees
// the emptied fields.
void QuestConditionsData::destroy()
{
    name.clear();
    texture = nullptr;
}

namespace {

// Gives each icon class a plain function of the same signature, so that build can take any form as
// an IconClass pointer.
template <class Icon>
pf::Ref<QuestCondition> makeIcon()
{
    return pf::make<Icon>();
}

} // namespace

QuestConditionsStat::QuestConditionsStat()
{
    throw std::logic_error("QuestConditionsStat - это статический класс.");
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

// The pointer stays valid, as it leads into a static table that never changes; null means the id
// is not a goal that can be shown.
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
    // A null Json is not an array, so no counts are applied and questCurrentValue stays -1.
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
            // stoi throws for a key that does not start with a number or does not fit an int. Only
            // that goal is then skipped and the others still load.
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
        // Without the atlas the goal is kept all the same; its icon then shows the number and no
        // picture.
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

void QuestCondition::setData(const std::shared_ptr<QuestConditionsData>& data)
{
    _data = data;
    // init reads _data without a check, so it must not run for a null record.
    if (_data) {
        init();
    }
}

pf::Ref<pf::TextField> QuestCondition::countText() const
{
    return child<pf::TextField>("count");
}

pf::Ref<pf::TextField> QuestCondition::currentCountText() const
{
    return child<pf::TextField>("curr_count");
}

pf::Ref<pf::TextField> QuestCondition::readyText() const
{
    return child<pf::TextField>("ready");
}

void QuestCondition::init()
{
    // The layout's own texts are overwritten, so that this form shows nothing but the target; the
    // results form fills these fields after this method.
    if (auto ready = readyText()) {
        ready->setText("");
    }
    if (auto current = currentCountText()) {
        current->setText("");
    }
    if (auto count = countText()) {
        count->setText(std::to_string(_data->questTargetValue));
    }
    auto box = child<pf::DisplayObjectContainer>("icon");
    if (_data->texture && box) {
        auto image = pf::make<pf::Image>(_data->texture);
        image->setSmoothing(pf::TextureSmoothing::Bilinear);
        // Kept so that destroy can take the picture out of the layout.
        _picture = image;
        UIParser::fitIn(_picture, *box);
    }
    drawShadow();
}

void QuestCondition::drawShadow()
{
    auto box = child<pf::DisplayObjectContainer>("icon");
    if (!box) {
        return;
    }
    // Cut to whole pixels: a box of 100 by 100 gives 80 by 20, while one only 4 high gives 0.8,
    // cut to 0, and gets no shadow because there is nothing to draw on.
    const int width = static_cast<int>(SHADOW_WIDTH * box->width());
    const int height = static_cast<int>(SHADOW_HEIGHT * box->height());
    if (width <= 0 || height <= 0) {
        return;
    }
    pf::BitmapCanvas canvas(width, height);
    canvas.fillEllipse({0, 0, static_cast<double>(width), static_cast<double>(height)}, 0x000000, SHADOW_ALPHA);
    // Drawn once: after a loss of the drawing context the shadow is simply gone.
    auto shadow = pf::make<pf::Image>(pf::Texture::fromBitmap(canvas.toBitmap()));
    // Centred on a whole pixel.
    const int left = static_cast<int>(box->width() / 2) - width / 2;
    // In a box of 100 by 100, left is 50 - 40 = 10 and top is 80, so the shadow 20 high ends at
    // the box's lower edge.
    shadow->setPosition(left, SHADOW_TOP * box->height());
    // Index 0 puts it behind the picture, which init has already placed.
    box->addChildAt(shadow, 0);
    _shadow = shadow;
}

void QuestConditionCollected::init()
{
    // The base writes the target on its own; it is cleared next, because here it appears as part
    // of the progress text.
    QuestCondition::init();
    if (auto count = countText()) {
        count->setText("");
    }
    // Collecting more than asked counts as met: with a target of 20, both 20 and 23 show the ready
    // text, while 12 shows "12/20".
    if (_data->questCurrentValue >= _data->questTargetValue) {
        if (auto ready = readyText()) {
            ready->setText(LangManager::get("ready_text"));
        }
        return;
    }
    if (auto current = currentCountText()) {
        current->setText(LangManager::fill(
            "{0}/{1}", {std::to_string(_data->questCurrentValue), std::to_string(_data->questTargetValue)}));
    }
}

// Takes out what init added before the layout itself is destroyed. An icon that never received a
// record has neither picture nor shadow, and both steps are skipped.
void QuestCondition::destroy()
{
    if (_picture) {
        _picture->removeFromParent(true);
        _picture = nullptr;
    }
    if (_shadow) {
        _shadow->removeFromParent(true);
        _shadow = nullptr;
    }
    _data = nullptr;
    destruct();
}

QuestConditions::IconClass QuestConditions::iconClass() const
{
    return &makeIcon<QuestConditionMobile>;
}

QuestConditions::IconClass QuestConditions::iconCollectedClass() const
{
    return &makeIcon<QuestConditionCollectedMobile>;
}

void QuestConditions::build(std::vector<std::shared_ptr<QuestConditionsData>>& records,
                            pf::DisplayObjectContainer& holder, IconClass form)
{
    // Remembered for destroy, which empties the caller's vector through it.
    _records = &records;
    _content = pf::make<pf::Sprite>();
    for (size_t i = 0; i < records.size(); ++i) {
        pf::Ref<QuestCondition> icon = form();
        icon->setData(records[i]);
        // Icons start every 190 + 30 = 220 units: 0, 220, 440 and so on, in the order of the
        // records.
        icon->setPosition((ITEM_WIDTH + GAP) * static_cast<double>(i), 0);
        _content->addChild(icon);
        _icons.push_back(icon);
    }
    // The gap after the last icon counts too, so the row sits half a gap left of the middle.
    const double total = static_cast<double>(records.size()) * (ITEM_WIDTH + GAP);
    // Three icons in a holder 800 wide: total is 660, so x is 400 - 330 = 70. The last icon ends
    // at 70 + 630 = 700, which leaves 70 on the left and 100 on the right.
    _content->setX(std::trunc(holder.width() / 2) - std::trunc(total / 2));
    holder.addChild(_content);
}

std::shared_ptr<QuestConditions>
QuestConditions::makeTargetConditions(std::vector<std::shared_ptr<QuestConditionsData>>& records,
                                      pf::DisplayObjectContainer& holder)
{
    auto row = std::make_shared<QuestConditions>();
    row->build(records, holder, row->iconClass());
    return row;
}

std::shared_ptr<QuestConditions>
QuestConditions::makeResultsConditions(std::vector<std::shared_ptr<QuestConditionsData>>& records,
                                       pf::DisplayObjectContainer& holder)
{
    auto row = std::make_shared<QuestConditions>();
    row->build(records, holder, row->iconCollectedClass());
    return row;
}

// A second call finds no records, icons or content and does nothing.
void QuestConditions::destroy()
{
    if (_records) {
        while (!_records->empty()) {
            // Null entries are tolerated and simply removed.
            if (_records->back()) {
                _records->back()->destroy();
            }
            _records->pop_back();
        }
        // The vector belongs to the caller and may go away after this, so the pointer must not be
        // kept.
        _records = nullptr;
    }
    while (!_icons.empty()) {
        // This reference keeps the icon alive after pop_back, until it has left the row and been
        // destroyed.
        pf::Ref<QuestCondition> icon = _icons.back();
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
