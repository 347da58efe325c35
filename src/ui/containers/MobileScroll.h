#pragma once

#include "ui/containers/HScroll.h"

#include <array>

namespace hd {

/// The dotted scroller of phones, horizontal or vertical as its owner chooses before setContent: instead of a
/// handle, five marks ("shape_1" to "shape_5") stand for the list's length; the one nearest the position is lit and
/// large, the others shrink with their distance from it. Items are always centred in their cells.
class MobileScroll : public HScroll {
public:
    static constexpr std::string_view VERTICAL = "VERTICAL";
    static constexpr std::string_view HORIZONTAL = "HORIZONTAL";
    static constexpr double MIN_SCALE = 0.7;
    static constexpr int ELEMENTS_NUMBER = 5;
    static constexpr double SNAP_TIME = 0.5;
    static constexpr std::string_view LIT_FRAME = "1";
    static constexpr std::string_view DIM_FRAME = "2";

    explicit MobileScroll(LayoutConfig config) : HScroll(std::move(config), false) {}

    const std::string& orientation() const { return _orientation; }
    void setOrientation(std::string_view value) { _orientation = std::string(value); }
    bool isVertical() const { return _orientation == VERTICAL; }

    const std::array<pf::Ref<Container>, ELEMENTS_NUMBER>& elements() const { return _elements; }

protected:
    void initBtn() override;
    void updateScroll() override;
    bool vertical() const override { return isVertical(); }
    double dragStep(double movement) const override { return isVertical() ? movement / _step : -movement / _step; }
    bool forwardSnapsUp() const override { return !isVertical(); }
    double snapTime() const override { return SNAP_TIME; }
    bool contentDragWhileDisabled() const override { return true; }
    bool usesPivotOffset() const override { return false; }
    bool usesHitRectangle() const override { return false; }
    int emptyGrid() const override { return 0; }

private:
    std::array<pf::Ref<Container>, ELEMENTS_NUMBER> _elements;
    std::string _orientation{HORIZONTAL};
};

} // namespace hd
