#include "platform/desktop/DesktopMain.h"

#include "platform/audio/AudioEngine.h"
#include "platform/core/Diagnostics.h"
#include "platform/desktop/CommandLine.h"
#include "platform/desktop/DeploymentSettings.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/Runtime.h"
#include "platform/desktop/XdgPaths.h"
#include "platform/device/DeviceServices.h"
#include "platform/display/gl/Renderer.h"
#include "platform/storage/DataFolder.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace pf {

namespace {

constexpr const char* PROGRAM = "harrowdell";

int fail(const std::string& line)
{
    std::fprintf(stderr, "%s: %s\n", PROGRAM, line.c_str());
    return 1;
}

/// The app's install folder: "assets" beside the program.
std::filesystem::path installFolder(const char* argv0)
{
    std::error_code error;
    std::filesystem::path program = std::filesystem::canonical("/proc/self/exe", error);
    if (error) {
        program = std::filesystem::absolute(argv0);
    }
    return program.parent_path() / "assets";
}

} // namespace

int runDesktopMain(int argc, char** argv, const std::function<void(Runtime&)>& startGame)
{
    std::string error;
    auto line = CommandLine::parse({argv + 1, argv + argc}, error);
    if (!line) {
        return fail(error);
    }
    if (line->help) {
        std::printf("%s", CommandLine::usage(PROGRAM).c_str());
        return 0;
    }

    bool namedConfig = !line->configFile.empty();
    std::string configFile = namedConfig ? line->configFile : XdgPaths::configFolder() + "/settings.json";
    auto settings = DeploymentSettings::load(configFile, namedConfig, error);
    if (!settings) {
        return fail(error);
    }
    DeploymentSettings::setCurrent(*settings);

    std::filesystem::path assets = installFolder(argv[0]);
    if (!std::filesystem::is_directory(assets / "atlases")) {
        return fail("no asset folder at " + assets.string() + " (build the game with ./play)");
    }

    std::string dataFolder = line->dataDir.empty() ? DataFolder::defaultRoot().string() : line->dataDir;
    std::error_code folderError;
    std::filesystem::create_directories(dataFolder, folderError);
    if (folderError || !std::filesystem::is_directory(dataFolder)) {
        return fail("cannot make the data folder " + dataFolder);
    }

    auto window = DesktopWindow::open("Harrowdell", line->width, line->height, false, error);
    if (!window) {
        return fail(error);
    }
    window->setIcon((assets / "icon.png").string());
    auto renderer = std::make_unique<Renderer>();

    Runtime::Options options;
    options.width = line->width;
    options.height = line->height;
    options.installFolder = assets.string();
    options.dataFolder = dataFolder;
    options.startParameters = line->parameters;
    Runtime& runtime = Runtime::startWindowed(options, std::move(window), std::move(renderer));
    DeviceServices::installDesktop();
    startGame(runtime);
    int code = runtime.runLoop();
    Runtime::shutDown();
    AudioEngine::instance().close();
    SDL_Quit();
    return code;
}

} // namespace pf
