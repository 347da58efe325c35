// The children builder of UIParser: named parts of a layout become live objects.

#include "ui/UIParser.h"

#include "modules/Root3dAsset.h"
#include "ui/Container.h"
#include "ui/ToolkitHooks.h"
#include "ui/buttons/Button.h"
#include "ui/buttons/DialogHeader.h"
#include "ui/buttons/TabButton.h"
#include "ui/containers/MobileScroll.h"
#include "ui/containers/VScroll.h"
#include "ui/panels/VegetablesPanel.h"
#include "utils/Log.h"
#include "utils/NineSliceMaker.h"

#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"
#include "platform/vector/VectorSymbol.h"

#include <cmath>
#include <numbers>

namespace hd {

namespace {

// Builds each named part by walking one ordered table of rules. constructChildren hands a part to
// buildPart, which runs the build function of the first matching rule, then sets position, name
// and visibility the same way for every object. Rules that draw a symbol fetch its cached record
// through recordOf, which takes one reference that destructChildren later gives back by class key.
// buildsRecord reads the same table without building anything, so the strips drawn ahead on the
// workers are those the build will ask for. Placeholders take their art from shared atlases and
// hold no record.
constexpr std::string_view BUTTON_BASE = "ui.flash::BaseButton";
constexpr std::string_view TAB_BUTTON_PREFIX = "ui.flash::TabButton";
constexpr std::uint32_t WHITE = 0xffffff;
constexpr double QUARTER_TURN = -std::numbers::pi / 2;

/// Text fields whose figures are drawn with a bitmap font, batched with their neighbours.
struct BitmapFontField {
    // Compared with the part's whole instance name, not with its class.
    std::string_view name;
    std::string_view font;
};
constexpr BitmapFontField BITMAP_FONT_FIELDS[] = {
    {"count_text", Root3dAsset::GRAY_FONT},
    {"tfPoints", Root3dAsset::BARREL_FONT},
};

/// The device's sans-serif face, for languages our two faces do not cover.
constexpr std::string_view DEVICE_SANS = "_sans";
constexpr std::string_view JAPANESE = "jp";

// How a picture fills the part's box. TurnedQuarter sets its own fixed turn and ignores the part's
// rotation; the other kinds take the rotation over.
enum class PictureKind { Image, NineSlice, Mirrored, TurnedQuarter };

/// What a placeholder of a given instance name shows.
struct PlaceHolderPicture {
    std::string_view name;
    PictureKind kind;
    std::string_view atlas;
    // Left empty for the nine-slice entries, which are made from the whole atlas and do not read
    // it.
    std::string_view texture;
};

// The portrait boss paper shows the texture named for landscape and the landscape one the portrait texture; the
// pictures are drawn to suit.
constexpr PlaceHolderPicture PLACEHOLDER_PICTURES[] = {
    {"backPlaceHolder", PictureKind::NineSlice, Root3dAsset::POPUP_BACK, ""},
    {"backBrownPlaceHolder", PictureKind::NineSlice, Root3dAsset::POPUP_BACK, ""},
    {"labelBrownBackPlaceHolder", PictureKind::Image, Root3dAsset::POPUP_LABEL_BROWN_BACK, "LabelBrownBack"},
    {"bossBackPaperPort", PictureKind::Image, Root3dAsset::BOSS_CELL_BACK, "BossDiffSelPopUpPaperBackLand"},
    {"bossBackPaperLands", PictureKind::Image, Root3dAsset::BOSS_CELL_BACK, "BossDiffSelPopUpPaperBackPort"},
    {"ray1", PictureKind::Image, Root3dAsset::MEGA_HARVEST_RAY, "MG_Ray"},
    {"helper_bg", PictureKind::Image, Root3dAsset::ATLAS_HELPER, "bubble"},
    {"frame1", PictureKind::Image, Root3dAsset::ATLAS_HELPER, "helper_1"},
    {"frame2", PictureKind::Image, Root3dAsset::ATLAS_HELPER, "helper_2"},
    {"frame3", PictureKind::Image, Root3dAsset::ATLAS_HELPER, "helper_3"},
    {"frame4", PictureKind::Image, Root3dAsset::ATLAS_HELPER, "helper_4"},
    {"handLand", PictureKind::Mirrored, Root3dAsset::ATLAS_ICONS, "addMovesPanel"},
    {"handPort", PictureKind::Image, Root3dAsset::ATLAS_ICONS, "addMovesPanel"},
    {"backTopPort", PictureKind::Image, Root3dAsset::TOP_FRIENDS, "topFriendsPort"},
    {"backTopLand", PictureKind::TurnedQuarter, Root3dAsset::TOP_FRIENDS, "topFriendsPort"},
    {"backTopListSecond", PictureKind::Image, Root3dAsset::TOP_FRIENDS, "TopListSecondItem"},
    {"backTopList", PictureKind::Image, Root3dAsset::TOP_FRIENDS, "TopListItem"},
    {"backTopListFirst", PictureKind::Image, Root3dAsset::TOP_FRIENDS, "TopListFirstItem"},
    {"seedGrumlet", PictureKind::Image, Root3dAsset::TOP_FRIENDS, "seedGrumlet"},
};

// Case-sensitive. Class names can carry a package prefix, as BUTTON_BASE does, so the rules look
// for the bare name anywhere in the text; a longer name that holds it matches too.
bool contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

// Layout parts give their rotation in degrees, display objects take radians: 90 becomes about
// 1.571.
double radians(double degrees)
{
    return degrees * std::numbers::pi / 180;
}

/// The part's box in its own coordinates, at its scale: the size it is to have when unturned.
pf::Point sizeOf(const pf::VectorPart& part)
{
    // A mirrored part has a negative scale, but a size must be positive: a 100 x 40 box at scales
    // -1.5 and 0.5 gives 150 x 20.
    pf::Rectangle box = part.localBounds();
    return {box.width * std::abs(part.scaleX()), box.height * std::abs(part.scaleY())};
}

// Stands in for a placeholder that has no picture. A null result would drop the part from the
// PartMap, while this keeps an object there under its name, with an unseen box of the part's size
// inside.
pf::Ref<pf::DisplayObject> emptyHolder(const pf::VectorPart& part)
{
    auto holder = pf::make<pf::Sprite>();
    auto box = pf::make<pf::Quad>(part.width(), part.height());
    box->setAlpha(0);
    box->setVisible(false);
    holder->addChild(box);
    return holder;
}

// Returns null, after a log line, when the atlas is missing or the texture has no size; the caller
// then falls back to the empty holder. Size and rotation are settled here because
// constructChildren does not apply them to placeholder classes.
pf::Ref<pf::DisplayObject> placedPicture(const PlaceHolderPicture& picture, const pf::VectorPart& part)
{
    pf::Ref<pf::TextureAtlas> atlas = Root3dAsset::getAtlas(picture.atlas);
    if (!atlas) {
        Log::e("placeholder", part.name(), "has no atlas", picture.atlas);
        return nullptr;
    }
    pf::Point size = sizeOf(part);
    if (picture.kind == PictureKind::NineSlice) {
        auto panel = NineSliceMaker::makeSpriteFromAtlas(*atlas, size.x, size.y);
        panel->setRotation(radians(part.rotation()));
        return panel;
    }
    auto image = pf::make<pf::Image>(atlas->getTexture(picture.texture));
    if (image->width() <= 0 || image->height() <= 0) {
        Log::e("placeholder", part.name(), "has no picture", picture.texture);
        return nullptr;
    }
    switch (picture.kind) {
    case PictureKind::TurnedQuarter:
        // The pivot goes to the top right corner, read before the resize while width is still the
        // texture's own. A quarter turn back about that corner leaves the picture right of and
        // below its position, as an unturned one would lie.
        image->setPivotX(image->width());
        // The turn swaps the sides, so the box's width goes to the height: for a 300 x 100 box the
        // image is made 100 wide and 300 high, and covers 300 x 100 once turned.
        image->setHeight(size.x);
        image->setWidth(size.y);
        image->setRotation(QUARTER_TURN);
        break;
    case PictureKind::Mirrored:
        image->setWidth(size.x);
        image->setHeight(size.y);
        image->setScaleX(-1);
        // A negative scale flips the image about its pivot. With the pivot on the texture's right
        // edge, the flipped picture still extends to the right of its position.
        image->setPivotX(image->texture()->width());
        image->setRotation(radians(part.rotation()));
        break;
    default:
        image->setWidth(size.x);
        image->setHeight(size.y);
        image->setRotation(radians(part.rotation()));
        break;
    }
    return image;
}

/// One kind of part and how it is built: the first rule that matches decides.
struct PartRule {
    // Plain function pointers, so the lambdas in the table cannot capture anything; all they know
    // comes from the part.
    bool (*matches)(const pf::VectorPart&);
    pf::Ref<pf::DisplayObject> (*build)(const pf::VectorPart&);
    /// Whether build parses the part's symbol.
    bool parsesSymbol = true;
};

// The part must have a symbol, since parse reads it at once. Each call takes its own reference, so
// two parts of one class share a record with a count of two.
LayoutRecordRef recordOf(const pf::VectorPart& part)
{
    return UIParser::parse(part.symbol());
}

// For parts that are recognised but deliberately not built; constructChildren logs and skips them.
pf::Ref<pf::DisplayObject> nothing(const pf::VectorPart&)
{
    return nullptr;
}

// Order matters: the narrow "bg_veg" rule stands before the general placeholder rule, and the last
// rule accepts everything, so a rule added after it would not be reached. A rule whose build does
// not call recordOf needs false as its third value, or strips are drawn ahead that no build takes.
const PartRule PART_RULES[] = {
    // The in-level panel's goal plate stands in its layout as a box named "bg_veg".
    {[](const pf::VectorPart& p) { return p.kind() == pf::VectorPart::Kind::PlaceHolder && p.name() == "bg_veg"; },
     [](const pf::VectorPart&) -> pf::Ref<pf::DisplayObject> { return pf::make<VegetablesPanel>(); }, false},
    {[](const pf::VectorPart& p) { return p.kind() == pf::VectorPart::Kind::TextField; },
     [](const pf::VectorPart& p) -> pf::Ref<pf::DisplayObject> { return UIParser::convertToGpuText(p); }, false},
    {[](const pf::VectorPart& p) { return contains(p.className(), "PlaceHolder"); },
     [](const pf::VectorPart& p) -> pf::Ref<pf::DisplayObject> {
         for (const PlaceHolderPicture& picture : PLACEHOLDER_PICTURES) {
             if (picture.name == p.name()) {
                 if (auto built = placedPicture(picture, p)) {
                     return built;
                 }
                 // The name is known but its picture could not be made, so the search ends and the
                 // empty holder is used.
                 break;
             }
         }
         return emptyHolder(p);
     },
     false},
    {[](const pf::VectorPart& p) { return contains(p.className(), "DialogHeader"); },
     [](const pf::VectorPart& p) -> pf::Ref<pf::DisplayObject> { return pf::make<DialogHeader>(recordOf(p)); }},
    {[](const pf::VectorPart& p) { return p.baseClass() == BUTTON_BASE; },
     [](const pf::VectorPart& p) -> pf::Ref<pf::DisplayObject> {
         return Button::factory(recordOf(p), p.symbol()->className());
     }},
    {[](const pf::VectorPart& p) { return contains(p.className(), "SocNetworkPanel"); },
     [](const pf::VectorPart&) -> pf::Ref<pf::DisplayObject> {
         // Without the hook the result is null, and the part is left out of the layout.
         return ToolkitHooks::socNetworkPanel ? ToolkitHooks::socNetworkPanel() : nullptr;
     },
     false},
    {[](const pf::VectorPart& p) { return contains(p.className(), "VScroll"); },
     [](const pf::VectorPart& p) -> pf::Ref<pf::DisplayObject> { return pf::make<VScroll>(recordOf(p)); }},
    {[](const pf::VectorPart& p) { return contains(p.className(), "HScroll"); },
     [](const pf::VectorPart& p) -> pf::Ref<pf::DisplayObject> { return pf::make<HScroll>(recordOf(p)); }},
    {[](const pf::VectorPart& p) { return contains(p.className(), "MobileScroll"); },
     [](const pf::VectorPart& p) -> pf::Ref<pf::DisplayObject> { return pf::make<MobileScroll>(recordOf(p)); }},
    {[](const pf::VectorPart& p) { return contains(p.className(), "RewardsForFriend"); }, nothing, false},
    {[](const pf::VectorPart& p) { return std::string_view(p.className()).starts_with(TAB_BUTTON_PREFIX); },
     [](const pf::VectorPart& p) -> pf::Ref<pf::DisplayObject> { return pf::make<TabButton>(recordOf(p)); }},
    {[](const pf::VectorPart&) { return true; },
     [](const pf::VectorPart& p) -> pf::Ref<pf::DisplayObject> { return pf::make<Container>(recordOf(p)); }},
};

} // namespace

// Asked by drawAhead before the part is built, so it has to pick the same rule as buildPart: the
// first match decides, even when that rule says false.
bool UIParser::buildsRecord(const pf::VectorPart& part)
{
    for (const PartRule& rule : PART_RULES) {
        if (rule.matches(part)) {
            return rule.parsesSymbol;
        }
    }
    return false;
}

// Null is an ordinary result here, for a part that is not to be built or whose hook is not set.
pf::Ref<pf::DisplayObject> UIParser::buildPart(const pf::VectorPart& part)
{
    for (const PartRule& rule : PART_RULES) {
        if (rule.matches(part)) {
            return rule.build(part);
        }
    }
    return nullptr;
}

// Parts are added in list order, which is their display order, so later ones lie on top. The
// caller keeps the list to pass it to destructChildren.
PartMap UIParser::constructChildren(pf::DisplayObjectContainer& parent, const std::vector<pf::VectorPart>& namedParts)
{
    PartMap built;
    for (const pf::VectorPart& part : namedParts) {
        pf::Ref<pf::DisplayObject> object = buildPart(part);
        if (!object) {
            Log::add("unknown");
            continue;
        }
        // Rounded down to whole layout units, also below zero: 10.7 becomes 10 and -0.3 becomes
        // -1.
        object->setPosition(std::floor(part.x()), std::floor(part.y()));
        // A placeholder's picture already has the part's scale in its size. Applied again, a 100
        // wide box at scale 1.5 would grow from 150 to 225.
        if (!contains(part.className(), "PlaceHolder")) {
            object->setScaleX(part.scaleX());
            object->setScaleY(part.scaleY());
            object->setRotation(radians(part.rotation()));
        }
        object->setName(part.name());
        object->setVisible(part.visible());
        object->setAlpha(part.alpha());
        // When two parts share a name, both stay on the parent but the map keeps only the later
        // one.
        built[part.name()] = object;
        parent.addChild(object);
    }
    return built;
}

// Meant to run once for each constructChildren call with the same list, as every del lowers a
// count by one. A key with no cached record is ignored.
void UIParser::destructChildren(const std::vector<pf::VectorPart>& namedParts)
{
    for (const pf::VectorPart& part : namedParts) {
        // Text fields are built without a record, so there is no reference to give back.
        if (part.kind() == pf::VectorPart::Kind::TextField || part.kind() == pf::VectorPart::Kind::PlaceHolder) {
            continue;
        }
        del(part);
    }
}

// The part must be a text field, since its text data is dereferenced unchecked.
pf::Ref<pf::TextField> UIParser::convertToGpuText(const pf::VectorPart& part)
{
    const pf::VectorTextField& field = *part.textField();
    const pf::TextStyle& style = field.style;
    auto text = pf::make<pf::TextField>(field.box.width, field.box.height, field.text, style.font, style.size,
                                        style.color, style.bold);
    bool bitmapFont = false;
    for (const BitmapFontField& special : BITMAP_FONT_FIELDS) {
        if (special.name == part.name()) {
            // Replaces the font and colour that the constructor took from the layout's style.
            text->setFontName(std::string(special.font));
            text->setColor(WHITE);
            text->setBatchable(true);
            bitmapFont = true;
        }
    }
    // Glow, shadow and stroke from the layout go only to ordinary fields; those with a bitmap font
    // are left without them.
    if (!bitmapFont) {
        text->setGlow(style.glow);
        text->setShadow(style.shadow);
        text->setStroke(style.strokeColor, style.strokeWidth);
    }
    // Indexed by the numeric value of the style's valign, so the order here must follow that enum,
    // counted from zero.
    static constexpr pf::VAlign V_ALIGNS[] = {pf::VAlign::Top, pf::VAlign::Center, pf::VAlign::Bottom};
    // Justified text, or any alignment the fields do not know, is set flush left.
    text->setHAlign(field.alignment == "center"  ? pf::HAlign::Center
                    : field.alignment == "right" ? pf::HAlign::Right
                                                 : pf::HAlign::Left);
    text->setVAlign(V_ALIGNS[static_cast<int>(style.valign)]);
    text->setWordWrap(style.wrap);
    text->setAutoScale(true);
    // Comes last so that it overrides both the layout's font and a bitmap font set above. With no
    // hook set, the font chosen so far stays.
    if (ToolkitHooks::networkLanguage && ToolkitHooks::networkLanguage() == JAPANESE) {
        text->setFontName(std::string(DEVICE_SANS));
    }
    return text;
}

} // namespace hd
