#pragma once

#include "HarrowdellLauncher.h"

#include <deque>
#include <string>
#include <vector>

namespace pf {
class Image;
class TextField;
} // namespace pf

namespace hd {

/// The phone's launcher: the launch screen with its progress bar, the embedded data files, the atlas descriptors and
/// the first atlases read at a fixed pace, then the application controller. The bar is a ceiling raised by the work
/// done and a shown value that climbs towards it by one a frame, so that it moves smoothly when work comes in bursts.
class HarrowdellLauncherMobile : public HarrowdellLauncher {
public:
    static constexpr double STEP_MS = 10;
    static constexpr double FINISH_RETRY_MS = 100;
    static constexpr double FADE_PAUSE_MS = 500;
    static constexpr int PROGRESS_STEP = 8;
    static constexpr int PROGRESS_MAX = 100;
    /// The launch screen's design size, portrait.
    static constexpr double LAYOUT_WIDTH = 1280;
    static constexpr double LAYOUT_HEIGHT = 1920;
    /// The wide garden behind the launch screen on a screen wider than tall.
    static constexpr double BACKDROP_WIDTH = 1920;
    static constexpr double BACKDROP_HEIGHT = 1280;

    /// The descriptors read before the controller exists, then the atlases loaded.
    static const std::vector<std::string>& xmlList();
    static const std::vector<std::string>& atlasList();

    /// The big percent text, hidden here; the loading curtain takes it over at the end of start-up.
    static pf::Ref<pf::TextField> _preloaderPersentBig;
    /// The entries of the levels file and the id of the last location.
    static inline unsigned maxMobileLevels = 0;
    static inline unsigned maxMobileLocations = 0;

    HarrowdellLauncherMobile();

    int maxPercents() const { return _maxPercents; }
    const pf::Ref<pf::Sprite>& layout() const { return _preloader; }
    /// The bar's frame, 1 to 100.
    int barFrame() const { return _barFrame; }
    const std::string& percentText() const;
    bool finished() const { return _finished; }

    /// Where the launch screen sits for a screen of these pixels. A screen taller than wide shows the portrait
    /// layout, whichever way it is held. One wider than tall shows the title screen's wide garden over all of it,
    /// the signboard and the bar on it at the scale of the titles, all centred across the width.
    struct Placement {
        double layoutScale = 1;
        double layoutX = 0;
        double layoutY = 0;
        double titleScale = 1;
        double titleFirstY = 0;
        double titleSecondY = 0;
        double titleCentreX = 0;
        bool wide = false;
        double backdropScale = 1;
        double backdropX = 0;
        double backdropY = 0;
    };
    static Placement placementFor(double width, double height);

protected:
    void initPreloader() override;
    void loadEmbeddedAssets() override;
    void init() override;

private:
    /// Shows the value on the bar and in the percent text, capped at 100.
    void setPercents(double value);
    void buildLayout();
    void startGame();
    void onLayoutFrame();
    void addPercent();
    void preloaderFinish();
    void finish();
    [[nodiscard]] bool readNextDescriptor();
    [[nodiscard]] bool loadNextAtlas();
    void failStart(const std::string& file);

    int _maxPercents = 0;
    int _barFrame = 1;
    bool _finished = false;
    std::deque<std::string> _xmlQueue;
    std::deque<std::string> _atlasQueue;
    pf::Ref<pf::TextField> _preloaderPersent;
    pf::Ref<pf::Sprite> _progressLoader;
    pf::Ref<pf::Image> _progressFill;
    pf::Ref<pf::Image> _titleFirst;
    pf::Ref<pf::Image> _titleSecond;
};

} // namespace hd
