/*
 * Builds a tree that joins an emitter cell to its targets and draws each edge as a flickering
 * spark. The constructor fixes the tree, and draw() then walks it from the root, adding a spark
 * and a splash per edge and a charge on each struck piece that can show one. Sparks age in their
 * own frame handler and remove themselves; the first spark made reports the end of the whole
 * lightning. With no target, a delayed call reports it instead.
 */
#include "games/bubble/animations/Lightning.h"

#include "games/bubble/Config.h"
#include "games/bubble/animations/SuperPowerAnimation.h"
#include "games/bubble/balls/BaseBall.h"
#include "platform/core/Random.h"
#include "platform/core/Timer.h"
#include "platform/display/Image.h"
#include "platform/display/Juggler.h"
#include "platform/display/Tween.h"

#include <algorithm>
#include <cmath>

namespace hd {

namespace {

double cellDistance(const BubblePosition& a, const BubblePosition& b)
{
    // The coordinates become doubles before the subtraction, so 2 - 5 gives -3 and cannot wrap as
    // unsigned numbers would. Cells (1,1) and (4,5) are 5 apart.
    return std::hypot(double(a.x()) - double(b.x()), double(a.y()) - double(b.y()));
}

pf::Ref<pf::DisplayObject> centredPicture(std::string_view name)
{
    pf::Ref<pf::Texture> texture = SuperPowerAnimation::texture(name);
    if (!texture) {
        return nullptr;
    }
    auto image = pf::make<pf::Image>(texture);
    image->setPivotX(image->width() / 2);
    image->setPivotY(image->height() / 2);
    return image;
}

} // namespace

LightningSpark::LightningSpark(pf::Ref<pf::DisplayObject> splash) : _splash(std::move(splash)) {}

void LightningSpark::construct()
{
    pf::Sprite::construct();
    _birth = pf::Timer::now();
    _spark = centredPicture("spark");
    if (_spark) {
        _spark->setScaleX(SCALE_X);
        _spark->setScaleY(SCALE_Y);
        // The picture's pivot is its centre, so this puts its left end on the sprite's origin.
        // drawSpark() can then place, stretch and turn the sprite from the emitter's end.
        _spark->setX(_spark->width() / 2);
        addChild(_spark);
    }
    if (_splash) {
        pf::Juggler& clock = pf::Juggler::main();
        // Milliseconds to seconds, and halved: a life of 300 gives 0.15 s to grow and 0.15 s to
        // fade.
        const double half = Config::SPARK_LIFE_TIME / 2000.0;
        _splash->setScale(0.1);
        const double peak = 0.5 + 0.5 * pf::Random::decor().next();
        auto fade = pf::make<pf::Tween>(_splash, half);
        fade->scaleTo(0.2);
        fade->fadeTo(0);
        auto grow = clock.tween(_splash, half, {{"scaleX", peak}, {"scaleY", peak}}, pf::Transitions::EASE_OUT);
        // The fade is chained, not added to the juggler here, so it begins when the growth ends
        // and the two never pull at the scale together.
        grow->setNextTween(fade);
    }
    addEventListener(pf::Event::ENTER_FRAME, this, &LightningSpark::onEnterFrame);
}

void LightningSpark::onEnterFrame()
{
    if (_dead) {
        return;
    }
    // Age is tested only on a frame, so a spark that gets no frames does not die or send COMPLETE.
    if (pf::Timer::now() - _birth > Config::SPARK_LIFE_TIME) {
        _dead = true;
        removeEventListener(pf::Event::ENTER_FRAME, this, &LightningSpark::onEnterFrame);
        // Removing the spark or telling its listeners may drop the last outside reference, so one
        // is held until the method returns.
        const pf::Ref<LightningSpark> keepAlive = self<LightningSpark>();
        if (_splash) {
            // The splash is a child of the lightning and not of this sprite, so it has to be
            // removed by itself.
            pf::Juggler::main().removeTweens(_splash.get());
            _splash->removeFromParent(true);
        }
        if (_spark) {
            _spark->removeFromParent(true);
        }
        dispatchEventWith(std::string(pf::Event::COMPLETE));
        return;
    }
    if (!_spark) {
        return;
    }
    pf::Random& chance = pf::Random::decor();
    if (chance.next() < 0.5) {
        _spark->setScaleX(-_spark->scaleX());
    } else {
        const double size = 0.5 + 0.25 * chance.next();
        // The sign flips each time and the size is drawn anew between 0.5 and 0.75, which mirrors
        // the spark across its own line.
        _spark->setScaleY(_spark->scaleY() > 0 ? -size : size);
    }
}

LightningCharge::LightningCharge(BaseBall& piece)
{
    (void)piece;
}

void LightningCharge::construct()
{
    pf::Sprite::construct();
    _picture = centredPicture("spark");
    if (_picture) {
        // Sets the size once; the handler changes only the signs of the scales, so the charge
        // flickers without growing.
        _picture->setWidth(IBubbleCell::CELL_SIZE);
        _picture->setHeight(HEIGHT);
        addChild(_picture);
    }
    setPosition(BaseBall::CENTRE, BaseBall::CENTRE);
    // Flickers while the piece is shown; the board's collection takes it away with the piece.
    addEventListener(pf::Event::ENTER_FRAME, this, &LightningCharge::onEnterFrame);
}

void LightningCharge::onEnterFrame()
{
    if (!_picture) {
        return;
    }
    pf::Random& chance = pf::Random::decor();
    if (chance.next() < 0.5) {
        _picture->setScaleX(-_picture->scaleX());
    } else {
        _picture->setScaleY(-_picture->scaleY());
    }
    _picture->setAlpha(0.5 + 0.25 * chance.next());
}

Lightning::Lightning(BubblePosition emitter, std::vector<BubblePosition> targets, CellList cells)
    : _emitter(emitter), _targets(std::move(targets)), _cells(std::move(cells))
{
    // Nearest first, so that close targets are in the tree before farther ones look for a parent.
    // The stable sort keeps the given order for equal distances.
    std::stable_sort(_targets.begin(), _targets.end(), [this](const BubblePosition& a, const BubblePosition& b) {
        return cellDistance(a, _emitter) < cellDistance(b, _emitter);
    });
    // Each node is allocated separately, so the raw pointers in _chained and in the parents stay
    // valid while _forks grows.
    _forks.push_back(std::make_unique<LightningFork>(_emitter));
    _chained.push_back(_forks.back().get());
    for (const BubblePosition& target : _targets) {
        LightningFork* nearest = _chained.front();
        double best = cellDistance(nearest->emitter, target);
        for (LightningFork* fork : _chained) {
            const double d = cellDistance(fork->emitter, target);
            // The strict comparison gives a tie to the node that joined first. From (0,0) with
            // targets (1,0), (2,0) and (3,0), the last hangs from (2,0) at distance 1 and not from
            // the root at 3.
            if (d < best) {
                best = d;
                nearest = fork;
            }
        }
        _forks.push_back(std::make_unique<LightningFork>(target));
        nearest->appendChildFork(_forks.back().get());
        _chained.push_back(_forks.back().get());
    }
}

const std::vector<LightningFork*>& Lightning::chained() const
{
    return _chained;
}

void Lightning::draw()
{
    drawFork(*_chained.front());
    // Still null after the walk only when the root has no children.
    if (!_firstSpark) {
        // No target: nothing to draw, but the lightning still ends after a spark's life.
        pf::Juggler::main().delayCall(
            pf::weak(this, [](Lightning& self) { self.dispatchEventWith(std::string(pf::Event::COMPLETE)); }),
            Config::SPARK_LIFE_TIME / 1000.0);
    }
}

void Lightning::drawFork(const LightningFork& fork)
{
    for (const LightningFork* child : fork.childrenForks) {
        drawSpark(SuperPowerAnimation::centreOf(fork.emitter), SuperPowerAnimation::centreOf(child->emitter));
        const std::uint32_t index = child->emitter.gridIdx();
        // An empty cell list fails this test for each index, so the sparks are drawn without
        // charges.
        IBubbleCell* cell = index < _cells.size() ? _cells[index] : nullptr;
        if (cell && cell->ball() && !cell->isFrozen()) {
            if (auto piece = BaseBall::existing(*cell->ball())) {
                piece->addChild(pf::make<LightningCharge>(*piece));
            }
        }
        drawFork(*child);
    }
}

void Lightning::drawSpark(pf::Point from, pf::Point to)
{
    pf::Ref<pf::DisplayObject> splash = centredPicture("splash");
    if (splash) {
        splash->setPosition(to.x, to.y);
        // At the bottom of the child list, so sparks lie over the splashes.
        addChildAt(splash, 0);
    }
    auto spark = pf::make<LightningSpark>(splash);
    spark->setPosition(from.x, from.y);
    const double length = std::hypot(to.x - from.x, to.y - from.y);
    // Without a picture the width is 0 and there is nothing to stretch. The length is set while
    // the spark still lies along the x axis, before it is turned.
    if (spark->width() > 0) {
        spark->setWidth(length);
    }
    spark->setRotation(std::atan2(to.y - from.y, to.x - from.x));
    addChild(spark);
    ++_sparks;
    // Sparks of one lightning are made in the same draw(), so one listener is enough to announce
    // the end once.
    if (!_firstSpark) {
        _firstSpark = spark;
        spark->addEventListener(pf::Event::COMPLETE, this,
                                [](Lightning& self) { self.dispatchEventWith(std::string(pf::Event::COMPLETE)); });
    }
}

std::string Lightning::toString() const
{
    return describe(*_chained.front());
}

std::string Lightning::describe(const LightningFork& fork) const
{
    // A root (4,4) with targets (5,4), (4,5) and (6,4) reads "4,4":{"5,4":{"6,4":{}},"4,5":{}}.
    std::string text = "\"" + std::to_string(fork.emitter.x()) + "," + std::to_string(fork.emitter.y()) + "\":{";
    for (std::size_t i = 0; i < fork.childrenForks.size(); ++i) {
        if (i > 0) {
            text += ",";
        }
        text += describe(*fork.childrenForks[i]);
    }
    return text + "}";
}

} // namespace hd
