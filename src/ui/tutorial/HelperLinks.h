#pragma once

#include "platform/core/Geometry.h"
#include "platform/core/Object.h"

#include <functional>
#include <string>
#include <vector>

namespace pf {
class DisplayObject;
class EventDispatcher;
} // namespace pf

namespace hd {

/// What the tutorial overlay asks of the board, the in-level panel and the map, one function each. A link is empty
/// until its owner installs it; an empty link answers nothing (no picture, no item, no move).
struct HelperLinks {
    // The overlay points the board's links at the level's board (HelperQX::installBoardLinks); the panel's and the
    // map's are installed with the game's links (AppLinks).

    // The board.
    /// The picture of the piece in the cell of that board index, or null.
    static inline std::function<pf::Ref<pf::DisplayObject>(int index)> piecePicture;
    /// The backdrop of the cell at column, row in the board's cell layer ("cell_" + column + "_" + row), or null.
    static inline std::function<pf::Ref<pf::DisplayObject>(int column, int row)> cellBackdrop;
    /// The board's move hint on exactly these cells' pieces, 10 ms later.
    static inline std::function<void(const std::vector<int>& indices)> forceSuggest;
    /// The board's event bus (DO_MOVE, FIN_DO_STEP).
    static inline std::function<pf::EventDispatcher*()> boardDispatcher;
    /// Whether swapping two of these cells would make a match now.
    static inline std::function<bool(const std::vector<int>& indices)> hasValidSwapAmong;
    /// Whether the piece in the cell is of a type the level's goals require.
    static inline std::function<bool(int index)> requiredForQuest;

    // The in-level panel.
    /// "panel_moves", "vegetable_bg", "vegetable_first", "vegetable_two": the panel's item, or null.
    static inline std::function<pf::Ref<pf::DisplayObject>(const std::string& name)> panelItem;
    /// The placeholder of the booster bar's button of that catalogue name, or null.
    static inline std::function<pf::Ref<pf::DisplayObject>(const std::string& name)> boosterButton;
    /// The booster accept button of the current orientation, or null.
    static inline std::function<pf::Ref<pf::DisplayObject>()> acceptBoosterButton;
    static inline std::function<void(bool)> setAcceptBoosterBtnAvailable;
    /// The goal panel's backdrop pictures (a boss level's HUD items).
    static inline std::function<std::vector<pf::Ref<pf::DisplayObject>>()> goalBackdrops;

    // The map.
    /// The map's button of that level, or null.
    static inline std::function<pf::Ref<pf::DisplayObject>(int level)> mapLevelButton;
    /// The level's info is asked for (Map.showLevelInfo).
    static inline std::function<void(const std::string& level)> showLevelInfo;
    static inline std::function<void()> mapGoToCurrentLevel;
    static inline std::function<void(bool jump)> mapGoToCurrentBoss;
    static inline std::function<pf::Ref<pf::DisplayObject>()> currentBossImage;

    static void reset()
    {
        piecePicture = {};
        cellBackdrop = {};
        forceSuggest = {};
        boardDispatcher = {};
        hasValidSwapAmong = {};
        requiredForQuest = {};
        panelItem = {};
        boosterButton = {};
        acceptBoosterButton = {};
        setAcceptBoosterBtnAvailable = {};
        goalBackdrops = {};
        mapLevelButton = {};
        showLevelInfo = {};
        mapGoToCurrentLevel = {};
        mapGoToCurrentBoss = {};
        currentBossImage = {};
    }
};

} // namespace hd
