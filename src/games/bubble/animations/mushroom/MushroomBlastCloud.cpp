/*
 * Sends puffs out from the sprite's origin on the main juggler, with each image removing itself
 * when its drift ends. The caller places the sprite and adds it to a layer; start() sets up the
 * tweens and the finish, which share one duration.
 */
#include "games/bubble/animations/mushroom/MushroomBlastCloud.h"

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

void MushroomBlastCloud::start()
{
    setTouchable(false);
    const double time = Config::MUSHROOM_BLAST_CLOUD;
    pf::Random& decor = pf::Random::decor();
    for (int k = 0; k < CLOUD_PARTICLES_NUMBER; ++k) {
        pf::Ref<pf::Image> image = mushroom::puff("mushroom/cloudOfMushroom");
        addChild(image);
        // Quarter turns suit exactly four puffs: k = 1 goes to (0, 71), and a fifth would fly over
        // the first.
        const double angle = k * std::numbers::pi / 2;
        pf::Juggler& juggler = pf::Juggler::main();
        juggler.tween(image, time,
                      {{"x", DISTANCE * std::cos(angle)},
                       {"y", DISTANCE * std::sin(angle)},
                       {"rotation", (1 + decor.next()) * 0.2 * std::numbers::pi},
                       {"scaleX", GROW},
                       {"scaleY", GROW}},
                      pf::Transitions::EASE_OUT, 0,
                      pf::keep(image, [](pf::Image& gone) { gone.removeFromParent(true); }));
        // Starts 0.45 s late and is shorter by the same amount, so it ends with the drift; the
        // configured time must exceed 0.45 s.
        juggler.tween(image, time - FADE_DELAY, {{"alpha", 0}}, pf::Transitions::LINEAR, FADE_DELAY);
    }
    mushroom::finishAfter(*this, time);
}

} // namespace hd
