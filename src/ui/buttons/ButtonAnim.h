#pragma once

#include "ui/buttons/Button.h"

namespace hd {

/// A button whose face squashes and stretches without end while it waits, a few pixels each way, to draw the eye.
/// A press stops the idle motion; the release starts it again from the rest pose.
class ButtonAnim : public Button {
public:
    static constexpr double f_x_st = 4.096;
    static constexpr double f_y_st = 2.048;
    static constexpr double IDLE_TIME = 0.5;

    explicit ButtonAnim(LayoutConfig config) : Button(std::move(config)) {}

    void tweenStart();
    void tweenStop();
    /// The idle motion is meant to run.
    bool tweenIsActive() const { return _tweenIsActive; }
    /// False forbids the idle motion for good.
    bool tweenIsAllowed = true;

    void setEnabled(bool enabled) override;

protected:
    void construct() override;
    void aniOut() override;
    void aniUp(bool withClick) override;

private:
    void restPose();

    bool _tweenIsActive = false;
    double _width = 0;
    double _height = 0;
    double _f_x = 0;
    double _f_y = 0;
    double _xscale = 1;
    double _yscale = 1;
    double _x = 0;
    double _y = 0;
};

} // namespace hd
