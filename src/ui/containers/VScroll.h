#pragma once

#include "ui/containers/HScroll.h"

namespace hd {

/// The vertical scroller: the list moves one row at a time, the track and handle run down. Its step is always the
/// viewport's height over its rows, and while disabled only its handle stops following the finger.
class VScroll : public HScroll {
public:
    explicit VScroll(LayoutConfig config) : HScroll(std::move(config)) {}

protected:
    bool vertical() const override { return true; }
    double dragStep(double movement) const override { return movement / _step; }
    double lastStep() const override { return _dy; }
    void setLastStep(double value) override { _dy = value; }
    bool forwardSnapsUp() const override { return false; }
    bool contentDragWhileDisabled() const override { return true; }

private:
    double _dy = 0;
};

} // namespace hd
