#pragma once

#include "games/bubble/LevelGoals.h"
#include "platform/core/Geometry.h"
#include "platform/core/Object.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pf {
class DisplayObject;
class DisplayObjectContainer;
class Sprite;
class TextField;
} // namespace pf

namespace hd {

class BallModel;
class BossPanel;
class Container;
class Game;

/// A level's goals on the in-level panel. It fills the panel's goal slots with an icon and a count per goal, keeps
/// the registry of things flying towards those icons (the end test waits for it to empty), hands each arrival with
/// its extra value to the goals' count (`LevelGoals`, which decides what the level asks for, what is met and the
/// score) and shows what that answers, and on boss levels turns arrivals into damage to the boss.
class CounterPanel : public pf::Object {
public:
    static constexpr std::size_t SLOTS = 4;

    static constexpr double ELEMENT_SCALE = 0.4;
    static constexpr double ELEMENT_SIZE = 71 * ELEMENT_SCALE;
    static constexpr std::string_view ICONS_ATLAS = "AtlasIcons";
    static constexpr std::string_view REPEATED_REGISTRATION = "Повторное добавление летящего в каунтер элемента: ";
    static constexpr std::string_view REPEATED_REMOVAL = "Повторное удаление элемента: ";
    static constexpr std::string_view UNKNOWN_REMOVAL = "Удаление незарегистрированного элемента: ";

    /// One kind of goal's pictures; its progress is the goals' count's.
    struct Element {
        int idElement = 0;
        std::string texture;
        pf::Ref<pf::TextField> label;
        pf::Ref<pf::DisplayObject> check;
        pf::Ref<pf::Sprite> image;
    };

    /// The counter of the running level; null before its goals are built and after destructor().
    static CounterPanel* instance() { return _instance; }
    /// Ingredient pieces made this level; the board compares it with the ingredient goal.
    static inline int ingredientsCreated = 0;

    CounterPanel();
    ~CounterPanel() override;

    /// Builds the goals of the level into the panel's slots (any of which may be null: nothing is shown there), and
    /// on a boss level the boss portrait onto the stand.
    void createCounterPanel(const std::shared_ptr<Game>& game, const std::array<pf::Ref<Container>, SLOTS>& slots = {},
                            const pf::Ref<pf::DisplayObjectContainer>& bossStand = nullptr);

    // The flying registry. Registering an object twice throws and changes nothing.
    static void registerFlyingToCounterElement(const void* object);
    static void unregisterFlyingToCounterElement(const void* object);
    static int countFlyElementsNow() { return _numberOfFlyingToCounterElements; }

    // Arrivals.
    void addCollectedItem(const BallModel& piece);
    void addCollectedPepperbox(const void* object);
    void addCollectedFlower(const void* object);
    void addCollectedButterfly(const void* object);

    /// Bonus points, five for each move converted at the end.
    void addingScore(double points = 5);
    double score() const { return _goals.score(); }

    // The goal questions.
    bool checkTargets() const;
    bool isQuestElementComplete(int id) const;
    bool hasAnyQuestVegetableIncomplete() const;
    bool checkTypeRequiredForQuest(int id) const;
    bool checkTypeForExtraValue(int id, int subtype = -1) const;
    bool checkElementForExtraValue(const BallModel& piece) const;
    /// The stage position of the goal's icon; (0, 0) when the kind is no goal.
    pf::Point getCounterPosition(int id) const;
    using QuestValue = LevelGoals::Value;
    std::vector<QuestValue> getCurrentQuestValues() const { return _goals.values(); }

    // No flow of the level calls these four.
    void addAllCounts(int n = 1);
    int getQuestElementCount(int id) const;
    static pf::Ref<pf::DisplayObject> returnBoss();
    void addColorGlow(Element& row);

    bool isBossMode() const { return _goals.isBossMode(); }
    const pf::Ref<BossPanel>& bossPanel() const { return _bossPanel; }
    int totalRequiredElements() const { return _goals.totalRequired(); }
    const std::vector<Element>& elements() const { return _elements; }
    const LevelGoals& goals() const { return _goals; }

    /// Drops the boss portrait, the registries, the slots, the record and the goals, and clears instance().
    void destructor();

    /// Forgets the registry and the instance; for tests.
    static void resetForTests();

private:
    static std::vector<Element> kinds();
    Element* rowOf(int id);
    const Element* rowOf(int id) const;
    void count(Element& row, int n);
    void showCount(const Element& row) const;
    void addIcon(Element& row, Container& slot);
    void showCheck(Element& row);
    static void jump(const pf::Ref<pf::DisplayObject>& object);
    static std::string describe(const void* object);

    static inline CounterPanel* _instance = nullptr;
    static inline std::map<const void*, const void*> _listOfFlyingToCounterElements;
    static inline int _numberOfFlyingToCounterElements = 0;
    static inline std::map<const void*, bool> _listOfArrivedElements;

    LevelGoals _goals;
    pf::Ref<BossPanel> _bossPanel;
    std::array<pf::Ref<Container>, SLOTS> _counterElements;
    std::vector<Element> _elements;
    std::vector<pf::WeakRef<pf::DisplayObject>> _pivoted;
};

} // namespace hd
