/*
 * Works out what one element of an SVG layout shows on its current frame and keeps the answer by
 * frame number. Queries for parts, background and bounds go through frameData(), which on first
 * need walks the element's children with collect() and turns the named ones into parts with
 * makePart(). Bounds and filter reach build on those parts, and ink is measured from the frame
 * written out as SVG text. gotoFrame() just moves the frame number, so it has to be called before
 * the questions about that frame. The caches are filled from const methods, so two threads must
 * not query one symbol at once.
 */
#include "platform/vector/VectorSymbol.h"

#include "platform/vector/SvgAnimation.h"
#include "platform/vector/SvgDocument.h"
#include "platform/vector/SvgRenderer.h"
#include "platform/vector/SvgStyle.h"
#include "platform/vector/SvgTransform.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <unordered_set>

namespace pf {

namespace {

// Symbols and parts hand the depth to each other: filterMargin(0) asks its parts at depth 1, their
// symbols ask theirs at depth 2, and there the descent ends. VectorPart.cpp tests against its own
// constant of this name, so the two are to be changed together.
constexpr int FILTER_DEPTH = 2;
constexpr double DEFAULT_FONT_SIZE = 16;
// Numeric weights from here up count as bold: "700" does, "500" does not.
constexpr int BOLD_WEIGHT = 600;
constexpr std::string_view TEXT_FIELD_CLASS = "TextField";

/// Elements that draw nothing where they stand.
const std::unordered_set<std::string_view> NOT_DRAWN = {
    "defs",    "metadata", "title",  "desc", "style",  "script",         "symbol",         "clipPath", "mask",
    "pattern", "marker",   "filter", "font", "cursor", "linearGradient", "radialGradient", "view",
};

/// Elements that paint where they stand. Anything else, editors' own elements included, is no art.
const std::unordered_set<std::string_view> PAINTING = {
    "rect", "circle", "ellipse", "line", "polyline", "polygon", "path", "text", "image", "use", "svg", "foreignObject",
};

/// Elements that only hold others: the parts inside them still belong to the symbol.
const std::unordered_set<std::string_view> GROUPS = {"g", "a", "switch"};

// Wider than GROUPS: these make isClip() true and a named part a Group, but an unnamed <use> or
// <svg> is not searched for parts, as collect() takes it for art.
const std::unordered_set<std::string_view> CLIPS = {"g", "svg", "symbol", "use", "a", "switch"};

// Stops at the first place where nextNumber fails, so what follows it is dropped without an error.
std::vector<double> numbersOf(std::string_view text)
{
    std::vector<double> numbers;
    std::size_t pos = 0;
    double value = 0;
    while (SvgTransform::nextNumber(text, pos, value)) {
        numbers.push_back(value);
    }
    return numbers;
}

// Exactly four numbers make a rectangle: "0 0 100 50" does, while three, five or a missing
// attribute give none, and the caller decides whether that is an error.
std::optional<Rectangle> rectangleOf(pugi::xml_node element, const char* attribute)
{
    std::vector<double> numbers = numbersOf(element.attribute(attribute).as_string());
    if (numbers.size() != 4) {
        return std::nullopt;
    }
    return Rectangle{numbers[0], numbers[1], numbers[2], numbers[3]};
}

// Looks at the element's own style alone; collect() carries the state of the groups above it, so a
// child cannot show itself again inside a hidden group.
bool isShown(pugi::xml_node element)
{
    return SvgStyle::own(element, "display").value_or("") != "none" &&
           SvgStyle::own(element, "visibility").value_or("") != "hidden";
}

// The declared opacity is clamped before the keyframes' fade multiplies it: "1.5" counts as 1, and
// 0.5 under a fade of 0.5 gives 0.25.
double opacityOf(pugi::xml_node element, int frame)
{
    double opacity = SvgTransform::parseLength(SvgStyle::own(element, "opacity").value_or("1"), 1);
    return std::clamp(opacity, 0.0, 1.0) * SvgAnimation::fadeAt(element, frame);
}

/// From the element's coordinates to its parent's on a frame: keyframes after its own transform, and for a <use> the
/// x/y and the own transform of what it draws before it.
Matrix placement(const SvgDocument& document, pugi::xml_node element, int frame)
{
    Matrix matrix;
    if (std::string_view(element.name()) == "use") {
        if (pugi::xml_node drawn = document.referenced(element)) {
            matrix = SvgTransform::parse(drawn.attribute("transform").as_string());
        }
        // In a.concatenated(b) a is applied first. A <use> with x="10" and transform="scale(2)"
        // therefore puts its origin at 20 in the parent, not at 10.
        matrix = matrix.concatenated(
            Matrix::translation(element.attribute("x").as_double(0), element.attribute("y").as_double(0)));
    }
    return matrix.concatenated(SvgTransform::parse(element.attribute("transform").as_string()))
        .concatenated(SvgAnimation::keyedTransform(element, frame));
}

// Goes down into nested elements in document order, so words split over several <tspan> come out
// joined, with nothing added or trimmed between them.
std::string textContent(pugi::xml_node element)
{
    std::string text;
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            text += child.value();
        } else if (child.type() == pugi::node_element) {
            text += textContent(child);
        }
    }
    return text;
}

/// The first family of a font-family list, without quotes.
std::string firstFamily(std::string_view list)
{
    // Without a comma find() gives npos and substr() takes the whole list. A list such as 'Open
    // Sans', Arial yields Open Sans.
    std::string_view family = list.substr(0, list.find(','));
    while (!family.empty() && (family.front() == ' ' || family.front() == '\'' || family.front() == '"')) {
        family.remove_prefix(1);
    }
    while (!family.empty() && (family.back() == ' ' || family.back() == '\'' || family.back() == '"')) {
        family.remove_suffix(1);
    }
    return std::string(family);
}

bool isBold(std::string_view weight)
{
    if (weight == "bold" || weight == "bolder") {
        return true;
    }
    return SvgTransform::parseLength(weight, 400) >= BOLD_WEIGHT;
}

// Style values are looked up with inheritance, since a layout may set the font or colour on a
// group around the text. Text, box and filters come from the element itself.
VectorTextField textFieldOf(pugi::xml_node element, const VectorFilters& filters)
{
    VectorTextField field;
    field.text = textContent(element);
    field.box = rectangleOf(element, "data-box").value_or(Rectangle{});
    TextStyle& style = field.style;
    if (auto family = SvgStyle::inherited(element, "font-family")) {
        style.font = firstFamily(*family);
    }
    style.size = SvgTransform::parseLength(SvgStyle::inherited(element, "font-size").value_or(""), DEFAULT_FONT_SIZE);
    style.bold = isBold(SvgStyle::inherited(element, "font-weight").value_or(""));
    style.color = SvgStyle::parseColor(SvgStyle::inherited(element, "fill").value_or("")).value_or(0x000000);
    std::string anchor = SvgStyle::inherited(element, "text-anchor").value_or("start");
    style.align = anchor == "middle" ? TextStyle::Align::Center
                  : anchor == "end"  ? TextStyle::Align::Right
                                     : TextStyle::Align::Left;
    // Indexed by the numeric value of Align, so that enum has to number Left, Center and Right as
    // 0, 1 and 2.
    static constexpr std::string_view ANCHORED[] = {"left", "center", "right"};
    // The format's `text-align` wins over `text-anchor`. Its name is kept as written while the
    // style knows three cases: "justify" stays "justify" in the field but is drawn as Left.
    if (std::optional<std::string> format = SvgStyle::inherited(element, "text-align")) {
        field.alignment = *format;
        style.align = *format == "center"  ? TextStyle::Align::Center
                      : *format == "right" ? TextStyle::Align::Right
                                           : TextStyle::Align::Left;
    } else {
        field.alignment = ANCHORED[static_cast<int>(style.align)];
    }
    std::string valign = SvgStyle::inherited(element, "data-valign").value_or("");
    style.valign = valign == "top"      ? TextStyle::VAlign::Top
                   : valign == "bottom" ? TextStyle::VAlign::Bottom
                                        : TextStyle::VAlign::Center;
    // Without a readable stroke colour both outline values keep their defaults, even if a stroke
    // width is given.
    if (auto stroke = SvgStyle::parseColor(SvgStyle::inherited(element, "stroke").value_or(""))) {
        style.strokeColor = stroke;
        style.strokeWidth = SvgTransform::parseLength(SvgStyle::inherited(element, "stroke-width").value_or(""), 1);
    }
    style.glow = filters.glow;
    style.shadow = filters.shadow;
    return field;
}

// VectorFilters knows nothing of the file, so its error is rethrown as an SvgError that says where
// the element stands.
VectorFilters filtersOf(const SvgDocument& document, pugi::xml_node element)
{
    try {
        return VectorFilters::of(element);
    } catch (const std::invalid_argument& error) {
        throw SvgError(document.where(element) + ": " + SvgDocument::describe(element) + ": " + error.what());
    }
}

} // namespace

// The body reads _document, as the parameter has been moved from by then. The nodes are bare
// handles into the document's tree, and the shared pointer is what keeps that tree alive.
VectorSymbol::VectorSymbol(std::shared_ptr<const SvgDocument> document, pugi::xml_node element)
    : _document(std::move(document)), _element(element)
{
    std::string_view tag = element.name();
    _isClip = CLIPS.contains(tag);
    if (pugi::xml_attribute cls = element.attribute("data-class")) {
        _className = cls.as_string();
    } else {
        _className = _isClip ? GENERIC_CLASS : tag == "image" ? BITMAP_CLASS : SHAPE_CLASS;
    }
    _baseClass = element.attribute("data-base").as_string();
    _frameCount = _document->frameCount(element, true);
    std::istringstream labels(element.attribute("data-labels").as_string());
    for (std::string item; labels >> item;) {
        // "2:" is refused here for its empty name. ":ok" gets past this test but is refused below,
        // where atoi turns the empty number into 0.
        std::size_t colon = item.find(':');
        if (colon == std::string::npos || colon + 1 == item.size()) {
            throw SvgError(_document->where(element) + ": " + SvgDocument::describe(element) + ": label \"" + item +
                           "\" is not frame:name");
        }
        int frame = std::atoi(item.substr(0, colon).c_str());
        if (frame < 1) {
            throw SvgError(_document->where(element) + ": " + SvgDocument::describe(element) + ": label \"" + item +
                           "\" is not frame:name");
        }
        // The name is all that follows the first colon, so it may hold colons itself. When a frame
        // is labelled twice, the later label replaces the earlier.
        _labels[frame] = item.substr(colon + 1);
    }
    _declaredBounds = rectangleOf(element, "data-bounds");
    _filters = filtersOf(*_document, element);
}

void VectorSymbol::gotoFrame(int frame)
{
    // std::clamp needs a low bound not above the high one, so _frameCount must be at least 1.
    _frame = std::clamp(frame, 1, _frameCount);
}

std::optional<std::string> VectorSymbol::label(int frame) const
{
    auto found = _labels.find(frame);
    return found == _labels.end() ? std::nullopt : std::optional<std::string>(found->second);
}

int VectorSymbol::frameOfLabel(std::string_view label) const
{
    // The map is ordered by frame, so a label used twice answers with its lowest frame.
    for (const auto& [frame, name] : _labels) {
        if (name == label) {
            return frame;
        }
    }
    return 0;
}

// Builds a frame's data once. std::map does not move its elements, so references handed out by
// parts() or part() stay valid when later frames are added.
VectorSymbol::Frame& VectorSymbol::frameData() const
{
    auto found = _frames.find(_frame);
    if (found != _frames.end()) {
        return found->second;
    }
    Frame& frame = _frames[_frame];
    pugi::xml_node content = _element;
    Matrix toSymbol;
    if (std::string_view(_element.name()) == "use") {
        // A class that is a use of another drawing has that drawing's art and parts.
        content = _document->referenced(_element);
        // The referenced drawing's own transform belongs to the art and is kept. The x, y and
        // transform of the <use> place the symbol in its parent and are left out.
        toSymbol = SvgTransform::parse(content.attribute("transform").as_string());
    }
    // Starts out visible and at full opacity: the symbol's own display and opacity do not reach
    // its parts.
    collect(frame, content, toSymbol, true, 1);
    return frame;
}

// Walks depth first in document order, which gives the parts their display order. A named element
// ends the descent, because whatever is inside it belongs to that part.
void VectorSymbol::collect(Frame& frame, pugi::xml_node node, const Matrix& toSymbol, bool visible, double alpha) const
{
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        std::string_view tag = child.name();
        if (child.type() != pugi::node_element || NOT_DRAWN.contains(tag) ||
            !SvgAnimation::showsOnFrame(child, _frame)) {
            continue;
        }
        // Hidden named elements are still listed, marked as not visible, so that code can find
        // them by name; hidden unnamed art does not count as background.
        bool childVisible = visible && isShown(child);
        double childAlpha = alpha * opacityOf(child, _frame);
        if (child.attribute("data-name")) {
            frame.parts.push_back(makePart(child, toSymbol, childVisible, childAlpha));
        } else if (GROUPS.contains(tag)) {
            collect(frame, child, placement(*_document, child, _frame).concatenated(toSymbol), childVisible,
                    childAlpha);
        } else if (childVisible && PAINTING.contains(tag)) {
            frame.background = true;
        }
    }
}

VectorPart VectorSymbol::makePart(pugi::xml_node node, const Matrix& toSymbol, bool visible, double alpha) const
{
    VectorPart part;
    part._document = _document;
    part._element = node;
    part._drawn = node;
    part._name = node.attribute("data-name").as_string();
    part._visible = visible;
    part._alpha = alpha;
    part._filters = filtersOf(*_document, node);
    std::string_view tag = node.name();
    std::string_view declared = node.attribute("data-class").as_string();
    Matrix local = placement(*_document, node, _frame);
    if (tag == "text") {
        part._kind = VectorPart::Kind::TextField;
        part._className = declared.empty() ? TEXT_FIELD_CLASS : declared;
        // Checked before textFieldOf(), which would quietly use an empty box instead.
        if (!rectangleOf(node, "data-box")) {
            throw SvgError(_document->where(node) + ": " + SvgDocument::describe(node) +
                           ": a text field needs data-box=\"x y width height\"");
        }
        part._textField = textFieldOf(node, part._filters);
        const Rectangle& box = part._textField->box;
        // Moves the origin to the box's corner. With data-box="10 20 200 40" the matrix gains a
        // shift by 10, 20 and the local box becomes 0, 0, 200, 40.
        local = Matrix::translation(box.x, box.y).concatenated(local);
        part._box = Rectangle{0, 0, box.width, box.height};
    } else if (tag == "rect") {
        part._kind = VectorPart::Kind::PlaceHolder;
        part._className = declared.empty() ? PLACEHOLDER_CLASS : declared;
        local =
            Matrix::translation(node.attribute("x").as_double(0), node.attribute("y").as_double(0)).concatenated(local);
        part._box = Rectangle{0, 0, node.attribute("width").as_double(0), node.attribute("height").as_double(0)};
    } else if (tag == "use") {
        part._kind = VectorPart::Kind::Symbol;
        part._drawn = _document->referenced(node);
        std::string_view drawnClass = part._drawn.attribute("data-class").as_string();
        // The class named on the <use> wins, then that of the drawing it refers to, then the
        // generic one.
        part._className = !declared.empty() ? declared : !drawnClass.empty() ? drawnClass : GENERIC_CLASS;
        part._baseClass = part._drawn.attribute("data-base").as_string();
        // The drawing's filters stand in only when the <use> has none, so the two sets are never
        // added up.
        if (part._filters.empty()) {
            part._filters = filtersOf(*_document, part._drawn);
        }
    } else {
        bool clip = CLIPS.contains(tag);
        part._kind = clip ? VectorPart::Kind::Group : VectorPart::Kind::Shape;
        part._className = !declared.empty() ? std::string(declared)
                          : clip            ? std::string(GENERIC_CLASS)
                          : tag == "image"  ? std::string(BITMAP_CLASS)
                                            : std::string(SHAPE_CLASS);
        part._baseClass = node.attribute("data-base").as_string();
    }
    part._matrix = local.concatenated(toSymbol);
    return part;
}

const std::vector<VectorPart>& VectorSymbol::parts() const
{
    return frameData().parts;
}

const VectorPart* VectorSymbol::part(std::string_view name) const
{
    for (const VectorPart& candidate : parts()) {
        if (candidate.name() == name) {
            return &candidate;
        }
    }
    return nullptr;
}

bool VectorSymbol::hasBackground() const
{
    return frameData().background;
}

// Declared bounds hold for every frame, with or without parts. Otherwise each frame keeps two
// results, slot 0 for the art alone and slot 1 with parts.
Rectangle VectorSymbol::bounds(bool withParts) const
{
    if (_declaredBounds) {
        return *_declaredBounds;
    }
    Frame& frame = frameData();
    int slot = withParts ? 1 : 0;
    if (!frame.measured[slot]) {
        frame.ink[slot] = boundsSource(withParts).completed(_document->inkBounds(frameSvg(withParts)));
        // Kept apart from the ink because "nothing drawn" is an answer too: without the flag an
        // empty frame would be measured on every call.
        frame.measured[slot] = true;
    }
    return frame.ink[slot].value_or(Rectangle{});
}

VectorSymbol::BoundsSource VectorSymbol::boundsSource(bool withParts) const
{
    BoundsSource source;
    source.withParts = withParts;
    if (_declaredBounds) {
        source.known = *_declaredBounds;
        return source;
    }
    const Frame& frame = frameData();
    const int slot = withParts ? 1 : 0;
    if (frame.measured[slot]) {
        source.known = frame.ink[slot].value_or(Rectangle{});
        return source;
    }
    if (withParts) {
        for (const VectorPart& part : frame.parts) {
            if (part.visible()) {
                // For a part without a box of its own this asks its symbol for bounds(true), which
                // may measure ink at once, even though this symbol's ink is left to the caller.
                source.parts.push_back(part.bounds());
            }
        }
    }
    return source;
}

std::optional<Rectangle> VectorSymbol::BoundsSource::completed(std::optional<Rectangle> ink) const
{
    if (!withParts) {
        return ink;
    }
    // Boxes that draw nothing, as placeholders and empty text fields, still take room.
    Rectangle all = ink.value_or(Rectangle{});
    // Ink 0, 0, 100, 50 and a part's box 90, 0, 60, 50 together give 0, 0, 150, 50.
    for (const Rectangle& part : parts) {
        all = all.united(part);
    }
    return all.isEmpty() ? std::nullopt : std::optional<Rectangle>(all);
}

double VectorSymbol::filterMargin(int depth) const
{
    return _filters.margin() + partsFilterMargin(depth);
}

double VectorSymbol::partsFilterMargin(int depth) const
{
    if (depth >= FILTER_DEPTH) {
        return 0;
    }
    double total = 0;
    // The whole picture is measured only when a part's filters reach out: that takes drawing it once.
    std::optional<Rectangle> own;
    for (const VectorPart& part : parts()) {
        if (!part.visible()) {
            continue;
        }
        // Cut to whole units: a reach of 3.7 counts as 3, and one of 0.9 as nothing.
        double margin = std::trunc(part.filterMargin(depth + 1));
        if (margin <= 0) {
            continue;
        }
        if (!own) {
            own = bounds(true);
        }
        // A part counts only if its box, grown by its margin, leaves the picture. In a picture of
        // 0, 0, 100, 100 with a margin of 8, a part at 40, 40, 20, 20 adds nothing and one at 90,
        // 90, 10, 10 adds 8. Margins of several such parts are summed.
        if (!own->containsRect(part.bounds().inflated(margin, margin))) {
            total += margin;
        }
    }
    return total;
}

// Named elements are hidden through the options and the document stays unchanged. With parts, only
// placeholders are left out.
std::string VectorSymbol::frameSvg(bool withParts) const
{
    SvgFrameOptions options;
    for (const VectorPart& part : parts()) {
        if (!withParts || part.kind() == VectorPart::Kind::PlaceHolder) {
            options.hidden.push_back(part.element());
        }
    }
    return _document->frameSvg(_element, _frame, options);
}

// Writes the SVG and builds a renderer anew on each call, so a caller that draws the same frame
// often should keep the bitmap.
void VectorSymbol::render(Bitmap& target, const Matrix& matrix, bool withParts, DrawQuality quality) const
{
    SvgRenderer(frameSvg(withParts), _document->path().string()).render(target, matrix, quality);
}

} // namespace pf
