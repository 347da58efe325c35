/*
 * Splits the targets into quarters, builds one lightning for each filled quarter and shows them in
 * turn on timers. The last lightning's COMPLETE or a time limit, whichever comes first, completes
 * the effect. Each shown lightning takes its own hold() and gives it back once its picture is
 * dropped.
 */
#include "games/bubble/animations/SuperAubergineAnimation.h"

#include "games/bubble/BoardSounds.h"
#include "games/bubble/Config.h"
#include "games/bubble/animations/Lightning.h"
#include "games/bubble/balls/BaseBall.h"
#include "platform/core/Random.h"
#include "platform/display/Sprite.h"
#include "utils/MSound.h"

namespace hd {

int SuperAubergineAnimation::quarterOf(const BubblePosition& epicentre, const BubblePosition& position)
{
    const bool above = position.y() < epicentre.y();
    const bool left = position.x() < epicentre.x();
    // Both comparisons are strict, so the epicentre's row counts as below and its column as right.
    // Around (5,5), (5,2) falls in quarter 1, (2,5) in 2 and (5,5) itself in 3.
    return (above ? 0 : 2) + (left ? 0 : 1);
}

void SuperAubergineAnimation::start()
{
    std::array<std::vector<BubblePosition>, 4> quarters;
    for (const BubblePosition& position : _affectedCells) {
        quarters[static_cast<std::size_t>(quarterOf(_epicentrePosition, position))].push_back(position);
    }
    BallRef aubergine = ballAt(_epicentrePosition);
    const BubblePosition emitter = aubergine ? aubergine->pos() : _epicentrePosition;
    for (auto& quarter : quarters) {
        if (!quarter.empty()) {
            _lightnings.push_back(pf::make<Lightning>(emitter, quarter, _fieldContainer.cells));
        }
    }
    if (_lightnings.empty()) {
        // The board always gives targets; should it give none, the effect still ends.
        after(EMPTY_COMPLETE_MS, &SuperAubergineAnimation::complete);
    } else {
        pf::Random& chance = pf::Random::decor();
        double latest = 0;
        for (std::size_t i = 0; i < _lightnings.size(); ++i) {
            // Each lightning gets its own slot, so they appear in index order. With an interval of
            // 200, index 1 shows between 200 and 400 ms.
            const double at = Config::AUBERGINE_LIGHTNING_INTERVAL * (double(i) + chance.next());
            latest = std::max(latest, at);
            after(at, [i](SuperPowerAnimation& self) { static_cast<SuperAubergineAnimation&>(self).show(i); });
        }
        hold();
        _lightnings.back()->addEventListener(pf::Event::COMPLETE, this, &SuperAubergineAnimation::onLastLightning);
        // A lightning that cannot die out (its board is not shown) does not keep the board waiting.
        after(latest + Config::SPARK_LIFE_TIME + LATE_MARGIN_MS, &SuperAubergineAnimation::onLastLightning);
    }
    BoardSounds::play(MSound::USE_SUPER_AUBERGINE);
    // Comes after the hold() above, which keeps the effect going until onLastLightning().
    release();
}

void SuperAubergineAnimation::show(std::size_t index)
{
    const pf::Ref<Lightning>& lightning = _lightnings[index];
    lightning->draw();
    if (_fieldContainer.layer) {
        _fieldContainer.layer->addChild(lightning);
        track(lightning);
    }
    BoardSounds::play(MSound::EXPLO);
    hold();
    lightning->addEventListener(pf::Event::COMPLETE, this, [index](SuperAubergineAnimation& self) {
        self.dropPicture(self._lightnings[index]);
        self.release();
    });
}

void SuperAubergineAnimation::onLastLightning()
{
    // Both the listener and the time limit lead here; the flag lets only the first complete and
    // release.
    if (_completed) {
        return;
    }
    _completed = true;
    complete();
    release();
}

} // namespace hd
