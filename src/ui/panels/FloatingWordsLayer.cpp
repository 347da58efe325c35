/*
 * Puts short-lived things above the board: words that rise and vanish, and butterflies that fly to
 * their goal; it plays the combo sounds too. The static calls work on the shared `instance`, which
 * construct() sets, and those that show something do nothing while there is none. A butterfly
 * passes through a chain: addButterflyAt() registers a clip with CounterPanel, a timer puts it on
 * the layer, the end of that clip starts a second one under its own registration, and that one's
 * arrival goes to the counter. Every path through the chain has to end its registration, because
 * the level's end waits for the registry to empty.
 */
#include "ui/panels/FloatingWordsLayer.h"

#include "ui/panels/CounterPanel.h"

#include "games/bubble/BubbleCombination.h"
#include "games/bubble/BubbleMain.h"
#include "games/bubble/animations/CollectItemAnimation.h"
#include "games/bubble/balls/BallModel.h"
#include "modules/Root3d.h"
#include "modules/Root3dAsset.h"
#include "utils/LangManager.h"
#include "utils/Log.h"
#include "utils/PivotPoint.h"
#include "utils/SoundManager.h"

#include "platform/core/Bind.h"
#include "platform/core/Timer.h"
#include "platform/display/Juggler.h"
#include "platform/display/MovieClip.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"
#include "platform/display/Transitions.h"
#include "platform/display/Tween.h"

#include <array>
#include <cmath>

namespace hd {

namespace {

constexpr double WORD_WIDTH = 600;
constexpr double WORD_HEIGHT = 300;
constexpr double WORD_SIZE = 80;
constexpr std::uint32_t WORD_COLOR = 0xF5CD22;
constexpr std::uint32_t WORD_SHADOW = 0x562C03;
constexpr double WORD_SHADOW_BLUR = 8;
constexpr double BUTTERFLY_FPS = 30;
constexpr double BUTTERFLY_SCALE = 0.5;
constexpr double CELL = 71;
constexpr int BUTTERFLY_GOAL = 10;

/// One word: a sprite with its text centred on its origin, growing from 0.2 to 0.7 as it rises.
class FloatingItem : public pf::Sprite {
public:
    explicit FloatingItem(pf::Ref<pf::TextField> text) : _text(std::move(text)) {}

    void construct() override
    {
        pf::Sprite::construct();
        // Moving the text up and left by half its size puts its middle on the sprite's origin, so
        // scaling grows the word from its centre. A field of 600 by 300 lands at (-300, -150).
        _text->setPosition(-_text->width() / 2, -_text->height() / 2);
        addChild(_text);
        setTouchable(false);
    }

    void animate(double seconds, double rise, bool removeAtEnd)
    {
        // A zero in either argument asks for a default: one second, or a rise as high as the item
        // itself.
        if (seconds == 0) {
            seconds = 1;
        }
        // The height has to be read before setAnimating(0) below shrinks the item to a fifth of
        // its size.
        if (rise == 0) {
            rise = std::trunc(height());
        }
        // The start is kept so that each step computes its place from it afresh; nothing adds up
        // from step to step.
        _x0 = static_cast<int>(x());
        _y0 = static_cast<int>(y());
        _rise = static_cast<int>(rise);
        _removeAtEnd = removeAtEnd;
        // Applies the first step at once, so the word isn't drawn at full size before the tween
        // begins to run.
        setAnimating(0);
        auto tween = pf::make<pf::Tween>(pf::Ref<pf::INumericProperties>(self<FloatingItem>()), seconds,
                                         pf::Transitions::EASE_OUT);
        tween->animateSetter(pf::weak(this, [](FloatingItem& item, double p) { item.setAnimating(p); }), 0, 1);
        tween->setOnComplete(pf::weak(this, [](FloatingItem& item) { item.finish(); }));
        pf::Juggler::main().add(tween);
    }

    /// The progress of the rise, 0 to 1: the item grows from 0.2 to 0.7 over its first half and rises all along.
    double animating() const { return _progress; }
    void setAnimating(double p)
    {
        _progress = p;
        if (p <= 0.5) {
            // At p = 0.25 the scale is 0.2 + 0.5 * 0.5 = 0.45. With a start at y 400 and a rise of
            // 100 the item then stands at 375.
            setScale(0.2 + p / 0.5 * 0.5);
        } else if (p <= 0.9) {
            // The last step at or below 0.5 can leave the scale a little short, so the steps after
            // it set the final size.
            setScale(0.7);
        }
        setY(_y0 - _rise * p);
    }

private:
    /// An item that stays pulses for ever once it has risen.
    void finish()
    {
        if (_removeAtEnd) {
            removeFromParent(true);
            return;
        }
        // Starts from the scale the rise ended with, so 0.7 swings to 0.756 and back.
        auto pulse = pf::make<pf::Tween>(self<FloatingItem>(), 0.3, pf::Transitions::EASE_IN_OUT);
        pulse->animate("scaleX", scaleX() * 1.08);
        pulse->animate("scaleY", scaleY() * 1.08);
        pulse->setRepeatCount(0);
        pulse->setReverse(true);
        pf::Juggler::main().add(pulse);
    }

    pf::Ref<pf::TextField> _text;
    double _progress = 0;
    int _x0 = 0;
    int _y0 = 0;
    int _rise = 0;
    bool _removeAtEnd = false;
};

} // namespace

FloatingWordsLayer::FloatingWordsLayer() = default;

FloatingWordsLayer::~FloatingWordsLayer() = default;

void FloatingWordsLayer::construct()
{
    setName("FloatingWordsLayer");
    setTouchable(false);
    instance = self<FloatingWordsLayer>();
}

// Adding the layer to the root again puts it in front of the root's other children. While the quit
// dialog is up the order stays as it is, so the layer doesn't cover the dialog; an unset callback
// counts as no dialog.
void FloatingWordsLayer::lift()
{
    if (quitDialogOnScreen && quitDialogOnScreen()) {
        return;
    }
    Root3d::instance().addChild(self<FloatingWordsLayer>());
}

void FloatingWordsLayer::superwords(const std::string& key)
{
    if (!instance) {
        return;
    }
    Log::add("BOOSTER word " + key);
    auto text = pf::make<pf::TextField>(WORD_WIDTH, WORD_HEIGHT, LangManager::get(key), "Comfortaa", WORD_SIZE,
                                        WORD_COLOR, true);
    text->setHAlign(pf::HAlign::Center);
    text->setVAlign(pf::VAlign::Center);
    text->setStroke(WORD_SHADOW, 10);
    pf::TextStyle::Shadow shadow;
    shadow.color = WORD_SHADOW;
    shadow.alpha = 1;
    shadow.distance = 0;
    shadow.blur = WORD_SHADOW_BLUR;
    text->setShadow(shadow);
    const pf::Point session = sessionPosition ? sessionPosition() : pf::Point{};
    auto item = pf::make<FloatingItem>(text);
    // The middle of the board, 292.5, shifted by the session's position and the field's offset,
    // then cut to whole pixels. If both shifts were 0 the word would stand at 292.
    item->setPosition(std::trunc(FIELD_SIDE / 2 + session.x + BubbleMain::FIELD_X),
                      std::trunc(FIELD_SIDE / 2 + session.y + BubbleMain::FIELD_Y));
    instance->lift();
    instance->addChild(item);
    item->animate(WORD_SECONDS, WORD_RISE, true);
    // An earlier word is left to finish its own rise; just the reference moves on to the new one.
    instance->mcCurWord = item;
}

void FloatingWordsLayer::combo(int cascade)
{
    if (!instance || cascade < 2) {
        return;
    }
    static constexpr std::array<const char*, 6> VOICES = {
        "", "", "veg_voice_surp_1", "veg_voice_surp_2", "veg_voice_surp_3", ""};
    // The size check comes first, so a cascade of 6 or more doesn't index past the table. A
    // cascade of 3 plays "veg_voice_surp_2" and then "upline3"; one of 8 plays "upline5" alone.
    if (cascade < static_cast<int>(VOICES.size()) && VOICES[static_cast<std::size_t>(cascade)][0] != '\0') {
        SoundManager::playSound(VOICES[static_cast<std::size_t>(cascade)]);
    }
    // The catalogue has line sounds up to the fifth cascade; longer cascades keep to the highest.
    SoundManager::playSound("upline" + std::to_string(std::min(cascade, 5)));
}

void FloatingWordsLayer::addButterfly(const BubbleCombination& combination)
{
    // The trigger piece's cell takes precedence; the combination's own x and y serve when there is
    // no such piece.
    if (combination.triggerBall) {
        addButterflyAt(static_cast<int>(combination.triggerBall->pos().x()),
                       static_cast<int>(combination.triggerBall->pos().y()));
        return;
    }
    addButterflyAt(combination.x, combination.y);
}

void FloatingWordsLayer::addButterflyAt(int column, int row)
{
    if (!instance) {
        return;
    }
    SoundManager::playSound("upgradeButterfly");
    auto takeOff = butterflyClip("transform_2/worm_transform_");
    takeOff->setLoop(false);
    // The level's end test waits from here until the butterfly has reached its goal.
    CounterPanel::registerFlyingToCounterElement(takeOff.get());
    // The centre of the cell in the layer's coordinates: column 2, row 0 gives (177.5, 35.5).
    const pf::Point at{(column + 0.5) * CELL, (row + 0.5) * CELL};
    // The clip has no parent yet and the registry takes just a bare pointer, so this callback is
    // what carries the clip until it is on the layer.
    pf::Timer::after(
        1, pf::keep(takeOff, [at](pf::MovieClip& clip) { addButterflyToLayer(clip.self<pf::MovieClip>(), at); }));
}

pf::Ref<pf::MovieClip> FloatingWordsLayer::butterflyClip(std::string_view frames)
{
    pf::Ref<pf::TextureAtlas> atlas = Root3dAsset::getAtlas(Root3dAsset::ATLAS_CRYSTALS_MAIN);
    auto clip = pf::make<pf::MovieClip>(atlas ? atlas->getTextures(frames) : std::vector<pf::Ref<pf::Texture>>{},
                                        BUTTERFLY_FPS);
    // The pivot is taken at full size, before the scale is set. With it in the middle,
    // setPosition() places the butterfly's centre.
    clip->setPivotX(clip->width() / 2);
    clip->setPivotY(clip->height() / 2);
    clip->setScale(BUTTERFLY_SCALE);
    clip->setTouchable(false);
    return clip;
}

void FloatingWordsLayer::addButterflyToLayer(const pf::Ref<pf::MovieClip>& takeOff, pf::Point at)
{
    // The local reference holds the layer through this call even if `instance` is replaced
    // meanwhile.
    pf::Ref<FloatingWordsLayer> layer = instance;
    if (!layer) {
        // With no layer the butterfly won't fly, so its registration has to go here, or the
        // level's end would wait for it for ever.
        CounterPanel::unregisterFlyingToCounterElement(takeOff.get());
        return;
    }
    takeOff->setPosition(at.x, at.y);
    layer->addChild(takeOff);
    layer->lift();
    pf::Juggler::main().add(takeOff);
    // The registration passes from the take-off clip to the flying one within this single
    // callback, so a check on a later frame finds no gap between them.
    takeOff->addEventListener(pf::Event::COMPLETE, takeOff.get(), [](pf::MovieClip& clip) {
        const pf::Point from{clip.x(), clip.y()};
        clip.stop();
        pf::Juggler::main().remove(&clip);
        clip.removeFromParent(true);
        CounterPanel::unregisterFlyingToCounterElement(&clip);
        sendButterflyToCounter(from);
    });
}

void FloatingWordsLayer::sendButterflyToCounter(pf::Point at)
{
    pf::Ref<FloatingWordsLayer> layer = instance;
    if (!layer) {
        return;
    }
    auto fly = butterflyClip("fly");
    fly->setPosition(at.x, at.y);
    layer->addChild(fly);
    pf::Juggler::main().add(fly);
    CounterPanel::registerFlyingToCounterElement(fly.get());
    // Without a position callback the flight is aimed at (0, 0).
    auto flight = pf::make<CollectItemAnimation>(fly, counterPosition ? counterPosition(BUTTERFLY_GOAL) : pf::Point{});
    flight->addEventListener(pf::Event::COMPLETE, flight.get(), [fly](CollectItemAnimation&) {
        pf::Juggler::main().remove(fly.get());
        pf::Juggler::main().removeTweens(fly.get());
        fly->removeFromParent(true);
        // A counter takes the arrival as a collected butterfly. Without one there is nothing to
        // count, but the registration still has to be dropped.
        if (CounterPanel* counter = CounterPanel::instance()) {
            counter->addCollectedButterfly(fly.get());
        } else {
            CounterPanel::unregisterFlyingToCounterElement(fly.get());
        }
    });
    flight->start();
}

void FloatingWordsLayer::showComboWord(int n)
{
    if (!instance) {
        return;
    }
    if (instance->mcCurWord) {
        instance->mcCurWord->removeFromParent(true);
        instance->mcCurWord = nullptr;
    }
    constexpr double COMBO_WIDTH = 600;
    constexpr double COMBO_HEIGHT = 220;
    constexpr double COMBO_SIZE = 55;
    constexpr std::uint32_t COMBO_COLOR = 0xFFC400;
    constexpr double COMBO_SHADOW_DISTANCE = 1;
    constexpr double COMBO_SHADOW_BLUR = 2;
    auto text = pf::make<pf::TextField>(COMBO_WIDTH, COMBO_HEIGHT, LangManager::get("combo" + std::to_string(n)),
                                        "PT Sans Narrow", COMBO_SIZE, COMBO_COLOR, true);
    text->setHAlign(pf::HAlign::Center);
    text->setVAlign(pf::VAlign::Center);
    pf::TextStyle::Glow glow;
    glow.color = 0xFFFFFF;
    glow.strength = 20;
    glow.blur = 4;
    text->setGlow(glow);
    pf::TextStyle::Shadow shadow;
    shadow.color = 0x000000;
    shadow.alpha = 1;
    shadow.distance = COMBO_SHADOW_DISTANCE;
    shadow.blur = COMBO_SHADOW_BLUR;
    text->setShadow(shadow);
    auto item = pf::make<FloatingItem>(text);
    const bool last = n == 100;
    // Both rise by WORD_RISE, so an ordinary word ends at y 283 and the one for 100 at y 50, where
    // it stays and pulses.
    item->setPosition(319, last ? 150 : 383);
    instance->lift();
    instance->addChild(item);
    item->animate(1.3, WORD_RISE, !last);
    instance->mcCurWord = item;
}

ScoreFloatingItem::ScoreFloatingItem(pf::Ref<pf::DisplayObject> content, double x, double y)
    : _content(std::move(content)), _at{x, y}
{
}

void ScoreFloatingItem::construct()
{
    pf::Sprite::construct();
    addChild(_content);
    // The content is added first because the centre depends on its size; the item then grows
    // around that centre.
    PivotPoint::center(*this);
    setPosition(_at.x, _at.y);
}

void ScoreFloatingItem::animate()
{
    setScale(COMBO_SCORE_SCALE * 0.5);
    setAlpha(1);
    // The fade is started from the end of the growth, so the two don't overlap and the item is
    // gone after about 0.7 s.
    pf::Juggler::main().tween(
        self<ScoreFloatingItem>(), 0.5, {{"scaleX", COMBO_SCORE_SCALE}, {"scaleY", COMBO_SCORE_SCALE}},
        pf::Transitions::EASE_OUT, 0, pf::keep(this, [](ScoreFloatingItem& item) {
            pf::Juggler::main().tween(item.self<ScoreFloatingItem>(), 0.2, {{"alpha", 0.0}}, pf::Transitions::EASE_IN,
                                      0, pf::keep(&item, [](pf::DisplayObject& gone) { gone.removeFromParent(true); }));
        }));
}

void FloatingWordsLayer::addMiscItem(const pf::Ref<pf::DisplayObject>& item)
{
    if (instance && item) {
        instance->addChild(item);
    }
}

void FloatingWordsLayer::destroy()
{
    while (numChildren() > 0) {
        removeChildAt(0, true);
    }
    removeFromParent(true);
}

} // namespace hd
