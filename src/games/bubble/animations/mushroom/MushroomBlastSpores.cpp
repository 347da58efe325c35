/*
 * Throws spore puffs outwards from the sprite's origin, fading each by a second tween on the main
 * juggler. The drift tween removes the image, and the sprite finishes after the same configured
 * time.
 */
#include "games/bubble/animations/mushroom/MushroomBlastSpores.h"

#include "games/bubble/Config.h"
#include "games/bubble/animations/mushroom/MushroomPuffs.h"
#include "modules/Root3dAsset.h"
#include "platform/core/Bind.h"
#include "platform/core/Random.h"
#include "platform/core/Timer.h"
#include "platform/display/Image.h"
#include "platform/display/Juggler.h"
#include "platform/display/TextureAtlas.h"
#include "platform/display/Tween.h"

#include <cmath>
#include <numbers>
#include <string>

namespace hd {

void MushroomBlastSpores::start()
{
    setTouchable(false);
    const double time = Config::MUSHROOM_BLAST_SPORES;
    for (int k = 0; k < CLOUD_PARTICLES_NUMBER; ++k) {
        pf::Ref<pf::Image> image = mushroom::puff("mushroom/cloudOfSpores");
        addChild(image);
        // The full turn is divided by the number of puffs, so they stay evenly spread: k = 1 of
        // three flies at 120 degrees, to about (-35.5, 61.5).
        const double angle = k * mushroom::TWO_PI / CLOUD_PARTICLES_NUMBER;
        pf::Juggler& juggler = pf::Juggler::main();
        juggler.tween(image, time, {{"x", DISTANCE * std::cos(angle)}, {"y", DISTANCE * std::sin(angle)}},
                      pf::Transitions::EASE_OUT, 0,
                      pf::keep(image, [](pf::Image& gone) { gone.removeFromParent(true); }));
        // Runs from 0.4 s to 0.8 s whatever the configured drift time is.
        juggler.tween(image, FADE_TIME, {{"alpha", 0}}, pf::Transitions::LINEAR, FADE_DELAY);
    }
    mushroom::finishAfter(*this, time);
}

} // namespace hd
