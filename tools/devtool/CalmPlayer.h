#pragma once

#include "TappingPlayer.h"

#include <memory>
#include <string>

namespace hd {
class Dialog;
}

namespace devtool {

/// A player who only looks and taps, and wants to get on: it answers the dialog on screen with the button that moves
/// it on (a level's start with its Play button while lives allow), follows the map's tutorial, and leaves the title
/// by Play. It counts the frames in which it found nothing to do.
class CalmPlayer : public TappingPlayer {
public:
    /// Answers one dialog may take while it stands before it counts as one that cannot be got past.
    static constexpr int ANSWERS_PER_DIALOG = 12;

    explicit CalmPlayer(pf::Runtime& runtime) : TappingPlayer(runtime) {}

    /// The game's state in a line, for a fault.
    std::string describe() const;

    /// Answers the dialog that stands on screen; true when it did something or found it stuck (the fault set).
    bool answerDialog(std::string& fault);
    /// Taps what the map's tutorial points at; true when it tapped.
    bool followMapTutorial();
    /// Taps the title's Play button; true when it tapped.
    bool onTitle();

    int idleFrames() const { return _idle; }
    void resetIdle() { _idle = 0; }

protected:
    /// Notes where the player has got to.
    void where(const std::string& place);
    const std::string& place() const { return _place; }
    /// Told each time the place changes.
    virtual void placeChanged(const std::string& /*place*/) {}

private:
    void framesPassed(int frames) override { _idle += frames; }
    void touched() override { _idle = 0; }

    int _idle = 0;
    std::weak_ptr<hd::Dialog> _answering;
    int _answers = 0;
    std::string _place;
};

} // namespace devtool
