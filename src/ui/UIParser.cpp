#include "ui/UIParser.h"

#include "Res.h"
#include "utils/Dim.h"
#include "utils/Log.h"

#include "platform/core/Workers.h"
#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Juggler.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "platform/display/Transitions.h"
#include "platform/display/Tween.h"
#include "platform/vector/SvgDocument.h"
#include "platform/vector/SvgRenderer.h"
#include "platform/vector/VectorSymbol.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>

namespace hd {

namespace {

constexpr double TEXT_PULSE_SCALE = 1.2;
constexpr double TEXT_PULSE_PAUSE = 0.1;
const std::string FIRST_REGION = "1";

/// Where the frames of a strip go: the raster scale, the frames' common bounds in pixels and the bitmap's size.
struct StripLayout {
    double scale = 1;
    pf::Rectangle bounds;
    int frames = 1;
    int width = 1;
    int height = 1;
    bool empty = true;
};

constexpr double SLACK = 1e-6;

/// Cuts toward zero, forgiving the rounding of a product that should be whole (720 x 0.7 is 503.99999999999994).
double whole(double value)
{
    return std::trunc(value + (value >= 0 ? SLACK : -SLACK));
}

/// The pixels a side needs: a fraction of a pixel more is one more, so the art's last column is not cut off.
int pixelsFor(double side)
{
    return static_cast<int>(std::ceil(side - SLACK));
}

pf::Rectangle scaled(const pf::Rectangle& r, double factor)
{
    return {r.x * factor, r.y * factor, r.width * factor, r.height * factor};
}

std::string regionName(const pf::VectorSymbol& symbol, int frame)
{
    return symbol.label(frame).value_or(std::to_string(frame));
}

double stripHeight(double frameHeight, int frames)
{
    return std::min(UIParser::STRIP_HEIGHT_LIMIT, (UIParser::MARGIN + frameHeight) * frames);
}

bool isGenericClass(std::string_view cls)
{
    return cls == pf::VectorSymbol::GENERIC_CLASS || cls == pf::VectorSymbol::SHAPE_CLASS ||
           cls == pf::VectorSymbol::BITMAP_CLASS;
}

/// What drawing a symbol's strip takes, copied out of the symbol so that the drawing can run on any thread: each
/// frame's SVG text, what its bounds are made of and how far its filters reach.
struct StripSource {
    std::string key;
    std::string file;
    bool wholePicture = true;
    /// Whether any frame draws art of its own beside its named parts.
    bool background = false;
    int frames = 1;
    /// The raster scale before the strip is fitted.
    double scale = 1;
    std::vector<std::string> texts;
    std::vector<pf::VectorSymbol::BoundsSource> bounds;
    std::vector<double> margins;
    pf::VectorFilters filters;
};

/// Leaves the symbol on its first frame.
StripSource sourceOf(pf::VectorSymbol& symbol, bool wholePicture, const std::string& key)
{
    StripSource source;
    source.key = key;
    source.file = symbol.document()->path().string();
    source.wholePicture = wholePicture;
    source.frames = wholePicture ? 1 : symbol.frameCount();
    source.background = wholePicture;
    for (int frame = 1; frame <= source.frames && !source.background; ++frame) {
        symbol.gotoFrame(frame);
        source.background = symbol.hasBackground();
    }
    source.scale = Dim::HD ? 1.0 : UIParser::SD_SCALE;
    source.filters = symbol.filters();
    // A clip whose frames draw nothing but their named parts has no strip, so its ink is not worked out: that
    // would render the whole clip once a frame, parts and all.
    for (int frame = 1; frame <= source.frames && source.background; ++frame) {
        if (!wholePicture) {
            symbol.gotoFrame(frame);
        }
        source.margins.push_back(UIParser::getFilterRadius(symbol));
        source.bounds.push_back(symbol.boundsSource(wholePicture));
        source.texts.push_back(symbol.frameSvg(wholePicture));
    }
    symbol.gotoFrame(1);
    return source;
}

/// Measures every frame, fits the strip and tells where each frame goes.
StripLayout measure(const StripSource& source)
{
    StripLayout layout;
    layout.frames = source.frames;
    if (!source.background) {
        return layout;
    }
    pf::Rectangle all;
    for (int frame = 0; frame < layout.frames; ++frame) {
        const auto i = static_cast<std::size_t>(frame);
        const pf::Rectangle bounds =
            source.bounds[i].resolved([&] { return pf::SvgRenderer(source.texts[i], source.file).inkBounds(); });
        all = all.united(bounds.inflated(source.margins[i], source.margins[i]));
    }
    layout.scale = source.scale;
    all = scaled(all, layout.scale);
    double factor = UIParser::fitToPow2(whole(all.width), whole(stripHeight(all.height, layout.frames)), source.key);
    if (factor < 1) {
        layout.scale *= factor;
        all = scaled(all, factor);
    }
    layout.bounds = all;
    layout.width = pixelsFor(all.width);
    layout.height = pixelsFor(stripHeight(all.height, layout.frames));
    layout.empty = layout.width <= 0 || layout.height <= 0;
    return layout;
}

/// Copies a frame's picture into the strip, its top at row y.
void place(const pf::Bitmap& frame, pf::Bitmap& strip, int y)
{
    for (int row = 0; row < frame.height() && y + row < strip.height(); ++row) {
        if (y + row >= 0) {
            std::copy_n(frame.row(row), std::min(frame.stride(), strip.stride()), strip.row(y + row));
        }
    }
}

/// Draws the frames one under the other, each with the symbol's own filters; an empty bitmap when nothing shows.
pf::Bitmap paint(const StripSource& source, const StripLayout& layout)
{
    if (layout.empty) {
        return {};
    }
    pf::Bitmap bitmap(layout.width, layout.height);
    double y = 0;
    const pf::Rectangle& b = layout.bounds;
    for (int frame = 0; frame < layout.frames && y < layout.height; ++frame) {
        const pf::SvgRenderer drawing(source.texts[static_cast<std::size_t>(frame)], source.file);
        pf::Matrix scale = pf::Matrix::scaling(layout.scale, layout.scale);
        if (source.filters.empty()) {
            drawing.render(bitmap, scale.concatenated(pf::Matrix::translation(-b.x, y - b.y)), UIParser::DRAW_QUALITY);
        } else {
            pf::Bitmap picture(layout.width, pixelsFor(b.height));
            drawing.render(picture, scale.concatenated(pf::Matrix::translation(-b.x, -b.y)), UIParser::DRAW_QUALITY);
            source.filters.applyTo(picture, layout.scale);
            place(picture, bitmap, static_cast<int>(std::lround(y)));
        }
        y += b.height + UIParser::MARGIN;
    }
    if (bitmap.isTransparent()) {
        return {};
    }
    return bitmap;
}

/// A strip measured and drawn, on whichever thread.
struct Strip {
    StripLayout layout;
    pf::Bitmap bitmap;
};

Strip draw(const StripSource& source)
{
    Strip strip;
    strip.layout = measure(source);
    strip.bitmap = paint(source, strip.layout);
    return strip;
}

pf::Bitmap transparentPixel()
{
    return pf::Bitmap(1, 1);
}

/// A strip that the workers draw ahead of need, while the layout that holds it is built.
struct PendingStrip {
    bool wholePicture = true;
    bool hd = true;
    std::shared_ptr<Strip> strip;
    std::shared_ptr<pf::Workers::Job> job;
};

std::map<std::string, PendingStrip, std::less<>>& pending()
{
    static std::map<std::string, PendingStrip, std::less<>> all;
    return all;
}

int& buildDepth()
{
    static int depth = 0;
    return depth;
}

/// The strip of a symbol: the one the workers drew for it, or one drawn now.
Strip stripOf(pf::VectorSymbol& symbol, bool wholePicture, const std::string& key)
{
    if (auto found = pending().find(key); found != pending().end()) {
        PendingStrip ahead = std::move(found->second);
        pending().erase(found);
        if (ahead.wholePicture == wholePicture && ahead.hd == Dim::HD) {
            ahead.job->wait();
            return std::move(*ahead.strip);
        }
    }
    return draw(sourceOf(symbol, wholePicture, key));
}

/// Hands the strips of the symbol and of the parts that its build will parse, theirs and so on, to the workers;
/// what is cached or handed over already is left alone.
void drawAhead(const std::shared_ptr<pf::VectorSymbol>& symbol, bool wholePicture)
{
    std::string key = UIParser::keyOf(*symbol);
    if (UIParser::objects().contains(key) || pending().contains(key)) {
        return;
    }
    std::shared_ptr<StripSource> source;
    try {
        source = std::make_shared<StripSource>(sourceOf(*symbol, wholePicture, key));
    } catch (const std::exception&) {
        // A broken drawing reports itself where it is built, if it is.
        return;
    }
    auto strip = std::make_shared<Strip>();
    PendingStrip ahead{wholePicture, Dim::HD, strip, pf::Workers::submit([source, strip] { *strip = draw(*source); })};
    pending().emplace(std::move(key), std::move(ahead));
    if (wholePicture) {
        return;
    }
    for (const pf::VectorPart& part : symbol->parts()) {
        if (std::shared_ptr<pf::VectorSymbol> inner = part.symbol(); inner && UIParser::buildsRecord(part)) {
            drawAhead(inner, !inner->isClip());
        }
    }
}

} // namespace

UIParser::Building::Building()
{
    ++buildDepth();
}

UIParser::Building::~Building()
{
    // What was drawn ahead for parts that the build did not make is not kept.
    if (--buildDepth() == 0) {
        for (auto& [key, ahead] : pending()) {
            ahead.job->cancel();
        }
        pending().clear();
    }
}

const std::vector<double> UIParser::pow2Array = {1008, 504, 252, 126, 63};

const std::vector<std::string> UIParser::pow2Exclusions = {
    "add5movesMobile",
    "ui.flash.btnSettings",
    "ui.flash.ProgressAva",
    "BoosterDeclineBtnPortr",
    "BoosterDeclineBtnLands",
    "BoosterAcceptBtnPortr",
    "BoosterAcceptBtnLands",
    "ui.flash.MobileScrollH",
    "ui.flash.MobileScrollW",
    "assets.GUI_mob.BoosterDeclineBtnPortr",
    "assets.GUI_mob.BoosterAcceptBtnPortr",
    "assets.GUI_mob.BoosterAcceptBtnLands",
    "assets.GUI_mob.BoosterDeclineBtnLands",
    "assets.GUI_mob.arrowHelper",
    "assets.GUI_mob::arrowHelper",
};

std::map<std::string, LayoutRecordRef, std::less<>>& UIParser::objects()
{
    static std::map<std::string, LayoutRecordRef, std::less<>> cache;
    return cache;
}

std::string UIParser::keyOf(const pf::VectorSymbol& symbol)
{
    if (!isGenericClass(symbol.className())) {
        return symbol.className();
    }
    // Drawings without a class of their own are told apart by the element they draw, so that two different ones
    // never show each other's picture.
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(symbol.element().internal_object()));
    return symbol.className() + "@" + symbol.document()->path().filename().string() + "#" + address;
}

std::string UIParser::keyOf(const pf::VectorPart& part)
{
    std::shared_ptr<pf::VectorSymbol> symbol = part.symbol();
    return symbol ? keyOf(*symbol) : part.className();
}

std::string UIParser::qualifiedName(std::string_view className)
{
    AssetClass found = Res::get(className);
    return found.document->findClass(found.name).attribute("data-class").as_string();
}

LayoutRecordRef UIParser::parse(std::string_view className)
{
    AssetClass found = Res::get(className);
    auto symbol = std::make_shared<pf::VectorSymbol>(found.document, found.document->findClass(found.name));
    // The strips of its parts are drawn on the workers while its own is drawn and its parts are built.
    drawAhead(symbol, !symbol->isClip());
    return parse(symbol);
}

LayoutRecordRef UIParser::parse(const std::shared_ptr<pf::VectorSymbol>& symbol)
{
    return parseSymbol(symbol, !symbol->isClip());
}

LayoutRecordRef UIParser::parseDisplayObject(const std::shared_ptr<pf::VectorSymbol>& symbol)
{
    return parseSymbol(symbol, true);
}

pf::Bitmap UIParser::restoreBitmap(const std::shared_ptr<pf::VectorSymbol>& symbol, bool wholePicture)
{
    pf::Bitmap bitmap = draw(sourceOf(*symbol, wholePicture, keyOf(*symbol))).bitmap;
    return bitmap.empty() ? transparentPixel() : bitmap;
}

LayoutRecordRef UIParser::parseSymbol(const std::shared_ptr<pf::VectorSymbol>& symbol, bool wholePicture)
{
    std::string key = keyOf(*symbol);
    if (auto found = objects().find(key); found != objects().end()) {
        ++found->second->count;
        return found->second;
    }
    symbol->gotoFrame(1);
    auto record = std::make_shared<LayoutRecord>();
    record->cls = key;
    record->isClip = !wholePicture;
    if (!wholePicture) {
        record->children = symbol->parts();
    }

    Strip strip = stripOf(*symbol, wholePicture, key);
    const StripLayout& layout = strip.layout;
    const pf::Bitmap& bitmap = strip.bitmap;
    pf::Ref<pf::Texture> texture;
    if (bitmap.empty()) {
        texture = pf::Texture::fromBitmap(transparentPixel(), 1);
        record->atlas = pf::make<pf::TextureAtlas>(texture);
        record->atlas->addRegion(FIRST_REGION, {0, 0, 1, 1});
        record->labels = {FIRST_REGION};
        record->scale = 1;
    } else {
        const double s = layout.scale;
        const pf::Rectangle& b = layout.bounds;
        texture = pf::Texture::fromBitmap(bitmap, s);
        record->atlas = pf::make<pf::TextureAtlas>(texture);
        double y = 0;
        for (int frame = 1; frame <= layout.frames; ++frame) {
            std::string name = regionName(*symbol, frame);
            record->atlas->addRegion(name, {0, y / s, b.width / s, b.height / s});
            record->labels.push_back(name);
            y += b.height + MARGIN;
        }
        record->position = {b.x / s, b.y / s};
        record->scale = s;
    }
    // After a lost context the same instance is drawn again at the same place and scale.
    texture->setRestoreAction([symbol, wholePicture, layout, key](pf::Texture& root) {
        pf::Bitmap fresh = paint(sourceOf(*symbol, wholePicture, key), layout);
        root.uploadBitmap(fresh.empty() ? transparentPixel() : fresh);
    });
    record->texture = record->atlas->getTexture(record->labels.front());
    objects()[key] = record;
    return record;
}

void UIParser::del(std::string_view key, bool force)
{
    auto found = objects().find(key);
    if (found == objects().end()) {
        return;
    }
    LayoutRecordRef record = found->second;
    record->count = std::max(0, record->count - 1);
    if (!force && record->count > 0) {
        return;
    }
    if (record->atlas) {
        record->atlas->texture()->setRestoreAction(nullptr);
        record->atlas->dispose();
    }
    record->children.clear();
    record->texture.reset();
    objects().erase(found);
}

void UIParser::del(const pf::VectorPart& part, bool force)
{
    del(keyOf(part), force);
}

void UIParser::clean()
{
    while (!objects().empty()) {
        del(objects().begin()->first, true);
    }
}

void UIParser::traceAll()
{
    for (const auto& [key, record] : objects()) {
        Log::add(key, "count = " + std::to_string(record->count));
    }
}

double UIParser::fitToPow2(double width, double height, std::string_view className)
{
    if (std::find(pow2Exclusions.begin(), pow2Exclusions.end(), className) != pow2Exclusions.end()) {
        return 1;
    }
    auto factorOf = [](double side) {
        for (double size : pow2Array) {
            double rest = std::fmod(side, size);
            if (rest != side) {
                return rest < size / FIT ? size / side : 1.0;
            }
        }
        return 1.0;
    };
    return std::min(factorOf(width), factorOf(height));
}

double UIParser::getFilterRadius(const pf::VectorSymbol& symbol, int depth)
{
    return symbol.filterMargin(depth);
}

void UIParser::fitIn(const pf::Ref<pf::DisplayObject>& picture, pf::DisplayObjectContainer& box)
{
    double w = std::trunc(box.width());
    double h = std::trunc(box.height());
    double pictureWidth = picture->width();
    double pictureHeight = picture->height();
    if (pictureWidth > 0 && pictureHeight > 0) {
        double factor = std::max(w / pictureWidth, h / pictureHeight);
        picture->setScaleX(factor);
        picture->setScaleY(factor);
        picture->setX((w - picture->width()) / 2 + picture->pivotX());
        picture->setY((h - picture->height()) / 2 + picture->pivotY());
    }
    box.addChild(picture);
}

void UIParser::scaleTextField(const pf::Ref<pf::TextField>& textField)
{
    pf::Juggler& juggler = pf::Juggler::main();
    if (juggler.containsTweens(textField.get())) {
        return;
    }
    if (textField->pivotX() == 0) {
        double halfWidth = textField->boxWidth() / 2;
        double halfHeight = textField->boxHeight() / 2;
        textField->setPivotX(halfWidth);
        textField->setPivotY(halfHeight);
        textField->setPosition(textField->x() + halfWidth, textField->y() + halfHeight);
    }
    auto pulse = pf::make<pf::Tween>(textField, TEXT_FIELD_SCALE_TIME, pf::Transitions::EASE_IN);
    pulse->animate("scaleX", textField->scaleX() * TEXT_PULSE_SCALE);
    pulse->animate("scaleY", textField->scaleY() * TEXT_PULSE_SCALE);
    pulse->setRepeatCount(2);
    pulse->setReverse(true);
    pulse->setRepeatDelay(TEXT_PULSE_PAUSE);
    juggler.add(pulse);
}

void UIParser::scaleFilters(pf::DisplayObject& object, double factor)
{
    if (auto* text = dynamic_cast<pf::TextField*>(&object); text != nullptr && text->glow()) {
        pf::TextStyle::Glow glow = *text->glow();
        glow.blur *= factor;
        glow.alpha = 1;
        text->setGlow(glow);
        // The glow is all that is kept of the object's filters.
        text->setShadow(std::nullopt);
    }
    if (auto* container = dynamic_cast<pf::DisplayObjectContainer*>(&object)) {
        for (const pf::Ref<pf::DisplayObject>& child : container->children()) {
            scaleFilters(*child, factor);
        }
    }
}

} // namespace hd
