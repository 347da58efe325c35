/*
 * Runs the panel beside the board during a level: it builds the parts from a layout, places them
 * for the screen's shape and keeps the score gauge, stars, moves or time, and friends' pictures up
 * to date. construct() reads the level's record first, fills the parts and then signs up for the
 * global events; leaving the stage leads to teardown(), which undoes this once. A score event just
 * sets a flag that the next frame turns into one redraw, while a move event redraws at once and
 * also decides on the blinking and the offer of extra moves. The static getters go through
 * `_instance` and answer null without a panel.
 */
#include "ui/panels/GamePanel.h"

#include "Display.h"
#include "Main.h"
#include "data/Booster.h"
#include "data/Game.h"
#include "data/ShopListItems.h"
#include "data/User.h"
#include "games/bubble/BubbleFieldMask.h"
#include "games/bubble/BubbleMain.h"
#include "modules/Root3dAsset.h"
#include "net/Connection.h"
#include "net/ImageLoader.h"
#include "net/NetworkEvent.h"
#include "net/socialapi/FriendsAllList.h"
#include "net/socialapi/SocApiUser.h"
#include "ui/MobileAvaLoader.h"
#include "ui/buttons/Button.h"
#include "ui/event/GuiEvent.h"
#include "ui/panels/CounterPanel.h"
#include "ui/panels/GamePanelLinks.h"
#include "ui/panels/VegetablesPanel.h"
#include "utils/Dim.h"
#include "utils/DimensionManager.h"
#include "utils/LangManager.h"
#include "utils/Log.h"
#include "utils/PivotPoint.h"
#include "utils/SoundManager.h"

#include "platform/core/Bind.h"
#include "platform/core/Clock.h"
#include "platform/display/Image.h"
#include "platform/display/Juggler.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "platform/display/Transitions.h"
#include "platform/display/Tween.h"

#include <algorithm>
#include <cmath>

namespace hd {

namespace {

constexpr double LIQUID_FPS = 12;
constexpr double LIQUID_TOP_GAP = 5;
/// How far the boss form lifts the five-moves sign, the score gauge and the moves in landscape.
constexpr double BOSS_PLATE_RAISE = 20;
constexpr double BOSS_POINTS_RAISE = 6;
constexpr double BOSS_MOVES_RAISE = 10;
constexpr double GAUGE_SECONDS = 1;
// The highest point the player's picture may climb to; y grows downwards, so this is a lower bound
// on y.
constexpr double AVATAR_TOP = -20;
// The share of the gauge at which a friend's picture stops climbing, however high the score.
constexpr double FRIEND_MOST = 0.9;
constexpr double FRIEND_SCALE = 0.5;
constexpr double FRIEND_SHIFT = 3;
constexpr double STAR_START_SCALE = 0.1;
constexpr double PLATE_SLIDE_SECONDS = 0.5;
constexpr double PLATE_PULSE_SECONDS = 1;
constexpr double PLATE_PULSE_SCALE = 1.04;
// The first gap is added to the plate's width on the way in, the second is taken from it on the
// way out. A plate 200 wide starts 250 from its place and leaves by 180.
constexpr double PLATE_IN_GAP = 50;
constexpr double PLATE_OUT_GAP = 20;
constexpr double AVATAR_FADE_SECONDS = 0.2;
constexpr double STRIP_WIDTH_SHARE = 0.9;
constexpr double STRIP_RAISE = 55;
constexpr double BLINK_BASE = 0.7;
constexpr double BLINK_SWING = 0.3;
// Divides the time inside the sine, so one full swing takes 2 * pi * 100, about 628 ms, rather
// than 100.
constexpr double BLINK_PERIOD_MS = 100;
constexpr int FRIENDS_MOST = 3;

// Null when the link isn't set or has no level; callers have to check before they use it.
Game* levelRecord()
{
    return GamePanelLinks::game ? GamePanelLinks::game() : nullptr;
}

void hideChild(const Container& owner, std::string_view name)
{
    if (auto part = owner.child(name)) {
        part->setVisible(false);
    }
}

/// Puts a part behind the other parts of its container, over the container's own picture.
void sendToBack(Container& owner, const pf::Ref<pf::DisplayObject>& part)
{
    // Index 0 would slide the part under the container's own picture, so the part goes to 1 when
    // that picture is a child of the same container.
    owner.container().setChildIndex(part, owner.bg() && owner.bg()->parent() == &owner.container() ? 1 : 0);
}

std::string percentText(int score)
{
    return std::to_string(score) + " %";
}

} // namespace

// Leaves the base unbuilt, because the layout to build depends on the level's type, which
// construct() looks up.
GamePanel::GamePanel() : Container(Unbuilt{})
{
    setName("GamePanel");
}

GamePanel::~GamePanel()
{
    // A newer panel may have taken the place already; its pointer must survive the end of this
    // one.
    if (_instance == this) {
        _instance = nullptr;
    }
}

std::string_view GamePanel::parseUIClass() const
{
    return _isBossMode ? "GamePanelQXBossModeMobile" : "GamePanelQXMobile";
}

// Turns a score into the filled share of the gauge, one straight piece per star. With targets 30,
// 60 and 90, a score of 15 gives 0.10, 45 gives 0.385 and 75 gives 0.685. The share jumps from
// just under 0.19 to 0.25 when the first target is reached, so the first star shows as a clear
// step.
double GamePanel::getProgress(double s, const std::array<int, 3>& t)
{
    const double t1 = t[0];
    const double t2 = t[1];
    const double t3 = t[2];
    if (s < t1) {
        return 0.01 + 0.18 * s / t1;
    }
    if (s < t2) {
        return 0.25 + 0.27 * (s - t1) / (t2 - t1);
    }
    if (s < t3) {
        return 0.52 + 0.33 * (s - t2) / (t3 - t2);
    }
    // Past the third target the rest fills over another fifth of that target and stops at 1: with
    // 90 as the target, 99 gives 0.925 and 108 or more gives 1.
    return std::min(1.0, 0.85 + 0.15 * (s - t3) / (1.2 * t3 - t3));
}

void GamePanel::construct()
{
    Game* game = levelRecord();
    // Has to be set before the base builds the layout, since parseUIClass() picks the layout's
    // name by it.
    _isBossMode = game && game->isType(Game::ON_BOSS);
    if (game && game->scoreTargets) {
        _scoreTargets = *game->scoreTargets;
    } else {
        // Rising targets above zero keep the divisions in getProgress() defined when the level
        // brings none.
        _scoreTargets = {1, 2, 3};
    }
    Container::construct();
    parse();

    for (int slot = 1; slot <= 4; ++slot) {
        _counterElements.push_back(getChild<Container>("count" + std::to_string(slot)));
    }
    _vegBg = getChild<VegetablesPanel>("bg_veg");
    std::array<pf::Ref<Container>, CounterPanel::SLOTS> slots{};
    for (std::size_t slot = 0; slot < slots.size() && slot < _counterElements.size(); ++slot) {
        slots[slot] = _counterElements[slot];
    }
    // The session's record; without a session (the panel alone) the panel's own record, held by whoever gave it.
    const BubbleMain* session = BubbleMain::getInstance();
    // The second form points at the record without owning it: an empty shared_ptr shares its lack
    // of ownership, so nothing is deleted when the counter lets go. Whoever gave the record must
    // keep it alive for as long as the counter uses it.
    std::shared_ptr<Game> record = session != nullptr && session->gdata().get() == levelRecord()
                                       ? session->gdata()
                                       : std::shared_ptr<Game>(std::shared_ptr<Game>{}, levelRecord());
    _counterPanel = pf::make<CounterPanel>();
    _counterPanel->createCounterPanel(record, slots,
                                      _isBossMode ? getChild<pf::Sprite>("boss_stand") : pf::Ref<pf::Sprite>{});
    // Counts the slots that are visible, so it comes after the goals have been put into them.
    recalculateVeg_BG_Scale();

    auto points = getChild<Container>("panelPoints");
    for (const char* star : {"star1", "star2", "star3"}) {
        // An alpha of 0 marks a star as not yet won; starsBlockUpdate() tests for exactly that.
        points->getChild(star)->setAlpha(0);
    }
    hideChild(*getChild<Container>("panelMoves"), "placeholder");
    hideChild(*points, "placeholder");
    _btnSettings = getChild<Button>("btnSettings");
    _btnSettings->addEventListener(pf::Event::TRIGGERED, this, &GamePanel::onSettings);

    initView();
    initLiquid();

    auto plate = getChild<Container>("addMoves");
    plate->setVisible(false);
    // With its pivot in the middle the plate pulses around its centre instead of growing away from
    // a corner.
    PivotPoint::center(*plate);

    initBoosters();
    updateBoosters();
    Connection::GLOBAL_DISPATCHER().addEventListener(NetworkEvent::UPDATE_USER, this, &GamePanel::onUpdateUser);

    // Must come before onResize() below, which returns early for a panel that isn't the current
    // one and would leave the parts unplaced.
    _instance = this;
    pf::EventDispatcher& bus = Display::GLOBAL_DISPATCHER();
    bus.addEventListener(GuiEvent::UPDATE_MOVES, this, &GamePanel::updateMovesHandler);
    bus.addEventListener(GuiEvent::UPDATE_TIME, this, &GamePanel::updateTimeHandler);
    bus.addEventListener(GuiEvent::UPDATE_SCORE, this, &GamePanel::updateScoreHandler);
    bus.addEventListener(GuiEvent::UI_UPDATE_DIALOG, this, &GamePanel::onUpdateDialog);
    bus.addEventListener(GuiEvent::UI_SHOW_BTN_CLOSE, this, &GamePanel::onShowBtnClose);
    addEventListener(pf::Event::ENTER_FRAME, this, &GamePanel::onEnterFrame);
    addEventListener(pf::Event::REMOVED_FROM_STAGE, this, &GamePanel::onRemoved);
    DimensionManager::addEventListener(DimensionManager::RESIZE, this, &GamePanel::onDimensionResize);
    onResize();
    acceptBoosterBtnAvailable = true;
}

void GamePanel::recalculateVeg_BG_Scale()
{
    int shown = 0;
    for (const auto& slot : _counterElements) {
        shown += slot->visible() ? 1 : 0;
    }
    _vegBg->showPanel(shown, _isBossMode);
    // In portrait the boss row moves left for each goal beyond two. ELEMENT_SIZE is 28.4, so three
    // goals give -28 and four give -56, cut to whole pixels.
    if (_isBossMode && Dim::isPortrait() && shown > 2) {
        _counterPanelHorizOffset = static_cast<int>(-(shown - 2) * CounterPanel::ELEMENT_SIZE);
    } else if (_isBossMode) {
        _counterPanelHorizOffset = 0;
    }
    if (!_isBossMode) {
        for (const auto& slot : _counterElements) {
            hideChild(*slot, "placeholder");
        }
    }
}

void GamePanel::initView()
{
    auto plate = getChild<Container>("addMoves");
    auto touchZone = plate->getChild<Button>("touchZone");
    touchZone->setAlpha(0);
    touchZone->animated = false;
    touchZone->isScalable = false;

    if (GamePanelLinks::makeSettingsStrip) {
        _settingsStrip = GamePanelLinks::makeSettingsStrip();
    }
    if (_settingsStrip) {
        // Scales the strip to nine tenths of the button's width: a button of 80 and a strip of 160
        // give 0.45. The lower limit of 1 avoids dividing by zero for a strip without width.
        const double factor = STRIP_WIDTH_SHARE * _btnSettings->width() / std::max(1.0, _settingsStrip->width());
        _settingsStrip->setScale(factor);
        // Inserting at the button's own index pushes the button up by one, so the strip lies right
        // behind it.
        container().addChildAt(_settingsStrip, container().getChildIndex(_btnSettings.get()));
    }

    Game* game = levelRecord();
    // A timed level shows its time limit in the field that otherwise holds the moves, with a title
    // to match.
    const bool timed = game && game->isType(Game::ON_TIME);
    auto moves = getChild<Container>("panelMoves");
    moves->getChild<pf::TextField>("tfTitle")->setText(
        LangManager::get(timed ? "label_time_left" : "label_moves_left"));
    if (game) {
        moves->getChild<pf::TextField>("tfMoves")->setText(timed ? std::to_string(game->timeLimit) + " " +
                                                                       LangManager::get("seconds")
                                                                 : std::to_string(game->movesLeft()));
    }

    auto points = getChild<Container>("panelPoints");
    for (int k = 0; k < 3; ++k) {
        if (auto star = points->child<Container>("star" + std::to_string(k + 1))) {
            star->hint = std::to_string(_scoreTargets[k]) + "%";
        }
    }
    // The first value appears without the pulse, which is kept for changes during play.
    setPointsText(game ? game->score() : 0, false);
    auto ava = points->getChild<Container>("ava");
    loadAva(ava, {}, true);
    // y grows downwards, so the share is subtracted from the gauge's foot. A score of 0 gives
    // 0.01, which puts the picture one hundredth of the gauge's height above it.
    ava->setY(std::trunc(_progressbarY - _progressbarHeight * getProgress(0, _scoreTargets)));
    _avatarFrames.push_back(ava);
    addFriendsAvatars();
    points->container().setChildIndex(ava, points->container().numChildren() - 1);
}

void GamePanel::initLiquid()
{
    pf::Ref<pf::TextureAtlas> atlas = Root3dAsset::getAtlas(Root3dAsset::ATLAS_CRYSTALS_MAIN);
    auto points = getChild<Container>("panelPoints");
    auto boiler = points->getChild<Container>("boiler");
    auto boilerBg = boiler->getChild<pf::DisplayObjectContainer>("boiler_bg");
    std::vector<pf::Ref<pf::Texture>> frames =
        atlas ? atlas->getTextures("boiler") : std::vector<pf::Ref<pf::Texture>>{};
    pf::Ref<pf::Texture> maskTexture = atlas ? atlas->getTexture("GamePanel_BoilerMask") : nullptr;
    _liquidInBoiler = pf::make<pf::MovieClip>(frames, LIQUID_FPS);
    _liquidInBoiler->setSmoothing(pf::TextureSmoothing::Bilinear);
    pf::Juggler::main().add(_liquidInBoiler);
    _boilerMask = pf::make<pf::Image>(maskTexture);
    // Without the mask's texture the boiler's background gives the height, so the gauge still has
    // a range to move in.
    _boilerMaskHeight = maskTexture ? maskTexture->height() : boilerBg->height();
    _maskedDisplayObject = pf::make<pf::Sprite>();
    _maskedDisplayObject->addChild(_liquidInBoiler);
    // The mask belongs to the sprite around the clip, not to the clip, so it stays still while the
    // liquid rises behind it.
    _maskedDisplayObject->setMask(_boilerMask);
    _maskedDisplayObject->setX(-1);
    // The empty level of the gauge; starsBlockUpdate() later lifts the clip from here by the
    // filled share of the height.
    _liquidInBoiler->setY(_boilerMaskHeight - LIQUID_TOP_GAP);
    boilerBg->addChild(_maskedDisplayObject);
    sendToBack(*points, boiler);
}

pf::Point GamePanel::panelPoints() const
{
    if (auto points = child("panelPoints")) {
        return {points->x(), points->y()};
    }
    return {};
}

void GamePanel::onDimensionResize(pf::Event&)
{
    onResize();
}

void GamePanel::onResize()
{
    // Leaves the parts alone on another screen, in a panel that a newer one has replaced, and
    // before the layout has been built.
    if (Display::getInstance().screen() != Display::GAME_SCREEN || _instance != this || !_isParsed) {
        return;
    }
    const bool landscape = !Dim::isPortrait();
    const double F = Dim::fitScale;
    auto points = getChild("panelPoints");
    auto moves = getChild("panelMoves");
    auto boosters = getChild("panelBoosters");
    auto plate = getChild<Container>("addMoves");
    if (landscape) {
        points->setPosition(21 * F, 22);
        moves->setPosition(19 + 25 * F, 151);
        boosters->setPosition(882 * F, 25);
        _btnSettings->setPosition(890 * F, 539);
        plate->setPosition(70 * F, 312);
    } else {
        points->setPosition(15, 22 * F);
        moves->setPosition(39, 128 + 23 * F);
        boosters->setPosition(25, 884 * F);
        _btnSettings->setPosition(539, 884 * F);
        plate->setPosition(595, 112 * F);
    }
    plate->getChild("handLand")->setVisible(landscape);
    plate->getChild("handPort")->setVisible(!landscape);
    plate->getChild("txt")->setX(landscape ? 54 : 3);
    plate->getChild("booster_holder")->setX(landscape ? 90 : 35);
    getChild("boosterDeclineBtnLands")->setPosition(882 * F, 164);
    getChild("boosterAcceptBtnLands")->setPosition(882 * F, 396);
    getChild("boosterDeclineBtnPortr")->setPosition(30, 890 * F);
    getChild("boosterAcceptBtnPortr")->setPosition(445, 890 * F);
    // Below a fit scale of 1 the division takes the factor back out along the long side and
    // stretches the short one. With F = 0.8 the boosters' landscape place (705.6, 25) becomes
    // (882, 31.25).
    if (F < 1) {
        for (const char* name : {"panelBoosters", "btnSettings", "boosterDeclineBtnLands", "boosterAcceptBtnLands",
                                 "boosterDeclineBtnPortr", "boosterAcceptBtnPortr"}) {
            auto part = getChild(name);
            part->setPosition(part->x() / F, part->y() / F);
        }
        plate->setX(plate->x() / F);
        // In landscape the plate keeps its y of 312; only portrait multiplied that coordinate by
        // the factor.
        if (!landscape) {
            plate->setY(plate->y() / F);
        }
    }
    // Follows the placing above because the boss layout shifts some parts relative to where they
    // have just been put.
    if (_isBossMode) {
        layoutGoalsBoss(landscape, F);
    } else {
        layoutGoalsNormal(landscape, F);
    }
    layoutBoosters(landscape, F);
    // Recorded after the goals' layout, which may raise the plate. The slides of the offer start
    // from or return to this x, so it must be the plate's resting place.
    _pointAddMoves = {plate->x(), plate->y()};
    if (_settingsStrip) {
        // Centres the strip over the settings button, whose position is final by now.
        _settingsStrip->setX(_btnSettings->x() + (_btnSettings->width() - _settingsStrip->width()) / 2);
        _settingsStrip->setY(_btnSettings->y() - STRIP_RAISE);
    }
}

void GamePanel::layoutGoalsNormal(bool landscape, double F)
{
    // Fewer goals are moved down to sit centred in the space for four: `a` shifts the backdrop and
    // `b` the slots. With two goals in landscape the backdrop stands at y 450 and the slots at 478
    // and 521. Any other count than one to three leaves both at 0.
    const int n = _vegBg->countVeg;
    double a = 0;
    double b = 0;
    if (n == 1) {
        a = 55;
        b = 75;
    } else if (n == 2) {
        a = 30;
        b = 43;
    } else if (n == 3) {
        a = 10;
        b = 10;
    }
    constexpr double STEP = 43;
    for (int i = 0; i < 4; ++i) {
        if (landscape) {
            _counterElements[i]->setPosition(32, 435 + STEP * i + b);
        } else {
            _counterElements[i]->setPosition(274, 25 + STEP * i + 3 * F + b);
        }
    }
    if (landscape) {
        _vegBg->setPosition(18, 420 + a);
    } else {
        _vegBg->setPosition(260, 13 * F + a);
    }
}

void GamePanel::layoutGoalsBoss(bool landscape, double F)
{
    // The sideways offset depends on the screen's shape and on the visible goals, so it is worked
    // out again before anything is placed by it.
    recalculateVeg_BG_Scale();
    const double o = _counterPanelHorizOffset;
    const double d = 22 * F - 34;
    auto stand = getChild("boss_stand");
    if (landscape) {
        _vegBg->setPosition(22 * F, 495);
        _counterElements[0]->setPosition(51 + d, 514);
        _counterElements[1]->setPosition(112 + d, 514);
        _counterElements[2]->setPosition(51 + d, 571);
        _counterElements[3]->setPosition(112 + d, 571);
        stand->setPosition(26 + d, 565);
        // The goal block and the Mole King take the lower half: the parts above move up to make room, the score
        // gauge no further than its frame's top stays on the screen, the moves just under it.
        auto plate = getChild("addMoves");
        // These raises don't add up over several resizes, because onResize() sets the absolute
        // positions anew before it calls this.
        plate->setY(plate->y() - BOSS_PLATE_RAISE);
        getChild("panelPoints")->setY(getChild("panelPoints")->y() - BOSS_POINTS_RAISE);
        getChild("panelMoves")->setY(getChild("panelMoves")->y() - BOSS_MOVES_RAISE);
        return;
    }
    // The backdrop takes the offset divided by 0.7, the slots take it as it is. For three goals
    // and an offset of -28 the backdrop lands at 270 - 40 - 45 = 185 and the slots start at 235.
    double x = 270 + o / 0.7;
    if (_vegBg->countVeg == 3) {
        x -= 45;
    }
    _vegBg->setPosition(x, 142);
    for (int i = 0; i < 4; ++i) {
        _counterElements[i]->setPosition(263 + o + 65 * i, 150);
    }
    stand->setPosition(245, 194);
}

void GamePanel::setPointsText(int score, bool pulse)
{
    auto field = getChild<Container>("panelPoints")->getChild<pf::TextField>("tfPoints");
    const std::string text = percentText(score);
    // Compared before the text is replaced, so a repeated score doesn't make the number pulse
    // again.
    const bool changed = field->text() != text;
    field->setText(text);
    if (pulse && changed) {
        UIParser::scaleTextField(field);
    }
}

void GamePanel::starsBlockUpdate(int score, bool keepAvatar)
{
    // The flag lets this run once per panel: the first update during the mega harvest fades the
    // field's frame in if it was hidden, and later updates pass by.
    if (BubbleMain::megaHarvester && !_boilerAnimation) {
        pf::Ref<pf::Sprite> frame = BubbleFieldMask::_fieldMH_img;
        if (frame && !frame->visible()) {
            BubbleFieldMask::createMegaHarvestField();
            frame->setVisible(true);
            frame->setAlpha(0);
            pf::Juggler::main().tween(frame, 1, {{"alpha", 1.0}}, pf::Transitions::EASE_IN_OUT_ELASTIC);
        }
        _boilerAnimation = true;
    }
    setPointsText(score, true);
    const double p = getProgress(score, _scoreTargets);
    const double H = _boilerMaskHeight;
    // An older rise may still be running; left in place it would pull the liquid towards its own
    // level as well.
    pf::Juggler::main().removeTweens(_liquidInBoiler);
    // With a mask 200 high and a share of 0.5 the liquid goes to 200 - 100 - 5 = 95; a smaller y
    // means a fuller boiler.
    pf::Juggler::main().tween(_liquidInBoiler, GAUGE_SECONDS, {{"y", std::trunc(H - p * H - LIQUID_TOP_GAP)}},
                              pf::Transitions::EASE_OUT);

    auto points = getChild<Container>("panelPoints");
    for (int k = 0; k < 3; ++k) {
        auto star = points->getChild("star" + std::to_string(k + 1));
        // A pivot of (0, 0) is taken to mean that the star hasn't been centred yet.
        if (star->pivotX() == 0 && star->pivotY() == 0) {
            PivotPoint::center(*star);
        }
        // Setting the alpha to 1 below closes this test, so a star pops up and sounds once however
        // often the score is redrawn.
        if (score >= _scoreTargets[k] && star->alpha() == 0) {
            // The layout's own scale is read before the star is shrunk, since it is the size the
            // star springs back to.
            const double scale = star->scaleX();
            star->setScale(STAR_START_SCALE);
            pf::Juggler::main().tween(star, 1, {{"scaleX", scale}, {"scaleY", scale}},
                                      pf::Transitions::EASE_OUT_ELASTIC);
            star->setAlpha(1);
            SoundManager::playSound("star_get");
        }
    }
    if (keepAvatar) {
        return;
    }
    auto ava = points->getChild("ava");
    const double y = std::max(AVATAR_TOP, std::trunc(_progressbarY - _progressbarHeight * p));
    // Stops the previous move alone, by its own handle, and leaves other tweens of the picture
    // running.
    if (_twAva) {
        pf::Juggler::main().remove(_twAva.get());
    }
    _twAva = pf::Juggler::main().tween(ava, GAUGE_SECONDS, {{"y", y}}, pf::Transitions::EASE_OUT);
}

double GamePanel::liquidY() const
{
    return _liquidInBoiler ? _liquidInBoiler->y() : 0;
}

void GamePanel::updateScoreHandler(pf::Event&)
{
    // Several score events in one frame end in a single redraw, done by onEnterFrame().
    _invalid = true;
}

void GamePanel::onEnterFrame(pf::Event&)
{
    if (!_invalid) {
        return;
    }
    // Cleared before the redraw, so a score event raised during it is kept for the next frame.
    _invalid = false;
    Game* game = levelRecord();
    const int score = game ? game->score() : 0;
    setPointsText(score, true);
    starsBlockUpdate(score);
}

void GamePanel::onUpdateDialog(pf::Event&)
{
    if (Game* game = levelRecord()) {
        starsBlockUpdate(game->score());
    }
}

void GamePanel::updateMovesHandler(pf::Event&)
{
    Game* game = levelRecord();
    if (!game) {
        return;
    }
    starsBlockUpdate(game->score());
    setPointsText(game->score(), false);
    auto moves = getChild<Container>("panelMoves")->getChild<pf::TextField>("tfMoves");
    // A negative result is possible in principle only if more moves were made than allowed; the
    // tests below treat it like any small number.
    const int left = game->maxMoves - game->moves;
    const bool counted = game->isType(Game::ON_QUEST) || game->isType(Game::ON_BOSS) || game->isType(Game::ON_INGRID);
    if (counted) {
        moves->setText(std::to_string(left));
    } else if (game->isType(Game::ON_PUZZLE)) {
        // Nothing counts the moves of a puzzle level; its field shows the share of the board already cleared.
        const double count = game->cryscount > 0 ? game->cryscount : 1;
        // Rounds the remaining share up to the next 5 before taking it from 100, so the field
        // reaches 100% only when nothing is left. With 30 left of 64 the share is 46.9, rounded to
        // 50, and the field shows 50%.
        moves->setText(std::to_string(100 - static_cast<int>(std::ceil((left / count * 100) / 5) * 5)) + "%");
    }
    // Timed levels have no moves to run out of, so neither the blinking nor the offer applies to
    // them.
    if (game->isType(Game::ON_TIME)) {
        return;
    }
    // With few moves left and a goal still open the number blinks, and above a certain level the
    // offer slides in as well. If the goals are already met, neither is started.
    if (left < FEW_MOVES && !stopGame) {
        if (!_counterPanel->checkTargets()) {
            if (game->level > _levelShowPlatePlusFIVEMOVES) {
                showAdd_5_Moves();
            }
            startBlinking();
        }
    } else if (left < FEW_MOVES) {
        stopBlinking();
        // The blinking can stop at any point of its swing, so the number is put back to full
        // strength.
        moves->setAlpha(1);
        hideAdd_5_Moves();
    } else if (!stopGame) {
        stopBlinking();
        moves->setAlpha(1);
        hideAdd_5_Moves();
    }
}

void GamePanel::updateTimeHandler(pf::Event&)
{
    Game* game = levelRecord();
    // A negative time leaves the last text standing.
    if (!game || game->timeLeft() < 0) {
        return;
    }
    getChild<Container>("panelMoves")
        ->getChild<pf::TextField>("tfMoves")
        ->setText(std::to_string(game->timeLeft()) + " " + LangManager::get("seconds"));
}

void GamePanel::startBlinking()
{
    // Each move event may ask for blinking again; the flag keeps the listener from being added
    // twice.
    if (_blinking) {
        return;
    }
    _blinking = true;
    addEventListener(pf::Event::ENTER_FRAME, this, &GamePanel::blinkMoves);
}

void GamePanel::stopBlinking()
{
    _blinking = false;
    removeEventListener(pf::Event::ENTER_FRAME, this, &GamePanel::blinkMoves);
}

void GamePanel::blinkMoves(pf::Event&)
{
    const double t = pf::Clock::instance().milliseconds();
    // The alpha swings between 0.4 and 1, so the number dims but stays readable.
    getChild<Container>("panelMoves")
        ->getChild("tfMoves")
        ->setAlpha(BLINK_BASE + BLINK_SWING * std::sin(t / BLINK_PERIOD_MS));
}

bool GamePanel::platePlusFiveShown() const
{
    auto plate = child("addMoves");
    return plate && plate->visible();
}

void GamePanel::showAdd_5_Moves()
{
    auto plate = getChild<Container>("addMoves");
    // The plate's visibility doubles as the record of whether it is shown. Returning here keeps
    // repeated move events from adding the listener and the tweens again.
    if (plate->visible()) {
        return;
    }
    auto holder = plate->getChild<pf::DisplayObjectContainer>("booster_holder");
    // The holder's first child is its box; a picture of an earlier showing goes.
    while (holder->numChildren() > 1) {
        holder->removeChildAt(holder->numChildren() - 1, true);
    }
    pf::Ref<pf::TextureAtlas> icons = Root3dAsset::getAtlas(Root3dAsset::ATLAS_ICONS);
    if (pf::Ref<pf::Texture> icon = icons ? icons->getTexture("icon_plus5") : nullptr) {
        auto image = pf::make<pf::Image>(icon);
        image->setSmoothing(pf::TextureSmoothing::Bilinear);
        // Measured before the picture is added, so the box alone sets the size; a box without
        // width falls back to the picture's own.
        const double side = holder->width() > 0 ? holder->width() : icon->width();
        image->setWidth(side);
        image->setHeight(side);
        holder->addChild(image);
    }
    pf::Juggler::main().removeTweens(plate);
    plate->setVisible(true);
    plate->getChild<pf::TextField>("txt")->setText(LangManager::get("boosterCanHelp"));
    plate->getChild<Button>("touchZone")->addEventListener(pf::Event::TRIGGERED, this, &GamePanel::onBuyMoves);
    const bool landscape = !Dim::isPortrait();
    const double gap = plate->width() + PLATE_IN_GAP;
    // The plate comes in from the left in landscape and from the right in portrait, the side it
    // rests at.
    plate->setX(_pointAddMoves.x + (landscape ? -gap : gap));
    pf::Juggler::main().tween(plate, PLATE_SLIDE_SECONDS, {{"x", _pointAddMoves.x}}, pf::Transitions::EASE_IN_OUT);
    const double scale = plate->scaleX();
    auto pulse = pf::make<pf::Tween>(plate, PLATE_PULSE_SECONDS, pf::Transitions::EASE_IN_OUT);
    pulse->animate("scaleX", scale * PLATE_PULSE_SCALE);
    pulse->animate("scaleY", scale * PLATE_PULSE_SCALE);
    // Repeats without end and runs on beside the slide, so hideAdd_5_Moves() and teardown() both
    // have to take it off the juggler.
    pulse->setRepeatCount(0);
    pulse->setReverse(true);
    pf::Juggler::main().add(pulse);
}

void GamePanel::hideAdd_5_Moves()
{
    auto plate = getChild<Container>("addMoves");
    if (!plate->visible()) {
        return;
    }
    // Ends the endless pulse, and the slide-in if it is still under way, before the slide out
    // begins.
    pf::Juggler::main().removeTweens(plate);
    // Goes at once rather than after the slide, so a tap on the leaving plate no longer starts a
    // purchase.
    plate->getChild<Button>("touchZone")->removeEventListener(pf::Event::TRIGGERED, this, &GamePanel::onBuyMoves);
    const bool landscape = !Dim::isPortrait();
    const double gap = plate->width() - PLATE_OUT_GAP;
    pf::Juggler::main().tween(plate, PLATE_SLIDE_SECONDS, {{"x", _pointAddMoves.x + (landscape ? -gap : gap)}},
                              pf::Transitions::EASE_IN_OUT, 0,
                              pf::keep(plate, [](Container& held) { held.setVisible(false); }));
}

void GamePanel::onBuyMoves(pf::Event&)
{
    // An unset link counts as a refusal, so moves can't be bought unless the board says it takes
    // them.
    const bool accepts = GamePanelLinks::boardAcceptsMoves && GamePanelLinks::boardAcceptsMoves();
    if (!accepts || BubbleMain::megaHarvester) {
        return;
    }
    pf::Ref<Booster> item = ShopListItems::getInstance().getBoosterById(ShopListItems::FIVE_MOVES);
    if (!item || !GamePanelLinks::proof) {
        return;
    }
    // Read now and carried by value, so the callback adds this number whenever it is run.
    const int count = item->getCount();
    GamePanelLinks::proof(
        item,
        [count] {
            // Looked at again here because the link may have been cleared between the request and
            // the answer.
            if (GamePanelLinks::addMoves) {
                GamePanelLinks::addMoves(count);
            }
        },
        {}, false);
}

void GamePanel::loadAva(const pf::Ref<Container>& frame, const std::string& url, bool isMe)
{
    // A picture can arrive long after it was asked for. The weak reference doesn't keep the frame
    // alive for it, and the check inside drops a picture that has nowhere to go.
    pf::WeakRef<Container> weakFrame = frame;
    auto place = pf::weak(this, [weakFrame](GamePanel& panel, const pf::Bitmap& bitmap) {
        pf::Ref<Container> target = weakFrame.lock();
        if (!target || panel._tornDown || bitmap.empty()) {
            return;
        }
        pf::Ref<pf::Texture> texture = pf::Texture::fromBitmap(bitmap);
        auto image = pf::make<pf::Image>(texture);
        image->setSmoothing(pf::TextureSmoothing::Bilinear);
        // Listed so that teardown() can take the picture out and dispose it.
        panel._avatars.push_back(image);
        auto icon = target->getChild<pf::DisplayObjectContainer>("icon");
        UIParser::fitIn(image, *icon);
        image->setAlpha(0);
        pf::Juggler::main().tween(image, AVATAR_FADE_SECONDS, {{"alpha", 1.0}});
        sendToBack(*target, icon);
    });
    if (isMe) {
        // The player's own picture comes from the network's profile once the networks are in; until then the
        // built-in one stands in.
        place(MobileAvaLoader::defaultAvatar());
        return;
    }
    if (url.empty()) {
        place(MobileAvaLoader::defaultAvatarFriend());
        return;
    }
    ImageLoader::addLoading(
        url, [place](const pf::Bitmap& bitmap, const std::string&) mutable { place(bitmap); }, true);
}

void GamePanel::addFriendsAvatars()
{
    auto points = getChild<Container>("panelPoints");
    auto ava = points->getChild("ava");
    const std::string& me = Main::player().user_id;
    int placed = 0;
    // The last entry of the list is looked at too: it is a friend like the others.
    for (const std::optional<TopEntry>& entry : top) {
        // Counts the friends placed, not the entries looked at, so skipped entries don't use up
        // the three places.
        if (placed >= FRIENDS_MOST) {
            break;
        }
        // Passes over empty places in the list and the player, whose picture is already on the
        // gauge.
        if (!entry || entry->user_id.empty() || entry->user_id == me) {
            continue;
        }
        pf::Ref<SocApiUser> friendProfile = FriendsAllList::getFriendById(entry->user_id);
        if (!friendProfile) {
            Log::e("ошибка создания авок друзей в гейм панели");
            break;
        }
        const double p = getProgress(entry->score, _scoreTargets);
        auto frame = pf::make<Container>(LayoutConfig(UIParser::parse("ProgressAva")));
        frame->setScale(FRIEND_SCALE);
        frame->setPosition(ava->x() + FRIEND_SHIFT,
                           std::trunc(_progressbarY - _progressbarHeight * std::min(p, FRIEND_MOST)));
        frame->hint = friendProfile->first_name + " " + std::to_string(entry->score) + "%";
        frame->setAlpha(1);
        points->container().addChild(frame);
        _avatarFrames.push_back(frame);
        loadAva(frame, friendProfile->photo(), false);
        ++placed;
    }
    // The friends were added last and would cover the player's picture, so it is brought to the
    // front again.
    points->container().setChildIndex(ava, points->container().numChildren() - 1);
}

void GamePanel::onSettings(pf::Event&)
{
    if (_settingsStrip && GamePanelLinks::toggleSettingsStrip) {
        GamePanelLinks::toggleSettingsStrip(*_settingsStrip);
    }
}

void GamePanel::onUpdateUser(pf::Event&)
{
    updateBoosters();
}

void GamePanel::onRemoved(pf::Event&)
{
    teardown();
}

void GamePanel::teardown()
{
    if (_tornDown) {
        return;
    }
    // Set before anything is taken apart, so a second call on the way returns at once and late
    // pictures are dropped by loadAva().
    _tornDown = true;
    _vegBg->destroy();
    // A unit bought in this level and not used goes back to the stock: the player paid for it.
    deactivateManualBooster(true);
    if (_LevelBooster) {
        Connection::add1Booster(_LevelBooster->id());
        _LevelBooster = nullptr;
    }
    if (_liquidInBoiler) {
        _liquidInBoiler->stop();
        pf::Juggler::main().remove(_liquidInBoiler.get());
        pf::Juggler::main().removeTweens(_liquidInBoiler);
        _liquidInBoiler->removeFromParent(true);
        _maskedDisplayObject->removeFromParent(true);
    }
    // Clears the counter's static registries and its instance(), which outlast a single panel,
    // before the reference is let go.
    _counterPanel->destructor();
    _counterPanel = nullptr;
    _btnSettings->removeEventListener(pf::Event::TRIGGERED, this, &GamePanel::onSettings);
    removeEventListener(pf::Event::ENTER_FRAME, this, &GamePanel::onEnterFrame);
    stopBlinking();
    // These dispatchers live on after the level, so every listener of the panel has to leave them,
    // or a later event would reach a panel already taken apart.
    Display::GLOBAL_DISPATCHER().removeListenersOf(this);
    Connection::GLOBAL_DISPATCHER().removeListenersOf(this);
    DimensionManager::dispatcher().removeListenersOf(this);
    auto plate = getChild<Container>("addMoves");
    plate->getChild<Button>("touchZone")->removeListenersOf(this);
    // The plate's pulse runs without end: left on the clock, it would keep the plate, and the clock would keep
    // animating it, long after the level.
    pf::Juggler::main().removeTweens(plate);
    for (const auto& image : _avatars) {
        image->removeFromParent(true);
    }
    _avatars.clear();
    if (_boilerMask) {
        // The mask was set on the sprite and not added as a child, so it is disposed by itself.
        _boilerMask->dispose();
    }
    destroyBoosters();
    if (_instance == this) {
        _instance = nullptr;
    }
    if (_settingsStrip) {
        // Taken out without being disposed, unlike the pictures above; the strip was made by the
        // link and not by the panel.
        _settingsStrip->removeFromParent();
    }
    // Comes last because the steps above still look up parts by name.
    destruct();
}

pf::Ref<pf::DisplayObject> GamePanel::returnPus_5_Moves()
{
    return _instance ? _instance->child("addMoves") : nullptr;
}

pf::Ref<pf::DisplayObject> GamePanel::returnMovePanel()
{
    auto moves = _instance ? _instance->child<Container>("panelMoves") : nullptr;
    // Answers with the placeholder that construct() hid, not with the moves panel itself; callers
    // get an object that isn't drawn.
    return moves ? moves->child("placeholder") : nullptr;
}

pf::Ref<pf::DisplayObject> GamePanel::returnVegetablesBg()
{
    if (!_instance) {
        return nullptr;
    }
    // A boss level answers with the goal block's current picture, and the getters for the first
    // and second goal do the same; an ordinary level answers with the named part.
    return _instance->_isBossMode ? _instance->_vegBg->currBGImage : _instance->child("bg_veg");
}

pf::Ref<pf::DisplayObject> GamePanel::returnVegetableFirst()
{
    if (!_instance) {
        return nullptr;
    }
    return _instance->_isBossMode ? _instance->_vegBg->currBGImage : _instance->child("count1");
}

pf::Ref<pf::DisplayObject> GamePanel::returnVegetableTwo()
{
    if (!_instance) {
        return nullptr;
    }
    return _instance->_isBossMode ? _instance->_vegBg->currBGImage : _instance->child("count2");
}

std::vector<pf::Ref<pf::DisplayObject>> GamePanel::returnScoreDisplayObject() const
{
    return {getChild("panelPoints")};
}

void GamePanel::updateButtons()
{
    Log::add("GamePanel updateButtons");
}

pf::Point GamePanel::getClockPosition() const
{
    auto moves = getChild("panelMoves");
    const pf::Rectangle box = moves->getBounds(nullptr);
    return {box.x + box.width / 2, box.y + box.height / 2};
}

void GamePanel::onClose()
{
    const bool tutorial = GamePanelLinks::tutorialOnScreen && GamePanelLinks::tutorialOnScreen();
    const bool accepts = GamePanelLinks::boardAcceptsMoves && GamePanelLinks::boardAcceptsMoves();
    const bool boosterPlays = GamePanelLinks::boosterPlay && GamePanelLinks::boosterPlay();
    BubbleMain* session = BubbleMain::getInstance();
    // A pause needs all of this at once: no tutorial, no booster at work, a board that takes moves
    // and a session not paused yet. An unset link counts as no tutorial and no booster, but also
    // as a board that takes no moves.
    if (tutorial || boosterPlays || !accepts || !session || session->paused()) {
        return;
    }
    session->pause(true);
}

void GamePanel::onMusic()
{
    // The music can't be switched while a tutorial is on screen; onSound() keeps to the same rule.
    if (!(GamePanelLinks::tutorialOnScreen && GamePanelLinks::tutorialOnScreen())) {
        SoundManager::turnMusicOnOff();
    }
}

void GamePanel::onSound()
{
    if (!(GamePanelLinks::tutorialOnScreen && GamePanelLinks::tutorialOnScreen())) {
        SoundManager::turnSoundOnOff();
    }
}

pf::Point GamePanel::returnGlobalPointBoiler() const
{
    auto boiler = getChild<Container>("panelPoints")->getChild<Container>("boiler")->getChild("boiler_bg");
    return boiler->localToGlobal({0, 0});
}

pf::Point GamePanel::returnGlobalPointMoves() const
{
    return getChild<Container>("panelMoves")->getChild("tfMoves")->localToGlobal({0, 0});
}

pf::Ref<pf::DisplayObject> GamePanel::returnBossStand() const
{
    return child("boss_stand");
}

bool GamePanel::hit(pf::Point stagePoint) const
{
    // The point is brought into the panel's own coordinates first, as hitTest() works in those.
    // The cast is there because hitTest() can't be called on a const object.
    return const_cast<GamePanel*>(this)->hitTest(globalToLocal(stagePoint)) != nullptr;
}

} // namespace hd
