#pragma once

#include "ShownBoard.h"

#include "data/Game.h"
#include "games/bubble/BubbleField.h"
#include "games/bubble/cells/BubbleCell.h"
#include "modules/Root3d.h"
#include "platform/core/Object.h"
#include "platform/display/Stage.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace hd::test {

/// A level's board as the game holds it, under the display root's container on a stage of its own, with the goal
/// counter of the test services and the frame loop of the runtime advanced by hand.
class MechanicsFixture : public ::testing::Test {
protected:
    static constexpr double FRAME_MS = 1000.0 / 30;
    static constexpr pf::Point BOARD_AT = {120, 60};

    void SetUp() override;
    void TearDown() override;

    /// An open level of the type, number and goals (piece type to count), every cell open.
    static Game::Json level(std::string_view type, int number, std::initializer_list<std::pair<int, int>> goals);
    void build(const Game::Json& level);

    void frames(int count);
    /// Milliseconds of frames, rounded up to whole frames.
    void advanceMs(double ms);

    BubbleCell& cell(int x, int y) { return field->cellAt(x, y); }
    /// Fills every cell with the pieces of the codes, cycling, so that no three of a kind stand in a line.
    void fillWithout(std::initializer_list<int> codes);
    /// A piece of the code on the cell, shown, in place of the one there.
    BallRef put(int x, int y, int code) { return field->addBall(x, y, code); }
    int countType(int type) const;

    pf::Ref<pf::Stage> stage;
    pf::Ref<Root3d> root;
    std::shared_ptr<Game> game;
    pf::Ref<BubbleField> field;
    std::unique_ptr<TestServices> services;
};

} // namespace hd::test
