#include "games/bubble/cells/BubbleCell.h"

#include "games/bubble/BoardServices.h"
#include "games/bubble/BoardSounds.h"
#include "games/bubble/BubbleEvent.h"
#include "games/bubble/animations/CollectItemAnimation.h"
#include "games/bubble/balls/BallImage.h"
#include "games/bubble/balls/BaseBall.h"
#include "games/bubble/balls/SandWormHoleBall.h"
#include "modules/Root3dAsset.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/Random.h"
#include "platform/core/Timer.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Image.h"
#include "platform/display/TextureAtlas.h"

namespace hd {

namespace {

constexpr int PERMANENT_BONUS_OF_SNOW = 3;

struct Offset {
    int dx;
    int dy;
};

// In the order of the neighbour slots: left, right, top, bottom, bottom-left, bottom-right, top-left, top-right.
constexpr Offset SLOT_OFFSETS[8] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
// The order of the list of all neighbours: bottom, bottom-left, bottom-right, left, right, top, top-left, top-right.
constexpr int ALL_ORDER[8] = {BubbleCell::BOTTOM,   BubbleCell::BOTTOM_LEFT, BubbleCell::BOTTOM_RIGHT,
                              BubbleCell::LEFT,     BubbleCell::RIGHT,       BubbleCell::TOP,
                              BubbleCell::TOP_LEFT, BubbleCell::TOP_RIGHT};

bool isVegetable(const BallRef& ball)
{
    return ball && ball->type() >= 1 && ball->type() <= 6;
}

} // namespace

void BubbleCell::setPos(std::uint32_t x, std::uint32_t y, const BubbleCell* source)
{
    _x = x;
    _y = y;
    if (source) {
        _gridIdx = source->_gridIdx;
        _neighborIndexes = source->_neighborIndexes;
    } else {
        _gridIdx = (x << 3) | y;
        for (int slot = 0; slot < 8; ++slot) {
            const Offset& offset = SLOT_OFFSETS[slot];
            _neighborIndexes[static_cast<std::size_t>(slot)] =
                checkBorderAndCalcIndex(static_cast<int>(x) + offset.dx, static_cast<int>(y) + offset.dy);
        }
    }
    if (!_cells.empty()) {
        link();
    }
}

void BubbleCell::linkExchange(const CellList& cells)
{
    _cells = cells;
    link();
}

void BubbleCell::link()
{
    _allNeighbors.clear();
    for (int slot = 0; slot < 8; ++slot) {
        const std::uint32_t index = _neighborIndexes[static_cast<std::size_t>(slot)];
        _links[static_cast<std::size_t>(slot)] = index < _cells.size() && index < 64 ? _cells[index] : nullptr;
    }
    for (int slot : ALL_ORDER) {
        if (IBubbleCell* neighbour = _links[static_cast<std::size_t>(slot)]) {
            _allNeighbors.push_back(neighbour);
        }
    }
    _allNeighbors.shrink_to_fit();
}

IBubbleCell* BubbleCell::getNeighborByDir(int dir) const
{
    switch (dir) {
    case 0:
        return neighborBottom();
    case 1:
        return neighborTop();
    case 2:
        return neighborBottomLeft();
    case 3:
        return neighborBottomRight();
    default:
        return nullptr;
    }
}

void BubbleCell::setBall(BallRef ball)
{
    _ball = std::move(ball);
    if (!_ball) {
        return;
    }
    _ball->setPos(_x, _y);
    if (isSwamp() && isVegetable(_ball)) {
        showPiece(false);
    }
}

void BubbleCell::showPiece(bool shown)
{
    if (!_ball) {
        return;
    }
    if (pf::Ref<BaseBall> piece = BaseBall::existing(*_ball)) {
        piece->setVisible(shown);
    }
}

void BubbleCell::changeType(std::uint32_t type)
{
    _type = type;
    if (type == BLOCKED_MUSHROOM_1X || type == BLOCKED_FLOWER_3X) {
        clearFromBall();
    }
    if (isSwamp() && isVegetable(_ball)) {
        showPiece(false);
    }
    updateView();
}

void BubbleCell::updateView()
{
    if (pf::Ref<pf::EventDispatcher> dispatcher = _dispatcher.lock(); dispatcher && isShared()) {
        dispatcher->dispatchEventWith(std::string(BubbleEvent::REDRAW_CELL), false, self<BubbleCell>());
    }
}

void BubbleCell::upgradeCellType()
{
    switch (_type) {
    case BLOCKED_FLOWER_1X:
    case BLOCKED_FLOWER_2X:
        BoardSounds::play(_type == BLOCKED_FLOWER_1X ? "upgradeFlower_1" : "upgradeFlower_2");
        changeType(_type + 1);
        break;
    case BLOCKED_FLOWER_3X:
        if (BoardServices* services = BoardServices::current(); !services || !services->isBossMode()) {
            pickBloom();
        }
        changeType(OPEN);
        break;
    case BLOCKED_LEAVES_1X:
    case BLOCKED_LEAVES_2X:
        BoardSounds::addPostSound("upgradeLeaves");
        changeType(_type + 1);
        break;
    case BLOCKED_LEAVES_3X:
        BoardSounds::addPostSound("upgradeLeaves");
        changeType(OPEN);
        break;
    case BLOCKED_MUSHROOM_1X:
        BoardSounds::play("upgradeMushroom");
        changeType(_type + 1);
        break;
    case BLOCKED_MUSHROOM_2X:
        BoardSounds::play("upgradeMushroomV2");
        changeType(_type + 1);
        break;
    case BLOCKED_MUSHROOM_3X:
        BoardSounds::play("upgradeMushroomV3");
        changeType(_type + 1);
        break;
    case BLOCKED_MUSHROOM_4X:
        BoardSounds::play("mushroomInfection");
        changeType(_type + 1);
        break;
    case BLOCKED_SWAMP:
        BoardSounds::play("swampRemove");
        changeType(OPEN);
        showPiece(true);
        break;
    default:
        break;
    }
}

void BubbleCell::pickBloom()
{
    BoardSounds::play("upgradeFlower_3");
    BoardServices* services = BoardServices::current();
    pf::Ref<pf::TextureAtlas> atlas = Root3dAsset::getAtlas(Root3dAsset::ATLAS_CRYSTALS_MAIN);
    pf::Ref<pf::Texture> frame = atlas ? atlas->getTexture("flower_3_idle") : nullptr;
    pf::Ref<pf::DisplayObjectContainer> board = boardLayer.lock();
    if (!services || !frame) {
        if (services) {
            services->addCollectedFlower(nullptr);
        }
        return;
    }
    auto bloom = pf::make<pf::Image>(frame);
    bloom->setPivotX(frame->width() / 2);
    bloom->setPivotY(frame->height() / 2);
    bloom->setScale(BLOOM_SCALE / BallImage::TEXTURE_SCALE_ATLAS_MAIN);
    const pf::Point centre = getCenterPoint();
    bloom->setPosition(centre.x, centre.y);
    if (board) {
        board->addChild(bloom);
    }
    services->registerFlyingToCounterElement(static_cast<const pf::DisplayObject*>(bloom.get()));
    auto flight = pf::make<CollectItemAnimation>(bloom, services->getCounterPosition(FLOWER_GOAL_TYPE));
    flight->addEventListener(pf::Event::COMPLETE, flight.get(), [](CollectItemAnimation& self) {
        const void* flown = self.item().get();
        self.item()->removeFromParent(true);
        if (BoardServices* current = BoardServices::current()) {
            current->addCollectedFlower(flown);
        }
    });
    flight->start();
}

void BubbleCell::clearFromBall()
{
    if (_ball) {
        if (pf::Ref<BaseBall> piece = BaseBall::existing(*_ball)) {
            piece->removeFromParent(true);
        }
    }
    _ball.reset();
}

double BubbleCell::randSort() const
{
    return pf::Random::rules().next();
}

pf::Ref<BubbleCell> BubbleCell::copy() const
{
    auto cell = pf::make<BubbleCell>(_type);
    cell->setPos(_x, _y, this);
    cell->_ball = _ball;
    cell->_snow = _snow;
    cell->_keyType = _keyType;
    return cell;
}

bool BubbleCell::applySuperPower(int /*value*/, std::uint32_t /*subtype*/)
{
    return collectElement();
}

bool BubbleCell::applyBoosterPower(std::string_view /*name*/)
{
    return collectElement();
}

bool BubbleCell::collectElement(int delay)
{
    setSnow(0);
    if (!_ball) {
        return false;
    }
    BallRef piece = std::move(_ball);
    _ball.reset();
    if (pf::Ref<BaseBall> view = BaseBall::existing(*piece)) {
        view->collect(delay);
    } else {
        piece->onCollected();
    }
    return true;
}

void BubbleCell::upgradeElement(int delay)
{
    if (!_ball) {
        return;
    }
    // A hole's step belongs to its model, which the worm ages; other pieces step through their picture.
    if (auto* hole = dynamic_cast<SandWormHoleBall*>(_ball.get())) {
        hole->upgrade(delay);
        return;
    }
    if (pf::Ref<BaseBall> view = BaseBall::existing(*_ball)) {
        view->upgrade(delay);
    }
}

void BubbleCell::setSnow(int layers)
{
    if (layers == _snow) {
        return;
    }
    pf::Ref<BaseBall> piece = _ball ? BaseBall::existing(*_ball) : nullptr;
    if (_snow == 0 && layers > 0 && piece && _ball->isCherryBomb()) {
        piece->extinguish();
    }
    _snow = layers;
    if (_snow == 0) {
        BoardServices* services = BoardServices::current();
        if (!isImmuneToExtraBonus() && _ball && services && services->checkElementForExtraValue(*_ball)) {
            _ball->setExtraValuePermanent(_ball->extraValuePermanent() + PERMANENT_BONUS_OF_SNOW);
        }
        if (piece && _ball->isCherryBomb()) {
            piece->ignite();
        }
    }
    updateView();
}

void BubbleCell::applySnowball(int layers)
{
    setSnow(layers);
    if (isSnowCovered() && _ball && _ball->extraValue() > 0) {
        _ball->setExtraValuePermanent(_ball->extraValuePermanent() + _ball->extraValue());
        _ball->setExtraValue(0);
    }
}

void BubbleCell::meltSnow()
{
    if (_snow <= 0) {
        return;
    }
    setSnow(_snow - 1);
    pf::Timer::after(MELT_CALLBACK_MS, pf::weak(this, [](BubbleCell& self) {
                         std::function<void()> callback = std::move(self._meltCallback);
                         self._meltCallback = nullptr;
                         if (callback) {
                             callback();
                         }
                     }));
}

std::string BubbleCell::toString() const
{
    return "{[" + std::to_string(_x) + "," + std::to_string(_y) + "]:" + std::to_string(_type) + ":" +
           (_ball ? _ball->toString() : "null") + "}";
}

bool BubbleCell::isVulnerableToSwamp(const IBubbleCell& cell)
{
    const BallRef& ball = cell.ball();
    return cell.getType() == OPEN && ball && (ball->isOfPrimeType() || ball->isWorm());
}

bool BubbleCell::isVulnerableToMushroom(const IBubbleCell& cell)
{
    return cell.getType() == OPEN && cell.ball() && cell.ball()->isOfPrimeType();
}

bool BubbleCell::isVulnerableToSuperPepper(const IBubbleCell& cell)
{
    return cell.ball() && cell.ball()->isOfPrimeType() && !cell.isFrozen();
}

bool BubbleCell::isVulnerableToSnowball(const IBubbleCell& cell)
{
    if (cell.isSnowCovered()) {
        return false;
    }
    const BallRef& ball = cell.ball();
    if (ball && !cell.isFrozen() && (ball->isOfPrimeType() || ball->isCherryBomb())) {
        return true;
    }
    return cell.isMushroom() || cell.isSwamp();
}

} // namespace hd
