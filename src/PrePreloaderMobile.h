#pragma once

#include "platform/display/Sprite.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pf {
class Image;
class Timer;
} // namespace pf

namespace hd {

class HarrowdellLauncher;

/// The first thing on the stage: the studio's logo and a turning wheel until the whole app has arrived, then, after a
/// short pause, the launcher.
class PrePreloaderMobile : public pf::Sprite {
public:
    static constexpr double WHEEL_DEGREES_PER_FRAME = 8;
    static constexpr double PAUSE_MS = 1500;
    static constexpr double WHEEL_HEIGHT_DIVISOR = 1.2;
    static constexpr const char* LAUNCHER_CLASS = "HarrowdellLauncherMobile";

    /// The statistics ids that the start parameters give for the network named in "network"; none for another.
    static std::pair<std::optional<std::string>, std::optional<std::string>>
    statisticsIds(const std::map<std::string, std::string>& parameters);

    /// How much of the app's package has arrived: its frames and its bytes.
    struct PackageProgress {
        int framesLoaded = 0;
        int totalFrames = 0;
        double bytesLoaded = 0;
        double bytesTotal = 0;
        bool complete() const { return framesLoaded >= totalFrames; }
    };
    /// The package as the desktop has it: installed whole before the first frame, as one frame.
    static PackageProgress installedPackage() { return {1, 1, 0, 0}; }
    /// The lines logged on each frame while the package is still arriving; none once it is complete.
    static std::vector<std::string> progressLines(const PackageProgress& package);

    bool loaded() const { return _loaded; }
    const pf::Ref<HarrowdellLauncher>& launcher() const { return _launcher; }

protected:
    void construct() override;

private:
    void onAddedToStage();
    void onEnterFrame();
    void startLauncher();

    pf::Ref<pf::Image> _preloaderLogo;
    pf::Ref<pf::Sprite> _progressView;
    pf::Ref<pf::Image> _progressWheel;
    bool _loaded = false;
    pf::Ref<HarrowdellLauncher> _launcher;
};

} // namespace hd
