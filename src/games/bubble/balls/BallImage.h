#pragma once

#include "platform/display/Sprite.h"

#include <string>
#include <string_view>
#include <vector>

namespace pf {
class MovieClip;
class Texture;
} // namespace pf

namespace hd {

class BaseBall;

/// The picture of one piece: the frames of the main pieces atlas that its type and subtype name, fitted into the
/// 71 × 71 cell, with its still or playing idle clip and the short "boring" blink.
///
/// A piece makes a new picture whenever it is shown or transforms. Frame lists are taken from the atlas once per
/// prefix and shared by all pictures until the level ends (destructor()). A picture may have no owner, for effects
/// that show a piece's look on their own.
class BallImage : public pf::Sprite {
public:
    static constexpr std::string_view ANIMATION_IDLE = "idle";
    static constexpr std::string_view ANIMATION_HINT = "hint";
    static constexpr std::string_view ANIMATION_BORING = "boring";
    static constexpr std::string_view ANIMATION_COLLECT = "collect";
    static constexpr std::string_view ANIMATION_DIE = "die";
    static constexpr double TEXTURE_SCALE_ATLAS_MAIN = 2;
    static constexpr double TEXTURE_SCALE_SAND_WORM = 1.7;
    static constexpr double CELL_CENTRE = 35.5;

    BallImage(int type, int subtype, std::string_view animation, bool animate, BaseBall* owner = nullptr);
    ~BallImage() override;

    /// The picture's name for a type and subtype; empty when it shows nothing.
    static std::string pictureName(int type, int subtype);

    /// Plays the clip of the kind, if the kind has one; the kind is recorded either way.
    void startAnimation(std::string_view animation = {});
    /// Back to the idle clip, stopped on its first frame for a still one.
    void stopAnimation();
    /// Stops the current clip and takes the picture off its parent for good.
    void destroy();
    /// Takes the clips off the clock as well: a picture disposed with its board is never destroyed.
    void dispose() override;

    const std::string& animationType() const { return _animationType; }
    void setAnimationType(std::string_view kind) { _animationType = kind; }
    int subType() const { return _subType; }
    /// The clip on show; the sand worm waits for its end and its hole scales it.
    const pf::Ref<pf::MovieClip>& mcCurrent() const { return _mcCurrent; }
    const pf::Ref<pf::MovieClip>& mcIdle() const { return _mcIdle; }
    bool isEmpty() const { return !_mcIdle; }
    double texScale() const { return _texScale; }
    /// The piece the picture belongs to; null for a picture of its own.
    BaseBall* owner() const { return _parentBall; }

    /// The frames of the main pieces atlas (or of atlas) whose names begin with prefix, cached.
    static std::vector<pf::Ref<pf::Texture>> frames(std::string_view prefix, std::string_view atlas = {});
    /// Empties the frame cache.
    static void destructor();

protected:
    void construct() override;

private:
    void buildIdle();
    pf::Ref<pf::MovieClip> makeClip(std::string_view prefix, double fps, double texScale, std::string_view atlas = {});
    void fit(pf::MovieClip& clip, double texScale);
    void makeBlink();
    void onBlinkComplete();

    int _type;
    std::string _animationType;
    int _subType;
    bool _animate;
    pf::Ref<pf::MovieClip> _mcIdle;
    pf::Ref<pf::MovieClip> _mcBlink;
    pf::Ref<pf::MovieClip> _mcCurrent;
    pf::Ref<pf::MovieClip> _mcSubtype;
    BaseBall* _parentBall;
    double _texScale = 1;
    bool _blinkTried = false;
};

} // namespace hd
