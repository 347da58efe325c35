#pragma once

#include "platform/display/Sprite.h"

#include <array>
#include <string_view>

namespace pf {
class Event;
class TextField;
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
    /// The launcher's own loading path turns its hint under the bar this often.
    static constexpr double HINT_MS = 5000;
    static constexpr std::array<std::string_view, 3> HINT_KEYS = {"loading_hint_1", "loading_hint_2", "loading_hint_3"};
    static constexpr double HINT_FONT_SIZE = 28;
    static constexpr double HINT_HEIGHT = 80;

    HarrowdellLauncher();
    ~HarrowdellLauncher() override;

    /// The value the bar shows, 0 to 100.
    double percents() const { return _percents; }
    const pf::Ref<Main>& game() const { return _game; }
    /// Whether the start parameters ask for a level at once ("level"), so that everything loads before the game.
    bool fullLoad() const { return _fullLoad; }
    /// The hint that the launcher's own loading path shows, or null on the phone's launch screen.
    const pf::Ref<pf::TextField>& hintText() const { return _hintText; }

protected:
    void construct() override;

    virtual void initPreloader() {}
    /// The launcher's own loading path: the full-load flag from the start parameter "level", and a hint at the
    /// screen's foot that turns every HINT_MS. The phone launcher registers its data files instead.
    virtual void loadEmbeddedAssets();
    /// Shows the next of the hints, after the last the first again.
    void showNextHint();
    /// Creates the controller under the launcher and the memory collection that runs for the rest of the run.
    virtual void init();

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
    bool _fullLoad = false;
    std::size_t _hint = 0;
    pf::Ref<pf::TextField> _hintText;
    pf::Ref<pf::Timer> _hintTimer;

private:
    void onAddedToStageHandler();
    void onRootCreated();
};

} // namespace hd
