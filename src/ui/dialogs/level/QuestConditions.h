#pragma once

#include "ui/Container.h"
#include "utils/JsonRead.h"

#include <memory>
#include <string>
#include <vector>

namespace pf {
class DisplayObjectContainer;
class Sprite;
class Texture;
} // namespace pf

namespace hd {

/// One goal of a level: a piece kind and how many of it the level asks for, with the collected count once known.
struct QuestConditionsData {
    std::string name;
    int id = 0;
    int questTargetValue = 0;
    /// -1 until counts are applied.
    int questCurrentValue = -1;
    pf::Ref<pf::Texture> texture;
    int type = 0;
    int count = 0;

    void destroy();
};

/// The goal kinds that dialogs can show, with their icons of the icon atlas.
class QuestConditionsStat {
public:
    QuestConditionsStat() = delete;

    struct Kind {
        int id;
        const char* name;
        const char* texture;
    };
    static const std::vector<Kind>& kinds();
    static const Kind* kindOf(int id);

    /// The goals of a level record's "ingredientsForCompleteQuest", in the file's order; unknown kinds are left out.
    /// counts, an array of {id, count}, sets the collected values (the last match wins).
    static std::vector<std::shared_ptr<QuestConditionsData>> getConditionsDataList(const Json& level,
                                                                                   const Json& counts);
    static std::vector<std::shared_ptr<QuestConditionsData>> getConditionsDataList(const Json& level);
};

/// One goal's icon with the number asked for, or, in the results form, the progress or a ready mark.
class QuestConditionMobile : public Container {
public:
    static constexpr std::string_view LAYOUT = "assets.GUI_mob::QuestConditionMobile";

    void setData(const std::shared_ptr<QuestConditionsData>& data, bool results = false);
    void destroy();
    const std::shared_ptr<QuestConditionsData>& record() const { return _data; }

protected:
    std::string_view parseUIClass() const override { return LAYOUT; }

private:
    std::shared_ptr<QuestConditionsData> _data;
    pf::Ref<pf::DisplayObject> _picture;
};

/// A row of goal icons centred in a holder of a dialog.
class QuestConditions {
public:
    static constexpr double ITEM_WIDTH = 190;
    static constexpr double GAP = 30;

    static std::shared_ptr<QuestConditions>
    makeTargetConditions(std::vector<std::shared_ptr<QuestConditionsData>>& records,
                         pf::DisplayObjectContainer& holder);
    static std::shared_ptr<QuestConditions>
    makeResultsConditions(std::vector<std::shared_ptr<QuestConditionsData>>& records,
                          pf::DisplayObjectContainer& holder);

    /// Takes the row down: the caller's records are emptied, the icons released, the row taken off its holder.
    void destroy();
    const std::vector<pf::Ref<QuestConditionMobile>>& icons() const { return _icons; }
    const pf::Ref<pf::Sprite>& content() const { return _content; }

private:
    static std::shared_ptr<QuestConditions> make(std::vector<std::shared_ptr<QuestConditionsData>>& records,
                                                 pf::DisplayObjectContainer& holder, bool results);

    std::vector<std::shared_ptr<QuestConditionsData>>* _records = nullptr;
    std::vector<pf::Ref<QuestConditionMobile>> _icons;
    pf::Ref<pf::Sprite> _content;
};

} // namespace hd
