#pragma once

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

/// A level's goals: which kinds of pieces the level asks for and how many, how many have arrived, and the level's
/// score that follows from them. It fills the in-level panel's goal slots with an icon and a count per goal, keeps
/// the registry of things flying towards those icons (the end test waits for it to empty), counts each arrival with
/// its extra value, and on boss levels turns arrivals into damage to the boss.
class CounterPanel : public pf::Object {
public:
    static constexpr int PEPPER = 1;
    static constexpr int WATERMELON = 2;
    static constexpr int PUMPKIN = 3;
    static constexpr int TOMATO = 4;
    static constexpr int AUBERGINE = 5;
    static constexpr int MELON = 6;
    static constexpr int PEPPERBOX = 8;
    static constexpr int WORM = 10;
    static constexpr int FLOWER = 20;
    static constexpr int BASKET = 700;
    static constexpr int BASKET_PART = 701;
    static constexpr std::size_t SLOTS = 4;

    static constexpr double ELEMENT_SCALE = 0.4;
    static constexpr double ELEMENT_SIZE = 71 * ELEMENT_SCALE;
    static constexpr std::string_view ICONS_ATLAS = "AtlasIcons";
    static constexpr std::string_view REPEATED_REGISTRATION = "Повторное добавление летящего в каунтер элемента: ";
    static constexpr std::string_view REPEATED_REMOVAL = "Повторное удаление элемента: ";
    static constexpr std::string_view UNKNOWN_REMOVAL = "Удаление незарегистрированного элемента: ";

    /// One kind of goal and its progress.
    struct Element {
        int idElement = 0;
        std::string texture;
        int target = 0;
        int count = 0;
        int requiredForQuest = 0;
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
    double score() const { return _score; }

    // The goal questions.
    bool checkTargets() const;
    bool isQuestElementComplete(int id) const;
    bool hasAnyQuestVegetableIncomplete() const;
    bool checkTypeRequiredForQuest(int id) const;
    bool checkTypeForExtraValue(int id, int subtype = -1) const;
    bool checkElementForExtraValue(const BallModel& piece) const;
    /// The stage position of the goal's icon; (0, 0) when the kind is no goal.
    pf::Point getCounterPosition(int id) const;
    struct QuestValue {
        int id = 0;
        int count = 0;
    };
    std::vector<QuestValue> getCurrentQuestValues() const;

    // No flow of the level calls these four.
    void addAllCounts(int n = 1);
    int getQuestElementCount(int id) const;
    static pf::Ref<pf::DisplayObject> returnBoss();
    void addColorGlow(Element& row);

    bool isBossMode() const { return _isBossMode; }
    const pf::Ref<BossPanel>& bossPanel() const { return _bossPanel; }
    int totalRequiredElements() const { return _totalRequiredElements; }
    const std::vector<Element>& elements() const { return _elements; }

    /// Drops the boss portrait, the registries, the slots, the record and the goals, and clears instance().
    void destructor();

    /// Forgets the registry and the instance; for tests.
    static void resetForTests();

private:
    static std::vector<Element> kinds();
    Element* rowOf(int id);
    const Element* rowOf(int id) const;
    void count(Element& row, int n);
    void recomputeScore();
    void addIcon(Element& row, Container& slot);
    void showCheck(Element& row);
    static void jump(const pf::Ref<pf::DisplayObject>& object);
    static std::string describe(const void* object);

    static inline CounterPanel* _instance = nullptr;
    static inline std::map<const void*, const void*> _listOfFlyingToCounterElements;
    static inline int _numberOfFlyingToCounterElements = 0;
    static inline std::map<const void*, bool> _listOfArrivedElements;

    bool _isBossMode = false;
    std::vector<std::pair<int, int>> _indridForCompleteQuest;
    int _totalRequiredElements = 0;
    int _countTargetElement = 0;
    double _addingScore = 0;
    double _score = 0;
    pf::Ref<BossPanel> _bossPanel;
    std::shared_ptr<Game> _gameData;
    std::array<pf::Ref<Container>, SLOTS> _counterElements;
    std::vector<Element> _elements;
    std::vector<pf::WeakRef<pf::DisplayObject>> _pivoted;
};

} // namespace hd
