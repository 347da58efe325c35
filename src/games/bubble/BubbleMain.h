#pragma once

#include "platform/display/Sprite.h"

#include <any>
#include <string>

namespace hd {

/// One level's session: the board, its backdrop and the rules of the level from its start to its end.
// TODO: the session comes with the level screen; this is the least that the screen switcher and the controller call
// on it. It draws nothing yet.
class BubbleMain : public pf::Sprite {
public:
    /// Where the board sits inside the session.
    static constexpr double FIELD_X = 185;
    static constexpr double FIELD_Y = 75;
    /// The end-of-level bonus is running.
    static inline bool megaHarvester = false;

    // End codes.
    static constexpr int END_GAME_WIN = 0;
    static constexpr int END_GAME_SURRENDER = 4;
    static constexpr int END_GAME_NO_MOVES = 5;
    static constexpr int END_GAME_NO_POSSIBLES = 12;
    static constexpr int END_GAME_CHERRY_BOOM = 13;

    /// The level as the screen switcher was given it: its entry of the levels file, its amulets.
    explicit BubbleMain(std::any level = {}, std::any amulets = {});
    ~BubbleMain() override;

    /// The running session, or null.
    static BubbleMain* getInstance();

    /// The level's number; a "time" level pauses while the app is away.
    int level() const { return _level; }
    bool isTimeLevel() const { return _timeLevel; }
    /// The empty top rows minus the empty bottom rows, and the same for left and right columns.
    int emptyRow() const { return 0; }
    int emptyCol() const { return 0; }
    /// The size of the board's backdrop picture.
    double fieldBackdropWidth() const { return FIELD_BACKDROP; }
    double fieldBackdropHeight() const { return FIELD_BACKDROP; }

    bool canShowHelperNow = false;
    void init() {}
    void initHelper() {}
    void pause(bool paused) { _paused = paused; }
    bool paused() const { return _paused; }
    void redrawBubbleFieldMask() {}
    std::string getDump() const { return "BubbleMain level " + std::to_string(_level); }

private:
    static constexpr double FIELD_BACKDROP = 760;
    int _level = 0;
    bool _timeLevel = false;
    bool _paused = false;
};

} // namespace hd
