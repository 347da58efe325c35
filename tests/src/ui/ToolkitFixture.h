#pragma once

#include "tests/support/ScenarioDriver.h"

#include "platform/core/Object.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace hd::test {

/// The real runtime without a window, with the game's layouts and the test layouts in the asset library, the baked
/// atlases of the build, high-resolution art and the dialog layer on the stage. It plays the application's part:
/// it runs the frame queue, keeps the screen metrics and announces resizes to the dialogs. Sounds asked for and
/// dialog updates sent are recorded.
class ToolkitTest : public testing::Test {
public:
    /// The metrics of a screen of that size, as the application works them out.
    static void applyMetrics(int width, int height);

protected:
    void SetUp() override;
    void TearDown() override;

    /// Starts the runtime; tests that take screenshots start it with drawing.
    void start(int width = 720, int height = 1280, bool drawing = false);
    ScenarioDriver& driver() { return *_driver; }
    void advance(int frames = 1) { _driver->advance(frames); }
    /// Advances by game time: frames of a thirtieth of a second.
    void advanceSeconds(double seconds);
    /// Turns the window and lets the resize reach the dialogs.
    void resize(int width, int height);

    int sounds(const std::string& name) const;
    std::vector<std::string> soundsPlayed;
    int dialogUpdates = 0;

private:
    std::unique_ptr<ScenarioDriver> _driver;
};

} // namespace hd::test
