#pragma once

#include "platform/display/Sprite.h"

#include <array>

namespace hd {

/// A burst of light rays that turns slowly behind a reward or an offer: three fans around one centre, each turning at
/// its own speed, two of them breathing in brightness, all added to what lies beneath. Invisible until shown; the
/// owner places and scales it, its origin being the centre of every ray.
class MagicRays : public pf::Sprite {
public:
    static constexpr double FADE_IN_TIME = 1;
    static constexpr double FADE_OUT_TIME = 0.5;

    MagicRays();
    ~MagicRays() override;

    /// Starts the motion and fades in from nothing over a second.
    void show();
    /// Fades out over half a second, then stops and turns invisible.
    void hide();
    /// Stops and turns invisible at once.
    void forceHide();

    /// The three fans, bottom to top.
    const pf::Ref<pf::Sprite>& rays1() const { return _groups[0]; }
    const pf::Ref<pf::Sprite>& rays2() const { return _groups[1]; }
    const pf::Ref<pf::Sprite>& rays3() const { return _groups[2]; }
    bool moving() const { return _moving; }

    /// One frame of motion.
    void step();

protected:
    void construct() override;

private:
    void onEnterFrame();
    void startMotion();
    void stopMotion();

    std::array<pf::Ref<pf::Sprite>, 3> _groups;
    bool _moving = false;
};

} // namespace hd
