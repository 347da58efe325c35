/*
 * Turns elapsed time into frame changes, swapping the texture of the underlying image.
 * advanceTime() gathers seconds in _frameTime and spends them one frame duration at a time, so a
 * long step may pass several frames and, when looping, several ends.
 */
#include "platform/display/MovieClip.h"

#include <cmath>

namespace pf {

namespace {

constexpr double DEFAULT_FPS = 12;

} // namespace

// The base takes its copy of the first texture before the vector is moved into _frames.
MovieClip::MovieClip(std::vector<Ref<Texture>> frames, double fps)
    : Image(frames.empty() ? nullptr : frames.front()), _frames(std::move(frames)), _fps(fps > 0 ? fps : DEFAULT_FPS)
{
}

void MovieClip::setCurrentFrame(int frame)
{
    if (_frames.empty()) {
        return;
    }
    showFrame(std::clamp(frame, 0, numFrames() - 1));
    _frameTime = 0;
    // Clearing this lets a clip that has ended run again.
    _complete = false;
}

void MovieClip::setFps(double fps)
{
    if (fps > 0) {
        _fps = fps;
    }
}

void MovieClip::addFrame(Ref<Texture> texture)
{
    bool first = _frames.empty();
    _frames.push_back(std::move(texture));
    // The image was made without a texture and so has no size yet; later frames keep the size set
    // here.
    if (first) {
        setTexture(_frames.front());
        readjustSize();
    }
}

void MovieClip::stop()
{
    _playing = false;
    setCurrentFrame(0);
}

void MovieClip::showFrame(int frame)
{
    _currentFrame = frame;
    setTexture(_frames[frame]);
}

void MovieClip::advanceTime(double seconds)
{
    if (!_playing || _complete || _frames.empty() || seconds <= 0) {
        return;
    }
    // A listener of the end may drop the clip; it lives until this call is over.
    Ref<Object> keepAlive = isShared() ? self<Object>() : nullptr;
    double frameDuration = 1 / _fps;
    _frameTime += seconds;
    // The small tolerance absorbs rounding: at 12 frames a second, 0.25 seconds should give three
    // steps even if the remainder falls just short of 1/12.
    while (_frameTime >= frameDuration - 1e-9) {
        _frameTime -= frameDuration;
        if (_currentFrame + 1 < numFrames()) {
            showFrame(_currentFrame + 1);
            continue;
        }
        if (!_loop) {
            // Set before the event goes out, so a listener that calls setCurrentFrame() can clear
            // it and start the clip anew.
            _complete = true;
            _frameTime = 0;
            dispatchEventWith(std::string(Event::COMPLETE));
            return;
        }
        showFrame(0);
        int frameBefore = _currentFrame;
        dispatchEventWith(std::string(Event::COMPLETE));
        // The listener stopped, paused or moved the clip: what it asked for stands.
        if (!_playing || _currentFrame != frameBefore || _frames.empty()) {
            return;
        }
    }
}

std::optional<double> MovieClip::numberProperty(std::string_view name) const
{
    if (name == "currentFrame") {
        return _currentFrame;
    }
    return Image::numberProperty(name);
}

bool MovieClip::setNumberProperty(std::string_view name, double value)
{
    if (name == "currentFrame") {
        // A tween passes fractions: 2.9 shows frame 2. Values out of range are clamped by
        // setCurrentFrame().
        setCurrentFrame(static_cast<int>(std::floor(value)));
        return true;
    }
    return Image::setNumberProperty(name, value);
}

void MovieClip::dispose()
{
    _playing = false;
    _frames.clear();
    Image::dispose();
}

} // namespace pf
