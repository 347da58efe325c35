/*
 * Runs the bookkeeping shared by the targeted boosters and supplies their clip helpers.
 * applyToCell() makes the booster own itself, raises boosterPlay and enters it in a static list of
 * weak references. From there complete() lowers the flag, dispatchComplete() tells the listeners
 * and letGo() ends the self-ownership. teardown() walks the list to stop whatever still plays when
 * the level goes.
 */
#include "games/bubble/boosters/ManualBooster.h"

#include "games/bubble/IBubbleCell.h"
#include "games/bubble/mechanics/MechanicsBoard.h"
#include "games/bubble/mechanics/MechanicsLinks.h"
#include "modules/Root3d.h"
#include "modules/Root3dAsset.h"
#include "platform/core/Bind.h"
#include "platform/core/Event.h"
#include "platform/display/Juggler.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextureAtlas.h"
#include "utils/PivotPoint.h"
#include "utils/SoundManager.h"

#include <algorithm>

namespace hd {

ManualBooster::ManualBooster() = default;

ManualBooster::~ManualBooster() = default;

std::vector<pf::WeakRef<ManualBooster>>& ManualBooster::live()
{
    static std::vector<pf::WeakRef<ManualBooster>> boosters;
    return boosters;
}

void ManualBooster::applyToCell(IBubbleCell& cell)
{
    _cell = &cell;
    // The booster owns itself from here, so a path that never reaches letGo() keeps it in memory
    // until teardown().
    _hold = self<ManualBooster>();
    _playing = true;
    boosterPlay = true;
    // Finished boosters are pruned here, at the next use, which keeps the list from growing.
    std::erase_if(live(), [](const auto& weak) { return weak.expired(); });
    live().push_back(self<ManualBooster>());
    if (MechanicsLinks::pauseTimeForHelper) {
        MechanicsLinks::pauseTimeForHelper(true);
    }
}

void ManualBooster::complete()
{
    if (!_playing) {
        return;
    }
    _playing = false;
    boosterPlay = false;
    if (MechanicsLinks::pauseTimeForHelper) {
        MechanicsLinks::pauseTimeForHelper(false);
    }
}

void ManualBooster::dispatchComplete()
{
    if (_dispatched) {
        return;
    }
    _dispatched = true;
    dispatchEventWith(std::string(pf::Event::COMPLETE));
}

void ManualBooster::teardown()
{
    // The list is emptied before the first cutOff(), so nothing that runs during the loop can
    // change the vector being walked.
    std::vector<pf::WeakRef<ManualBooster>> boosters;
    boosters.swap(live());
    for (const auto& weak : boosters) {
        if (pf::Ref<ManualBooster> booster = weak.lock()) {
            booster->cutOff();
            // The board that would resolve the use is gone: nothing may hear a late completion.
            booster->_dispatched = true;
            // With the flag down, a later complete() returns early and does not touch the level's
            // clock.
            booster->_playing = false;
            booster->removeEventListeners();
            booster->letGo();
        }
    }
    boosterPlay = false;
    SoundManager::clearPostSounds();
    if (Root3d::exists()) {
        const pf::Ref<pf::Sprite>& container = Root3d::instance().gameContainer();
        // Tweens go first; one still running would overwrite the scale set below at its next
        // advance.
        pf::Juggler::main().removeTweens(container.get());
        container->setScale(1);
        PivotPoint::reset(*container);
    }
}

pf::Point ManualBooster::boardToRoot(pf::Point board)
{
    MechanicsBoard* field = MechanicsBoard::current();
    if (field == nullptr) {
        return board;
    }
    // Two steps: board to stage, then stage to container. Without a board the point comes back
    // unchanged, and without a root it stays in stage coordinates.
    const pf::Point stage = field->boardToStage(board);
    if (!Root3d::exists()) {
        return stage;
    }
    return Root3d::instance().gameContainer()->globalToLocal(stage);
}

std::vector<pf::Ref<pf::Texture>> ManualBooster::framesOf(std::string_view atlas, std::string_view prefix)
{
    pf::Ref<pf::TextureAtlas> textures = Root3dAsset::getAtlas(atlas);
    return textures ? textures->getTextures(prefix) : std::vector<pf::Ref<pf::Texture>>{};
}

pf::Ref<pf::MovieClip> ManualBooster::makeClip(std::string_view atlas, std::string_view prefix, double fps,
                                               bool playing)
{
    auto clip = pf::make<pf::MovieClip>(framesOf(atlas, prefix), fps);
    clip->setTouchable(false);
    if (playing) {
        pf::Juggler::main().add(clip);
    } else {
        clip->pause();
    }
    return clip;
}

void ManualBooster::onPlayedThrough(const pf::Ref<pf::MovieClip>& clip, std::function<void()> then)
{
    // The callback sits behind a shared pointer because the lambda is copied; all copies see the
    // same function, and emptying it before the run makes a second call do nothing.
    auto call = std::make_shared<std::function<void()>>(std::move(then));
    auto once = [call] {
        if (*call) {
            auto run = std::move(*call);
            *call = nullptr;
            run();
        }
    };
    if (!clip || clip->numFrames() == 0) {
        // The delayed call holds the booster weakly and keeps the callback out of the current
        // call, so a subclass may use this inside applyToCell().
        pf::Juggler::main().delayCall(pf::weak(this, once), 0);
        return;
    }
    clip->addEventListener(pf::Event::COMPLETE, this, [once](ManualBooster&) mutable { once(); });
}

// Takes the caller's own reference and leaves it null, so a second call on the same field does
// nothing.
void ManualBooster::release(pf::Ref<pf::MovieClip>& clip)
{
    if (!clip) {
        return;
    }
    pf::Juggler::main().removeTweens(clip.get());
    pf::Juggler::main().remove(clip.get());
    clip->removeEventListeners();
    clip->removeFromParent(true);
    clip.reset();
}

} // namespace hd
