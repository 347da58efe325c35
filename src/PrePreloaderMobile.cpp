/*
 * Shows a logo and a turning wheel from the moment the sprite reaches the stage, then puts the
 * launcher in its place. construct() only arms the ADDED_TO_STAGE handler, which starts the
 * statistics, builds the pictures and arms the frame handler. The frame handler turns the wheel
 * and polls the package; the first frame that finds it complete sets _loaded and starts the
 * PAUSE_MS timer, whose callback makes the swap.
 */
#include "PrePreloaderMobile.h"

#include "HarrowdellLauncherMobile.h"
#include "modules/Root3dAsset.h"
#include "platform/core/Event.h"
#include "platform/core/Timer.h"
#include "platform/desktop/Runtime.h"
#include "platform/display/Image.h"
#include "platform/display/Stage.h"
#include "platform/display/TextureAtlas.h"
#include "statistics/ZelStatistics.h"
#include "utils/Log.h"
#include "utils/PivotPoint.h"
#include "utils/TweenHelper.h"

namespace hd {

namespace {

constexpr std::string_view ATLAS = "PrePreloader";

std::optional<std::string> parameter(const std::map<std::string, std::string>& parameters, const std::string& name)
{
    auto found = parameters.find(name);
    return found == parameters.end() ? std::nullopt : std::optional<std::string>(found->second);
}

} // namespace

std::pair<std::optional<std::string>, std::optional<std::string>>
PrePreloaderMobile::statisticsIds(const std::map<std::string, std::string>& parameters)
{
    static const std::map<std::string, std::pair<std::string, std::string>> ID_NAMES = {
        {"vk", {"api_id", "viewer_id"}}, {"ok", {"application_key", "logged_user_id"}}, {"mm", {"app_id", "vid"}}};
    const std::optional<std::string> network = parameter(parameters, "network");
    // A missing "network" and an unknown one both end at end(), so both give two empty ids. With
    // "vk" and only "api_id" present, the first id is filled and the second stays empty.
    auto names = network ? ID_NAMES.find(*network) : ID_NAMES.end();
    if (names == ID_NAMES.end()) {
        return {};
    }
    return {parameter(parameters, names->second.first), parameter(parameters, names->second.second)};
}

std::vector<std::string> PrePreloaderMobile::progressLines(const PackageProgress& package)
{
    if (package.complete()) {
        return {};
    }
    auto whole = [](double value) { return std::to_string(static_cast<long long>(value)); };
    return {"Frames loaded: " + std::to_string(package.framesLoaded) + " / " + std::to_string(package.totalFrames),
            "Pre-preloading: " + whole(package.bytesLoaded) + " / " + whole(package.bytesTotal)};
}

void PrePreloaderMobile::construct()
{
    pf::Sprite::construct();
    setName("PrePreloaderMobile");
    addEventListener(pf::Event::ADDED_TO_STAGE, this, &PrePreloaderMobile::onAddedToStage);
}

void PrePreloaderMobile::onAddedToStage()
{
    // Dropped at once, so that a second adding to the stage can't build the pictures and start the
    // statistics again.
    removeEventListener(pf::Event::ADDED_TO_STAGE, this, &PrePreloaderMobile::onAddedToStage);
    pf::Runtime& runtime = pf::Runtime::instance();
    auto [appId, userId] = statisticsIds(runtime.startParameters());
    ZelStatistics::init(appId.value_or(""), userId.value_or(""));

    // The logo and the wheel are the app's own art, read before the art folder is chosen.
    pf::Ref<pf::TextureAtlas> atlas = Root3dAsset::getAtlas(ATLAS);
    const double width = runtime.stageWidth();
    const double height = runtime.stageHeight();
    _preloaderLogo = pf::make<pf::Image>(atlas ? atlas->getTexture("LoaderLogo") : nullptr);
    _preloaderLogo->setName("LoaderLogo");
    // Fits the logo to the stage width: a 640 pixel logo on a 960 pixel stage gets 1.5. A logo
    // without width keeps 1, which avoids a division by zero.
    const double scale = _preloaderLogo->width() > 0 ? width / _preloaderLogo->width() : 1;
    _preloaderLogo->setScale(scale);
    // Read after setScale(), because the centring needs the scaled height.
    _preloaderLogo->setY((height - _preloaderLogo->height()) / 2);
    addChild(_preloaderLogo);

    _progressView = pf::make<pf::Sprite>();
    _progressView->setName("PrePreloaderViewMobile");
    _progressWheel = pf::make<pf::Image>(atlas ? atlas->getTexture("progressWheel") : nullptr);
    _progressWheel->setName("progressWheel");
    // The wheel must turn about its own middle, and setPosition() then places that middle.
    PivotPoint::center(*_progressWheel);
    _progressWheel->setScale(scale);
    _progressView->addChild(_progressWheel);
    addChild(_progressView);
    addEventListener(pf::Event::ENTER_FRAME, this, &PrePreloaderMobile::onEnterFrame);
}

void PrePreloaderMobile::onEnterFrame()
{
    pf::Runtime& runtime = pf::Runtime::instance();
    // Across, on a whole pixel.
    const int x = runtime.stageWidth() / 2;
    _progressWheel->setPosition(x, runtime.stageHeight() / WHEEL_HEIGHT_DIVISOR);
    _progressWheel->setRotation(_progressWheel->rotation() + TweenHelper::deg2rad(WHEEL_DEGREES_PER_FRAME));
    // Tested after the wheel has turned, so it keeps turning through the pause while no second
    // timer is started.
    if (_loaded) {
        return;
    }
    const PackageProgress package = installedPackage();
    if (!package.complete()) {
        for (const std::string& line : progressLines(package)) {
            Log::add(line);
        }
        return;
    }
    _loaded = true;
    pf::Timer::after(PAUSE_MS, pf::weak(this, &PrePreloaderMobile::startLauncher));
}

void PrePreloaderMobile::startLauncher()
{
    Log::add("create " + std::string(LAUNCHER_CLASS));
    _launcher = pf::make<HarrowdellLauncherMobile>();
    // The frame handler uses the wheel, so it has to stop before the wheel is removed.
    removeEventListener(pf::Event::ENTER_FRAME, this, &PrePreloaderMobile::onEnterFrame);
    removeChild(_preloaderLogo, true);
    removeChild(_progressView, true);
    // Unloaded only after both pictures that draw from this atlas are gone.
    Root3dAsset::unloadAsset(ATLAS);
    // Leaving the parent may drop the last other reference to this object, so this one holds it
    // until the method returns.
    pf::Ref<PrePreloaderMobile> keepAlive = self<PrePreloaderMobile>();
    pf::Runtime::instance().stage()->addChild(_launcher);
    removeFromParent();
}

} // namespace hd
