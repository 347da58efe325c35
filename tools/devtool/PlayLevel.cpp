// Opens the game in its window and goes straight from the title to one level of the levels file, for playing a
// level by hand while the map has no way in to it.

#include "DevCommand.h"

#include "Display.h"
#include "Main.h"
#include "platform/core/Timer.h"
#include "platform/desktop/DesktopMain.h"

#include <cstdio>
#include <string>
#include <vector>

namespace devtool {

namespace {

constexpr double POLL_MS = 100;
constexpr int MAP_FRAMES = 30;
constexpr int LEVEL_FRAMES = 60;

int playLevel(const std::vector<std::string>& arguments)
{
    if (arguments.empty()) {
        std::fprintf(stderr, "play-level: which level?\n");
        return 2;
    }
    const int level = std::atoi(arguments.front().c_str());
    std::vector<std::string> rest = {"devtool"};
    rest.insert(rest.end(), arguments.begin() + 1, arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : rest) {
        argv.push_back(argument.data());
    }
    return pf::runDesktopMain(static_cast<int>(argv.size()), argv.data(), [level](pf::Runtime& runtime) {
        hd::Main::start(runtime);
        static pf::Ref<pf::Timer> poll;
        static constexpr auto startLevel = [](int chosen) {
            hd::Display::switchScreen(hd::Display::GAME_SCREEN, hd::Display::Params{LEVEL_FRAMES, chosen, {}});
        };
        static constexpr auto waitForTitle = [](int chosen) {
            if (!hd::Main::instance() || !hd::Main::instance()->titleBuilt()) {
                return;
            }
            poll->stop();
            hd::Display::initLayers();
            pf::Timer::after(MAP_FRAMES * 1000.0 / 30, pf::unowned(startLevel, chosen));
        };
        poll = pf::Timer::every(POLL_MS, pf::unowned(waitForTitle, level));
    });
}

const bool REGISTERED = [] {
    registerCommand({"play-level", "LEVEL [--size WxH] [name=value ...]",
                     "opens the game in its window and plays that level of the levels file", playLevel});
    return true;
}();

} // namespace

} // namespace devtool
