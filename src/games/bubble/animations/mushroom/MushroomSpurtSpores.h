#pragma once

#include "platform/display/Sprite.h"

namespace pf {
class Image;
}

namespace hd {

/// A jet of spores that grows from its origin along its x axis to a target at a distance, then fades. It sends
/// Event::COMPLETE when it has reached its full length.
class MushroomSpurtSpores : public pf::Sprite {
public:
    static constexpr double TEX_SCALE_SPURT = 1;
    static constexpr double START_LENGTH = 0.5;
    static constexpr double START_THICKNESS = 0.5;
    static constexpr double REACH = 1.2;
    static constexpr double FADE_DELAY = 0.25;
    static constexpr double FADE_TIME = 0.35;

    /// id 1, 2 or 3 chooses the picture.
    MushroomSpurtSpores(int id, double distance);

    void splash();
    int spurtID() const { return _spurtID; }
    double distance() const { return _distance; }

protected:
    void construct() override;

private:
    int _spurtID;
    double _distance;
    pf::Ref<pf::Image> _picture;
};

} // namespace hd
