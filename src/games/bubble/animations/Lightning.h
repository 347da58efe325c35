#pragma once

#include "games/bubble/BubblePosition.h"
#include "games/bubble/IBubbleCell.h"
#include "platform/display/Sprite.h"

#include <string>
#include <vector>

namespace hd {

class BaseBall;

/// A node of a lightning's tree: a cell and the nodes joined to it, in the order they joined.
class LightningFork {
public:
    explicit LightningFork(BubblePosition emitter) : emitter(emitter) {}

    void appendChildFork(LightningFork* fork) { childrenForks.push_back(fork); }

    BubblePosition emitter;
    std::vector<LightningFork*> childrenForks;
};

/// One flickering spark along an edge of a lightning, with the splash where it lands. It dies, and sends COMPLETE,
/// on the first frame after 300 ms.
class LightningSpark : public pf::Sprite {
public:
    static constexpr double SCALE_X = 0.5;
    static constexpr double SCALE_Y = 0.75;

    explicit LightningSpark(pf::Ref<pf::DisplayObject> splash);

    bool dead() const { return _dead; }

protected:
    void construct() override;

private:
    void onEnterFrame();

    pf::Ref<pf::DisplayObject> _spark;
    pf::Ref<pf::DisplayObject> _splash;
    double _birth = 0;
    bool _dead = false;
};

/// A flicker on a struck piece until the piece leaves the board.
class LightningCharge : public pf::Sprite {
public:
    static constexpr double HEIGHT = 0.75 * 71;

    explicit LightningCharge(BaseBall& piece);

protected:
    void construct() override;

private:
    void onEnterFrame();

    pf::Ref<pf::DisplayObject> _picture;
};

/// A tree of sparks from the aubergine to the targets of one quarter: each target, nearest first, joins the node
/// already reached that lies nearest to it. COMPLETE when its first spark dies.
class Lightning : public pf::Sprite {
public:
    /// cells: the board's, for the charges on struck pieces; may be empty.
    Lightning(BubblePosition emitter, std::vector<BubblePosition> targets, CellList cells = {});

    void draw();
    /// The tree as text: each node as its position in quotes, a colon, and its children in braces.
    std::string toString() const;
    const std::vector<BubblePosition>& targets() const { return _targets; }
    /// The node of each target's parent, by target, in the order they joined (the root first).
    const std::vector<LightningFork*>& chained() const;
    int sparks() const { return _sparks; }

private:
    void drawFork(const LightningFork& fork);
    void drawSpark(pf::Point from, pf::Point to);
    std::string describe(const LightningFork& fork) const;

    BubblePosition _emitter;
    std::vector<BubblePosition> _targets;
    CellList _cells;
    std::vector<std::unique_ptr<LightningFork>> _forks;
    std::vector<LightningFork*> _chained;
    pf::Ref<LightningSpark> _firstSpark;
    int _sparks = 0;
};

} // namespace hd
