#pragma once

#include "games/bubble/BubblePosition.h"
#include "games/bubble/balls/BallModel.h"

#include <string>
#include <string_view>

namespace hd {

/// The names of the board's events. They travel on three dispatchers: the action animator's one for the whole run
/// ("BA_complete", "next_step", "ADD_SCORE", "ADD_BONUS_TIME", "INGRIDIENT_FALL_COMPLETE", "SWAMP_DESTROYED"), each
/// board's ("do_move", "FIN_DO_STEP", "redraw_cell", "FREEZE_TIME") and each level session's ("ADD_MOVES",
/// "ADD_TIME"). Every one is sent as a plain event with one data value.
struct BubbleEvent {
    BubbleEvent() = delete;

    static constexpr std::string_view BUBBLE_ACTION_COMPLETE = "BA_complete";
    static constexpr std::string_view NEXT_STEP = "next_step";
    static constexpr std::string_view DO_MOVE = "do_move";
    static constexpr std::string_view FIN_DO_STEP = "FIN_DO_STEP";
    static constexpr std::string_view REDRAW_CELL = "redraw_cell";
    static constexpr std::string_view FREEZE_TIME = "FREEZE_TIME";
    static constexpr std::string_view ADD_MOVES = "ADD_MOVES";
    static constexpr std::string_view ADD_TIME = "ADD_TIME";
    static constexpr std::string_view ADD_SCORE = "ADD_SCORE";
    static constexpr std::string_view ADD_BONUS_TIME = "ADD_BONUS_TIME";
    static constexpr std::string_view INGRIDIENT_FALL_COMPLETE = "INGRIDIENT_FALL_COMPLETE";
    static constexpr std::string_view SWAMP_DESTROYED = "SWAMP_DESTROYED";
    static constexpr std::string_view NO_MOVES = "NO_MOVES";
    static constexpr std::string_view STOP_GAME = "STOP_GAME";
    static constexpr std::string_view NOTIFICATION_STATUS = "NOTIFICATION_STATUS";
    static constexpr std::string_view NOTIFICATION_OK = "NOTIFICATION_STATUS";
    static constexpr std::string_view NOTIFICATION_FAIL = "NOTIFICATION_STATUS";
    static constexpr std::string_view CREATE_FIELD_COMPLETE = "CreateField_Complete";
    static constexpr std::string_view CREATE_FIELD_FAILED = "CreateField_Failed";
};

/// The data of "BA_complete": a piece has finished an action of the animator.
struct BubbleActionComplete {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t gridIdx = 0;
    BallRef obj;
    std::string actionType;
    std::string debug;
};

} // namespace hd
