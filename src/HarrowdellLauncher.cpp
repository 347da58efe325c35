/*
 * Carries the launch from the moment the launcher reaches the stage to its fade over the game. The
 * stage handler sets the metrics and art folder, then calls the hook initPreloader; the phone
 * launcher calls startGpu from there, which puts Root3d on the stage and runs into
 * loadEmbeddedAssets. Once loading is done, init creates the controller, which must exist before
 * fadeToGame can hand it the picture.
 */
#include "HarrowdellLauncher.h"

#include "Main.h"
#include "modules/Root3d.h"
#include "modules/Root3dAsset.h"
#include "platform/core/Event.h"
#include "platform/core/Timer.h"
#include "platform/desktop/Runtime.h"
#include "platform/display/Bitmap.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "platform/display/gl/Renderer.h"
#include "ui/ToolkitHooks.h"
#include "utils/Dim.h"
#include "utils/DimensionManager.h"
#include "utils/LangManager.h"
#include "utils/Log.h"
#include "utils/SoundManager.h"

namespace hd {

namespace {

// Goes depth first, with two separate tests rather than an else, so that an object which is both a
// clip and a container is stopped and its children are still visited.
void stopClips(pf::DisplayObject& object)
{
    if (auto* clip = dynamic_cast<pf::MovieClip*>(&object)) {
        clip->stop();
    }
    if (auto* container = dynamic_cast<pf::DisplayObjectContainer*>(&object)) {
        for (const auto& child : container->children()) {
            stopClips(*child);
        }
    }
}

} // namespace

HarrowdellLauncher::HarrowdellLauncher() = default;
HarrowdellLauncher::~HarrowdellLauncher()
{
    // Covers a launcher destroyed before fadeToGame, which stops the timer and clears this
    // reference itself.
    if (_hintTimer) {
        _hintTimer->stop();
    }
}

void HarrowdellLauncher::construct()
{
    pf::Sprite::construct();
    setName("HarrowdellLauncher");
    addEventListener(pf::Event::ADDED_TO_STAGE, this, &HarrowdellLauncher::onAddedToStageHandler);
}

void HarrowdellLauncher::onAddedToStageHandler()
{
    // The setup runs once; without this, putting the launcher on the stage again would repeat it.
    removeEventListener(pf::Event::ADDED_TO_STAGE, this, &HarrowdellLauncher::onAddedToStageHandler);
    pf::Runtime& runtime = pf::Runtime::instance();
    // The stage is in pixels, at the top left, unscaled: the only mode the desktop's stage has.
    DimensionManager::init(runtime);
    Root3dAsset::postfixDir = Dim::HD ? "HD" : "SD";
    Log::add("Root3dAsset.postfixDir " + Root3dAsset::postfixDir);
    const auto& parameters = runtime.startParameters();
    if (auto group = parameters.find("ab_test"); group != parameters.end()) {
        Log::i("test_group_from_flashvars: " + group->second);
    }
    initPreloader();
}

void HarrowdellLauncher::startGpu()
{
    Log::add("starting the display root");
    // Textures restore themselves after a lost context; pinches reach the tree through the stage's touches.
    auto root = pf::make<Root3d>();
    pf::Runtime::instance().stage()->addChildAt(root, 0);
    onRootCreated();
}

void HarrowdellLauncher::onRootCreated()
{
    // In the phone launcher this call already starts the load queue, but Main is created in a
    // later timer step, when the sound preferences and the hook below are in place.
    loadEmbeddedAssets();
    SoundManager::loadPreferences();
    ToolkitHooks::playSound = [](std::string_view name) { SoundManager::playSound(name); };
}

void HarrowdellLauncher::loadEmbeddedAssets()
{
    const auto& parameters = pf::Runtime::instance().startParameters();
    auto level = parameters.find("level");
    _fullLoad = level != parameters.end() && !level->second.empty();
    _hintText = pf::make<pf::TextField>(Dim::W, HINT_HEIGHT, "", "Comfortaa", HINT_FONT_SIZE, 0xffffff);
    _hintText->setHAlign(pf::HAlign::Center);
    _hintText->setAutoScale(true);
    _hintText->setTouchable(false);
    _hintText->setY(Dim::H - HINT_HEIGHT);
    addChild(_hintText);
    // Starts on the last index so that the call below wraps to the first hint: with three keys, (2
    // + 1) % 3 = 0.
    _hint = HINT_KEYS.size() - 1;
    showNextHint();
    _hintTimer =
        pf::Timer::every(HINT_MS, pf::weak(this, [](HarrowdellLauncher& launcher) { launcher.showNextHint(); }));
}

void HarrowdellLauncher::showNextHint()
{
    if (!_hintText) {
        return;
    }
    _hint = (_hint + 1) % HINT_KEYS.size();
    _hintText->setText(LangManager::get(HINT_KEYS[_hint]));
}

void HarrowdellLauncher::init()
{
    _game = pf::make<Main>();
    pf::Stage& stage = *pf::Runtime::instance().stage();
    // Inserting at the launcher's own index moves the launcher one up, so that it keeps covering
    // the game. A negative index is raised to 0.
    stage.addChildAt(_game, std::max(0, stage.getChildIndex(this)));
    // The handle is not kept, so each tick checks that the runtime still exists.
    pf::Timer::every(MEMORY_COLLECTION_MS, [] {
        if (pf::Runtime::exists()) {
            pf::Runtime::instance().requestGarbageCollection();
        }
    });
}

void HarrowdellLauncher::stopAll()
{
    if (_preloader) {
        stopClips(*_preloader);
    }
}

pf::Ref<pf::Texture> HarrowdellLauncher::getScreenshot()
{
    pf::Renderer* renderer = pf::Runtime::instance().renderer();
    if (renderer == nullptr) {
        // Nothing is drawn without a renderer; the fade still runs its course.
        return pf::Texture::empty(Dim::W, Dim::H);
    }
    pf::Ref<pf::Texture> shot = pf::Texture::empty(Dim::W, Dim::H);
    // Draws the launcher's own tree; the controller beneath it on the stage is not in the picture.
    renderer->drawIntoTexture(*shot, transformationMatrix(), [&] { render(*renderer); });
    // Read back and uploaded again, so that the picture survives a lost context during the fade.
    pf::Ref<pf::Texture> picture = pf::Texture::fromBitmap(renderer->readTexture(*shot));
    shot->dispose();
    return picture;
}

void HarrowdellLauncher::fadeToGame()
{
    // Must come before the children are removed below, or the picture would be empty.
    pf::Ref<pf::Texture> picture = getScreenshot();
    if (_game) {
        _game->fadeInFromScreen(picture);
    }
    _preloader.reset();
    if (_hintTimer) {
        _hintTimer->stop();
        _hintTimer.reset();
    }
    _hintText.reset();
    removeChildren(0, -1, true);
}

} // namespace hd
