#pragma once

#include "platform/core/Geometry.h"
#include "platform/display/Bitmap.h"
#include "tools/bake/ArtFolder.h"

#include <pugixml.hpp>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace pf {
class SvgDocument;
class SvgDocumentCache;
} // namespace pf

namespace bake {

/// Turns one folder of art into its atlas: reads every SVG file once (a picture, a family of pictures, a clip or the
/// pattern of a bitmap font), draws each picture and frame at a texture scale and writes HD/NAME.xml and .atf, SD
/// the same unless the folder is high resolution only, and FONTNAME.xml beside them for each font. The same drawings
/// make the artists' contact sheet. Every error names the file or the atlas at fault.
class AtlasBaker {
public:
    static constexpr int FRAME_DIGITS = 4;
    static constexpr const char* HD_FOLDER = "HD";
    static constexpr const char* SD_FOLDER = "SD";

    /// Reads the folder's files; throws naming the file at fault.
    AtlasBaker(ArtFolder folder, int threads);

    /// One picture or clip frame drawn at a texture scale. A font is drawn as its glyph sheet, named after the font.
    struct Drawing {
        std::string name;
        pf::Bitmap pixels;
        /// The untrimmed size in design units.
        double frameWidth = 0;
        double frameHeight = 0;
        bool trim = true;
    };

    /// Every file the atlas is drawn from: the folder's own and those they borrow from, directly or not.
    const std::vector<std::filesystem::path>& sources() const { return _sources; }

    /// Everything whose name begins with the prefix, drawn at `scale` texture pixels per design unit, in name order.
    std::vector<Drawing> draw(double scale, std::string_view prefix = {}) const;

    /// Writes the atlas and font descriptors into outputRoot/HD and outputRoot/SD.
    void bake(const std::filesystem::path& outputRoot) const;

    /// Writes the contact sheet of everything whose name begins with the prefix.
    void writeSheet(const std::filesystem::path& png, std::string_view prefix) const;

private:
    /// One picture on one frame: a standalone SVG text and the box of design units it fills.
    struct Frame {
        std::string name;
        std::string svg;
        pf::Rectangle bounds;
        std::string source;
    };
    /// A bitmap font's pattern: its frame text, in which every <text> is given each character in turn.
    struct Font {
        std::string name;
        pf::Rectangle cell;
        std::vector<std::string> characters;
        /// The pattern's frame with each character in turn.
        std::vector<std::string> glyphs;
        /// How far the pen moves after each character, data-spacing included, in design units.
        std::vector<double> advances;
        double size = 0;
        std::string source;
    };
    /// A font at one scale: its glyph sheet and the text of its descriptor.
    struct DrawnFont {
        Drawing sheet;
        std::string descriptor;
    };

    /// A name in the atlas, the file that gives it and, for a clip's frame, the clip.
    struct NameEntry {
        std::string name;
        std::string source;
        std::string clip;
    };

    void readFile(pf::SvgDocumentCache& cache, const std::filesystem::path& file);
    void addSources(const pf::SvgDocument& document);
    void readPicture(const pf::SvgDocument& document, pugi::xml_node element, const std::string& name);
    void readFont(const pf::SvgDocument& document);
    void checkNames() const;
    DrawnFont drawFont(const Font& font, double scale) const;
    Drawing drawFrame(const Frame& frame, double scale) const;
    void bakeResolution(const std::filesystem::path& folder, double scale, int threads) const;

    ArtFolder _folder;
    int _threads = 1;
    std::vector<Frame> _frames;
    std::vector<Font> _fonts;
    /// Clip names with their files: no other picture's name may begin with a clip's name.
    std::vector<std::pair<std::string, std::string>> _clips;
    std::vector<NameEntry> _names;
    std::vector<std::filesystem::path> _sources;
};

} // namespace bake
