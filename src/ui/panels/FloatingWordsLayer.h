#pragma once

#include "platform/display/Sprite.h"

#include <functional>
#include <string>
#include <string_view>

namespace pf {
class Event;
class MovieClip;
} // namespace pf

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
    /// The screen position of a goal's counter (the butterfly goal is 10); the goal counter fills it.
    static inline std::function<pf::Point(int goal)> counterPosition;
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
    /// The word of a combination: the text of "combo" and n rising for 1.3 s, or for n = 100 standing higher and
    /// pulsing. Nothing calls it: a combo is heard, not seen.
    static void showComboWord(int n);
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
    static pf::Ref<pf::MovieClip> butterflyClip(std::string_view frames);
    /// The butterfly's take-off at a point of the layer; when it has played once the butterfly flies on.
    static void addButterflyToLayer(const pf::Ref<pf::MovieClip>& takeOff, pf::Point at);
    /// The butterfly's flight from a point of the layer to the butterfly goal, which counts it on arrival.
    static void sendButterflyToCounter(pf::Point at);
};

/// A floating score: its content grows from half its size in 0.5 s and fades in 0.2 s, then it goes. Nothing makes one.
class ScoreFloatingItem : public pf::Sprite {
public:
    static constexpr double COMBO_SCORE_WIDTH = 150;
    static constexpr double COMBO_SCORE_HEIGHT = 60;
    static constexpr double COMBO_SCORE_SCALE = 1;

    ScoreFloatingItem(pf::Ref<pf::DisplayObject> content, double x, double y);
    void animate();

protected:
    void construct() override;

private:
    pf::Ref<pf::DisplayObject> _content;
    pf::Point _at;
};

} // namespace hd
