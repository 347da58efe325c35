#pragma once

#include <cstddef>
#include <string_view>

namespace pf {
class DisplayObjectContainer;
class Event;
class EventDispatcher;
} // namespace pf

namespace hd {

class ParticlePack;

/// Keeps the live bursts and steps them once a frame, on the display root's frame event, which stops while the game
/// is suspended. The step listens only while a burst lives, so an idle engine costs nothing a frame. Bursts end by
/// themselves: nothing stops one early, and one whose container left the screen runs its course unseen.
class ParticleManager {
public:
    /// While set, no burst starts and live ones neither move nor age.
    static inline bool pause = false;

    /// Starts a burst of the preset at (x, y) in the container, as its topmost child. A name that is no preset is
    /// logged and starts nothing.
    static void createParticles(pf::DisplayObjectContainer& container, std::string_view presetName, int x, int y);

    /// Binds the frame source whose ENTER_FRAME steps the bursts. The first burst binds the display root unless a
    /// source was bound before.
    static void init(pf::EventDispatcher& frameSource);

    /// One frame's step of every live burst.
    static void enterFrameHandler(pf::Event& event);

    static std::size_t liveCount();
    /// The live burst at index, in the order they started; for tests.
    static const ParticlePack& liveAt(std::size_t index);
    /// Whether the frame step is listening.
    static bool stepping();

    /// Releases every live burst and unbinds the frame source; for tests.
    static void resetForTests();
};

} // namespace hd
