/*
 * Shows the level's goals in a row of slots and keeps track of the pieces flying towards them.
 * LevelGoals holds the numbers, and each Element ties one goal kind to its icon, label and check
 * mark. A flight is registered by object address; on arrival an addCollected method counts the
 * piece through count() and takes the flight off the list. In boss mode count() drives the boss's
 * mood instead of labels and checks. createCounterPanel() must run before any counting, and
 * destructor() ends the level's use of the panel.
 */
#include "ui/panels/CounterPanel.h"

#include "Display.h"
#include "data/Game.h"
#include "games/bubble/BubbleMain.h"
#include "games/bubble/Config.h"
#include "games/bubble/balls/BallModel.h"
#include "games/bubble/mechanics/BossHitManager.h"
#include "modules/Root3dAsset.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/Image.h"
#include "platform/display/Juggler.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"
#include "platform/display/Tween.h"
#include "ui/Container.h"
#include "ui/UIParser.h"
#include "ui/event/GuiEvent.h"
#include "ui/panels/BossPanel.h"

#include "platform/display/MovieClip.h"
#include "utils/Log.h"
#include "utils/MSound.h"
#include "utils/PivotPoint.h"
#include "utils/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace hd {

namespace {

constexpr double BUMP_TIME = 0.3;
constexpr double BUMP_GROWTH = 0.1;
constexpr int BUMP_REPEATS = 4;
constexpr double CHECK_IN_TIME = 0.3;
constexpr double CHECK_SETTLE_TIME = 0.4;
constexpr double CHECK_START_SCALE = 3;
constexpr double CHECK_PEAK_SCALE = 5;
constexpr double CHECK_LIFT = 100;
constexpr int CHECK_INDEX = 4;
constexpr double JUMP_SCALE = 1.2;
constexpr int JUMP_REPEATS = 2;
constexpr double JUMP_REPEAT_DELAY = 0.1;
constexpr double SHADOW_ALPHA = 0.5;
// The white glow that addColorGlow lays under an icon.
constexpr double GLOW_SCALE = 1.18;
constexpr double GLOW_ALPHA = 0.85;

} // namespace

CounterPanel::CounterPanel() = default;

CounterPanel::~CounterPanel()
{
    // Another panel may have become the current one since, and its pointer must not be wiped.
    if (_instance == this) {
        _instance = nullptr;
    }
}

std::vector<CounterPanel::Element> CounterPanel::kinds()
{
    const std::map<int, const char*> icons = {
        {LevelGoals::PEPPER, "Crystal_1_icon"},    {LevelGoals::WATERMELON, "Crystal_2_icon"},
        {LevelGoals::PUMPKIN, "Crystal_3_icon"},   {LevelGoals::TOMATO, "Crystal_4_icon"},
        {LevelGoals::AUBERGINE, "Crystal_5_icon"}, {LevelGoals::MELON, "Crystal_6_icon"},
        {LevelGoals::WORM, "worm_3_icon"},         {LevelGoals::PEPPERBOX, "pepperbox"},
        {LevelGoals::FLOWER, "flower_3_idle"},     {LevelGoals::BASKET, "basket_icon"},
    };
    std::vector<Element> rows;
    for (int id : LevelGoals::kinds()) {
        Element row;
        row.idElement = id;
        // at() throws std::out_of_range for a kind missing from the map, so a kind added to
        // LevelGoals::kinds() also needs an icon name here.
        row.texture = icons.at(id);
        rows.push_back(std::move(row));
    }
    return rows;
}

void CounterPanel::createCounterPanel(const std::shared_ptr<Game>& game,
                                      const std::array<pf::Ref<Container>, SLOTS>& slots,
                                      const pf::Ref<pf::DisplayObjectContainer>& bossStand)
{
    _counterElements = slots;
    _listOfFlyingToCounterElements.clear();
    _numberOfFlyingToCounterElements = 0;
    _listOfArrivedElements.clear();
    _elements = kinds();
    // The goals must be started before the boss check and the isRequired() tests below, which read
    // them.
    _goals.start(game, SLOTS);

    if (_goals.isBossMode()) {
        _bossPanel = pf::make<BossPanel>(std::dynamic_pointer_cast<pf::Sprite>(bossStand));
    }
    for (const auto& slot : _counterElements) {
        if (slot) {
            slot->setVisible(false);
        }
    }
    // The goals take the slots in order.
    std::size_t next = 0;
    for (Element& row : _elements) {
        // Goals beyond the last slot get no icon or label, but their rows stay in _elements and
        // can still be counted.
        if (next >= SLOTS) {
            break;
        }
        if (!_goals.isRequired(row.idElement)) {
            continue;
        }
        if (const pf::Ref<Container>& slot = _counterElements[next]) {
            addIcon(row, *slot);
            slot->setVisible(true);
            if (!_goals.isBossMode()) {
                if (auto check = slot->child("check")) {
                    row.check = check;
                    check->setVisible(false);
                    // The index is limited to the last child: a slot with 3 children gives min(4,
                    // 2) = 2, one with 7 gives 4.
                    slot->setChildIndex(check, std::min(CHECK_INDEX, slot->numChildren() - 1));
                }
                row.label = slot->child<pf::TextField>("count_text");
                showCount(row);
            }
        }
        // A missing slot still uses up its place, so the goal that fell on it is not moved to the
        // next one.
        ++next;
    }
    // Set last, so returnBoss() cannot reach this panel before it is filled.
    _instance = this;
}

// Builds a holder with the shadow below and the picture above. The holder becomes row.image, so
// the bump and the jump scale both together. Without a texture row.image stays null, which its
// users test for.
void CounterPanel::addIcon(Element& row, Container& slot)
{
    pf::Ref<pf::TextureAtlas> atlas = Root3dAsset::getAtlas(ICONS_ATLAS);
    pf::Ref<pf::Texture> texture = atlas ? atlas->getTexture(row.texture) : nullptr;
    if (!texture) {
        return;
    }
    auto holder = pf::make<pf::Sprite>();
    auto image = pf::make<pf::Image>(texture);
    image->setSmoothing(pf::TextureSmoothing::Bilinear);
    image->setPivotX(texture->width() / 2);
    image->setPivotY(texture->height() / 2);
    // The slot's "icon" box holds the picture, whatever the size of its art; a slot without one takes it at the
    // icons' scale.
    double scale = ELEMENT_SCALE;
    pf::Point centre{ELEMENT_SIZE, ELEMENT_SIZE};
    if (pf::Ref<pf::DisplayObject> box = slot.child("icon")) {
        const pf::Rectangle room = box->getBounds(&slot);
        if (room.width > 0 && room.height > 0) {
            // The smaller ratio fits the whole picture into the box without distortion: art of 100
            // x 50 in a box of 40 x 40 gives min(0.4, 0.8) = 0.4.
            scale = std::min(room.width / texture->width(), room.height / texture->height());
            centre = {room.x + room.width / 2, room.y + room.height / 2};
        }
    }
    image->setScale(scale);
    // getCounterPosition() and addColorGlow() find the picture by this name, so the three must
    // agree on it.
    image->setName("counterPicture" + std::to_string(row.idElement));
    image->setPosition(centre.x, centre.y);
    if (pf::Ref<pf::Texture> shade = atlas->getTexture("shadow")) {
        auto shadow = pf::make<pf::Image>(shade);
        shadow->setPivotX(shade->width() / 2);
        shadow->setPivotY(shade->height() / 2);
        shadow->setScale(scale);
        // Lines up the bottom edges: a picture 20 high and a shadow 6 high give an offset of 7,
        // and both end 10 below the centre.
        shadow->setPosition(centre.x, centre.y + (image->height() - shadow->height()) / 2);
        shadow->setAlpha(SHADOW_ALPHA);
        holder->addChild(shadow);
    }
    holder->addChild(image);
    slot.addChild(holder);
    row.image = holder;
}

std::string CounterPanel::describe(const void* object)
{
    std::ostringstream text;
    text << object;
    return text.str();
}

// The address is the identity of a flight, so an object must be taken off before it can be
// registered again; a repeat throws. The counter moves together with the map and equals its size.
void CounterPanel::registerFlyingToCounterElement(const void* object)
{
    if (_listOfFlyingToCounterElements.count(object) != 0) {
        throw std::logic_error(std::string(REPEATED_REGISTRATION) + describe(object));
    }
    _listOfFlyingToCounterElements[object] = object;
    ++_numberOfFlyingToCounterElements;
}

// An address that is not in flight is logged and leaves the counter alone, so it cannot drop below
// zero. The list of arrived objects serves to tell a second removal from one that was never
// registered.
void CounterPanel::unregisterFlyingToCounterElement(const void* object)
{
    if (_listOfFlyingToCounterElements.erase(object) == 0) {
        const bool arrived = _listOfArrivedElements.count(object) != 0;
        Log::add(std::string(arrived ? REPEATED_REMOVAL : UNKNOWN_REMOVAL) + describe(object));
        return;
    }
    --_numberOfFlyingToCounterElements;
    _listOfArrivedElements[object] = true;
}

// The pointer leads into _elements and is valid until that vector is filled again or cleared.
CounterPanel::Element* CounterPanel::rowOf(int id)
{
    for (Element& row : _elements) {
        if (row.idElement == id) {
            return &row;
        }
    }
    return nullptr;
}

const CounterPanel::Element* CounterPanel::rowOf(int id) const
{
    // Casting const away is harmless here because the other overload only reads.
    return const_cast<CounterPanel*>(this)->rowOf(id);
}

void CounterPanel::addCollectedItem(const BallModel& piece)
{
    Element* row = rowOf(piece.type());
    const bool goal = row && _goals.isRequired(row->idElement);
    if (goal) {
        // The piece itself counts as one and its extra value comes on top: an extra value of 2
        // adds 3.
        count(*row, 1 + piece.extraValueTotal());
    }
    // A piece that no goal needs faded out on the board and never flew here: it has no flight to take off.
    if (goal || _listOfFlyingToCounterElements.count(&piece) != 0) {
        unregisterFlyingToCounterElement(&piece);
    }
}

void CounterPanel::addCollectedPepperbox(const void* object)
{
    // No isRequired() test is needed: count() stops when LevelGoals returns no goal. The flight is
    // taken off in either case.
    if (Element* row = rowOf(LevelGoals::PEPPERBOX)) {
        count(*row, 1);
    }
    unregisterFlyingToCounterElement(object);
}

void CounterPanel::addCollectedFlower(const void* object)
{
    if (Element* row = rowOf(LevelGoals::FLOWER)) {
        count(*row, 1);
    }
    unregisterFlyingToCounterElement(object);
}

void CounterPanel::addCollectedButterfly(const void* object)
{
    // Butterflies count towards the WORM goal.
    if (Element* row = rowOf(LevelGoals::WORM)) {
        count(*row, 1);
    }
    unregisterFlyingToCounterElement(object);
}

// Common end of all the addCollected methods. LevelGoals changes the number first, then the score
// event goes out, and after that the display follows.
void CounterPanel::count(Element& row, int n)
{
    const LevelGoals::Goal* goal = _goals.count(row.idElement, n);
    if (!goal) {
        return;
    }
    Display::dispEvent(GuiEvent::UPDATE_SCORE);
    if (_goals.isBossMode()) {
        jump(row.image);
        BossHitManager::setHitOnBoss(true);
        if (_bossPanel) {
            _bossPanel->updateBossImage();
        }
        // Boss levels have no labels or checks, because createCounterPanel() leaves them unset, so
        // the rest does not apply.
        return;
    }
    showCount(row);
    // A bump started during another would take the enlarged scale as its base, and the icon would
    // grow with every quick arrival.
    if (row.image && !pf::Juggler::main().containsTweens(row.image)) {
        pf::Ref<pf::Tween> bump = pf::Juggler::main().tween(
            row.image, BUMP_TIME,
            {{"scaleX", row.image->scaleX() + BUMP_GROWTH}, {"scaleY", row.image->scaleY() + BUMP_GROWTH}});
        bump->setReverse(true);
        // An even count lets the reversing tween finish at the scale it started from, for example
        // 1 to 1.1 and back, twice.
        bump->setRepeatCount(BUMP_REPEATS);
    }
    // The visible check marks a goal as already celebrated, so later pieces do not show it again
    // or repeat the sound.
    if (goal->count >= goal->target && (!row.check || !row.check->visible())) {
        if (row.check) {
            showCheck(row);
        }
        SoundManager::playSound(BubbleMain::megaHarvester ? MSound::QUEST_ITEM_COMPLETE : MSound::ADD_COLLECTED_ITEM);
    }
    if (row.label) {
        UIParser::scaleTextField(row.label);
    }
}

void CounterPanel::showCheck(Element& row)
{
    const pf::Ref<pf::DisplayObject>& check = row.check;
    const double scale = check->scaleX();
    const double y = check->y();
    // Made visible at once, though still transparent, because count() reads visibility to see that
    // the goal was celebrated.
    check->setVisible(true);
    check->setAlpha(0);
    check->setScale(scale * CHECK_START_SCALE);
    pf::Juggler::main().tween(check, CHECK_IN_TIME,
                              {{"alpha", 1.0},
                               {"scaleX", scale * CHECK_PEAK_SCALE},
                               {"scaleY", scale * CHECK_PEAK_SCALE},
                               {"y", y - CHECK_LIFT}},
                              pf::Transitions::EASE_OUT, 0, pf::keep(check, [scale, y](pf::DisplayObject& shown) {
                                  pf::Juggler::main().tween(shown.self<pf::DisplayObject>(), CHECK_SETTLE_TIME,
                                                            {{"scaleX", scale}, {"scaleY", scale}, {"y", y}},
                                                            pf::Transitions::EASE_OUT_BACK);
                              }));
}

void CounterPanel::jump(const pf::Ref<pf::DisplayObject>& object)
{
    if (!object || pf::Juggler::main().containsTweens(object)) {
        return;
    }
    // The name marks that the pivot was already centred, so this happens once per icon. It is the
    // holder that is renamed; the picture inside keeps the name other methods look for.
    if (object->name() != "counterJump") {
        PivotPoint::center(*object);
        object->setName("counterJump");
    }
    pf::Ref<pf::Tween> tween = pf::Juggler::main().tween(
        object, Config::DISPLAY_OBJECT_SCALE_TIME,
        {{"scaleX", object->scaleX() * JUMP_SCALE}, {"scaleY", object->scaleY() * JUMP_SCALE}},
        pf::Transitions::EASE_IN);
    tween->setReverse(true);
    tween->setRepeatCount(JUMP_REPEATS);
    tween->setRepeatDelay(JUMP_REPEAT_DELAY);
}

void CounterPanel::showCount(const Element& row) const
{
    // Writes, for example, "3/10". Rows without a label, such as those of a boss level, are left
    // alone.
    if (const LevelGoals::Goal* goal = _goals.goal(row.idElement); goal && row.label) {
        row.label->setText(std::to_string(goal->count) + "/" + std::to_string(goal->target));
    }
}

void CounterPanel::addingScore(double points)
{
    // The bonus is added before the event, so listeners that read the score see the new value.
    _goals.addBonus(points);
    Display::dispEvent(GuiEvent::UPDATE_SCORE);
}

bool CounterPanel::checkTargets() const
{
    return _goals.met();
}

bool CounterPanel::isQuestElementComplete(int id) const
{
    return _goals.isComplete(id);
}

bool CounterPanel::hasAnyQuestVegetableIncomplete() const
{
    return _goals.hasAnyVegetableIncomplete();
}

bool CounterPanel::checkTypeRequiredForQuest(int id) const
{
    return _goals.isRequired(id);
}

bool CounterPanel::checkTypeForExtraValue(int id, int subtype) const
{
    return _goals.countsForExtraValue(id, subtype);
}

bool CounterPanel::checkElementForExtraValue(const BallModel& piece) const
{
    return _goals.countsForExtraValue(piece);
}

// Gives the global point that flights aim at. A goal that is unknown, not required or without an
// icon yields {0, 0}, which callers cannot tell from a real point at the origin.
pf::Point CounterPanel::getCounterPosition(int id) const
{
    const Element* row = rowOf(id);
    if (!row || !_goals.isRequired(id) || !row->image) {
        return {0, 0};
    }
    for (int i = 0; i < row->image->numChildren(); ++i) {
        pf::DisplayObject* icon = row->image->getChildAt(i).get();
        // The picture is preferred to its holder, because addIcon() places the picture at the
        // centre of the box and leaves the holder at the slot's origin.
        if (icon->name() == "counterPicture" + std::to_string(id)) {
            return icon->localToGlobal({0, 0});
        }
    }
    return row->image->localToGlobal({0, 0});
}

// Bypasses count(): the labels change, but there is no bump, check, sound or score event.
void CounterPanel::addAllCounts(int n)
{
    _goals.addToAll(n);
    for (const Element& row : _elements) {
        if (_goals.isRequired(row.idElement)) {
            showCount(row);
        }
    }
}

int CounterPanel::getQuestElementCount(int id) const
{
    return _goals.countOf(id);
}

pf::Ref<pf::DisplayObject> CounterPanel::returnBoss()
{
    if (!_instance || !_instance->_bossPanel) {
        return nullptr;
    }
    // BossPanel makes a new clip at every mood change, so the name is set on each call, and a
    // reference kept by the caller no longer points to the boss on show after the next change.
    pf::Ref<pf::DisplayObject> picture = _instance->_bossPanel->_currentStateBoss;
    if (picture) {
        picture->setName("boss");
    }
    return picture;
}

void CounterPanel::addColorGlow(Element& row)
{
    // The glow is a white silhouette of the icon, a little larger, laid under it once.
    if (!row.image || row.image->getChildByName("glow")) {
        return;
    }
    // Looked up by name because the shadow in the same holder is an image too.
    auto icon = std::dynamic_pointer_cast<pf::Image>(
        row.image->getChildByName("counterPicture" + std::to_string(row.idElement)));
    if (!icon) {
        return;
    }
    auto glow = pf::make<pf::Image>(icon->texture());
    glow->setName("glow");
    glow->setSmoothing(pf::TextureSmoothing::Bilinear);
    glow->setPivotX(icon->pivotX());
    glow->setPivotY(icon->pivotY());
    glow->setPosition(icon->x(), icon->y());
    // Relative to the icon's own scale: 0.5 becomes 0.59, leaving an even rim around the shared
    // pivot.
    glow->setScale(icon->scaleX() * GLOW_SCALE);
    glow->setAlpha(GLOW_ALPHA);
    // Every colour becomes white; the alpha of the picture stays.
    glow->setFilter(std::make_shared<pf::ColorMatrixFilter>(
        pf::ColorMatrixFilter::Values{0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0}));
    // Inserting at the picture's index pushes the picture up by one, so the glow lies above the
    // shadow and below the picture.
    row.image->addChildAt(glow, row.image->getChildIndex(icon.get()));
}

void CounterPanel::destructor()
{
    if (_bossPanel) {
        // Must run before the reset: BossPanel's C++ destructor is defaulted and does not stop the
        // clips or unload the atlas itself.
        _bossPanel->derstructor();
        _bossPanel.reset();
    }
    _listOfFlyingToCounterElements.clear();
    _numberOfFlyingToCounterElements = 0;
    _listOfArrivedElements.clear();
    _counterElements = {};
    _goals.clear();
    _elements.clear();
    if (_instance == this) {
        _instance = nullptr;
    }
}

// Clears the flight records and the current panel but leaves goals, rows and the boss as they are;
// destructor() handles those.
void CounterPanel::resetForTests()
{
    _instance = nullptr;
    _listOfFlyingToCounterElements.clear();
    _numberOfFlyingToCounterElements = 0;
    _listOfArrivedElements.clear();
    ingredientsCreated = 0;
}

} // namespace hd
