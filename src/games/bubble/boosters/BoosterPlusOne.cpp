/*
 * Plays a timed storm over the board and raises the extra value of each listed ball by one as its
 * drop lands. applyBooster builds the layers and sets two start timers, for the lightning and then
 * for the rain with the drops. Each drop tick takes one ball off the list, and the last landing
 * triggers fadeOut, which ends in teardown. Between applyBooster and teardown the level is held
 * and the object keeps a reference to itself, so every ending has to go through teardown.
 */
#include "games/bubble/boosters/BoosterPlusOne.h"

#include "games/bubble/balls/BaseBall.h"
#include "games/bubble/boosters/ManualBooster.h"
#include "games/bubble/cells/BubbleCell.h"
#include "games/bubble/mechanics/MechanicsBoard.h"
#include "games/bubble/mechanics/MechanicsLinks.h"
#include "modules/Root3dAsset.h"
#include "platform/core/Bind.h"
#include "platform/core/Random.h"
#include "platform/core/Timer.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Image.h"
#include "platform/display/Juggler.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextureAtlas.h"
#include "platform/display/Tween.h"
#include "platform/vector/BitmapCanvas.h"
#include "ui/UIParser.h"
#include "utils/Dim.h"
#include "utils/SoundManager.h"

#include <algorithm>
#include <cmath>

namespace hd {

namespace {

// Eight cells of 71 units, 568 in all; HALF_CELL is half of one cell.
constexpr double BOARD_SIDE = 8 * 71;
constexpr double HALF_CELL = 35.5;
constexpr double CLOUD_START_ALPHA = 0.5;
constexpr int LEFT_CLOUDS = 5;
constexpr int RIGHT_CLOUDS = 4;
constexpr double LEFT_STEP = 110;
constexpr double RIGHT_STEP = 140;
constexpr double LEFT_OFF = 200;
constexpr double BOB = 10;
constexpr double BOB_TIME = 0.5;
constexpr double LIGHT_Y = -20;
constexpr double LIGHT_SPREAD = 50;
constexpr double LIGHT_SECOND_X = 250;
constexpr double LIGHT_SECOND_SCALE_Y = 1.3;
constexpr double LIGHT_ALPHA = 0.9;
constexpr double LIGHT_TIME = 0.5;
constexpr double SMALL_DROP_FALL = 500;
constexpr double DROP_SPEED = 500;
constexpr double SPRINKLE_FPS = 20;
constexpr double CLOUDS_OUT_LEFT = -400;
constexpr double CLOUDS_OUT_RIGHT = 800;

// Holds weak references, so teardownAll can reach a playing rain while a finished one is still
// free to go. applyBooster sweeps out the expired entries before it adds its own.
std::vector<pf::WeakRef<BoosterPlusOne>>& live()
{
    static std::vector<pf::WeakRef<BoosterPlusOne>> rains;
    return rains;
}

pf::Ref<pf::Texture> picture(std::string_view name)
{
    pf::Ref<pf::TextureAtlas> atlas = Root3dAsset::getAtlas(BoosterPlusOne::ATLAS);
    return atlas ? atlas->getTexture(name) : nullptr;
}

// Without a texture the image is still returned, with its pivot left alone, so callers need no
// null check. Truncating keeps the pivot on a whole unit: a texture 71 wide gets 35.
pf::Ref<pf::Image> centred(std::string_view name)
{
    pf::Ref<pf::Texture> texture = picture(name);
    auto image = pf::make<pf::Image>(texture);
    image->setTouchable(false);
    if (texture) {
        image->setPivotX(std::trunc(texture->width() / 2));
        image->setPivotY(std::trunc(texture->height() / 2));
    }
    return image;
}

// Switches three separate holds together: the optional time hook, the board's moves and the flag
// shared with the manual boosters. The board is looked up on each call and may be gone by the time
// of the release, so each part is handled on its own.
void holdLevel(bool hold)
{
    if (MechanicsLinks::pauseTimeForHelper) {
        MechanicsLinks::pauseTimeForHelper(hold);
    }
    if (MechanicsBoard* board = MechanicsBoard::current()) {
        board->setWeCanMove(!hold);
    }
    ManualBooster::boosterPlay = hold;
}

} // namespace

// Defined here, where the image, sprite and timer types are complete; the header only declares
// them.
BoosterPlusOne::BoosterPlusOne() = default;

BoosterPlusOne::~BoosterPlusOne() = default;

void BoosterPlusOne::applyBooster(std::vector<BallRef> list)
{
    MechanicsBoard* board = MechanicsBoard::current();
    // A second call during a storm is ignored, list included, and so is a call with no current
    // board. Neither changes any state or holds the level.
    if (_running || board == nullptr) {
        return;
    }
    _running = true;
    // A deliberate cycle: the timers and tweens reach this object through weak references, so
    // without it the storm would die once the caller dropped the booster. teardown breaks the
    // cycle.
    _hold = self<BoosterPlusOne>();
    std::erase_if(live(), [](const auto& weak) { return weak.expired(); });
    live().push_back(self<BoosterPlusOne>());
    _list.assign(list.begin(), list.end());
    _clouds = pf::make<pf::Sprite>();
    _clouds->setTouchable(false);
    _rain = pf::make<pf::Sprite>();
    _rain->setTouchable(false);
    makeOverlay();
    pf::Sprite& layer = board->pieceLayer();
    // The targets stay lit above the darkened board.
    for (const BallRef& ball : _list) {
        // The order of the layer's children matters here. The overlay is already in, so moving a
        // target to the last index lifts it over the darkness, and the clouds added after the loop
        // cover both. A ball with no piece on this layer is skipped here but still gets its drop.
        if (pf::Ref<BaseBall> piece = BaseBall::existing(*ball)) {
            if (piece->parent() == &layer) {
                layer.setChildIndex(piece, layer.numChildren() - 1);
            }
        }
        if (auto* cell = dynamic_cast<BubbleCell*>(board->cellAt(ball->pos().x(), ball->pos().y()))) {
            cell->updateView();
        }
    }
    _clouds->addChild(_rain);
    layer.addChild(_clouds);
    SoundManager::playSound("thunder");
    makeClouds();
    _startTimers.push_back(
        pf::Timer::after(LIGHTNING_AT, pf::weak(this, [](BoosterPlusOne& self) { self.lightning(); })));
    _startTimers.push_back(pf::Timer::after(RAIN_AT, pf::weak(this, [](BoosterPlusOne& self) {
                                                self.startRain();
                                                self.startDrops();
                                            })));
    holdLevel(true);
}

void BoosterPlusOne::makeOverlay()
{
    MechanicsBoard* board = MechanicsBoard::current();
    // A tenth of the board, blurred and shown ten times enlarged: a dark cover whose edges fade over more than a
    // cell.
    constexpr double SHRINK = 10;
    // With these constants the side is 56.8 and the blur margin adds 10 at each end, 76.8 in all.
    // At scale 1 that rounds up to 77 pixels, at 0.5 to 39.
    const double side = BOARD_SIDE / SHRINK;
    const double sizeX = side + 2 * BLUR;
    double scale = Dim::HD ? 1 : 0.5;
    const double fit = UIParser::fitToPow2(BOARD_SIDE + 2 * BLUR, BOARD_SIDE + 2 * BLUR);
    if (fit < 1) {
        scale *= fit;
    }
    const int pixels = std::max(1, static_cast<int>(std::ceil(sizeX * scale)));
    pf::BitmapCanvas canvas(pixels, pixels);
    canvas.fillRect({BLUR * scale, BLUR * scale, side * scale, side * scale}, 0x000000, 1,
                    pf::BitmapCanvas::Blend::Normal, BLUR * scale);
    _overlay = pf::make<pf::Image>(pf::Texture::fromBitmap(canvas.toBitmap(), scale));
    _overlay->setTouchable(false);
    // The pivot skips the blur margin, so the dark square's corner, not the picture's, falls on
    // the layer's origin. Enlarged ten times, 56.8 covers the board's 568.
    _overlay->setPivotX(BLUR);
    _overlay->setPivotY(BLUR);
    _overlay->setScale(SHRINK);
    _overlay->setAlpha(0);
    if (board != nullptr) {
        board->pieceLayer().addChild(_overlay);
    }
    pf::Juggler::main().tween(_overlay, TIME_ALTERNATIVE_FADE, {{"alpha", ALPHA_DARK_BG}});
}

void BoosterPlusOne::makeClouds()
{
    pf::Random& decor = pf::Random::decor();
    pf::Juggler& juggler = pf::Juggler::main();
    auto add = [&](double startX, double endX) {
        pf::Ref<pf::Image> cloud = centred("ariel");
        cloud->setPosition(std::trunc(startX), std::trunc(-cloud->pivotY() * decor.next()));
        cloud->setAlpha(CLOUD_START_ALPHA);
        _clouds->addChild(cloud);
        juggler.tween(cloud, TIME_ALTERNATIVE_FADE, {{"x", endX}, {"alpha", 1}}, pf::Transitions::EASE_OUT);
        // The random delay keeps the clouds from bobbing in step. The bob has no end of its own,
        // so teardown has to take it off the juggler.
        auto bob = juggler.tween(cloud, BOB_TIME, {{"y", cloud->y() + BOB}}, pf::Transitions::LINEAR, decor.next() / 2);
        bob->setReverse(true);
        bob->setRepeatCount(0);
        return cloud;
    };
    // The five left clouds come to rest at x 0, 110, 220, 330 and 440; the four from the right at
    // 140, 280, 420 and 560, so the two groups interleave.
    for (int i = 0; i < LEFT_CLOUDS; ++i) {
        pf::Ref<pf::Texture> texture = picture("ariel");
        const double pivotX = texture ? std::trunc(texture->width() / 2) : 0;
        _leftClouds.push_back(add(-pivotX / 2 - LEFT_OFF, LEFT_STEP * i));
    }
    for (int i = 1; i <= RIGHT_CLOUDS; ++i) {
        _rightClouds.push_back(add(Dim::W_S, RIGHT_STEP * i));
    }
}

void BoosterPlusOne::lightning()
{
    pf::Random& decor = pf::Random::decor();
    for (int k = 0; k < 2; ++k) {
        pf::Ref<pf::Texture> texture = picture("light_1");
        auto light = pf::make<pf::Image>(texture);
        light->setTouchable(false);
        light->setAlpha(0);
        if (k == 0) {
            light->setPosition(LIGHT_SPREAD * decor.next(), LIGHT_Y);
        } else {
            light->setScaleX(-1);
            light->setScaleY(LIGHT_SECOND_SCALE_Y);
            // Mirrored, the second bolt extends to the left of its x, so its width is added to
            // bring it back to the intended place.
            light->setPosition(LIGHT_SECOND_X + LIGHT_SPREAD * decor.next() + light->width(), LIGHT_Y);
        }
        _rain->addChild(light);
        pf::Juggler::main().tween(light, LIGHT_TIME, {{"alpha", LIGHT_ALPHA}}, pf::Transitions::EASE_OUT_BOUNCE, 0,
                                  pf::keep(light, [](pf::DisplayObject& gone) { gone.removeFromParent(true); }));
    }
}

void BoosterPlusOne::startRain()
{
    // 2000 / 60 truncates to 33 ticks, and at two drops a tick the shower is made of 66 small
    // drops.
    const int ticks = static_cast<int>(TIME_SHOW / TIMER_RAIN_TICK);
    _rain->setAlpha(0);
    pf::Juggler::main().tween(_rain, TIME_FADE, {{"alpha", 1}});
    _rainTimer = pf::make<pf::Timer>(TIMER_RAIN_TICK, ticks);
    _rainTimer->addEventListener(pf::Event::TIMER, this, &BoosterPlusOne::onRainTick);
    _rainTimer->addEventListener(pf::Event::TIMER_COMPLETE, this, [](BoosterPlusOne& self) {
        self._rainTimer->stop();
        self._rainTimer->removeEventListeners();
    });
    _rainTimer->start();
}

void BoosterPlusOne::onRainTick()
{
    pf::Random& decor = pf::Random::decor();
    const double fallTime = WINTER ? 2 : 1;
    for (int k = 0; k < NUM_DROP_TO_STEP; ++k) {
        pf::Ref<pf::Image> drop = centred("rain_little");
        drop->setPosition(std::trunc(BOARD_SIDE * decor.next()), std::trunc(PIVOT_Y * decor.next()));
        _rain->addChild(drop);
        // Each small drop removes itself when its fall ends. Those sent by the last ticks may
        // still be falling when the storm closes, and teardown clears them.
        pf::Juggler::main().tween(drop, fallTime, {{"y", drop->y() + SMALL_DROP_FALL}}, pf::Transitions::EASE_IN, 0,
                                  pf::keep(drop, [](pf::DisplayObject& gone) { gone.removeFromParent(true); }));
    }
}

void BoosterPlusOne::startDrops()
{
    _needed = static_cast<int>(_list.size());
    _landed = 0;
    // With no targets no landing would ever call fadeOut, so the storm is torn down directly. This
    // also guards the division below.
    if (_needed == 0) {
        teardown();
        return;
    }
    // The drops are spread over 1500 of the 2000 units of show time: three balls get one tick
    // every 500, and a single ball waits the full 1500.
    _dropTimer = pf::make<pf::Timer>((TIME_SHOW - 500) / _needed, _needed);
    _dropTimer->addEventListener(pf::Event::TIMER, this, &BoosterPlusOne::onDropTick);
    _dropTimer->start();
}

void BoosterPlusOne::onDropTick()
{
    if (_list.empty()) {
        return;
    }
    BallRef ball = _list.front();
    _list.pop_front();
    if (_dropTimer && _dropTimer->currentCount() >= _dropTimer->repeatCount()) {
        _dropTimer->stop();
    }
    pf::Ref<BaseBall> piece = BaseBall::existing(*ball);
    // A ball whose piece no longer exists gets its extra value at once, without a picture. It must
    // still count as landed, or the total would fall short and the level would stay held.
    if (!piece) {
        onDropLanded(ball, nullptr);
        return;
    }
    pf::Ref<pf::Image> drop = centred("drop_rain");
    const double startY = -PIVOT_Y + 10;
    drop->setPosition(piece->x() + piece->width() / 2 + piece->pivotX(), startY);
    _clouds->addChild(drop);
    const double time = std::abs(startY - piece->y() + piece->height() / 2) / DROP_SPEED;
    // The callback holds the ball and the drop itself, because the ball has already left the list
    // and the splash needs the drop's final position.
    pf::Juggler::main().tween(drop, time, {{"x", piece->x() + HALF_CELL}, {"y", piece->y() + HALF_CELL}},
                              pf::Transitions::EASE_IN, 0,
                              pf::weak(this, [ball, drop](BoosterPlusOne& self) { self.onDropLanded(ball, drop); }));
}

void BoosterPlusOne::onDropLanded(const BallRef& ball, const pf::Ref<pf::Image>& drop)
{
    // The value changes on landing and not when the drop is sent, so a storm torn down early
    // leaves the remaining balls as they were.
    ball->setExtraValuePermanent(ball->extraValuePermanent() + 1);
    ++_landed;
    SoundManager::playSound("rainDrop");
    if (drop) {
        pf::Ref<pf::TextureAtlas> atlas = Root3dAsset::getAtlas(ATLAS);
        auto splash = pf::make<pf::MovieClip>(
            atlas ? atlas->getTextures("sprinkle") : std::vector<pf::Ref<pf::Texture>>{}, SPRINKLE_FPS);
        splash->setTouchable(false);
        splash->setLoop(false);
        // With no atlas the clip has no frames and so no texture to centre on.
        if (splash->texture()) {
            splash->setPivotX(splash->texture()->width() / 2);
            splash->setPivotY(splash->texture()->height() / 2);
        }
        splash->setPosition(drop->x(), drop->y());
        if (drop->parent() != nullptr) {
            drop->parent()->addChild(splash);
        }
        splash->addEventListener(pf::Event::COMPLETE, splash.get(), [](pf::MovieClip& clip) {
            pf::Juggler::main().remove(&clip);
            clip.removeFromParent(true);
        });
        pf::Juggler::main().add(splash);
        drop->removeFromParent(true);
    }
    // Drops can land in a different order from the one they were sent in, since their fall times
    // differ. Counting landings, instead of watching for the last drop sent, makes sure all are
    // down before the fade.
    if (_landed == _needed) {
        fadeOut();
    }
}

void BoosterPlusOne::fadeOut()
{
    pf::Juggler& juggler = pf::Juggler::main();
    for (const auto& cloud : _leftClouds) {
        juggler.tween(cloud, TIME_ALTERNATIVE_FADE, {{"x", CLOUDS_OUT_LEFT}, {"alpha", 0}}, pf::Transitions::EASE_IN);
    }
    for (const auto& cloud : _rightClouds) {
        juggler.tween(cloud, TIME_ALTERNATIVE_FADE, {{"x", CLOUDS_OUT_RIGHT}, {"alpha", 0}}, pf::Transitions::EASE_IN);
    }
    // This one tween carries the teardown; the others run for the same time, so everything has
    // faded when the layers are removed.
    juggler.tween(_rain, TIME_ALTERNATIVE_FADE, {{"alpha", 0}}, pf::Transitions::LINEAR, 0,
                  pf::weak(this, [](BoosterPlusOne& self) { self.teardown(); }));
    juggler.tween(_clouds, TIME_ALTERNATIVE_FADE, {{"alpha", 0}});
    juggler.tween(_overlay, TIME_ALTERNATIVE_FADE, {{"alpha", 0}});
}

void BoosterPlusOne::teardown()
{
    // Makes a repeated call harmless and also guards the layers used below, which exist once
    // applyBooster has set the flag.
    if (!_running) {
        return;
    }
    _running = false;
    // Either timer is null if the storm is stopped before its rain began.
    for (const auto& timer : {_rainTimer, _dropTimer}) {
        if (timer) {
            timer->stop();
            timer->removeEventListeners();
        }
    }
    for (const auto& timer : _startTimers) {
        timer->stop();
    }
    _startTimers.clear();
    pf::Juggler& juggler = pf::Juggler::main();
    for (const auto& cloud : _leftClouds) {
        juggler.removeTweens(cloud.get());
    }
    for (const auto& cloud : _rightClouds) {
        juggler.removeTweens(cloud.get());
    }
    _leftClouds.clear();
    _rightClouds.clear();
    // Tweens go before the children do, so no completion callback fires later for a picture
    // already removed. The rain is handled first because it is itself a child of the clouds.
    for (const pf::Ref<pf::Sprite>& layer : {_rain, _clouds}) {
        for (const auto& child : layer->children()) {
            juggler.removeTweens(child.get());
        }
        juggler.removeTweens(layer.get());
    }
    _rain->removeChildren(0, -1, true);
    _rain->removeFromParent(true);
    juggler.removeTweens(_overlay.get());
    _overlay->removeFromParent(true);
    _clouds->removeFromParent(true);
    holdLevel(false);
    _list.clear();
    // Must stay the last statement: this may be the final reference to the object, and no member
    // may be touched after it.
    _hold.reset();
}

void BoosterPlusOne::teardownAll()
{
    std::vector<pf::WeakRef<BoosterPlusOne>> rains;
    // Empties the shared list before any rain is stopped, so the loop walks a private copy.
    rains.swap(live());
    for (const auto& weak : rains) {
        // The locked reference keeps the rain alive while its teardown gives up its own hold.
        if (pf::Ref<BoosterPlusOne> rain = weak.lock()) {
            rain->teardown();
        }
    }
}

} // namespace hd
