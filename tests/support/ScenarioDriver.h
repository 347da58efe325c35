#pragma once

#include "TempDataFolder.h"

#include "platform/core/Geometry.h"
#include "platform/core/Object.h"
#include "platform/display/Bitmap.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace pf {
class DesktopWindow;
class DisplayObject;
class Runtime;
class Stage;
} // namespace pf

namespace hd::test {

/// Plays the real game without a window, as a player would: it finds parts by name, taps them through the real hit
/// test, advances frames and looks at what is on the stage. Each driver has a data folder of its own.
///
/// Paths name parts from the stage down: "LevelInfoDialog/play_button" is a part named "play_button" anywhere below
/// one named "LevelInfoDialog". A step matches a display object's name or, failing that, the part's class name.
class ScenarioDriver {
public:
    struct Options {
        int width = 720;
        int height = 1280;
        /// Draws into an offscreen GL context, so that screenshots can be taken.
        bool drawing = false;
        std::map<std::string, std::string> startParameters;
    };

    explicit ScenarioDriver(Options options);
    ScenarioDriver() : ScenarioDriver(Options{}) {}
    ~ScenarioDriver();
    ScenarioDriver(const ScenarioDriver&) = delete;
    ScenarioDriver& operator=(const ScenarioDriver&) = delete;

    pf::Runtime& runtime();
    pf::Stage& stage();
    const std::filesystem::path& dataFolder() const { return _data.path(); }

    void advance(int frames = 1);
    /// Advances until the condition holds; false when it still does not after maxFrames.
    bool advanceUntil(const std::function<bool()>& condition, int maxFrames);

    /// The part at path, or null.
    pf::Ref<pf::DisplayObject> find(std::string_view path) const;
    /// The part at path; throws, naming the path, when there is none.
    pf::Ref<pf::DisplayObject> get(std::string_view path) const;
    /// Whether the part is on the stage and seen: it and all its parents visible.
    bool isShown(std::string_view path) const;

    /// Presses and releases at the centre of the part, through the real hit test. Throws when the part is missing,
    /// hidden, or something else would receive the touch there.
    void tap(std::string_view path);
    void tapAt(double x, double y);
    /// Presses on the part and drags by (dx, dy) in a few moves, then releases.
    void swipe(std::string_view path, double dx, double dy);
    void pressBack();
    void resize(int width, int height);

    /// What the player sees now; needs Options::drawing.
    pf::Bitmap screenshot();
    void saveScreenshot(const std::string& pngPath);

private:
    static constexpr int FRAMES_PER_PRESS = 2;
    static constexpr int SWIPE_STEPS = 4;

    pf::Point centreOf(std::string_view path) const;

    TempDataFolder _data;
    std::unique_ptr<pf::DesktopWindow> _window;
};

} // namespace hd::test
