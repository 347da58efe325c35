#pragma once

#include "platform/core/Geometry.h"
#include "platform/core/Object.h"

#include <memory>

namespace pf {
class DisplayObject;
class Runtime;
} // namespace pf

namespace hd {
class Dialog;
}

namespace devtool {

/// What every player of the running game does alike: it touches the stage only where the real hit test lets a
/// finger through, with the pointer coming over the point first as a mouse does, and it lets a dialog or a lesson's
/// step stand long enough to be read before it answers. Players count their frames and taps by the two hooks.
class TappingPlayer {
public:
    /// Frames a dialog or a tutorial step stands before the player answers it: long enough for its drop-in.
    static constexpr int READING_FRAMES = 30;
    /// The results let their stars play out before the player goes on.
    static constexpr int RESULTS_FRAMES = 300;

    explicit TappingPlayer(pf::Runtime& runtime) : _runtime(runtime) {}
    virtual ~TappingPlayer() = default;
    TappingPlayer(const TappingPlayer&) = delete;
    TappingPlayer& operator=(const TappingPlayer&) = delete;

    void advance(int frames = 1);
    void tapAt(pf::Point point);
    /// Taps the centre of the part when the hit test gives it the touch; false otherwise.
    bool tapPart(const pf::DisplayObject& part);
    void pressBack();
    /// The popup that stands visible: the slot's, else the topmost left up in the dialog layer by one shown over it.
    static pf::Ref<hd::Dialog> shownPopup();

protected:
    /// The dialog standing on screen, settled and touchable, once it has been read: after READING_FRAMES calls in a
    /// row that found it so (RESULTS_FRAMES for the results); null before and while there is none. With popups, a
    /// visible popup counts where no dialog stands or where it was shown over the dialog.
    pf::Ref<hd::Dialog> readDialog(bool withPopups);
    /// True when the first stands in front of the second in the dialog layer.
    static bool above(const hd::Dialog& upper, const hd::Dialog& lower);
    /// True once the tutorial's step has stood on screen through READING_FRAMES calls in a row.
    bool readTutorialStep();

    /// Told of the frames that every advance, tap and key press runs.
    virtual void framesPassed(int /*frames*/) {}
    /// Told after every tap and key press.
    virtual void touched() {}

    pf::Runtime& _runtime;

private:
    int _dialogPatience = 0;
    int _tutorialPatience = 0;
};

} // namespace devtool
