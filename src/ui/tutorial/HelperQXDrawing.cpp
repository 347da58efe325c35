// How the tutorial overlay draws a step: the dark picture with soft holes, the tutor and the swap arrow, the text
// bubble and the big arrow.

#include "ui/tutorial/HelperQX.h"

#include "Display.h"
#include "games/bubble/balls/BallImage.h"
#include "modules/Root3d.h"
#include "modules/Root3dAsset.h"
#include "platform/display/Image.h"
#include "platform/display/Juggler.h"
#include "platform/display/Quad.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "platform/display/Transitions.h"
#include "platform/display/Tween.h"
#include "platform/vector/BitmapCanvas.h"
#include "ui/Container.h"
#include "ui/buttons/Button.h"
#include "ui/tutorial/HelperLinks.h"
#include "utils/Dim.h"
#include "utils/LangManager.h"
#include "utils/TimeoutUtil.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hd {

namespace {

std::vector<pf::Ref<pf::Texture>>& dimTextures()
{
    static std::vector<pf::Ref<pf::Texture>> textures;
    return textures;
}

constexpr double DIM_ALPHA = 0.7;
constexpr double EMPTY_DIM_ALPHA = 0.6;
constexpr double RECT_BLUR = 32;
constexpr double BUTTON_SCALE = 0.8;
// The bubble's picture is stretched to its height; its body's inside runs from 11 to 193 of its 220 rows, the tail
// below it. The text keeps the same clear margin above and below within the body.
constexpr double BODY_TOP = 11.0 / 220;
constexpr double BODY_BOTTOM = 193.0 / 220;
constexpr double BODY_MARGIN = 16;
constexpr double BUTTON_GAP = 10;
// Short texts keep the bubble's usual size, their lines in its middle.
constexpr double LEAST_BUBBLE_HEIGHT = 185;
constexpr double QUARTER = std::numbers::pi / 2;

pf::DisplayObject& rootSpace()
{
    return *Root3d::instance().gameContainer();
}

/// Where an item lies in the root's space; a piece's picture stands for its whole cell.
pf::Rectangle boundsInRoot(const pf::DisplayObject& item)
{
    if (dynamic_cast<const BallImage*>(&item) != nullptr && item.parent() != nullptr) {
        const pf::DisplayObject& piece = *item.parent();
        const pf::Point a = rootSpace().globalToLocal(piece.localToGlobal({0, 0}));
        const pf::Point b = rootSpace().globalToLocal(piece.localToGlobal({HelperQX::CELL, HelperQX::CELL}));
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
    return item.getBounds(&rootSpace());
}

pf::Bitmap drawDim(const std::vector<pf::Ref<pf::DisplayObject>>& items, double h, bool circles)
{
    const int width = static_cast<int>(Dim::W_S * h + 2);
    const int height = static_cast<int>(Dim::H_S * h + 2);
    pf::BitmapCanvas canvas(width, height);
    canvas.fill(0x000000, DIM_ALPHA);
    for (const pf::Ref<pf::DisplayObject>& item : items) {
        if (!item || !item->stage()) {
            continue;
        }
        const pf::Rectangle box = boundsInRoot(*item);
        if (circles) {
            const int r = static_cast<int>(std::max(box.width, box.height) / 2);
            const double cx = box.x + box.width / 2;
            const double cy = box.y + box.height / 2;
            canvas.fillCircle({cx * h, cy * h}, r * h, 0x000000, 1, pf::BitmapCanvas::Blend::Erase, RECT_BLUR * h);
        } else {
            canvas.fillRect({box.x * h, box.y * h, box.width * h, box.height * h}, 0x000000, 1,
                            pf::BitmapCanvas::Blend::Erase, RECT_BLUR);
        }
    }
    return canvas.toBitmap();
}

pf::Ref<pf::DisplayObject> dimPicture(const std::vector<pf::Ref<pf::DisplayObject>>& items, double h, bool circles)
{
    bool any = false;
    for (const auto& item : items) {
        any = any || static_cast<bool>(item);
    }
    if (!any) {
        auto quad = pf::make<pf::Quad>(Dim::W_S + 2, Dim::H_S + 2, 0x000000);
        quad->setAlpha(EMPTY_DIM_ALPHA);
        return quad;
    }
    HelperQX::cleanTexturesBG();
    pf::Ref<pf::Texture> texture = pf::Texture::fromBitmap(drawDim(items, h, circles), h);
    // Weak references: the redraw after a lost context draws the items that are still there.
    std::vector<pf::WeakRef<pf::DisplayObject>> kept(items.begin(), items.end());
    texture->setRestoreAction([kept, h, circles](pf::Texture& self) {
        std::vector<pf::Ref<pf::DisplayObject>> alive;
        alive.reserve(kept.size());
        for (const auto& item : kept) {
            alive.push_back(item.lock());
        }
        self.uploadBitmap(drawDim(alive, h, circles));
    });
    dimTextures().push_back(texture);
    auto image = pf::make<pf::Image>(texture);
    image->setTouchable(true);
    return image;
}

/// Where the lesson's first two pieces lie in one row or one column, the swap arrow slides between them, back and
/// forth, from the one nearer the start of the line. The arrow stands on the first piece's centre; centre is the
/// second's.
void slideSwapArrow(const pf::Ref<pf::DisplayObject>& swap, pf::Point firstCorner, pf::Point corner, pf::Point centre,
                    bool countsAsRow)
{
    const bool row = static_cast<int>(corner.y) == static_cast<int>(firstCorner.y) || countsAsRow;
    const bool column = static_cast<int>(corner.x) == static_cast<int>(firstCorner.x);
    if (!row && !column) {
        return;
    }
    const bool firstBefore = row ? firstCorner.x < corner.x : firstCorner.y < corner.y;
    if (!firstBefore) {
        swap->setPosition(centre.x, centre.y);
    }
    if (row) {
        swap->setX(swap->x() + 5);
    } else {
        swap->setY(swap->y() + 5);
    }
    auto slide = pf::make<pf::Tween>(swap, HelperQX::SWAP_SLIDE_TIME, pf::Transitions::EASE_IN_OUT);
    slide->animate(row ? "x" : "y", (row ? swap->x() : swap->y()) + HelperQX::SWAP_SLIDE);
    slide->setReverse(true);
    slide->setRepeatCount(0);
    pf::Juggler::main().add(slide);
}

/// Where the tutor stands beside the lesson's pieces, in which pose, and whether it faces the other way.
struct TutorPlace {
    double x;
    double y;
    int pose;
    bool mirrored;
};

/// The tutor keeps to the side and the half of the screen away from the pieces, whose mean corner is given; a step's
/// code of 1 to 3 puts it in a fixed quarter instead (1 top left, 2 top right, 3 bottom left).
TutorPlace besidePieces(int code, int meanX, int meanY, double W, double H)
{
    TutorPlace place{};
    if ((code == 0 && meanX > W / 2) || code == 1 || code == 3) {
        place.x = W * 250 / 760;
        place.mirrored = true;
    } else {
        place.x = W / 2 + W * 180 / 760;
    }
    if ((code == 0 && meanY + 5 > H / 2) || code == 1 || code == 2) {
        place.y = H * 150 / 650;
        place.pose = 2;
    } else {
        place.y = H / 2 + H * 170 / 650;
        place.pose = 1;
    }
    return place;
}

/// The smaller sizes that the tutor may take to stand clear of what a step uncovers.
constexpr double TUTOR_SMALLER = 0.8;
constexpr double TUTOR_SMALLEST = 0.65;
/// How far apart the heights are that the tutor may move to.
constexpr double TUTOR_STEP = 8;
/// Room kept between the tutor and what she must not hide.
constexpr double TUTOR_CLEARANCE = 6;

/// The parts of the tutor that hide what is behind her, her pose's frame and her bubble, measured once in her own
/// space, so that a placement is tried by arithmetic alone.
struct TutorShape {
    std::vector<pf::Rectangle> parts;
    pf::Rectangle bubble;

    explicit TutorShape(const Container& tutor)
    {
        for (int pose = 1; pose <= 4; ++pose) {
            pf::Ref<pf::DisplayObject> frame = tutor.child("frame" + std::to_string(pose));
            if (frame && frame->visible()) {
                parts.push_back(frame->getBounds(&tutor));
            }
        }
        for (const char* name : {"helper_bg", "continueBtn"}) {
            pf::Ref<pf::DisplayObject> part = tutor.child(name);
            if (part && part->visible()) {
                parts.push_back(part->getBounds(&tutor));
            }
        }
        if (pf::Ref<pf::DisplayObject> back = tutor.child("helper_bg")) {
            bubble = back->getBounds(&tutor);
        }
    }

    /// A box of her own space where it stands with her at the spot.
    static pf::Rectangle placed(const pf::Rectangle& box, pf::Point spot, bool mirrored, double scale)
    {
        const double left = mirrored ? spot.x - scale * box.right() : spot.x + scale * box.x;
        return {left, spot.y + scale * box.y, scale * box.width, scale * box.height};
    }

    /// How far she moves in from the spot so that her bubble stands on the screen; the bubble keeps its tail.
    double inward(pf::Point spot, bool mirrored, double scale) const
    {
        const pf::Rectangle box = placed(bubble, spot, mirrored, scale);
        const double right = Dim::W_S - HelperQX::BUBBLE_MARGIN;
        if (box.right() > right) {
            return right - box.right();
        }
        return box.x < HelperQX::BUBBLE_MARGIN ? HelperQX::BUBBLE_MARGIN - box.x : 0;
    }

    /// Whether she stands wholly on the screen and clear of every box to keep.
    bool clear(pf::Point spot, bool mirrored, double scale, const std::vector<pf::Rectangle>& keep) const
    {
        for (const pf::Rectangle& part : parts) {
            const pf::Rectangle box = placed(part, spot, mirrored, scale);
            if (box.y < HelperQX::BUBBLE_MARGIN || box.bottom() > Dim::H_S - HelperQX::BUBBLE_MARGIN) {
                return false;
            }
            const pf::Rectangle wider{box.x - TUTOR_CLEARANCE, box.y - TUTOR_CLEARANCE, box.width + 2 * TUTOR_CLEARANCE,
                                      box.height + 2 * TUTOR_CLEARANCE};
            for (const pf::Rectangle& kept : keep) {
                if (wider.intersects(kept)) {
                    return false;
                }
            }
        }
        return true;
    }
};

} // namespace

pf::Ref<pf::DisplayObject> HelperQX::createBGforObject(const std::vector<pf::Ref<pf::DisplayObject>>& items)
{
    return dimPicture(items, Dim::HD ? 0.6 : 0.4, false);
}

pf::Ref<pf::DisplayObject> HelperQX::createBG_Circle(const std::vector<pf::Ref<pf::DisplayObject>>& items, int step)
{
    pf::Ref<pf::DisplayObject> picture = dimPicture(items, Dim::HD ? 0.2 : 0.1, true);
    if (step == 2) {
        for (const pf::Ref<pf::DisplayObject>& item : items) {
            if (!item || !item->stage()) {
                continue;
            }
            const pf::Rectangle box = boundsInRoot(*item);
            const int r = static_cast<int>(std::max(box.width, box.height) / 2);
            initBigArrowForMapLevel({box.x + box.width / 2 + r, box.y + box.height / 2});
        }
    }
    return picture;
}

void HelperQX::cleanTexturesBG()
{
    for (const pf::Ref<pf::Texture>& texture : dimTextures()) {
        texture->dispose();
    }
    dimTextures().clear();
}

void HelperQX::rebuildDim(bool circles, int step)
{
    if (!_shadowMask) {
        return;
    }
    _shadowMask->removeChildren(0, -1, true);
    _shadowMask->addChild(circles ? createBG_Circle(_hotItems, step) : createBGforObject(_hotItems));
    _redrawBg = true;
    _redrawCircles = circles;
    _redrawCircleStep = step;
}

void HelperQX::clearShadowMask()
{
    if (_shadowMask) {
        _shadowMask->removeChildren(0, -1, true);
    }
    hideBigArrow();
}

pf::Ref<Container> HelperQX::figure() const
{
    return _layout ? _layout->child<Container>("helper") : nullptr;
}

pf::Ref<pf::DisplayObject> HelperQX::helperPart(std::string_view name) const
{
    pf::Ref<Container> tutor = figure();
    return tutor ? tutor->child(name) : nullptr;
}

void HelperQX::preparePoses()
{
    // The layout toolkit fills the four poses and the bubble from the tutor's atlas by their part names. The bubble
    // lies left of the tutor, so it is turned round to point its tail at her.
    if (pf::Ref<pf::DisplayObject> back = helperPart("helper_bg")) {
        const double width = back->width();
        back->setScaleX(-back->scaleX());
        back->setX(back->x() + width);
    }
    setFrameMobile(3);
}

void HelperQX::setFrameMobile(int pose)
{
    pf::Ref<Container> tutor = figure();
    if (!tutor) {
        return;
    }
    for (int index = 1; index <= 4; ++index) {
        if (auto holder = tutor->child("frame" + std::to_string(index))) {
            holder->setVisible(index == pose);
        }
    }
}

void HelperQX::positionHelper(std::string_view kind, std::optional<pf::Point> point)
{
    pf::Ref<Container> tutor = figure();
    if (!tutor) {
        return;
    }
    pf::Ref<pf::DisplayObject> swap = _layout->getChild("arrow");
    _layout->addChild(tutor);
    _layout->addChild(swap);
    _layout->setPosition(0, 0);
    tutor->setTouchable(false);
    tutor->setAlpha(1);
    swap->setTouchable(false);
    swap->setVisible(true);
    swap->setAlpha(1);
    pf::Juggler::main().removeTweens(swap.get());
    const double W = Dim::W_S;
    const double H = Dim::H_S;
    bool mirrored = false;
    bool byHalf = false;
    int pictures = 0;
    if (!_activeHotItems.empty() && !omMap) {
        swap->setVisible(false);
        int sumX = 0;
        int sumY = 0;
        std::optional<pf::Point> firstCorner;
        for (std::size_t index = 0; index < _activeHotItems.size(); ++index) {
            const pf::Ref<pf::DisplayObject>& item = _activeHotItems[index];
            if (!item || dynamic_cast<BallImage*>(item.get()) == nullptr || !item->stage()) {
                continue;
            }
            ++pictures;
            const pf::Rectangle box = item->getBounds(_layout.get());
            const pf::Point corner{box.x, box.y};
            const pf::Point centre{box.x + box.width / 2, box.y + box.height / 2};
            sumX += static_cast<int>(corner.x);
            sumY += static_cast<int>(corner.y);
            if (index == 0) {
                swap->setPosition(centre.x, centre.y);
                swap->setVisible(true);
                firstCorner = corner;
            } else if (index == 1 && firstCorner) {
                // Level 50's pair counts as a row whatever its corners say.
                slideSwapArrow(swap, *firstCorner, corner, centre, _level == 50);
            }
        }
        const int count = static_cast<int>(_activeHotItems.size());
        const int meanX = sumX / std::max(1, count);
        const int meanY = sumY / std::max(1, count);
        int code = 0;
        if (Display::getInstance().screen() == Display::GAME_SCREEN && _cat) {
            auto found = _cat->find(_currentStep);
            code = found == _cat->end() ? 0 : found->second;
        }
        const TutorPlace place = besidePieces(code, meanX, meanY, W, H);
        byHalf = true;
        tutor->setPosition(place.x, place.y);
        setFrameMobile(place.pose);
        mirrored = place.mirrored;
    } else {
        swap->setVisible(false);
        tutor->setPosition(W / 2 + W * 150 / 760, H / 2 - H * 40 / 650);
        setFrameMobile(3);
    }
    if (pictures != 2) {
        swap->setVisible(false);
        pf::Juggler::main().removeTweens(swap.get());
    }
    if (_needCatToLeftDown) {
        const double lift = _currentStep == 3 && _isLeperFirstLevelStep3 ? 50 : 0;
        tutor->setPosition(W * 240 / 760, H / 2 + H * 128 / 650 - lift);
        mirrored = true;
    }
    if (_needWitchToLeft) {
        tutor->setPosition(W * 250 / 760, H / 2);
        mirrored = true;
    }
    if (kind == "cheif") {
        setFrameMobile(4);
    }
    if (point) {
        tutor->setPosition(point->x, point->y);
        mirrored = false;
    }
    _tutorSpot = {tutor->x(), tutor->y()};
    _tutorMirrored = mirrored;
    _tutorPoseByHalf = byHalf && !point && !_needCatToLeftDown && !_needWitchToLeft && kind != "cheif";
    keepBubbleOnScreen();
    _redrawHelper = true;
    _redrawKind = std::string(kind);
    _redrawPoint = point;
}

void HelperQX::createHint(const std::string& text)
{
    pf::Ref<Container> tutor = figure();
    if (!tutor) {
        return;
    }
    auto holder = tutor->getChild<Container>("mc_text");
    auto field = holder->getChild<pf::TextField>("text_helper");
    field->setVAlign(pf::VAlign::Top);
    field->setAutoScale(false);
    field->setFontSize(HINT_FONT_SIZE);
    field->setAutoSize(pf::TextFieldAutoSize::Vertical);
    // Measured as tall as its lines, not as its box, so that the bubble fits the words.
    field->setHeight(0);
    field->setText(text);
    const double textHeight = field->height();
    pf::Ref<pf::DisplayObject> back = tutor->getChild("helper_bg");
    auto button = tutor->getChild<Button>("continueBtn");
    if (_needButton) {
        button->setScale(BUTTON_SCALE);
        button->setLabel(LangManager::get("button_continue"));
    }
    const double content = textHeight + (_needButton ? BUTTON_GAP + button->height() : 0);
    const double height = std::max(LEAST_BUBBLE_HEIGHT, (content + 2 * BODY_MARGIN) / (BODY_BOTTOM - BODY_TOP));
    back->setHeight(height);
    const double bodyTop = back->y() + height * BODY_TOP;
    const double bodyHeight = height * (BODY_BOTTOM - BODY_TOP);
    const double textTop = bodyTop + (bodyHeight - content) / 2;
    field->setY(textTop - holder->y());
    if (!_needButton) {
        button->setVisible(false);
        keepBubbleOnScreen();
        return;
    }
    tutor->setTouchable(true);
    button->setTouchable(true);
    button->setVisible(true);
    const pf::Rectangle box = back->getBounds(back->parent());
    button->setPosition(box.x - 5 + (box.width - button->width()) / 2, textTop + textHeight + BUTTON_GAP);
    if (tutor->scaleX() < 0) {
        // A tutor turned to face the other way turns its bubble with it, but the button's words read as ever.
        button->setScaleX(-BUTTON_SCALE);
        button->setX(button->x() + button->width());
    }
    keepBubbleOnScreen();
}

void HelperQX::keepBubbleOnScreen()
{
    pf::Ref<Container> tutor = figure();
    if (!_layout || !tutor || !tutor->child("helper_bg")) {
        return;
    }
    const TutorShape shape(*tutor);
    // The tutor's parent lies on the root's space, shifted at most.
    const pf::Point origin = rootSpace().globalToLocal(_layout->localToGlobal({0, 0}));
    std::vector<pf::Rectangle> keep;
    for (const pf::Ref<pf::DisplayObject>& item : _hotItems) {
        if (item && item->stage()) {
            const pf::Rectangle box = boundsInRoot(*item);
            keep.push_back({box.x - origin.x, box.y - origin.y, box.width, box.height});
        }
    }
    // On the board she also keeps, where there is room, off the plates of the moves and the goals, which a player
    // reads while she talks.
    std::vector<pf::Rectangle> plates = keep;
    if (!keep.empty() && Display::getInstance().screen() == Display::GAME_SCREEN && HelperLinks::panelItem) {
        for (const char* name : {"panel_moves", "vegetable_bg"}) {
            pf::Ref<pf::DisplayObject> plate = HelperLinks::panelItem(name);
            if (plate && plate->stage()) {
                const pf::Rectangle box = boundsInRoot(*plate);
                plates.push_back({box.x - origin.x, box.y - origin.y, box.width, box.height});
            }
        }
    }
    auto inwards = [&shape](pf::Point spot, bool mirrored, double scale) {
        return pf::Point{spot.x + shape.inward(spot, mirrored, scale), spot.y};
    };
    const pf::Point ruled = inwards(_tutorSpot, _tutorMirrored, 1);
    if (keep.empty() || shape.clear(ruled, _tutorMirrored, 1, plates)) {
        standTutor(ruled, _tutorMirrored, 1);
        return;
    }
    // She moves up or down, to the other side of the screen, where her bubble turns with her, and at last grows
    // smaller, until she hides nothing of the step; the nearest such place to the rules' one wins. Turning costs as
    // much as moving half the screen's width.
    const bool canTurn = !helperPart("continueBtn")->visible();
    const double turnCost = Dim::W_S / 2.0;
    struct Try {
        double scale;
        const std::vector<pf::Rectangle>* avoid;
    };
    for (const Try& attempt : {Try{1, &plates}, Try{1, &keep}, Try{TUTOR_SMALLER, &keep}, Try{TUTOR_SMALLEST, &keep}}) {
        const double scale = attempt.scale;
        std::optional<std::pair<pf::Point, bool>> best;
        double bestCost = 0;
        for (bool turned : {false, true}) {
            if (turned && !canTurn) {
                continue;
            }
            const bool mirrored = _tutorMirrored != turned;
            double x = _tutorSpot.x;
            if (turned) {
                x = mirrored ? Dim::W_S * 250 / 760 : Dim::W_S / 2 + Dim::W_S * 180 / 760;
            }
            for (double dy = 0; dy <= Dim::H_S; dy += TUTOR_STEP) {
                const double cost = dy + (turned ? turnCost : 0);
                if (best && cost >= bestCost) {
                    break;
                }
                for (double y : {_tutorSpot.y - dy, _tutorSpot.y + dy}) {
                    const pf::Point spot = inwards({x, y}, mirrored, scale);
                    if (shape.clear(spot, mirrored, scale, *attempt.avoid)) {
                        best = {spot, mirrored};
                        bestCost = cost;
                        break;
                    }
                }
                if (best && bestCost == cost) {
                    break;
                }
            }
        }
        if (best) {
            standTutor(best->first, best->second, scale);
            // Poses 1 and 2 are those of the lower and the upper half; a pose set for the step stays.
            const bool posedByHalf = helperPart("frame1")->visible() || helperPart("frame2")->visible();
            if (_tutorPoseByHalf && posedByHalf) {
                setFrameMobile(best->first.y + 5 > Dim::H_S / 2.0 ? 1 : 2);
            }
            return;
        }
    }
    // Nowhere clear: the rules' place stands.
    standTutor(ruled, _tutorMirrored, 1);
}

void HelperQX::standTutor(pf::Point spot, bool mirrored, double scale)
{
    pf::Ref<Container> tutor = figure();
    tutor->setScale(scale);
    tutor->setScaleX(mirrored ? -scale : scale);
    tutor->setPosition(spot.x, spot.y);
    if (auto text = tutor->child("mc_text")) {
        text->setScaleX(mirrored ? -1 : 1);
    }
    // The button's words read as ever, whichever way she faces: it turns back within her, about its own middle.
    pf::Ref<pf::DisplayObject> button = tutor->child("continueBtn");
    if (button && (button->scaleX() < 0) != mirrored) {
        const double width = button->width();
        button->setScaleX(-button->scaleX());
        button->setX(button->x() + (mirrored ? width : -width));
    }
}

void HelperQX::initBigArrow(const pf::Ref<pf::DisplayObject>& object)
{
    if (!_layout || !object || !object->parent()) {
        return;
    }
    pf::Ref<pf::DisplayObject> arrow = _layout->getChild("arrow_big");
    pf::Juggler::main().removeTweens(arrow.get());
    _layout->addChild(arrow);
    arrow->setTouchable(false);
    arrow->setVisible(true);
    arrow->setAlpha(0);
    pf::Juggler::main().tween(arrow, FADE_TIME, {{"alpha", 1}}, pf::Transitions::EASE_IN);
    const pf::Rectangle box = object->getBounds(object->parent());
    pf::Point at;
    if (!Dim::isPortrait()) {
        arrow->setRotation(0);
        at = dynamic_cast<BallImage*>(object.get()) != nullptr ? pf::Point{object->x(), object->y() + box.height / 2}
                                                               : pf::Point{box.x + box.width / 2, box.bottom() + 5};
    } else {
        arrow->setRotation(std::numbers::pi);
        at = {box.x + box.width / 2, box.y};
    }
    const pf::Point local = _layout->globalToLocal(object->parent()->localToGlobal(at));
    arrow->setPosition(local.x, local.y);
    auto bob = pf::make<pf::Tween>(arrow, ARROW_BOB_TIME, pf::Transitions::EASE_IN_OUT);
    bob->animate("y", local.y + ARROW_BOB);
    bob->setReverse(true);
    bob->setRepeatCount(0);
    pf::Juggler::main().add(bob);
    _redrawArrow = true;
    _redrawArrowTarget = object;
}

void HelperQX::initBigArrowForMapLevel(pf::Point point)
{
    if (!_layout) {
        return;
    }
    pf::Ref<pf::DisplayObject> arrow = _layout->getChild("arrow_big");
    pf::Juggler::main().removeTweens(arrow.get());
    _layout->addChild(arrow);
    arrow->setTouchable(false);
    arrow->setVisible(true);
    arrow->setRotation(-QUARTER);
    const pf::Point local = _layout->globalToLocal(rootSpace().localToGlobal(point));
    arrow->setPosition(local.x, local.y);
    auto bob = pf::make<pf::Tween>(arrow, ARROW_BOB_TIME, pf::Transitions::EASE_IN_OUT);
    bob->animate("x", local.x + ARROW_BOB);
    bob->setReverse(true);
    bob->setRepeatCount(0);
    pf::Juggler::main().add(bob);
}

void HelperQX::showBigArrowPerFrames()
{
    if (_arrowTarget) {
        initBigArrow(_arrowTarget);
    }
}

void HelperQX::hideBigArrow()
{
    setTouchable(false);
    if (!_layout) {
        return;
    }
    pf::Ref<pf::DisplayObject> arrow = _layout->getChild("arrow_big");
    pf::Juggler::main().removeTweens(arrow.get());
    pf::Juggler::main().tween(arrow, FADE_TIME, {{"alpha", 0}}, pf::Transitions::EASE_IN);
}

void HelperQX::hideCat()
{
    setTouchable(false);
    pf::Ref<Container> tutor = figure();
    if (!tutor) {
        return;
    }
    pf::Juggler::main().removeTweens(tutor.get());
    pf::Juggler::main().tween(tutor, FADE_TIME, {{"alpha", 0}}, pf::Transitions::EASE_IN);
}

} // namespace hd
