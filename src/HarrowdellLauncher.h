#pragma once

#include "platform/display/Sprite.h"

namespace pf {
class Event;
class Texture;
class Timer;
} // namespace pf

namespace hd {

class Main;

/// The launcher's common part: it sets up the stage, the screen metrics and the art folder, starts the display root,
/// creates the application controller once everything is loaded, and fades its launch screen out over the game.
class HarrowdellLauncher : public pf::Sprite {
public:
    static constexpr double MEMORY_COLLECTION_MS = 30000;

    HarrowdellLauncher();
    ~HarrowdellLauncher() override;

    /// The value the bar shows, 0 to 100.
    double percents() const { return _percents; }
    const pf::Ref<Main>& game() const { return _game; }

protected:
    void construct() override;

    virtual void initPreloader() {}
    virtual void loadEmbeddedAssets() {}
    /// Creates the controller under the launcher and the memory collection that runs for the rest of the run.
    virtual void init();
    virtual void setPercents(double value) { _percents = value; }

    void startGpu();
    /// A picture of what the launcher shows, at the screen's size; clear where it shows nothing. Without a renderer
    /// it is a clear picture of that size.
    pf::Ref<pf::Texture> getScreenshot();
    /// Takes a picture of the launch screen, hands it to the controller to fade out and empties the launcher.
    void fadeToGame();
    /// Stops every clip below the launch-screen layout.
    void stopAll();

    double _percents = 0;
    pf::Ref<pf::Sprite> _preloader;
    pf::Ref<Main> _game;

private:
    void onAddedToStageHandler();
    void onRootCreated();
};

} // namespace hd
