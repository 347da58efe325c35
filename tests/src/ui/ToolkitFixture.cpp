/*
 * Puts the process-wide toolkit state into a known condition before a test and clears it
 * afterwards. SetUp resets the statics and installs the asset, text and hook sources but makes no
 * runtime; a test has to call start() before it uses driver(), advance() or resize(). From then on
 * each frame runs the timeout queue, and a stage resize refreshes Dim before the dialogs and the
 * resize listeners hear of it.
 */
#include "ToolkitFixture.h"

#include "Res.h"
#include "modules/Root3dAsset.h"
#include "ui/ToolkitHooks.h"
#include "ui/UIParser.h"
#include "ui/buttons/Button.h"
#include "ui/dialogs/Dialog.h"
#include "ui/event/GuiEvent.h"
#include "utils/Dim.h"
#include "utils/DimensionManager.h"
#include "utils/LangManager.h"
#include "utils/Log.h"
#include "utils/TimeoutUtil.h"

#include "platform/core/Timer.h"
#include "platform/desktop/Runtime.h"
#include "platform/display/Juggler.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/storage/Files.h"
#include "platform/vector/VectorLibrary.h"
#include "platform/vector/VectorSymbol.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace hd::test {

namespace {

constexpr double FRAME_SECONDS = 1.0 / 30;

std::shared_ptr<pf::VectorLibrary> layouts()
{
    // Built on the first call and kept for the whole process, so the folders are read once however
    // many tests run.
    static std::shared_ptr<pf::VectorLibrary> library = [] {
        auto loaded = std::make_shared<pf::VectorLibrary>();
        loaded->addFolder(std::string(HD_SOURCE_ROOT) + "/assets/layouts");
        loaded->addFolder(std::string(HD_SOURCE_ROOT) + "/tests/src/ui/layouts");
        return loaded;
    }();
    return library;
}

void passFrameQueue(pf::Event&)
{
    TimeoutUtil::pass();
}

void onStageResize(pf::Event&)
{
    pf::Runtime& runtime = pf::Runtime::instance();
    // The metrics come first, so that whatever the next two calls run reads the new size.
    ToolkitTest::applyMetrics(runtime.stageWidth(), runtime.stageHeight());
    Dialog::resizeLayer();
    ToolkitHooks::resizeSource().dispatchEventWith(std::string(ToolkitHooks::RESIZE_RECALCULATION_COMPLETE));
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

void ToolkitTest::SetUp()
{
    Log::resetForTests();
    ToolkitHooks::reset();
    Dialog::resetForTests();
    Root3dAsset::reset();
    Dim::reset();
    std::shared_ptr<pf::VectorLibrary> library = layouts();
    // A name without a symbol gives nullopt instead of an empty asset.
    Res::setClassLibrary([library](std::string_view name) -> std::optional<AssetClass> {
        std::shared_ptr<pf::VectorSymbol> symbol = library->create(name);
        if (!symbol) {
            return std::nullopt;
        }
        return AssetClass{symbol->document(), symbol->className()};
    });
    LangManager::reset();
    LangManager::loadTexts(readFile(std::string(HD_SOURCE_ROOT) + "/assets/data/texts_ru.xml"));
    // Both hooks capture this fixture, which GoogleTest destroys after its test, so TearDown has
    // to reset them.
    ToolkitHooks::playSound = [this](std::string_view name) { soundsPlayed.emplace_back(name); };
    ToolkitHooks::dispEvent = [this](const std::string& type, std::any) {
        if (type == GuiEvent::UI_UPDATE_DIALOG) {
            ++dialogUpdates;
        }
    };
}

void ToolkitTest::start(int width, int height, bool drawing)
{
    ScenarioDriver::Options options;
    options.width = width;
    options.height = height;
    options.drawing = drawing;
    _driver = std::make_unique<ScenarioDriver>(options);
    pf::Files::setAssetsRoot(HD_TEST_INSTALL_FOLDER);
    Root3dAsset::postfixDir = "HD";
    // The resize listener is added only below, so the first metrics are set by hand.
    applyMetrics(width, height);
    pf::Runtime& runtime = _driver->runtime();
    runtime.addEventListener(pf::Event::ENTER_FRAME, &passFrameQueue);
    runtime.addEventListener(pf::Runtime::STAGE_RESIZE, &onStageResize);
    _driver->stage().addChild(Dialog::layer());
    Dim::setAutoOrient(true);
}

void ToolkitTest::TearDown()
{
    Button::cancel();
    Dialog::resetForTests();
    TimeoutUtil::clearQueue();
    pf::Timer::stopAll();
    pf::Juggler::main().purge();
    // The queue, timers and juggler are emptied first, while the runtime still exists.
    _driver.reset();
    UIParser::clean();
    Root3dAsset::reset();
    ToolkitHooks::reset();
    Res::setClassLibrary(nullptr);
    Dim::reset();
}

void ToolkitTest::applyMetrics(int width, int height)
{
    bool portrait = height >= width;
    Dim::HD = true;
    Dim::W = width;
    Dim::H = height;
    Dim::W_S = width;
    Dim::H_S = height;
    Dim::orientation = std::string(portrait ? DimensionManager::PORTRAIT : DimensionManager::LANDSCAPE);
    // The tighter side decides: 720x1280 gives min(0.667, 0.5625) = 0.5625, and so a guiRect of
    // 1280 by about 2276. A square window counts as portrait.
    Dim::guiScale = portrait ? std::min(height / 1920.0, width / 1280.0) : std::min(width / 1920.0, height / 1280.0);
    Dim::guiRect = {0, 0, width / Dim::guiScale, height / Dim::guiScale};
}

void ToolkitTest::advanceSeconds(double seconds)
{
    // Rounds up, so that at least the time asked for goes by: 0.51 s is 15.3 frames and runs 16.
    advance(static_cast<int>(std::ceil(seconds / FRAME_SECONDS)));
}

void ToolkitTest::resize(int width, int height)
{
    _driver->resize(width, height);
    advance();
}

int ToolkitTest::sounds(const std::string& name) const
{
    return static_cast<int>(std::count(soundsPlayed.begin(), soundsPlayed.end(), name));
}

} // namespace hd::test
