/*
 * Reads a folder's SVG files into standalone frame texts and font patterns, then draws those at
 * any scale asked for. The constructor fills the lists of frames, fonts, clips, names and sources
 * and ends by checking the names; the later methods are const and only read these lists, so that
 * parallel drawing needs no lock. Baking draws everything for each resolution, passes the drawings
 * to an AtlasBuilder and then writes the font descriptors beside the atlas. The contact sheet uses
 * the same drawing methods at scale 1, filtered by a name prefix.
 */
#include "tools/bake/AtlasBaker.h"

#include "platform/vector/SvgDocument.h"
#include "platform/vector/SvgDocumentCache.h"
#include "platform/vector/SvgError.h"
#include "platform/vector/SvgRenderer.h"
#include "platform/vector/SvgTransform.h"
#include "platform/vector/TextRaster.h"
#include "tools/bake/AtlasBuilder.h"
#include "tools/bake/BakeError.h"
#include "tools/bake/BitmapFontBuilder.h"
#include "tools/bake/ParallelFor.h"
#include "tools/bake/SheetPreview.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace bake {

namespace {

/// Below this a coordinate counts as whole, so that 40 x 0.5 design units are 20 pixels and not 21.
constexpr double PIXEL_EPSILON = 1e-6;
/// SVG's size of text that names none.
constexpr double DEFAULT_FONT_SIZE = 16;
/// The lightest numeric font-weight drawn with the bold face.
constexpr int BOLD_WEIGHT = 600;

int pixelsFor(double length)
{
    return std::max(1, static_cast<int>(std::ceil(length - PIXEL_EPSILON)));
}

// Frame 7 of "run" becomes "run0007". The leading zeros make the order by name the order of the
// frames, and readPicture keeps the number within FRAME_DIGITS digits, so the buffer is large
// enough.
std::string frameName(const std::string& clip, int frame)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%0*d", AtlasBaker::FRAME_DIGITS, frame);
    return clip + digits;
}

/// Four numbers "x y width height", as data-bounds and viewBox give them.
std::optional<pf::Rectangle> parseBox(std::string_view text)
{
    double values[4];
    std::size_t pos = 0;
    for (double& value : values) {
        if (!pf::SvgTransform::nextNumber(text, pos, value)) {
            return std::nullopt;
        }
    }
    pf::Rectangle box{values[0], values[1], values[2], values[3]};
    // A box without area is refused like a malformed one, so callers have a single case to handle.
    // Text after the fourth number is not looked at.
    return box.isEmpty() ? std::nullopt : std::optional(box);
}

/// The box of whole design units around the ink of all the frames.
pf::Rectangle inkOfFrames(const std::vector<std::string>& frames, const std::string& source)
{
    pf::Rectangle ink;
    for (const std::string& svg : frames) {
        if (std::optional<pf::Rectangle> frameInk = pf::SvgRenderer(svg, source).inkBounds()) {
            ink = ink.united(*frameInk);
        }
    }
    // Rounds outward so that no ink is cut off: ink from 1.2 to 8.5 gives a left edge of 1 and a
    // width of 9 - 1 = 8.
    double left = std::floor(ink.x);
    double top = std::floor(ink.y);
    return {left, top, std::ceil(ink.right()) - left, std::ceil(ink.bottom()) - top};
}

/// The characters of a UTF-8 text, each as its own UTF-8 text; nothing when the text is not UTF-8.
std::optional<std::vector<std::string>> splitCharacters(std::string_view text)
{
    std::vector<std::string> characters;
    for (std::size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        // The high bits of the first byte tell the length: 0xC3 shifted right by 5 is 6, so two
        // bytes. A length of 0 marks a byte that cannot begin a character.
        std::size_t length = lead < 0x80           ? 1
                             : (lead >> 5) == 0x6  ? 2
                             : (lead >> 4) == 0xe  ? 3
                             : (lead >> 3) == 0x1e ? 4
                                                   : 0;
        if (length == 0 || i + length > text.size()) {
            return std::nullopt;
        }
        // Each following byte must have the form 10xxxxxx; the check above has made sure that
        // these bytes lie within the text.
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2) {
                return std::nullopt;
            }
        }
        characters.emplace_back(text.substr(i, length));
        i += length;
    }
    return characters;
}

// Expects exactly one character as splitCharacters cuts them, since the byte count alone picks the
// formula. For C3 A9 that is (0x03 << 6) | 0x29 = 0xE9.
char32_t codePoint(std::string_view utf8)
{
    // Goes through unsigned char first, because where char is signed a byte from 0x80 up would
    // otherwise widen to a huge value.
    auto byte = [&utf8](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(utf8[i])); };
    switch (utf8.size()) {
    case 1:
        return byte(0);
    case 2:
        return ((byte(0) & 0x1f) << 6) | (byte(1) & 0x3f);
    case 3:
        return ((byte(0) & 0x0f) << 12) | ((byte(1) & 0x3f) << 6) | (byte(2) & 0x3f);
    default:
        return ((byte(0) & 0x07) << 18) | ((byte(1) & 0x3f) << 12) | ((byte(2) & 0x3f) << 6) | (byte(3) & 0x3f);
    }
}

/// An attribute as the element inherits it: its own, or that of the nearest group around it that has one.
std::string inherited(pugi::xml_node element, const char* name, const char* fallback)
{
    // The climb ends at the document node, which is not an element. An attribute that is present
    // but empty counts as found and hides those further out.
    for (pugi::xml_node node = element; node.type() == pugi::node_element; node = node.parent()) {
        if (pugi::xml_attribute attribute = node.attribute(name)) {
            return attribute.value();
        }
    }
    return fallback;
}

/// Whether an SVG font-weight asks for the bold face.
bool isBold(const std::string& weight)
{
    // atoi gives 0 for words such as "normal", so they fall to the regular face; "700" is bold and
    // "500" is not.
    return weight == "bold" || weight == "bolder" || std::atoi(weight.c_str()) >= BOLD_WEIGHT;
}

std::string stripQuotes(std::string family)
{
    std::erase_if(family, [](char c) { return c == '"' || c == '\''; });
    return family;
}

/// The pattern's frame text with every <text> holding just the character.
std::string glyphSvg(const std::string& pattern, const std::string& character)
{
    pugi::xml_document doc;
    doc.load_string(pattern.c_str());
    std::vector<pugi::xml_node> texts;
    for (pugi::xpath_node found : doc.select_nodes("//text")) {
        texts.push_back(found.node());
    }
    // Removing all children also drops nested spans with their attributes, so the character takes
    // the style and position of the <text> itself. Being set as character data, an "&" or "<" is
    // escaped when the document is saved.
    for (pugi::xml_node text : texts) {
        while (text.first_child()) {
            text.remove_child(text.first_child());
        }
        text.append_child(pugi::node_pcdata).set_value(character.c_str());
    }
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}

void writeText(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing before the test flushes the buffer, so a write that fails only at the end, as on a
    // full disk, is noticed too.
    out.close();
    if (!out) {
        throw BakeError("cannot write " + path.string());
    }
}

} // namespace

// One cache serves the whole loop and goes away with the constructor; what later drawing needs has
// been copied into the lists by then.
AtlasBaker::AtlasBaker(ArtFolder folder, int threads) : _folder(std::move(folder)), _threads(threads)
{
    pf::SvgDocumentCache cache;
    for (const std::filesystem::path& file : _folder.files()) {
        try {
            readFile(cache, file);
        } catch (const BakeError&) {
            // These two kinds pass through unchanged. They are caught ahead of std::exception so
            // that the handler below does not put the file name in front of their messages.
            throw;
        } catch (const pf::SvgError&) {
            throw;
        } catch (const std::exception& error) {
            throw BakeError(file.string() + ": " + error.what());
        }
    }
    // Has to wait until all files are read, because a clash can be between any two of them.
    checkNames();
}

// Takes one of three ways: a root with data-font is a font, a file without marked pictures is one
// picture named after its path, and otherwise each marked element is a picture of its own. In the
// last case the file's own name is left out: data-picture="ok" in ui/buttons.svg becomes "ui/ok".
void AtlasBaker::readFile(pf::SvgDocumentCache& cache, const std::filesystem::path& file)
{
    std::shared_ptr<const pf::SvgDocument> document = cache.load(file);
    addSources(*document);
    pugi::xml_node root = document->root();
    if (root.attribute("data-font")) {
        readFont(*document);
        return;
    }
    if (document->pictures().empty()) {
        readPicture(*document, root, _folder.pictureName(file));
        return;
    }
    for (pugi::xml_node picture : document->pictures()) {
        readPicture(*document, picture, _folder.familyPrefix(file) + picture.attribute("data-picture").value());
    }
}

void AtlasBaker::addSources(const pf::SvgDocument& document)
{
    auto add = [this](const std::filesystem::path& file) {
        // Brings the spellings of a path to one form, so that art/../b.svg and b.svg are listed
        // once. The work is on the text alone; symbolic links are not followed.
        std::filesystem::path normal = std::filesystem::absolute(file).lexically_normal();
        if (std::find(_sources.begin(), _sources.end(), normal) == _sources.end()) {
            _sources.push_back(normal);
        }
    };
    add(document.path());
    for (const std::filesystem::path& file : document.dependencies()) {
        add(file);
    }
}

void AtlasBaker::readPicture(const pf::SvgDocument& document, pugi::xml_node element, const std::string& name)
{
    std::string source = document.path().string();
    // A missing data-picture leaves just the family prefix: nothing at the top of the folder, or
    // "ui/" in a subfolder.
    if (name.empty() || name.back() == '/') {
        throw BakeError(source + ": a picture without a name");
    }
    // The attribute's presence decides, not its number: data-frames="1" still makes a clip, whose
    // only frame is called name0001.
    bool clip = static_cast<bool>(element.attribute("data-frames"));
    int count = 1;
    if (clip) {
        count = element.attribute("data-frames").as_int(0);
        // With four digits the range is 1 to 9999. Text that is no number reads as 0 and is
        // refused here as well.
        if (count < 1 || count >= std::pow(10, FRAME_DIGITS)) {
            throw BakeError(source + ": " + name + " has data-frames=\"" + element.attribute("data-frames").value() +
                            "\", not a number of frames");
        }
        _clips.emplace_back(name, source);
    }
    std::vector<std::string> frames;
    for (int frame = 1; frame <= count; ++frame) {
        frames.push_back(document.frameSvg(element, frame));
    }

    // The size comes from data-bounds first, then from the root's viewBox or its width and height,
    // and for an element inside a file from its ink. A malformed data-bounds is an error and does
    // not fall through to the next source.
    std::optional<pf::Rectangle> bounds;
    if (pugi::xml_attribute stated = element.attribute("data-bounds")) {
        bounds = parseBox(stated.value());
        if (!bounds) {
            throw BakeError(source + ": " + name + " has data-bounds=\"" + stated.value() +
                            "\", not x, y, width and height");
        }
    } else if (element == document.root()) {
        bounds = parseBox(element.attribute("viewBox").value());
        if (!bounds && element.attribute("width") && element.attribute("height")) {
            bounds = pf::Rectangle{0, 0, pf::SvgTransform::parseLength(element.attribute("width").value()),
                                   pf::SvgTransform::parseLength(element.attribute("height").value())};
        }
    } else {
        // All frames are measured together, so a clip's frames share one box and keep their places
        // relative to each other.
        bounds = inkOfFrames(frames, source);
    }
    if (!bounds || bounds->isEmpty()) {
        throw BakeError(source + ": " + name + " has no size: give it a viewBox or data-bounds");
    }

    for (int frame = 1; frame <= count; ++frame) {
        std::string frameTitle = clip ? frameName(name, frame) : name;
        // The clip field stays empty for a plain picture; checkNames uses it to tell a clip's own
        // frames from other names.
        _names.push_back({frameTitle, source, clip ? name : std::string()});
        _frames.push_back({frameTitle, std::move(frames[frame - 1]), *bounds, source});
    }
}

void AtlasBaker::readFont(const pf::SvgDocument& document)
{
    std::string source = document.path().string();
    pugi::xml_node root = document.root();
    Font font;
    font.name = root.attribute("data-font").value();
    font.source = source;
    // The name is also the descriptor's file name, beside the atlas's own.
    if (font.name.empty() || font.name.front() == '.' || font.name.find_first_of("/\\") != std::string::npos) {
        throw BakeError(source + ": data-font=\"" + font.name + "\" is not a name for a font");
    }
    // Both descriptors are written as NAME.xml into the same folder, so one would overwrite the
    // other.
    if (font.name == _folder.name()) {
        throw BakeError(source + ": the font " + font.name + " may not be named as its atlas");
    }
    std::optional<std::vector<std::string>> characters = splitCharacters(root.attribute("data-characters").value());
    if (!characters || characters->empty()) {
        throw BakeError(source + ": the font " + font.name + " needs data-characters, in UTF-8");
    }
    // The box's height is the line height, and its y is the line's top as seen from the baseline:
    // with "0 -40 100 50" a line is 50 units high and its baseline lies 40 below the top.
    std::optional<pf::Rectangle> cell = parseBox(root.attribute("viewBox").value());
    if (!cell) {
        throw BakeError(source + ": the font " + font.name + " needs a viewBox: its line, with the baseline at 0");
    }
    pugi::xml_node text = root.select_node(".//text").node();
    if (!text) {
        throw BakeError(source + ": the font " + font.name + " has no <text> to give the characters to");
    }
    font.cell = *cell;
    font.size = pf::SvgTransform::parseLength(inherited(text, "font-size", "16"), DEFAULT_FONT_SIZE);
    // The advances come from the text layout that also draws the game's texts, with the family and weight of the
    // first <text>; they do not depend on the scale.
    pf::TextStyle style;
    style.font = stripQuotes(inherited(text, "font-family", "sans-serif"));
    style.bold = isBold(inherited(text, "font-weight", "normal"));
    style.size = font.size;
    double spacing = pf::SvgTransform::parseLength(root.attribute("data-spacing").value(), 0);
    std::string pattern = document.frameSvg(root, 1);
    // The three lists grow in step, so one index finds a character, its glyph text and its
    // advance. A measured width of 8.5 with data-spacing="-0.5" gives an advance of 8.
    for (const std::string& character : *characters) {
        font.characters.push_back(character);
        font.glyphs.push_back(glyphSvg(pattern, character));
        font.advances.push_back(pf::measureText(character, style, 0).width + spacing);
    }
    // The font takes a single name for its whole sheet, since its characters are not entries of
    // the atlas.
    _names.push_back({font.name, source, std::string()});
    _fonts.push_back(std::move(font));
}

void AtlasBaker::checkNames() const
{
    // Sorts a copy, which puts equal names next to each other, so comparing neighbours finds every
    // duplicate.
    std::vector<NameEntry> sorted = _names;
    std::sort(sorted.begin(), sorted.end(), [](const NameEntry& a, const NameEntry& b) { return a.name < b.name; });
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        if (sorted[i].name == sorted[i - 1].name) {
            throw BakeError(sorted[i].source + ": the name " + sorted[i].name + " is taken already by " +
                            sorted[i - 1].source);
        }
    }
    // With a clip "run", a picture "runner" is refused, and so is one called "run". The clip's own
    // "run0001" passes because its clip field matches.
    for (const auto& [clip, source] : _clips) {
        for (const NameEntry& entry : _names) {
            if (entry.clip != clip && entry.name.starts_with(clip)) {
                throw BakeError(entry.source + ": the name " + entry.name + " begins with " + clip + ", the clip of " +
                                source + ", and would be taken for one of its frames");
            }
        }
    }
}

AtlasBaker::Drawing AtlasBaker::drawFrame(const Frame& frame, double scale) const
{
    // The bitmap may be wider than the scaled box: 41 units at scale 0.5 are 20.5 pixels and get
    // 21.
    pf::Bitmap pixels(pixelsFor(frame.bounds.width * scale), pixelsFor(frame.bounds.height * scale));
    pf::SvgRenderer renderer(frame.svg, frame.source + " (" + frame.name + ")");
    // Scales and then shifts the box's top left corner to pixel 0, 0: with x = 10 and scale 0.5,
    // the left edge falls on 10 x 0.5 - 5 = 0.
    renderer.render(pixels, pf::Matrix{scale, 0, 0, scale, -frame.bounds.x * scale, -frame.bounds.y * scale});
    // The frame size is the exact one in design units, not the rounded bitmap's, so it is the same
    // at every scale.
    return {frame.name, std::move(pixels), frame.bounds.width, frame.bounds.height, true};
}

AtlasBaker::DrawnFont AtlasBaker::drawFont(const Font& font, double scale) const
{
    // The negated y of the cell is the distance from the top of the line down to the baseline.
    BitmapFontBuilder builder(font.name, font.size, font.cell.height, -font.cell.y, scale);
    for (std::size_t i = 0; i < font.characters.size(); ++i) {
        const std::string& character = font.characters[i];
        double advance = font.advances[i];
        pf::SvgRenderer renderer(font.glyphs[i], font.source + " (" + character + ")");
        std::optional<pf::Rectangle> ink = renderer.inkBounds();
        // A character without ink, such as a space, still needs an entry for its advance; an empty
        // bitmap stands for its picture.
        if (!ink) {
            builder.addGlyph(codePoint(character), pf::Bitmap(), 0, 0, advance);
            continue;
        }
        // Drawn over its ink and a pixel more, with the pen where it falls in that drawing.
        int left = static_cast<int>(std::floor(ink->x * scale)) - 1;
        int top = static_cast<int>(std::floor(ink->y * scale)) - 1;
        int right = static_cast<int>(std::ceil(ink->right() * scale)) + 1;
        int bottom = static_cast<int>(std::ceil(ink->bottom() * scale)) + 1;
        pf::Bitmap drawing(right - left, bottom - top);
        renderer.render(drawing, pf::Matrix{scale, 0, 0, scale, double(-left), double(-top)});
        // The pen's place is the origin as seen from the drawing's corner. Ink that begins at y =
        // -30.5 at scale 1 gives top = -32, so the baseline lies 32 pixels down.
        builder.addGlyph(codePoint(character), drawing, -left, -top, advance);
    }
    // The sheet and the descriptor are read only after this step.
    builder.build();
    const pf::Bitmap& sheet = builder.sheet();
    // The sheet goes into the atlas untrimmed, because cutting its edges would shift the glyphs
    // away from the places they had when it was built.
    return {{font.name, sheet, sheet.width() / scale, sheet.height() / scale, false}, builder.descriptor()};
}

std::vector<AtlasBaker::Drawing> AtlasBaker::draw(double scale, std::string_view prefix) const
{
    std::vector<const Frame*> frames;
    for (const Frame& frame : _frames) {
        if (frame.name.starts_with(prefix)) {
            frames.push_back(&frame);
        }
    }
    std::vector<const Font*> fonts;
    for (const Font& font : _fonts) {
        if (font.name.starts_with(prefix)) {
            fonts.push_back(&font);
        }
    }
    // Sized before the threads start, so that each index writes to its own slot. Frames come first
    // and fonts follow: with 5 frames, index 5 is the first font.
    std::vector<Drawing> drawings(frames.size() + fonts.size());
    parallelFor(drawings.size(), _threads, [&](std::size_t i) {
        drawings[i] =
            i < frames.size() ? drawFrame(*frames[i], scale) : drawFont(*fonts[i - frames.size()], scale).sheet;
    });
    // Frames and fonts were gathered one after the other; sorting merges them into one order by
    // name.
    std::sort(drawings.begin(), drawings.end(), [](const Drawing& a, const Drawing& b) { return a.name < b.name; });
    return drawings;
}

void AtlasBaker::bake(const std::filesystem::path& outputRoot) const
{
    std::vector<std::pair<const char*, double>> resolutions = {{HD_FOLDER, 1.0}};
    if (!_folder.hdOnly()) {
        resolutions.emplace_back(SD_FOLDER, _folder.sdScale());
    }
    // Side by side, sharing the threads: compressing one page takes about as long as drawing the pictures.
    int count = static_cast<int>(resolutions.size());
    parallelFor(resolutions.size(), count, [&](std::size_t i) {
        // Eight threads over two resolutions give four each. The lower limit of 1 keeps a
        // resolution working when there are fewer threads than resolutions.
        bakeResolution(outputRoot / resolutions[i].first, resolutions[i].second, std::max(1, _threads / count));
    });
}

void AtlasBaker::bakeResolution(const std::filesystem::path& folder, double scale, int threads) const
{
    std::vector<Drawing> drawings(_frames.size());
    std::vector<DrawnFont> fonts(_fonts.size());
    // One run covers frames and fonts alike, so threads left over from one kind go on with the
    // other.
    parallelFor(_frames.size() + _fonts.size(), threads, [&](std::size_t i) {
        if (i < _frames.size()) {
            drawings[i] = drawFrame(_frames[i], scale);
        } else {
            fonts[i - _frames.size()] = drawFont(_fonts[i - _frames.size()], scale);
        }
    });
    // Filling the builder happens on this thread alone, after all drawing is done and in the order
    // of reading, so thread timing has no influence on the atlas.
    AtlasBuilder atlas(_folder.name(), scale);
    for (const Drawing& drawing : drawings) {
        atlas.add(drawing.name, drawing.pixels, drawing.frameWidth, drawing.frameHeight, drawing.trim);
    }
    for (const DrawnFont& font : fonts) {
        const Drawing& sheet = font.sheet;
        atlas.add(sheet.name, sheet.pixels, sheet.frameWidth, sheet.frameHeight, sheet.trim);
    }
    atlas.build();
    atlas.write(folder);
    // Comes after the atlas is written because that step creates the folder, which writeText does
    // not do.
    for (const DrawnFont& font : fonts) {
        writeText(folder / (font.sheet.name + ".xml"), font.descriptor);
    }
}

void AtlasBaker::writeSheet(const std::filesystem::path& png, std::string_view prefix) const
{
    SheetPreview sheet;
    for (Drawing& drawing : draw(1.0, prefix)) {
        sheet.add(std::move(drawing.name), std::move(drawing.pixels));
    }
    // A prefix that matches nothing is reported instead of giving an empty image.
    if (sheet.empty()) {
        throw BakeError(_folder.path().string() + ": no picture begins with \"" + std::string(prefix) + "\"");
    }
    savePng(sheet.compose(), png);
}

} // namespace bake
