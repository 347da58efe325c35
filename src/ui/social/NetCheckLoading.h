#pragma once

#include "ui/Container.h"

#include <functional>
#include <string_view>

namespace pf {
class Tween;
}

namespace hd {

/// A connection-check spinner: each show() turns it once, a little under two turns in a second, and then calls back.
/// It starts hidden at a random angle. The screens have room for one, but none shows it.
class NetCheckLoading : public Container {
public:
    static constexpr std::string_view LAYOUT = "NetCheckLoading";
    static constexpr double TWEEN_DURATION = 1;
    /// Radians added by one show().
    static constexpr double TWEEN_ANGLE = 12;
    static constexpr double ALPHA_VALUE = 0.8;

    NetCheckLoading();
    ~NetCheckLoading() override;

    /// Shows the spinner and turns it once; the callback runs when the turn ends.
    void show(std::function<void()> callback = {});
    /// Hides the spinner and stops its turn.
    void hide();

    bool isShown = false;
    bool tweenFinished = false;

protected:
    void construct() override;
    std::string_view parseUIClass() const override { return LAYOUT; }

private:
    void stopTween();

    pf::Ref<pf::Tween> _tween;
};

} // namespace hd
