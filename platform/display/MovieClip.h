#pragma once

#include "platform/display/Animatable.h"
#include "platform/display/Image.h"

#include <vector>

namespace pf {

/// A frame-by-frame clip: an image that shows its textures in turn at a frame rate when a clock advances it.
/// It plays from the start when made. Looping, it sends Event::COMPLETE at the end of each run; not looping, it
/// sends it once at the end and stays on its last frame. A clip without frames shows nothing and never completes.
class MovieClip : public Image, public IAnimatable {
public:
    explicit MovieClip(std::vector<Ref<Texture>> frames, double fps = 12);

    int numFrames() const { return static_cast<int>(_frames.size()); }
    /// From 0.
    int currentFrame() const { return _currentFrame; }
    void setCurrentFrame(int frame);
    double fps() const { return _fps; }
    void setFps(double fps);
    bool loop() const { return _loop; }
    void setLoop(bool loop) { _loop = loop; }
    bool isPlaying() const { return _playing; }
    /// A clip that does not loop and has shown its last frame to its end.
    bool isComplete() const override { return _complete; }
    double totalTime() const { return numFrames() / _fps; }

    void addFrame(Ref<Texture> texture);
    void play() { _playing = true; }
    void pause() { _playing = false; }
    /// Pauses and goes back to the first frame.
    void stop();

    void advanceTime(double seconds) override;

    std::optional<double> numberProperty(std::string_view name) const override;
    bool setNumberProperty(std::string_view name, double value) override;
    void dispose() override;

private:
    void showFrame(int frame);

    std::vector<Ref<Texture>> _frames;
    double _fps;
    int _currentFrame = 0;
    double _frameTime = 0; // seconds spent on the current frame
    bool _loop = true;
    bool _playing = true;
    bool _complete = false;
};

} // namespace pf
