/*
 * Draws one level button of the map and answers taps on it. The constructor turns the id into a
 * level number and a kind, update() then places the plate, icon, number, stars and shine holder,
 * and clean() takes them away again until the next update(). Apart from the plate and the blink
 * overlay, the drawings are not children of the button but sit in layers that the map shares among
 * its buttons, so each is positioned from the button's own x and y and has to be moved and removed
 * by hand. Star tweens run on the main juggler, while sparkles, blink and the button's own shine
 * run on the map's juggler, which can be absent, so removal has to go to the same juggler that
 * started the animation.
 */
#include "ui/map/MapLevel.h"

#include "Main.h"
#include "data/Game.h"
#include "data/LocationList.h"
#include "data/User.h"
#include "data/Userlevels.h"
#include "modules/Root3dAsset.h"
#include "net/socialapi/SocApiUser.h"
#include "particle/ParticlesSystem.h"
#include "ui/Container.h"
#include "ui/ImageLoaderA.h"
#include "ui/Map.h"
#include "ui/UIParser.h"
#include "utils/JsonRead.h"
#include "utils/LangManager.h"
#include "utils/Log.h"

#include "platform/core/Event.h"
#include "platform/core/Random.h"
#include "platform/core/Timer.h"
#include "platform/display/BlendMode.h"
#include "platform/display/Image.h"
#include "platform/display/Juggler.h"
#include "platform/display/MovieClip.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "platform/display/TouchEvent.h"
#include "platform/display/Transitions.h"
#include "platform/display/Tween.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

namespace hd {

namespace {

constexpr std::string_view PLATE = "levelBtn";
constexpr std::string_view WINNER_PLATE = "bg_level";
constexpr std::string_view STAR = "star";
// Turns degrees into radians for setRotation: star k is turned by 15 * k degrees, so the third one
// (k = 2) gets 30 degrees, about 0.524 rad.
constexpr double DEGREES = std::numbers::pi / 180;
constexpr double STAR_TURN = 15;
constexpr double PRESS_OFFSET = 2;

// Where star k sits inside the star holder, and its size before _scaleStar is applied. The third
// star's 0.9 becomes 0.9 * 27 / 46, about 0.53.
struct StarPlace {
    double x;
    double y;
    double scale;
};
// Indexed by star number without a range check, so a star count above 3 would read past the end.
constexpr StarPlace STAR_PLACES[3] = {{0, 3, 0.5}, {20, -1, 0.65}, {45, 1, 0.9}};

/// The pop-in: the first new star 1.5 s later, each next one 0.5 s after it.
constexpr double POP_BASE_DELAY = 2;
// The delay is POP_BASE_DELAY + POP_STEP * (k - before - 1). With one star shown before and three
// now, star 1 waits 2 - 0.5 = 1.5 s and star 2 waits 2 s.
constexpr double POP_STEP = 0.5;
constexpr double POP_START_Y = 30;
constexpr double POP_START_SCALE = 0.1;
constexpr double POP_PEAK_SCALE = 1.5;
constexpr double POP_SECONDS = 1;
constexpr double SETTLE_SECONDS = 2;

/// Icons by test row: current, reached, locked.
struct IconRow {
    std::string_view current;
    std::string_view reached;
    std::string_view locked;
};
constexpr IconRow BOSS_ICONS{"boss_unlock", "boss_select", "boss_lock"};
constexpr IconRow VANTLE_ICONS{"vantle_unlock", "vantle_select", "vantle_lock"};
constexpr IconRow TIME_ICONS{"timel_unlock", "time_select", "time_lock"};
constexpr IconRow INGRID_ICONS{"ingred_unlock", "ingred_select", "ingred_lock"};
constexpr IconRow MOVE_ICONS{"normal_unlock", "normal_select", "normal_lock"};
// Used when no row matches. Hard buttons end up here too, since the constructor reads no level
// record for them and their type stays empty.
constexpr std::string_view OTHER_ICON = "normal_select";

constexpr std::string_view SPARKLE = "hardcore_blick";
constexpr int SPARKLES = 2;
constexpr double SPARKLE_ALPHA = 0.7;
constexpr double SPARKLE_SCALE = 0.7;
constexpr double SPARKLE_LOW = 0.1;
constexpr double SPARKLE_BASE_SECONDS = 1.5;
constexpr double SPARKLE_MORE_SECONDS = 2;
constexpr double HINT_TARGET_Y = 380;
constexpr double HINT_DELAY_MS = 500;
constexpr double BLINK_SECONDS = 1;
constexpr double BLINK_LOW = 0.1;

constexpr std::string_view BARRICADE = "BarricadeOnRoadblock";
constexpr double BARRICADE_SCALE = 0.43;
constexpr double BARRICADE_DX = -12;
constexpr double BARRICADE_DY = 15;
constexpr std::string_view OWN_SHINE = "location_shine";
constexpr double OWN_SHINE_FPS = 20;
constexpr std::string_view BURST = "ConvertMovesToScore";

} // namespace

const std::map<std::string, int, std::less<>>& MapLevel::LEVEL_ID()
{
    // Built on the first call and shared afterwards. Opening levels need not be unique: "10001"
    // and "10015" both open at 6.
    static const std::map<std::string, int, std::less<>> table{
        {"10001", 6},   {"10002", 22},  {"10003", 30},  {"10004", 53},  {"10005", 62},
        {"10006", 78},  {"10007", 96},  {"10008", 107}, {"10009", 123}, {"10010", 139},
        {"10011", 155}, {"10012", 172}, {"10013", 188}, {"10014", 200}, {"10015", 6},
    };
    return table;
}

// An id that starts with 'u' is an unlocker: the digits after it are a 1-based index into
// Map::unlockersList, and the button's number is that entry plus 1. If the second entry is 40,
// "u2" becomes number 41. An index of 0, a negative one (huge once cast to size_t) or one past the
// end gives number 0. For other ids the number is the id itself.
MapLevel::MapLevel(std::string id, bool hardcore) : _id(std::move(id)), _hardcore(hardcore)
{
    if (!_id.empty() && _id.front() == 'u') {
        _unlocker = true;
        const std::size_t k = static_cast<std::size_t>(std::atoi(_id.c_str() + 1));
        _number = k >= 1 && k <= Map::unlockersList.size() ? Map::unlockersList[k - 1] + 1 : 0;
    } else {
        _number = std::atoi(_id.c_str());
    }
    _plate = pf::make<pf::Image>(mapTexture(PLATE));
    // mobileScale is static, so this sets the scale for the whole class, and drawnWidth() and
    // drawnHeight() rely on it matching the scale set on the next line.
    mobileScale = BUTTON_SCALE;
    setScale(mobileScale);
    setName(_id);
    _maxLevelOnLoc = LocationList::getInstance().maxlevel();
    if (!_hardcore) {
        // Unlockers and hard levels get no star holder, and drawStars() takes the missing holder
        // as its sign to do nothing. The holder is made once and refilled on each redraw.
        if (!_unlocker) {
            _stars = pf::make<pf::Sprite>();
            _stars->setTouchable(false);
        }
        if (std::shared_ptr<Json> record = Game::getLevelById(_number)) {
            _typeLevel = JsonRead::textAt(*record, "type");
            _vantle = JsonRead::intAt(*record, "vantle");
        }
    }
}

void MapLevel::construct()
{
    pf::Sprite::construct();
    addChild(_plate);
    addEventListener(pf::TouchEvent::TOUCH, this, &MapLevel::onTouch);
}

// Looks the atlas up anew on each call and returns null while it is not available, so callers have
// to cope with a missing texture.
pf::Ref<pf::Texture> MapLevel::mapTexture(std::string_view name) const
{
    pf::Ref<pf::TextureAtlas> atlas = Root3dAsset::getAtlas(Root3dAsset::ATLAS_MAP);
    return atlas ? atlas->getTexture(name) : nullptr;
}

// Taken from the texture rather than from width(), so children such as the blink overlay don't
// count. A plate texture 100 wide at scale 0.5 gives 50; without a texture the result is 0.
double MapLevel::drawnWidth() const
{
    return _plate && _plate->texture() ? _plate->texture()->width() * mobileScale : 0;
}

double MapLevel::drawnHeight() const
{
    return _plate && _plate->texture() ? _plate->texture()->height() * mobileScale : 0;
}

// The order of the tests decides: a boss level keeps the boss icons even when _vantle is 1, and
// _vantle outranks time, ingrid and move. Within a row, the player's present level takes the
// current icon whether or not the button is enabled.
std::string MapLevel::iconName() const
{
    if (_unlocker) {
        return _enabled ? "unlocer" : "unlocer_disable";
    }
    const IconRow* row = nullptr;
    if (_typeLevel == "boss") {
        row = &BOSS_ICONS;
    } else if (_vantle == 1) {
        row = &VANTLE_ICONS;
    } else if (_typeLevel == "time") {
        row = &TIME_ICONS;
    } else if (_typeLevel == "ingrid") {
        row = &INGRID_ICONS;
    } else if (_typeLevel == "move") {
        row = &MOVE_ICONS;
    }
    if (!row) {
        return std::string(OTHER_ICON);
    }
    if (_number == Main::player().level()) {
        return std::string(row->current);
    }
    return std::string(_enabled ? row->reached : row->locked);
}

int MapLevel::starCount() const
{
    // A level never played, or one with a score of 0, has no stars, whatever its targets are.
    const LevelRecord* record = Userlevels::getLevelById(_number);
    if (!record || !record->score || *record->score == 0) {
        return 0;
    }
    // Targets that the level record lacks stay 0, and entries past the third are ignored.
    std::array<int, 3> targets{0, 0, 0};
    if (std::shared_ptr<Json> level = Game::getLevelById(_number)) {
        if (const Json* list = JsonRead::find(*level, "scoreTargets"); list && list->is_array()) {
            for (std::size_t i = 0; i < 3 && i < list->size(); ++i) {
                targets[i] = JsonRead::toInt((*list)[i]);
            }
        }
    }
    return Map::getStar(*record->score, targets);
}

void MapLevel::update(bool instant)
{
    if (!Map::exists()) {
        return;
    }
    const Map& map = *Map::getInstance();
    _updated = true;
    _cleaned = false;
    // The holder is made once and kept over later updates until clean() drops it. A disabled
    // button doesn't get one.
    if (!_shine && _enabled) {
        _shine = pf::make<pf::Sprite>();
        _shine->setPosition(x() + SHINE_DX, y() + SHINE_DY);
        map.lvlShines()->addChildAt(_shine, 0);
    }
    // The icon is made anew on each update, because its texture depends on the enabled state and
    // on the player's level, both of which may have changed since the last one.
    if (_icon) {
        _icon->removeFromParent(true);
    }
    _icon = pf::make<pf::Image>(mapTexture(iconName()));
    _icon->setTouchable(false);
    map.lvlIcons()->addChildAt(_icon, 0);
    // Undoes what clean() did, which switched touch off and took the button out of the plate
    // layer.
    setTouchable(true);
    map.lvlBacks()->addChild(self<MapLevel>());
    if (!_unlocker) {
        _icon->setScale(mobileScale);
    }
    // Has to come before the measuring below: a winner's plate uses another texture, and the drawn
    // size is read from the texture in use.
    updateTextures();
    const double w = drawnWidth();
    const double h = drawnHeight();
    const double iw = _icon->width();
    const double ih = _icon->height();
    // An unlocker is finished here: it gets a barricade but no number, stars or alpha change, and
    // _pressHandler stays false.
    if (_unlocker) {
        _icon->setPosition(x() + (w - iw) / 2 + 1, y() + (h - ih) / 2 - 6);
        drawBarricade();
        return;
    }
    if (_hardcore && openLevel) {
        drawOwnShine();
    }
    const bool move = _typeLevel == "move";
    // Centres the icon on the plate with small nudges and shifts it by 2 both ways when disabled.
    // With x = 100, a plate 50 wide and an icon 30 wide, an enabled time level puts it at 100 + 10
    // + 1 = 111, a disabled one at 113. Rounding keeps it on whole units.
    const double low = _enabled ? 0 : 2;
    _icon->setPosition(std::round(x() + (w - iw) / 2 + (move ? 2 : 1) + low),
                       std::round(y() + (h - ih) / 2 - (move ? 8 : 7) + low));
    _pressHandler = true;
    setAlpha(_enabled ? 1 : DISABLED_ALPHA);
    drawNumber();
    drawStars(instant);
}

void MapLevel::updateTextures()
{
    // The two plates may differ in size, so the image is readjusted after the swap; otherwise it
    // would keep the size of the previous texture.
    _plate->setTexture(mapTexture(_winner ? WINNER_PLATE : PLATE));
    _plate->readjustSize();
}

void MapLevel::drawNumber()
{
    // The text field below names a map font, so the font is loaded before the field is made.
    Root3dAsset::loadMapBitmapFont();
    if (_tf) {
        _tf->removeFromParent(true);
    }
    const std::string_view font = _enabled ? Root3dAsset::MAP_FONT : Root3dAsset::MAP_WITE_FONT;
    _tf = pf::make<pf::TextField>(drawnWidth() - 27, 25, std::to_string(_number), std::string(font), NUMBER_SIZE,
                                  0xffffff);
    _tf->setHAlign(pf::HAlign::Center);
    _tf->setVAlign(pf::VAlign::Center);
    _tf->setTouchable(false);
    _tf->setBatchable(true);
    _tf->setPosition(std::round(x() + 15), std::round(y() + 30));
    Map::getInstance()->lvlNums()->addChildAt(_tf, 0);
}

void MapLevel::drawStars(bool instant)
{
    if (!_stars) {
        return;
    }
    const Map& map = *Map::getInstance();
    _stars->setY(y() - 3);
    const int count = starCount();
    // Keeps the map's star table in step with what is drawn. Level n is stored at n - 1, and
    // numbers outside the table, such as 0, are skipped.
    if (_number >= 1 && static_cast<std::size_t>(_number) <= Map::starsOnLevel.size()) {
        Map::starsOnLevel[static_cast<std::size_t>(_number - 1)] = count;
    }
    // Read before the old stars are removed, as it decides which ones count as new. After clean()
    // the holder is empty, so a following update() without instant pops in the full count.
    const int before = _stars->numChildren();
    // The old stars are disposed just below, so their pop-in tweens must leave the juggler first
    // or it would go on changing removed images.
    for (const pf::Ref<pf::DisplayObject>& star : _stars->children()) {
        pf::Juggler::main().removeTweens(star.get());
    }
    _stars->removeChildren(0, -1, true);
    pf::Ref<pf::Texture> texture = mapTexture(STAR);
    for (int k = 0; k < count; ++k) {
        const StarPlace& place = STAR_PLACES[k];
        auto star = pf::make<pf::Image>(texture);
        const double half = texture ? texture->width() / 2 : 0;
        star->setPivotX(half);
        star->setPivotY(half);
        star->setName(std::to_string(k));
        star->setRotation(STAR_TURN * k * DEGREES);
        star->setPosition(place.x, place.y);
        star->setScale(place.scale * _scaleStar);
        _stars->addChild(star);
        // Stars shown before are simply put in place; a new one starts invisible, small and low.
        // It bounces up to 1.5 * _scaleStar, and when that tween ends a second one brings it to
        // its lasting scale.
        if (!instant && k >= before) {
            star->setAlpha(0);
            star->setY(POP_START_Y);
            star->setScale(POP_START_SCALE * _scaleStar);
            const double delay = POP_BASE_DELAY + POP_STEP * (k - before - 1);
            const double settle = place.scale * _scaleStar;
            pf::Juggler::main().tween(
                star, POP_SECONDS,
                {{"alpha", 1.0},
                 {"y", 0.0},
                 {"scaleX", POP_PEAK_SCALE * _scaleStar},
                 {"scaleY", POP_PEAK_SCALE * _scaleStar}},
                pf::Transitions::EASE_OUT_BOUNCE, delay, pf::keep(star, [settle](pf::Image& popped) {
                    pf::Juggler::main().tween(popped.self<pf::Image>(), SETTLE_SECONDS,
                                              {{"scaleX", settle}, {"scaleY", settle}}, pf::Transitions::EASE_OUT_BACK);
                }));
        }
    }
    const double w = drawnWidth();
    // Each missing star moves the holder 10 to the right, which keeps a shorter row near the
    // middle. With x = 100 and a plate 50 wide, three stars start at 100 - 2 + 6 = 104 and a
    // single one at 124.
    _stars->setX(std::round(x() + (w - 54) / 2 + 6 + (3 - count) * 10));
    if (count > 0 && _enabled) {
        map.lvlStars()->addChildAt(_stars, 0);
    } else {
        // Taken out without disposal, because the same holder is filled again by the next
        // drawStars().
        _stars->removeFromParent();
    }
}

void MapLevel::clean()
{
    // Comes before the early return, so presses stop moving the icon even when the button was
    // cleaned earlier.
    _pressHandler = false;
    // Makes a repeated call harmless, such as the one from dispose(). The flag starts false, so
    // cleaning a button that was never drawn runs through the steps below, which each check for a
    // missing drawing.
    if (_cleaned) {
        return;
    }
    setTouchable(false);
    removeFromParent();
    // The stars go but the holder stays, as the constructor is the one place that makes it.
    if (_stars) {
        for (const pf::Ref<pf::DisplayObject>& star : _stars->children()) {
            pf::Juggler::main().removeTweens(star.get());
        }
        _stars->removeChildren(0, -1, true);
    }
    if (_shine) {
        // The map keeps its shine clips for reuse: they are only taken out.
        _shine->removeChildren();
        _shine->removeFromParent(true);
        _shine.reset();
    }
    if (_tf) {
        _tf->removeFromParent(true);
        _tf.reset();
    }
    if (_icon) {
        _icon->removeFromParent(true);
        _icon.reset();
    }
    removeBarricade();
    removeOwnShine();
    removeBlinkOverlay();
    removeLaurels();
    removeSparkles();
    _cleaned = true;
    _updated = false;
}

int MapLevel::openingLevel() const
{
    const auto found = LEVEL_ID().find(_id);
    return _hardcore && found != LEVEL_ID().end() ? found->second : 0;
}

// The gold plate is set even without a map or juggler; the sparkles need both. Calling it again
// replaces the sparkles instead of adding a second set.
void MapLevel::setLevelGolg()
{
    _winner = true;
    updateTextures();
    if (_containerBlink) {
        removeSparkles();
    }
    if (!Map::exists() || !Map::juggler()) {
        return;
    }
    _containerBlink = pf::make<pf::Sprite>();
    _containerBlink->setTouchable(false);
    _containerBlink->setPosition(x(), y());
    pf::Ref<pf::Texture> texture = mapTexture(SPARKLE);
    pf::Random& chance = pf::Random::decor();
    for (int i = 0; i < SPARKLES; ++i) {
        auto sparkle = pf::make<pf::Image>(texture);
        sparkle->setPivotX(sparkle->width() / 2);
        sparkle->setPivotY(sparkle->height() / 2);
        sparkle->setAlpha(SPARKLE_ALPHA);
        sparkle->setScale(SPARKLE_SCALE);
        sparkle->setBlendMode(pf::BlendMode::Add);
        // One random number serves both axes, so a sparkle lies on the plate's diagonal. On a 50
        // by 50 plate, r = 0.5 gives (22.5, 22.5), and the range runs from 5 to just under 40.
        const double r = chance.next();
        sparkle->setPosition((drawnWidth() - 15) * r + 5, (drawnHeight() - 15) * r + 5);
        _containerBlink->addChild(sparkle);
        // Each sparkle draws its own duration, from 1.5 to 3.5 s, so the two don't fade in step.
        pf::Ref<pf::Tween> fade = Map::juggler()->tween(
            sparkle, SPARKLE_BASE_SECONDS + SPARKLE_MORE_SECONDS * chance.next(), {{"alpha", SPARKLE_LOW}});
        fade->setReverse(true);
        fade->setRepeatCount(0);
    }
    Map::getInstance()->lvlShines()->addChild(_containerBlink);
}

void MapLevel::removeSparkles()
{
    if (!_containerBlink) {
        return;
    }
    for (const pf::Ref<pf::DisplayObject>& sparkle : _containerBlink->children()) {
        if (Map::juggler()) {
            Map::juggler()->removeTweens(sparkle.get());
        }
    }
    _containerBlink->removeFromParent(true);
    _containerBlink.reset();
}

void MapLevel::addHintToOpen()
{
    if (!Map::exists()) {
        return;
    }
    Map& map = *Map::getInstance();
    MapLevel* opening = map.getMapLevelByID(openingLevel());
    if (!opening) {
        return;
    }
    // The scroll target is worked out from the opening level's position: with its y at 1000, the
    // first argument is 380 - 1000 = -620.
    map.mapGo(static_cast<int>(HINT_TARGET_Y - opening->y()), static_cast<int>(x()));
    // A pending timer is stopped first, so several calls in a row lead to one blink, 500 ms after
    // the last of them.
    if (_hintTimer) {
        _hintTimer->stop();
    }
    _hintTimer = pf::Timer::after(HINT_DELAY_MS, pf::weak(this, &MapLevel::afterMapGoToTargelLevel));
}

void MapLevel::afterMapGoToTargelLevel()
{
    removeBlinkOverlay();
    if (!Map::juggler()) {
        return;
    }
    _addTexture = pf::make<pf::Image>(mapTexture(PLATE));
    _addTexture->setBlendMode(pf::BlendMode::Add);
    _addTexture->setTouchable(false);
    // A child of the button itself, unlike the icon or number, so it covers the plate at the
    // button's origin and shares its scale.
    addChild(_addTexture);
    pf::Ref<pf::Tween> blink = Map::juggler()->tween(_addTexture, BLINK_SECONDS, {{"alpha", BLINK_LOW}});
    blink->setReverse(true);
    blink->setRepeatCount(0);
}

void MapLevel::removeBlinkOverlay()
{
    if (!_addTexture) {
        return;
    }
    if (Map::juggler()) {
        Map::juggler()->removeTweens(_addTexture.get());
    }
    _addTexture->removeFromParent(true);
    _addTexture.reset();
}

void MapLevel::drawBarricade()
{
    removeBarricade();
    _containerAvatar = pf::make<Container>(LayoutConfig(UIParser::parse(BARRICADE)));
    _containerAvatar->setScale(BARRICADE_SCALE);
    _containerAvatar->setPosition(x() + BARRICADE_DX, y() + BARRICADE_DY);
    _containerAvatar->setTouchable(false);
    // An unlocker numbered 41 is closed while the player is at level 40 and shows the closed text;
    // from level 41 on it switches to the second frame and the text is emptied.
    const bool closed = _number > Main::player().level();
    _containerAvatar->setFrame(closed ? "1" : "2");
    if (auto text = _containerAvatar->child<pf::TextField>("text")) {
        text->setText(closed ? LangManager::get("closed_roadblock") : std::string());
    }
    const pf::Ref<pf::Sprite>& icons = Map::getInstance()->lvlIcons();
    icons->addChild(_containerAvatar);
    // Comes last, when the icon and the finished barricade are both in the layer, so that the
    // flattened layer includes them.
    icons->flatten();
}

void MapLevel::removeBarricade()
{
    if (!_containerAvatar) {
        return;
    }
    // The container's own teardown runs before it is removed and disposed, the same order as in
    // removeLaurels().
    _containerAvatar->destruct();
    _containerAvatar->removeFromParent(true);
    _containerAvatar.reset();
}

void MapLevel::drawOwnShine()
{
    removeOwnShine();
    pf::Ref<pf::TextureAtlas> atlas = Root3dAsset::getAtlas(Root3dAsset::ATLAS_MAP);
    if (!atlas || !Map::juggler()) {
        return;
    }
    _currentShine = pf::make<pf::MovieClip>(atlas->getTextures(OWN_SHINE), OWN_SHINE_FPS);
    _currentShine->setTouchable(false);
    _currentShine->setPosition(x() + SHINE_DX, y() + SHINE_DY);
    // The clip needs the juggler to advance its frames, which is why no clip is made without one
    // and why removeOwnShine() takes it out of the juggler as well as the layer.
    Map::juggler()->add(_currentShine);
    Map::getInstance()->lvlShines()->addChild(_currentShine);
}

void MapLevel::removeOwnShine()
{
    if (!_currentShine) {
        return;
    }
    if (Map::juggler()) {
        Map::juggler()->remove(_currentShine.get());
    }
    _currentShine->removeFromParent(true);
    _currentShine.reset();
}

void MapLevel::removeLaurels()
{
    // Loops over pointers to the two fields, so that reset() empties the fields themselves and not
    // copies of them.
    for (pf::Ref<Container>* part : {&_laurelsWimmer, &_counterStars}) {
        if (!*part) {
            continue;
        }
        if (Map::juggler()) {
            Map::juggler()->removeTweens(part->get());
        }
        (*part)->destruct();
        (*part)->removeFromParent(true);
        part->reset();
    }
}

void MapLevel::checkOpenLevel()
{
    const int opening = openingLevel();
    // openingLevel() gives 0 for a button that is not a hard level, and the first test keeps such
    // a button from counting as open. "10003" opens once the player reaches 30.
    openLevel = opening > 0 && Main::player().level() >= opening;
}

std::string MapLevel::tournamentHint() const
{
    // The player's own win is tested before a stored winner, so it decides the text when both are
    // set.
    if (_winner) {
        return LangManager::get("tournament_user_winner");
    }
    if (_winnerUser) {
        return LangManager::getText("tournament_name_winner", _winnerUser->first_name, _winnerUser->last_name,
                                    std::to_string(_scoreDataUser.value_or(0)));
    }
    const bool open = _hardcore ? openLevel : _enabled;
    if (open) {
        return LangManager::get("tournament_open");
    }
    // A closed hard level names the level that opens it, 53 for "10004"; a closed regular level
    // names its own number.
    return LangManager::getText("tournament_close", std::to_string(_hardcore ? openingLevel() : _number));
}

void MapLevel::setWinnerUser(pf::Ref<SocApiUser> user, int score)
{
    _winnerUser = std::move(user);
    _scoreDataUser = score;
    if (_laurelsWimmer && _winnerUser) {
        if (auto holder = _laurelsWimmer->child<pf::DisplayObjectContainer>("avatar_holder")) {
            ImageLoaderA::loadAva(_winnerUser->photo(), {}, holder);
        }
        if (pf::Ref<pf::DisplayObject> dimmy = _laurelsWimmer->child("dimmy")) {
            dimmy->removeFromParent(true);
        }
        _laurelsWimmer->hint = tournamentHint();
    }
    // Spreading happens only from a button that is already gold. It calls setLevelGolg(), not this
    // method, on the other buttons, so it cannot recurse.
    if (!_winner || !Map::exists()) {
        return;
    }
    Map& map = *Map::getInstance();
    // The upper bound is excluded: with a last level of 200, levels 1 to 199 turn gold. Levels
    // without a button are skipped.
    for (int level = _minLevelOnLoc; level < _maxLevelOnLoc; ++level) {
        if (MapLevel* button = map.getMapLevelByID(level)) {
            button->setLevelGolg();
        }
    }
}

void MapLevel::showParticles()
{
    if (!Map::exists()) {
        return;
    }
    pf::Random& chance = pf::Random::decor();
    // The point is in layer coordinates, hence the button's x and y, and unlike the sparkles each
    // axis gets its own random number.
    const double px = x() + drawnWidth() * chance.next();
    const double py = y() + drawnHeight() * chance.next();
    ParticlesSystem::getInstance().createParticles(*Map::getInstance()->lvlStars(), BURST, px, py);
}

void MapLevel::onTouch(pf::Event& event)
{
    auto& touches = static_cast<pf::TouchEvent&>(event);
    if (const pf::Touch* began = touches.getTouch(this, pf::TouchPhase::Began)) {
        (void)began;
        // The icon lies in a map layer and doesn't follow the button, so it is lowered by hand.
        // The !_pressed test keeps a second touch from lowering it twice before the release.
        if (_enabled && _pressHandler && !_unlocker && _icon && !_pressed) {
            _icon->setY(_icon->y() + PRESS_OFFSET);
        }
        _pressed = true;
        return;
    }
    const pf::Touch* ended = touches.getTouch(this, pf::TouchPhase::Ended);
    if (!ended || !_pressed) {
        return;
    }
    _pressed = false;
    // Raises the icon again wherever the finger is lifted, so sliding off the button cancels the
    // tap but still ends the pressed look.
    if (_enabled && _pressHandler && !_unlocker && _icon) {
        _icon->setY(_icon->y() - PRESS_OFFSET);
    }
    const pf::Point local = ended->getLocation(*this);
    // The touch point is in the button's unscaled coordinates, so the size is divided by the
    // scale: a width of 50 at scale 0.5 accepts x from 0 to 100.
    const bool over = local.x >= 0 && local.y >= 0 && local.x <= width() / scaleX() && local.y <= height() / scaleY();
    if (_enabled && over) {
        dispatchEventWith(std::string(pf::Event::TRIGGERED));
    }
}

void MapLevel::dispose()
{
    // Runs before the base class's disposal, because the drawings in the map's layers are not
    // children and would otherwise stay behind there.
    clean();
    pf::Sprite::dispose();
}

} // namespace hd
