#pragma once

namespace pf {

/// Keeps the window's frames on one beat. Each wait is measured from the time the next frame is due, not from the
/// end of the last one, so a sleep that wakes late makes the next wait shorter instead of every frame longer. A
/// frame that starts more than a whole beat late starts a new beat, and the frames that were missed are not made up.
class FramePacer {
public:
    explicit FramePacer(double frameMs) : _frameMs(frameMs) {}

    /// A frame starts at nowMs.
    void beginFrame(double nowMs)
    {
        if (!_started || nowMs > _dueMs + _frameMs) {
            _dueMs = nowMs;
            _started = true;
        }
        _dueMs += _frameMs;
    }

    /// Milliseconds to wait after a frame that ended at nowMs.
    double waitAfter(double nowMs) const { return _dueMs > nowMs ? _dueMs - nowMs : 0.0; }

private:
    double _frameMs;
    double _dueMs = 0;
    bool _started = false;
};

} // namespace pf
