/*
 * Turns the level score into one of four moods and plays the matching clips on one stand. A score
 * update raises the mood called for and starts a damage clip; when that ends, a pending transition
 * clip replaces the looping mood clip, and its completion brings in the new loop. _clipPlaying
 * keeps a score update from starting a hit over a running clip. The shot runs beside this chain,
 * driven by the stand's frame events, and hides the other clips through their alpha.
 */
#include "ui/panels/BossPanel.h"

#include "modules/Root3dAsset.h"
#include "utils/Log.h"

#include "platform/core/Event.h"
#include "platform/display/Juggler.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextureAtlas.h"

#include <array>

namespace hd {

namespace {

constexpr std::array<const char*, 5> MOODS = {"", "first_state", "second_state", "third_state",
                                              "fourth_state__birdies"};
// Indexed by the mood being entered, so a jump from mood 1 straight to 4 plays just
// "third_to_fourth".
constexpr std::array<const char*, 5> INTO = {"", "", "first_to_second", "second_to_third", "third_to_fourth"};

// A limit belongs to the worse mood: a score of 24 leaves 76 health and mood 1, 25 leaves 75 and
// mood 2, 75 leaves 25 and mood 4. Scores above 100 stay at 4.
int moodOf(int score)
{
    const int health = BossPanel::BOSS_HP_100 - score;
    if (health <= BossPanel::BOSS_HP_25) {
        return 4;
    }
    if (health <= BossPanel::BOSS_HP_50) {
        return 3;
    }
    if (health <= BossPanel::BOSS_HP_75) {
        return 2;
    }
    return 1;
}

void release(pf::Ref<pf::MovieClip>& clip)
{
    if (!clip) {
        return;
    }
    clip->stop();
    clip->removeEventListeners();
    pf::Juggler::main().remove(clip.get());
    pf::Juggler::main().removeTweens(clip);
    clip->removeFromParent(true);
    clip = nullptr;
}

} // namespace

BossPanel::BossPanel(pf::Ref<pf::Sprite> stand) : _stand(std::move(stand))
{
    replaceState(MOODS[1], true);
}

BossPanel::~BossPanel() = default;

pf::Ref<pf::MovieClip> BossPanel::makeClip(const std::string& prefix, double fps, bool loop)
{
    pf::Ref<pf::TextureAtlas> atlas = Root3dAsset::getAtlas(Root3dAsset::ATLAS_BOSS);
    // Without the atlas the clip gets no frames, a case shoot() tests for.
    auto clip = pf::make<pf::MovieClip>(atlas ? atlas->getTextures(prefix) : std::vector<pf::Ref<pf::Texture>>{}, fps);
    clip->setLoop(loop);
    // The pivot is the middle of the bottom edge, so clips of different sizes stand on the same
    // point.
    clip->setPivotX(clip->width() / 2);
    clip->setPivotY(clip->height());
    clip->setScale(CLIP_SCALE);
    clip->setPosition(ANCHOR_X, ANCHOR_Y);
    clip->setTouchable(false);
    if (_stand) {
        _stand->addChild(clip);
    }
    return clip;
}

void BossPanel::replaceState(const std::string& prefix, bool loop)
{
    release(_currentStateBoss);
    _currentStateBoss = makeClip(prefix, MOOD_FPS, loop);
    _stateName = prefix;
    if (_shot && _stand) {
        // The shot, while it is thrown, stays in front.
        _stand->setChildIndex(_shot, _stand->numChildren() - 1);
    }
    hideForShot();
    pf::Juggler::main().add(_currentStateBoss);
}

void BossPanel::hideForShot()
{
    if (_currentStateBoss) {
        _currentStateBoss->setAlpha(_shotRunning ? 0 : 1);
    }
}

void BossPanel::updateBossImage()
{
    _lastScore = score ? score() : 0;
    // The maximum keeps the mood from going back when the score falls. With a score of 60 during a
    // damage clip, health is 40 and mood 3 is remembered until that clip ends.
    _moodCalledFor = std::max(_moodCalledFor, moodOf(_lastScore));
    if (_moodCalledFor != _moodOnShow) {
        _transitionPending = true;
    }
    if (!_clipPlaying) {
        hitTheBoss();
    }
}

void BossPanel::hitTheBoss()
{
    // The damage clip is made on the first hit and reused, so its COMPLETE listener is added once.
    if (!_damage) {
        _damage = makeClip("damage", DAMAGE_FPS, false);
        _damage->addEventListener(pf::Event::COMPLETE, this, &BossPanel::onDamageComplete);
    }
    if (_stand) {
        _stand->setChildIndex(_damage, _stand->numChildren() - 1);
    }
    _damage->setVisible(true);
    _damage->setAlpha(_shotRunning ? 0 : 1);
    if (_currentStateBoss) {
        _currentStateBoss->setAlpha(0);
    }
    _damage->stop();
    _damage->play();
    pf::Juggler::main().add(_damage);
    _clipPlaying = true;
}

void BossPanel::onDamageComplete(pf::Event&)
{
    endOfDamage();
}

void BossPanel::endOfDamage()
{
    // Must come before transitionState(), which sets the flag again. shoot() also calls this
    // method, to cut a damage clip short.
    _clipPlaying = false;
    hideForShot();
    if (_damage) {
        _damage->stop();
        pf::Juggler::main().remove(_damage.get());
        _damage->setVisible(false);
    }
    if (_transitionPending) {
        transitionState();
    }
}

void BossPanel::transitionState()
{
    _transitionPending = false;
    _clipPlaying = true;
    replaceState(INTO[_moodCalledFor], false);
    // Attached after replaceState(), because that call has just made a new clip; setBossMood()
    // later releases the clip and its listener together.
    _currentStateBoss->addEventListener(pf::Event::COMPLETE, this, &BossPanel::onTransitionComplete);
}

void BossPanel::onTransitionComplete(pf::Event&)
{
    setBossMood();
}

void BossPanel::setBossMood()
{
    _clipPlaying = false;
    replaceState(MOODS[_moodCalledFor], true);
    _moodOnShow = _moodCalledFor;
}

void BossPanel::shoot()
{
    endOfDamage();
    _movingBack = false;
    _framesHeld = 0;
    if (!_shot) {
        _shot = makeClip("shot", MOOD_FPS, false);
        // This clip is not given to the juggler: onShotFrame() sets its frames by hand, which is
        // how it can also run backwards.
        _shot->pause();
    }
    if (_shot->numFrames() == 0) {
        // Without the clip the shot still flies, so that the counter-moves are not left waiting.
        if (startShootAnimate) {
            startShootAnimate();
        }
        return;
    }
    _shot->setCurrentFrame(0);
    _shot->setVisible(true);
    if (_stand) {
        _stand->setChildIndex(_shot, _stand->numChildren() - 1);
    }
    // A call during a throw starts the clip again from frame 0 but must not add a second listener,
    // or the frames would advance twice as fast.
    if (!_shotRunning) {
        _shotRunning = true;
        _stand->addEventListener(pf::Event::ENTER_FRAME, this, &BossPanel::onShotFrame);
    }
    hideForShot();
    if (_damage) {
        _damage->setAlpha(0);
    }
}

// Moves one step per frame event. A clip of 5 frames takes 4 events to reach frame 4, 10 to hold
// there (the first of them launches the shot), 4 to return to frame 0 and 1 to finish, 19 in all.
void BossPanel::onShotFrame(pf::Event&)
{
    const int last = _shot->numFrames() - 1;
    const int frame = _shot->currentFrame();
    if (!_movingBack) {
        if (frame < last) {
            _shot->setCurrentFrame(frame + 1);
            return;
        }
        if (_framesHeld == 0 && startShootAnimate) {
            startShootAnimate();
        }
        if (++_framesHeld >= SHOT_HOLD_FRAMES) {
            _movingBack = true;
        }
        return;
    }
    if (frame > 0) {
        _shot->setCurrentFrame(frame - 1);
        return;
    }
    _stand->removeEventListener(pf::Event::ENTER_FRAME, this, &BossPanel::onShotFrame);
    _shotRunning = false;
    _shot->setVisible(false);
    hideForShot();
    if (_damage && _clipPlaying) {
        _damage->setAlpha(1);
    }
}

void BossPanel::derstructor()
{
    // The frame listener goes first, since onShotFrame() uses _shot without a null check. The
    // atlas goes last, after the clips that draw from it.
    if (_stand) {
        _stand->removeListenersOf(this);
    }
    release(_currentStateBoss);
    release(_damage);
    release(_shot);
    _stand = nullptr;
    Root3dAsset::unloadAsset(Root3dAsset::ATLAS_BOSS);
}

} // namespace hd
