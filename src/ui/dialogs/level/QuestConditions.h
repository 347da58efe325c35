#pragma once

#include "ui/Container.h"
#include "utils/JsonRead.h"

#include <memory>
#include <string>
#include <vector>

namespace pf {
class DisplayObjectContainer;
class Sprite;
class TextField;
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
    /// The table has no instances: making one throws std::logic_error.
    QuestConditionsStat();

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

/// One goal's icon with the number of pieces asked for. This form lays a soft shadow under the picture.
class QuestCondition : public Container {
public:
    static constexpr std::string_view LAYOUT = "assets.GUI_mob::QuestConditionMobile";
    static constexpr double SHADOW_WIDTH = 0.8;
    static constexpr double SHADOW_HEIGHT = 0.2;
    static constexpr double SHADOW_TOP = 0.8;
    static constexpr double SHADOW_ALPHA = 0.1;

    void setData(const std::shared_ptr<QuestConditionsData>& data);
    virtual void destroy();
    const std::shared_ptr<QuestConditionsData>& record() const { return _data; }
    const pf::Ref<pf::DisplayObject>& shadow() const { return _shadow; }

protected:
    std::string_view parseUIClass() const override { return LAYOUT; }
    /// Fills the texts and the picture.
    virtual void init();
    virtual void drawShadow();
    virtual pf::Ref<pf::TextField> countText() const;
    virtual pf::Ref<pf::TextField> currentCountText() const;
    virtual pf::Ref<pf::TextField> readyText() const;

    std::shared_ptr<QuestConditionsData> _data;
    pf::Ref<pf::DisplayObject> _picture;
    pf::Ref<pf::DisplayObject> _shadow;
};

/// The results form: the progress against the goal, or the ready mark once it is met.
class QuestConditionCollected : public QuestCondition {
protected:
    void init() override;
};

/// The phone's icon: the layout carries its own shadow.
class QuestConditionMobile : public QuestCondition {
protected:
    void drawShadow() override {}
};

/// The phone's results icon.
class QuestConditionCollectedMobile : public QuestConditionCollected {
protected:
    void drawShadow() override {}
};

/// A row of goal icons centred in a holder of a dialog.
class QuestConditions {
public:
    static constexpr double ITEM_WIDTH = 190;
    static constexpr double GAP = 30;
    /// Makes one icon of a form.
    using IconClass = pf::Ref<QuestCondition> (*)();

    virtual ~QuestConditions() = default;

    static std::shared_ptr<QuestConditions>
    makeTargetConditions(std::vector<std::shared_ptr<QuestConditionsData>>& records,
                         pf::DisplayObjectContainer& holder);
    static std::shared_ptr<QuestConditions>
    makeResultsConditions(std::vector<std::shared_ptr<QuestConditionsData>>& records,
                          pf::DisplayObjectContainer& holder);

    /// Takes the row down: the caller's records are emptied, the icons released, the row taken off its holder.
    void destroy();
    const std::vector<pf::Ref<QuestCondition>>& icons() const { return _icons; }
    const pf::Ref<pf::Sprite>& content() const { return _content; }

    /// The icons of the target form.
    virtual IconClass iconClass() const;
    /// The icons of the results form.
    virtual IconClass iconCollectedClass() const;

    /// Builds the icons of the records into the holder, centred.
    void build(std::vector<std::shared_ptr<QuestConditionsData>>& records, pf::DisplayObjectContainer& holder,
               IconClass form);

private:
    std::vector<std::shared_ptr<QuestConditionsData>>* _records = nullptr;
    std::vector<pf::Ref<QuestCondition>> _icons;
    pf::Ref<pf::Sprite> _content;
};

} // namespace hd
