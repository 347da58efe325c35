#pragma once

#include <functional>

namespace pf {

class Runtime;

/// The desktop's main: reads the command line and the settings, finds the assets, opens the window, starts the
/// runtime and its services, hands over to the game and runs the frames until the game or the player quits.
/// Bad input ends it with one clear line and a non-zero exit.
int runDesktopMain(int argc, char** argv, const std::function<void(Runtime&)>& startGame);

} // namespace pf
