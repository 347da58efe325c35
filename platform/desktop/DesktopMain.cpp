#include "platform/desktop/DesktopMain.h"

#include "platform/audio/AudioEngine.h"
#include "platform/core/Diagnostics.h"
#include "platform/core/Random.h"
#include "platform/desktop/CommandLine.h"
#include "platform/desktop/DeploymentSettings.h"
#include "platform/desktop/DesktopWebView.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/Runtime.h"
#include "platform/desktop/XdgPaths.h"
#include "platform/device/DesktopDeviceIds.h"
#include "platform/device/DeviceServices.h"
#include "platform/display/gl/Renderer.h"
#include "platform/storage/DataFolder.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>
#include <unistd.h>

namespace pf {

namespace {

constexpr const char* PROGRAM = "harrowdell";

int fail(const std::string& line)
{
    std::fprintf(stderr, "%s: %s\n", PROGRAM, line.c_str());
    return 1;
}

/// The folder that holds the program.
std::filesystem::path programFolder(const char* argv0)
{
    std::error_code error;
    std::filesystem::path program = std::filesystem::canonical("/proc/self/exe", error);
    if (error) {
        program = std::filesystem::absolute(argv0);
    }
    return program.parent_path();
}

/// The web view's program lies beside the game's; where it is missing the game has no web view.
void installWebView(Runtime& runtime, const std::filesystem::path& folder, unsigned long parentWindow)
{
    std::filesystem::path host = folder / "harrowdell-webview";
    if (access(host.c_str(), X_OK) != 0) {
        logLine(LogLevel::Warning, "No web view: " + host.string() + " is missing");
        return;
    }
    DeviceServices::setWebViewFactory(
        [program = host.string(), parentWindow] { return make<DesktopWebView>(program, parentWindow); });
    runtime.addFramePoll(&DesktopWebView::pollAll);
}

/// Both sources of chance start from the system's entropy, so that each launch deals new boards. The developer's
/// tools and the tests seed them themselves and so replay exactly.
void seedChance()
{
    std::random_device entropy;
    const auto draw = [&entropy] { return (std::uint64_t(entropy()) << 32) | std::uint64_t(entropy()); };
    Random::rules().setSeed(draw());
    Random::decor().setSeed(draw());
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
    seedChance();

    std::filesystem::path assets = programFolder(argv[0]) / "assets";
    if (!std::filesystem::is_directory(assets / "atlases")) {
        return fail("no asset folder at " + assets.string() + " (build the game with ./play)");
    }

    // The default folder is the game's own and is kept the user's alone; a folder named on the command line keeps its
    // own mode and its other files unless the game makes it, and each file the game keeps there is the user's alone.
    std::string dataFolder = line->dataDir.empty() ? DataFolder::defaultRoot().string() : line->dataDir;
    std::string folderError;
    if (!DataFolder::prepare(dataFolder, line->dataDir.empty(), &folderError, {DesktopDeviceIds::ID_FILE})) {
        return fail(folderError.empty() ? "cannot make the data folder " + dataFolder : folderError);
    }

    auto window = DesktopWindow::open("Harrowdell", line->width, line->height, false, error);
    if (!window) {
        return fail(error);
    }
    window->setIcon((assets / "icon.png").string());
    auto renderer = std::make_unique<Renderer>();
    const unsigned long windowId = window->x11Window();

    Runtime::Options options;
    options.width = line->width;
    options.height = line->height;
    options.installFolder = assets.string();
    options.dataFolder = dataFolder;
    options.startParameters = line->parameters;
    Runtime& runtime = Runtime::startWindowed(options, std::move(window), std::move(renderer));
    DeviceServices::installDesktop();
    installWebView(runtime, programFolder(argv[0]), windowId);
    startGame(runtime);
    int code = runtime.runLoop();
    Runtime::shutDown();
    AudioEngine::instance().close();
    SDL_Quit();
    return code;
}

} // namespace pf
