#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace hd {

class BallModel;
class Game;

/// A level's goals as the rules count them: which kinds of pieces the level asks for and how many, how many have come
/// in, and the score that follows from them, written to the level record at every change. On a boss level each
/// arrival also carries the extra damage chosen before the level, and the goals are met once their sum is reached.
///
/// It knows nothing of pictures: the in-level counter (`CounterPanel`) holds one, counts an arrival once its flight
/// has landed and shows what it answers.
class LevelGoals {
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

    /// One kind that a level may ask for, and its progress.
    struct Goal {
        int id = 0;
        int target = 0;
        int count = 0;
        bool required = false;
    };
    struct Value {
        int id = 0;
        int count = 0;

        bool operator==(const Value&) const = default;
    };

    /// Every kind a level may ask for, in the order the goals are laid out.
    static const std::vector<int>& kinds();

    /// Takes the level's goals, in the kinds' order and at most `most` of them; the record (which may be null) hears
    /// of each and of the score. Counts start at 0.
    void start(const std::shared_ptr<Game>& game, std::size_t most);
    /// Forgets the goals and the record.
    void clear();

    /// Counts n arrivals of the kind, and on a boss level the extra damage with them. Answers the goal, or null when
    /// the level does not ask for the kind (nothing is counted then).
    const Goal* count(int id, int n);
    /// Adds bonus points to the score (the moves converted at the end).
    void addBonus(double points);
    /// Adds n to every goal's count, without touching the score or the record.
    void addToAll(int n);

    /// The goals' share reached, in percent, plus the bonus points.
    double score() const { return _score; }
    bool met() const;
    bool isComplete(int id) const;
    bool hasAnyVegetableIncomplete() const;
    bool isRequired(int id) const;
    /// A piece of the kind gains its extra value towards the goal: a required kind, none of the pepperbox, the
    /// worm, the basket or its part, and no cherry bomb.
    bool countsForExtraValue(int id, int subtype = -1) const;
    bool countsForExtraValue(const BallModel& piece) const;
    /// The required goals' counts, in order.
    std::vector<Value> values() const;
    int countOf(int id) const;
    int totalRequired() const { return _totalRequired; }
    bool isBossMode() const { return _isBossMode; }
    /// Every kind, the required ones with their targets, in the kinds' order.
    const std::vector<Goal>& goals() const { return _goals; }
    const Goal* goal(int id) const;

private:
    Goal* find(int id);
    void recomputeScore();
    void report(const Goal& goal) const;

    std::shared_ptr<Game> _game;
    std::vector<Goal> _goals;
    bool _isBossMode = false;
    int _totalRequired = 0;
    /// The level's goals as its record asks them: kind id and count.
    std::vector<std::pair<int, int>> _indridForCompleteQuest;
    /// The sum of every count added so far.
    int _countTargetElement = 0;
    double _bonus = 0;
    double _score = 0;
};

} // namespace hd
