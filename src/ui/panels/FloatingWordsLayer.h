#pragma once

#include "platform/display/Sprite.h"

#include <functional>
#include <string>

namespace pf {
class Event;
}

namespace hd {

class BubbleCombination;

/// The overlay of a level for what floats above the board for a moment: the name of a booster taken up, the
/// butterflies flying to their goal, the bonus-time text flying to the clock and the bursts of exploding pieces. It
/// also plays a cascade's combo sounds. Score numbers are handed to it and show nothing. It lies in the display root
/// at the board's place and lifts itself to the top whenever it shows a word or a butterfly, unless the quit-level
/// dialog is up.
class FloatingWordsLayer : public pf::Sprite {
public:
    static constexpr double WORD_SECONDS = 1.2;
    static constexpr double WORD_RISE = 100;
    static constexpr double FIELD_SIDE = 585;

    /// The layer made last; it keeps pointing at it until the next session makes one.
    static inline pf::Ref<FloatingWordsLayer> instance;
    /// The quit-level dialog is on screen; its owner fills it.
    static inline std::function<bool()> quitDialogOnScreen;
    /// The screen position of a goal's counter (the butterfly goal is 10), and the arrival of a butterfly there;
    /// the goal counter fills them.
    static inline std::function<pf::Point(int goal)> counterPosition;
    static inline std::function<void()> butterflyArrived;
    /// The session sprite's position, which the booster word is placed by.
    static inline std::function<pf::Point()> sessionPosition;

    FloatingWordsLayer();
    ~FloatingWordsLayer() override;

    /// A big word rising over the board: the text of the key.
    static void superwords(const std::string& key);
    /// The combo sounds of a cascade (2 and up).
    static void combo(int cascade);
    /// A butterfly from the combination's trigger piece (or its cell) to the butterfly goal.
    static void addButterfly(const BubbleCombination& combination);
    static void addButterflyAt(int column, int row);
    static void addMiscItem(const pf::Ref<pf::DisplayObject>& item);
    /// Accepted and shown nowhere: no score numbers float over the board.
    static void score(int, int, double, double, int) {}
    static void showComboScore(int, double, double) {}

    /// The word shown last, or null.
    pf::Ref<pf::DisplayObject> mcCurWord;

    /// Empties and disposes the layer.
    void destroy();

protected:
    void construct() override;

private:
    void lift();
};

} // namespace hd
