/*
 * Plays the closing run in timed stages on one shared instance. show() puts the cook off the left
 * edge behind a loading panel and prepares his tween; after START_FRAMES, startRun() lifts the
 * panel, starts the tween and sends the remaining pieces falling. The tween's completion calls
 * runEnd(), which removes the cook and hands control to onRunEnd. The container and the mist layer
 * outlive a run, while the cook and the tween are made anew for each one.
 */
#include "ui/panels/CookCollectsVegetables.h"

#include "Display.h"
#include "games/bubble/BubbleField.h"
#include "games/bubble/BubbleFieldMask.h"
#include "games/bubble/balls/BaseBall.h"
#include "modules/Root3d.h"
#include "modules/Root3dAsset.h"
#include "particle/ParticlesPreset.h"
#include "particle/ParticlesSystem.h"
#include "ui/panels/GamePanel.h"
#include "ui/panels/LevelLoadingPanel.h"
#include "utils/Dim.h"
#include "utils/Log.h"
#include "utils/SoundManager.h"
#include "utils/TimeoutUtil.h"

#include "platform/core/Random.h"
#include "platform/display/Image.h"
#include "platform/display/Juggler.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextureAtlas.h"
#include "platform/display/Transitions.h"
#include "platform/display/Tween.h"

#include <cmath>

namespace hd {

namespace {

constexpr std::string_view RUN_MELODY = "chief_boiler";
constexpr double SPREAD_LOW = -30;
constexpr double SPREAD_HIGH = 10;

} // namespace

CookCollectsVegetables& CookCollectsVegetables::getInstance()
{
    // The static is initialised on the first call, so the container is made once, together with
    // the instance.
    static pf::Ref<CookCollectsVegetables> instance = [] {
        auto made = pf::make<CookCollectsVegetables>();
        made->_container = pf::make<pf::Sprite>();
        made->_container->setName("CookCollectsVegetables");
        made->_container->setTouchable(false);
        return made;
    }();
    return *instance;
}

// The delay in seconds is the distance to the pot divided by a speed, so nearer pieces fall first.
// In portrait a piece 378 px away waits 378 / (350 + 28) = 1 s. In landscape at fit scale 1, one
// 480 px away waits 480 / (350 + 130) + 0.36 = 1.36 s.
double CookCollectsVegetables::dropDelay(double px, double bx, bool landscape, double fitScale)
{
    const double e = landscape ? 130 * fitScale : 28;
    const double o = landscape ? 0.36 * fitScale : 0;
    const double fx = 0;
    return std::abs((bx - px + fx) / (350 + e)) + o;
}

void CookCollectsVegetables::show()
{
    if (!Root3d::exists()) {
        // Nowhere to run (a level played without the display root): the run is over at once.
        runEnd();
        return;
    }
    Root3d::instance().gameContainer()->addChild(_container);
    pf::Ref<pf::TextureAtlas> atlas = Root3dAsset::getAtlas(Root3dAsset::ATLAS_COOK_RUN);
    _cook = pf::make<pf::MovieClip>(atlas ? atlas->getTextures("witch_fly") : std::vector<pf::Ref<pf::Texture>>{}, FPS);
    _container->addChild(_cook);
    pf::Juggler::main().add(_cook);
    const double w = _cook->width();
    const double h = _cook->height();
    // The cook starts one full width left of the screen and ends with his left edge at W_S, so he
    // crosses it completely.
    _startPoint = {-w, Dim::H_S - h};
    _endPoint = {static_cast<double>(Dim::W_S), Dim::H_S - h};
    _cook->play();
    onScreen = true;
    _cook->setPosition(_startPoint.x, _startPoint.y);
    // Taken after the cook is placed at -w, so x comes to -w + w - 30 = -30 whatever his width.
    // prepareBoard() measures the drop delays from this point.
    _collectPoint = {_cook->x() + w - POT_INSET, _cook->y() + h / 2};
    // The tween is only prepared here. It joins the juggler in startRun(), so the cook waits off
    // screen while the loading panel is up.
    _run = pf::make<pf::Tween>(_cook, RUN_SECONDS, pf::Transitions::LINEAR);
    _run->moveTo(_endPoint.x, _endPoint.y);
    _run->setOnComplete(pf::keep(this, &CookCollectsVegetables::runEnd));
    LevelLoadingPanel::getInstance().showWithoutCook();
    TimeoutUtil::timeout(START_FRAMES, this, &CookCollectsVegetables::startRun);
}

void CookCollectsVegetables::startRun()
{
    LevelLoadingPanel::getInstance().hideWithoutCook();
    // The mist layer behind the cook is made by the first run and kept for the next; nothing in a run sends mist
    // into it (emitMist does).
    if (!_mist) {
        _mist = pf::make<pf::Sprite>();
        _mist->setName("mist");
        _mist->setTouchable(false);
    }
    _mist->setPosition(_cook->width() * MIST_X, _cook->height() * MIST_Y);
    // Index 0 puts the mist behind the cook, who is already in the container.
    _container->addChildAt(_mist, 0);
    pf::Juggler::main().add(_run);
    prepareBoard();
    prepareGamePanel();
    SoundManager::playMusic(RUN_MELODY, false);
}

void CookCollectsVegetables::prepareBoard()
{
    BubbleField* board = BubbleField::getInstance();
    if (board) {
        board->cleanupKeyCells();
    }
    pf::Juggler& juggler = pf::Juggler::main();
    if (BubbleFieldMask::returnFieldImage()) {
        juggler.tween(BubbleFieldMask::returnFieldImage(), FADE_SECONDS, {{"alpha", 0.0}});
    }
    if (BubbleFieldMask::_fieldMH_img) {
        juggler.tween(BubbleFieldMask::_fieldMH_img, FADE_SECONDS, {{"alpha", 0.0}});
    }
    // The field images above fade even without a board; everything below needs one.
    if (!board) {
        return;
    }
    pf::Ref<BubbleField> field = std::static_pointer_cast<BubbleField>(board->shared_from_this());
    juggler.tween(field, BOARD_RISE_SECONDS, {{"y", BOARD_RISE_Y}}, pf::Transitions::EASE_OUT);
    const bool landscape = !Dim::isPortrait();
    const double f = landscape ? 200 : 0;
    pf::Sprite& layer = board->layerMain();
    // The pieces live in the board's layer and the cook in another container, so his height is
    // converted through global coordinates before the pieces can be tweened to it.
    const pf::Point cookInBoard = layer.globalToLocal(_container->localToGlobal({0, _cook->y()}));
    pf::Random& chance = pf::Random::decor();
    for (int i = 0; i < layer.numChildren(); ++i) {
        pf::Ref<pf::DisplayObject> child = layer.getChildAt(i);
        // Children that are not balls vanish at once instead of falling.
        if (!std::dynamic_pointer_cast<BaseBall>(child)) {
            child->setAlpha(0);
            continue;
        }
        const double d = dropDelay(child->x(), _collectPoint.x, landscape, Dim::fitScale);
        // Scatters the landing points: a random value of 0.5 gives -30 + 0.5 * 40 = -10, ten
        // pixels to the left.
        const double r = SPREAD_LOW + chance.next() * (SPREAD_HIGH - SPREAD_LOW);
        juggler.tween(child, DROP_SECONDS, {{"x", child->x() + r}, {"y", cookInBoard.y + f}}, pf::Transitions::EASE_IN,
                      d);
        // The fade ends before the fall does. In portrait a piece at x 100 is 130 px from the pot
        // and waits about 0.34 s; it fades from 0.49 to 0.79 s and lands at 0.84 s.
        juggler.tween(child, PIECE_FADE_SECONDS, {{"alpha", 0.0}}, pf::Transitions::EASE_IN, d + PIECE_FADE_DELAY);
    }
}

void CookCollectsVegetables::prepareGamePanel()
{
    GamePanel* panel = GamePanel::instance();
    if (!panel) {
        return;
    }
    // Touch stays off for the length of the run; runEnd() turns it on again.
    panel->setTouchable(false);
    pf::Juggler::main().tween(std::static_pointer_cast<GamePanel>(panel->shared_from_this()), FADE_SECONDS,
                              {{"alpha", 0.0}});
}

void CookCollectsVegetables::emitMist()
{
    if (!_mist || !_cook || !_mist->parent()) {
        return;
    }
    ParticlesSystem::getInstance().createParticles(*_mist, ParticlesPreset::GREEN_MISTY_TRAIN, _cook->x(), _cook->y());
}

// Reached from the finished tween and also from show() when there is no display root, so the panel
// and the cook may both be missing.
void CookCollectsVegetables::runEnd()
{
    onScreen = false;
    Log::add("COOKEND");
    if (GamePanel* panel = GamePanel::instance()) {
        panel->setTouchable(true);
    }
    if (_cook) {
        _cook->stop();
        pf::Juggler::main().remove(_cook.get());
        _cook->removeFromParent(true);
        _cook = nullptr;
    }
    // Called last, when the cook is gone and the panel takes touches again, so the callback finds
    // the run fully closed.
    if (onRunEnd) {
        onRunEnd();
    }
}

} // namespace hd
