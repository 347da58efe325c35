#pragma once

#include "platform/display/Sprite.h"

#include <cstdint>

namespace pf {
class MovieClip;
}

namespace hd {

/// The picture of a cell's blocker or ground: the flower, the grass, the leaves, the mushroom or the swamp. The
/// board keeps one for every cell whose type is neither closed nor open, and when the cell's type changes tells the
/// old one to go away while it places a new one. It takes no touches.
class BubbleCellBackground : public pf::Sprite {
public:
    static constexpr double CENTRE = 35.5;
    static constexpr double BOUNCE_SCALE = 1.2;
    static constexpr double BOUNCE_TIME = 0.2;
    static constexpr double FLOWER_FPS = 15;
    static constexpr double STILL_FPS = 1;
    static constexpr double SPLASH_FPS = 24;

    explicit BubbleCellBackground(std::uint32_t type) : _type(type) {}

    std::uint32_t type() const { return _type; }
    double texScale() const { return _texScale; }
    const pf::Ref<pf::DisplayObject>& cellForeground() const { return _cellForeground; }

    /// The cell's type has changed: plays the way out and removes itself.
    void animateDestroy();
    /// The leaves' splash; the backdrop disposes of itself when it ends.
    void animateUpgradeLeaves();

    /// Releases the shared splash frames.
    static void destructor();
    /// The splash frames are held, for tests.
    static bool hasSplashFrames();

protected:
    void construct() override;

private:
    void disposeSelf();
    void onTransformComplete();

    std::uint32_t _type;
    double _texScale = 2;
    pf::Ref<pf::DisplayObject> _cellForeground;
    pf::Ref<pf::MovieClip> _clip;
    bool _gone = false;
};

} // namespace hd
