/*
 * Steers a booster's aiming cursor from a touch to a cell of the board. _point holds the last
 * aimed point in stage coordinates; snap asks the board for a cell there, remembers it in _cell
 * and glides to it, and onResize places the cursor on that same cell again without a glide.
 * Listeners on the stage and for resizing last from the cursor's arrival on the stage to its
 * removal. The MechanicsLinks hooks are optional, so each is tested before it is called.
 */
#include "games/bubble/boosters/BoosterCursor.h"

#include "data/Booster.h"
#include "data/Game.h"
#include "data/ShopListItems.h"
#include "games/bubble/BoardServices.h"
#include "games/bubble/IBubbleCell.h"
#include "games/bubble/boosters/ManualBooster.h"
#include "games/bubble/mechanics/MechanicsBoard.h"
#include "games/bubble/mechanics/MechanicsLinks.h"
#include "modules/Root3d.h"
#include "platform/core/Bind.h"
#include "platform/display/Juggler.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"
#include "platform/display/Tween.h"
#include "utils/Dim.h"
#include "utils/DimensionManager.h"

#include <cmath>

namespace hd {

namespace {

// The locust cursor stands at this board x, left of the board's origin, whichever column is aimed
// at.
constexpr double LOCUST_COLUMN_X = -35.5;

// The booster's own atlas name wins; without one the id decides, and an id not listed here gets
// the cat's atlas.
std::string atlasOf(const Booster& booster, int id)
{
    if (!booster.atlasName.empty()) {
        return booster.atlasName;
    }
    switch (id) {
    case ShopListItems::BOOST_PICK:
        return std::string(ManualBooster::ATLAS_PICK);
    case ShopListItems::BOOST_LOCUST:
        return std::string(ManualBooster::ATLAS_LOCUST);
    default:
        return std::string(ManualBooster::ATLAS_CAT);
    }
}

int idOf(const Booster& booster)
{
    // stoi throws on text that does not start with a number or that overflows an int; such an id
    // becomes 0.
    try {
        return std::stoi(booster.id());
    } catch (const std::exception&) {
        return 0;
    }
}

// The pick's lesson wants exactly the cell in column 3, row 3, and the locust's any cell of row 3.
// The cat's accepts any cell whose piece is of a type the quest requires.
bool lessonWants(int id, int level, const IBubbleCell& cell)
{
    constexpr int PICK_LEVEL = 3;
    constexpr int LOCUST_LEVEL = 5;
    constexpr int CAT_LEVEL = 9;
    constexpr std::uint32_t LESSON_CELL = 3;
    switch (id) {
    case ShopListItems::BOOST_PICK:
        return level == PICK_LEVEL && cell.x() == LESSON_CELL && cell.y() == LESSON_CELL;
    case ShopListItems::BOOST_LOCUST:
        return level == LOCUST_LEVEL && cell.y() == LESSON_CELL;
    case ShopListItems::BOOST_CAT: {
        const BoardServices* services = BoardServices::current();
        return level == CAT_LEVEL && cell.ball() && services != nullptr &&
               services->checkTypeRequiredForQuest(cell.ball()->type());
    }
    default:
        return false;
    }
}

} // namespace

// atlasOf reads _id, so _id must be declared before _atlas in the class: members are initialised
// in the order of their declaration.
BoosterCursor::BoosterCursor(const Booster& booster, double fps)
    : _id(idOf(booster)), _atlas(atlasOf(booster, _id)), _fps(fps)
{
}

BoosterCursor::~BoosterCursor() = default;

bool BoosterCursor::isLocust() const
{
    return _id == ShopListItems::BOOST_LOCUST;
}

void BoosterCursor::construct()
{
    pf::Sprite::construct();
    setTouchable(false);
    _clip = pf::make<pf::MovieClip>(ManualBooster::framesOf(_atlas, "cursor"), _fps);
    _clip->setTouchable(false);
    _clip->setScale(CLIP_SCALE);
    const double w = _clip->width();
    const double h = _clip->height();
    // Shifts each picture so that its pointing spot lies on the cursor's origin. A pick picture of
    // 120 by 130 moves by -20 and -100, which puts the spot a sixth of the way across and near the
    // bottom.
    switch (_id) {
    case ShopListItems::BOOST_PICK:
        _clip->setPosition(-w / 6, -h / 1.3);
        break;
    case ShopListItems::BOOST_LOCUST:
        _clip->setPosition(-w / 2, -h / 1.2);
        break;
    case ShopListItems::BOOST_CAT:
        _clip->setPosition(-w / 2, -h / 4);
        break;
    default:
        _clip->setPosition(-w / 2, -h / 2);
        break;
    }
    addChild(_clip);
    pf::Juggler::main().add(_clip);
    // The cursor stays hidden until snap has found a cell to stand on.
    setVisible(false);
    if (MechanicsBoard* board = MechanicsBoard::current()) {
        _point = board->boardToStage(FIRST_POINT);
    }
    snap();
    addEventListener(pf::Event::ADDED_TO_STAGE, this, &BoosterCursor::onAddedToStage);
    addEventListener(pf::Event::REMOVED_FROM_STAGE, this, &BoosterCursor::onRemovedFromStage);
}

pf::Point BoosterCursor::toStage(pf::Point root) const
{
    return parent() != nullptr ? parent()->localToGlobal(root) : root;
}

// The cursor has no parent yet when construct first snaps, so the game container stands in for it,
// and without that the point is returned unchanged.
pf::Point BoosterCursor::toRootLayer(pf::Point stage) const
{
    if (parent() != nullptr) {
        return parent()->globalToLocal(stage);
    }
    return Root3d::exists() ? Root3d::instance().gameContainer()->globalToLocal(stage) : stage;
}

pf::Point BoosterCursor::aimPoint(const IBubbleCell& cell) const
{
    MechanicsBoard* board = MechanicsBoard::current();
    if (board == nullptr) {
        return {};
    }
    const pf::Point centre = cell.getCenterPoint();
    if (isLocust()) {
        const pf::Point left = toRootLayer(board->boardToStage({LOCUST_COLUMN_X, centre.y}));
        // The clip hangs half its width to the left of the origin, so adding that half puts the
        // picture's left edge on the fixed column. Only the row follows the cell.
        return {std::trunc(left.x + _clip->width() / 2), std::trunc(left.y)};
    }
    const pf::Point aim = toRootLayer(board->boardToStage(centre));
    return {std::trunc(aim.x), std::trunc(aim.y)};
}

void BoosterCursor::snap()
{
    MechanicsBoard* board = MechanicsBoard::current();
    IBubbleCell* found = board != nullptr ? board->getNeihgborCellNotEmptyByCoors(_point) : nullptr;
    // When the board offers no cell, the cursor keeps its last cell and place.
    if (found == nullptr) {
        return;
    }
    _cell = found;
    lessonTest(*found);
    setVisible(true);
    const int x = static_cast<int>(found->x());
    const int y = static_cast<int>(found->y());
    // A closed cell is remembered and tested for the lesson, but the cursor does not glide to it.
    // The comparison with the old cell keeps a drag within one cell from restarting the glide with
    // every touch event.
    if (found->isClosed() || (x == _oldCellX && y == _oldCellY)) {
        return;
    }
    const pf::Point aim = aimPoint(*found);
    _oldCellX = x;
    _oldCellY = y;
    pf::Juggler& juggler = pf::Juggler::main();
    // Only the previous glide is removed; removeTweens would also stop a zoom running on the same
    // cursor.
    if (pf::Ref<pf::Tween> running = _move.lock()) {
        juggler.remove(running.get());
    }
    auto move = pf::make<pf::Tween>(self<BoosterCursor>(), MOVE_TIME, pf::Transitions::EASE_OUT);
    move->moveTo(aim.x, aim.y);
    if (isLocust()) {
        setAlpha(LOCUST_MOVE_ALPHA);
        // If another glide replaces this one, the newer one restores the full opacity at its own
        // end.
        move->setOnComplete(pf::weak(this, [](BoosterCursor& cursor) { cursor.setAlpha(1); }));
    }
    juggler.add(move);
    _move = move;
}

void BoosterCursor::lessonTest(const IBubbleCell& cell)
{
    // Only a lesson on screen may catch the cursor: without one the cell is an ordinary target.
    if (!MechanicsLinks::boosterLessonOnScreen || !MechanicsLinks::boosterLessonOnScreen(_id)) {
        return;
    }
    // A missing hook counts as a hint already shown, so the lesson is not notified.
    if (!MechanicsLinks::boosterHintWasShown || MechanicsLinks::boosterHintWasShown(_id)) {
        return;
    }
    MechanicsBoard* board = MechanicsBoard::current();
    const Game* level = board != nullptr ? board->game() : nullptr;
    if (level != nullptr && lessonWants(_id, level->level, cell) && MechanicsLinks::boosterInRightPosition) {
        MechanicsLinks::boosterInRightPosition(_id);
    }
}

void BoosterCursor::show(pf::Point)
{
    pf::Juggler& juggler = pf::Juggler::main();
    juggler.removeTweens(this);
    auto zoom = pf::make<pf::Tween>(self<BoosterCursor>(), ZOOM_TIME, pf::Transitions::EASE_OUT);
    zoom->scaleTo(1);
    zoom->fadeTo(1);
    zoom->setOnComplete(pf::weak(this, [](BoosterCursor& cursor) { cursor.onZoomedIn(); }));
    // The screen's middle in portrait; in landscape the sides are taken the other way round.
    _point = Dim::isPortrait() ? pf::Point{Dim::W / 2, Dim::H / 2} : pf::Point{Dim::H / 2, std::trunc(Dim::W / 2)};
    snap();
    // Start size and opacity are set after snap, because snap gives the locust cursor an opacity
    // of its own.
    setScale(ZOOM_IN_FROM);
    setAlpha(0);
    juggler.add(zoom);
}

void BoosterCursor::onZoomedIn()
{
    // The target is selected only once the zoom has ended; the cursor's position is in its
    // parent's coordinates and is converted to the stage's first.
    if (MechanicsLinks::selectBoosterTarget) {
        MechanicsLinks::selectBoosterTarget(toStage({x(), y()}), isLocust());
    }
}

void BoosterCursor::hide()
{
    pf::Juggler& juggler = pf::Juggler::main();
    juggler.removeTweens(this);
    juggler.tween(self<BoosterCursor>(), ZOOM_TIME, {{"scaleX", ZOOM_OUT_TO}, {"scaleY", ZOOM_OUT_TO}, {"alpha", 0}},
                  pf::Transitions::EASE_OUT, 0, pf::keep(this, [](BoosterCursor& cursor) {
                      pf::Juggler::main().removeTweens(&cursor);
                      // Leaving the stage triggers onRemovedFromStage, which detaches the
                      // listeners and releases the clip.
                      cursor.removeFromParent(true);
                  }));
}

void BoosterCursor::onAddedToStage()
{
    if (pf::Stage* stage = this->stage()) {
        // Remembered so that removal detaches from this very stage; the reference is weak and does
        // not keep the stage alive.
        _stage = std::static_pointer_cast<pf::DisplayObject>(stage->shared_from_this());
        stage->addEventListener(pf::TouchEvent::TOUCH, this, &BoosterCursor::onTouch);
    }
    DimensionManager::addEventListener(DimensionManager::RESIZE, this, &BoosterCursor::onResize);
}

void BoosterCursor::onRemovedFromStage()
{
    if (pf::Ref<pf::DisplayObject> stage = _stage.lock()) {
        stage->removeEventListener(pf::TouchEvent::TOUCH, this, &BoosterCursor::onTouch);
    }
    _stage.reset();
    DimensionManager::removeEventListener(DimensionManager::RESIZE, this, &BoosterCursor::onResize);
    if (_clip) {
        // The juggler was given the clip in construct and has to be told to drop it. Nothing else
        // makes a clip, so a cursor serves for one stay on the stage.
        pf::Juggler::main().remove(_clip.get());
        _clip->removeFromParent(true);
        _clip.reset();
    }
}

void BoosterCursor::onTouch(pf::Event& event)
{
    if (MechanicsLinks::cursorFrozen && MechanicsLinks::cursorFrozen()) {
        return;
    }
    auto* touches = dynamic_cast<pf::TouchEvent*>(&event);
    pf::Ref<pf::DisplayObject> stage = _stage.lock();
    const pf::Touch* touch = touches != nullptr && stage ? touches->getTouch(stage.get()) : nullptr;
    if (touch == nullptr) {
        return;
    }
    const pf::Point at{touch->globalX, touch->globalY};
    // A touch on the accept button must not move the aim away from the cell being accepted.
    if (MechanicsLinks::overAcceptButton && MechanicsLinks::overAcceptButton(at)) {
        return;
    }
    _point = at;
    snap();
}

void BoosterCursor::onResize()
{
    if (_cell == nullptr) {
        return;
    }
    // The running glide heads for a position worked out for the old dimensions and would pull the
    // cursor off its cell.
    if (pf::Ref<pf::Tween> running = _move.lock()) {
        pf::Juggler::main().remove(running.get());
    }
    const pf::Point aim = aimPoint(*_cell);
    setPosition(aim.x, aim.y);
    if (isLocust()) {
        // The removed glide would have restored the opacity at its end, so it is done here.
        setAlpha(1);
    }
}

} // namespace hd
