#pragma once

#include "platform/core/Geometry.h"
#include "platform/core/Object.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pf {
class DisplayObject;
class Sprite;
} // namespace pf

namespace hd {

class BallModel;
class Booster;
class Game;
class IBubbleCell;

/// What the in-level panel and its booster bar need of the level session, the board's booster entry, the booster
/// effects, the purchase confirmation, the settings strip and the tutorial. Each is one function, filled by the class
/// that provides it; an empty one means that the service is not there, and the panel then does without it (no
/// record: nothing to show; no board: no target; no purchase: nothing bought). Tests and the gallery fill their own.
struct GamePanelLinks {
    // The level session.
    /// The running level's record, or null.
    static inline std::function<Game*()> game;
    /// The board takes moves now.
    static inline std::function<bool()> boardAcceptsMoves;
    static inline std::function<bool()> sessionPaused;
    /// Hero mode (the end-of-level bonus) runs.
    static inline std::function<bool()> heroModeActive;
    /// Sends "ADD_MOVES" with that many moves on the session's dispatcher.
    static inline std::function<void(int moves)> addMoves;
    static inline std::function<void()> stopCountdown;
    static inline std::function<void()> startCountdown;

    // The board's booster entry.
    /// The cell under a stage point, or null.
    static inline std::function<IBubbleCell*(pf::Point stagePoint)> cellByCoords;
    /// An open cell of the row under a stage point, searched to the right, or the last looked at, or null.
    static inline std::function<IBubbleCell*(pf::Point stagePoint)> cellByCoordsForLocust;
    /// Applies the current booster to the cell; false when the board refuses.
    static inline std::function<bool(IBubbleCell& cell)> tryUseBooster;
    /// The pieces of the goals' kinds that may gain extra value.
    static inline std::function<std::vector<std::shared_ptr<BallModel>>()> ballsThatNeedExtraValue;
    /// Moves the board's selection frame to the piece, or hides it for null.
    static inline std::function<void(BallModel* piece)> selectPiece;

    // The booster effects.
    /// The target cursor of a targeted booster; show() zooms it in and later calls selectBoosterTarget.
    static inline std::function<pf::Ref<pf::DisplayObject>(const Booster& booster)> makeCursor;
    static inline std::function<void(pf::DisplayObject& cursor)> showCursor;
    /// Zooms the cursor out and removes it; immediately removes it when `atOnce`.
    static inline std::function<void(pf::DisplayObject& cursor, bool atOnce)> hideCursor;
    /// The plus1 rain over those pieces.
    static inline std::function<void(const std::vector<std::shared_ptr<BallModel>>& pieces)> applyPlusOne;
    /// A booster's animation (the rain's included) plays on the board.
    static inline std::function<bool()> boosterPlay;

    // The level-flow dialogs.
    /// The purchase confirmation of an item: onBought when bought, onClosed whenever it closes.
    static inline std::function<void(const pf::Ref<Booster>& item, std::function<void()> onBought,
                                     std::function<void()> onClosed, bool showWait)>
        proof;

    // The settings strip.
    static inline std::function<pf::Ref<pf::Sprite>()> makeSettingsStrip;
    /// Opens the strip when it is hidden, else closes it.
    static inline std::function<void(pf::Sprite& strip)> toggleSettingsStrip;

    // The tutorial overlay.
    static inline std::function<bool()> tutorialOnScreen;
    static inline std::function<void()> tutorialHide;
    /// Fades its pointer arrow and its character out.
    static inline std::function<void()> tutorialHidePointer;
    /// Uncovers the pieces a booster lesson wants hit.
    static inline std::function<void()> tutorialHintForBooster;
    /// The lesson holds the pick or the locust on its target.
    static inline std::function<bool()> tutorialHoldsTarget;
    /// A flag of the tutorial's store, such as "pickInGameHintWasShown" (a booster's lesson was shown). Empty:
    /// false.
    static inline std::function<bool(const std::string& key)> tutorialFlag;
    /// Stores a flag of the tutorial's store.
    static inline std::function<void(const std::string& key, bool value)> tutorialSaveFlag;

    /// Fills what the board and the HUD's own classes already answer: the cells under a point, whether the board
    /// takes moves, the selection frame, hero mode, and the HUD's hooks on the toolkit and the overlays.
    static void installDefaults();
    /// Empties every link; for tests.
    static void reset();
};

} // namespace hd
