#pragma once

#include "data/Game.h"

#include <nlohmann/json.hpp>

#include <string_view>

namespace hd::test {

/// A level with every cell open, in which no piece stands in a line of three and swapping (2, 1) up with (2, 0) lines
/// up the three peppers in the top row. The refill brings no pepper.
inline Game::Json oneSwapLevel(std::string_view type, int id, const Game::Json& goals, int moves = 1, int seconds = 0)
{
    Game::Json tiles = Game::Json::array();
    Game::Json pieces = Game::Json::array();
    for (int y = 0; y < 8; ++y) {
        Game::Json tileRow = Game::Json::array();
        Game::Json row = Game::Json::array();
        for (int x = 0; x < 8; ++x) {
            tileRow.push_back(1);
            row.push_back((x + 2 * y) % 4 + 2);
        }
        tiles.push_back(tileRow);
        pieces.push_back(row);
    }
    pieces[0][0] = 1;
    pieces[0][1] = 1;
    pieces[1][2] = 1;
    return Game::Json{{"id", id},
                      {"type", type},
                      {"moveLimit", moves},
                      {"timeLimit", seconds},
                      {"tileMap", tiles},
                      {"crysMap", pieces},
                      {"elementsChances", {{"2", 25}, {"3", 25}, {"4", 25}, {"5", 25}}},
                      {"ingredientsForCompleteQuest", goals},
                      {"scoreTargets", {1000, 2000, 3000}}};
}

} // namespace hd::test
