#pragma once

#include "platform/core/Geometry.h"
#include "platform/vector/SvgError.h"

#include <pugixml.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace pf {

class SvgDocumentCache;

/// What a frame leaves out.
struct SvgFrameOptions {
    /// Descendants drawn nowhere, with everything inside them: the named parts of a layout.
    std::vector<pugi::xml_node> hidden;
};

/// One SVG file of our art, made self-contained: every drawing or paint it borrows from another file by a relative
/// path (`<use href="../kit/vegetables.svg#tomato">`, `fill="url(palette.svg#gold)"`) is copied into a `<defs>` of its
/// own under a new id, and pictures it embeds become data. Elements are found by id, by `data-picture` and by
/// `data-class`; any element can be written out, on any of its frames, as a standalone SVG text that draws it alone
/// in its own coordinates. Both the atlas baker and the run-time layouts draw from these texts.
class SvgDocument {
public:
    /// Loads one file and all that it refers to. Throws SvgError naming the file at fault.
    [[nodiscard]] static std::shared_ptr<const SvgDocument> load(const std::filesystem::path& file);

    const std::filesystem::path& path() const { return _path; }
    pugi::xml_node root() const { return _xml.document_element(); }

    pugi::xml_node findById(std::string_view id) const;
    pugi::xml_node findPicture(std::string_view name) const;
    /// A layout class by its qualified name ("assets.GUI_mob::QuitPromptMobile") or by the part after "::".
    pugi::xml_node findClass(std::string_view name) const;

    /// The elements with `data-picture` and with `data-class` of this file itself, in document order.
    const std::vector<pugi::xml_node>& pictures() const { return _pictures; }
    const std::vector<pugi::xml_node>& classes() const { return _classes; }

    /// Every file that this one borrows from, directly or through others, pictures included.
    const std::vector<std::filesystem::path>& dependencies() const { return _dependencies; }

    /// What a `<use>` draws; empty for an element that refers to nothing.
    pugi::xml_node referenced(pugi::xml_node element) const;

    /// Whether the element was copied in from another file.
    bool isImported(pugi::xml_node element) const;

    /// Its `data-frames`, or else the highest frame that a frame list or keyframe inside it mentions, also inside
    /// the drawings it uses; at least 1. With partsApart, as layouts count, what plays inside a named part (an
    /// element with `data-name`) is that part's own timeline and is not counted; the part's own keys are.
    int frameCount(pugi::xml_node element, bool partsApart = false) const;

    /// The element alone on a frame (counted from 1), as an SVG document in the element's own coordinates: its own
    /// transform, opacity and visibility, which place it where it stands, and the groups around it are left out;
    /// keyframes inside it are applied, and whatever it refers to elsewhere in the file comes along in a `<defs>`. The
    /// root has no size, so its user units are the element's.
    std::string frameSvg(pugi::xml_node element, int frame, const SvgFrameOptions& options = {}) const;
    /// The ink bounds of a frame's text that frameSvg gave, measured once for every symbol that shows it: a layout
    /// measures the same part as a part of its parent and again as a picture of its own.
    std::optional<Rectangle> inkBounds(const std::string& frameText) const;

    /// The part of a qualified class name after "::"; the whole name when there is none.
    static std::string_view shortClassName(std::string_view qualified);

    /// A short description of an element for messages: its tag with its id or name.
    static std::string describe(pugi::xml_node element);
    /// Where an element stands, for messages: "FILE:LINE", or the file alone for an element that was not read from it.
    std::string where(pugi::xml_node element) const;

private:
    friend class SvgDocumentCache;

    SvgDocument(std::filesystem::path path, std::string key) : _path(std::move(path)), _key(std::move(key)) {}

    void read();
    void resolve(SvgDocumentCache& cache);
    void index();

    std::string resolveReference(SvgDocumentCache& cache, std::string_view target, std::string_view reference);
    std::string importElement(const SvgDocument& other, std::string_view id, std::string_view reference);
    void copyImported(const SvgDocument& other, pugi::xml_node node, const std::string& prefix);
    std::string embedPicture(std::string_view target);
    void addDependency(const std::filesystem::path& file);
    pugi::xml_node importsNode();

    int highestFrameInside(pugi::xml_node element, int depth, bool partsApart) const;
    /// "FILE:LINE" of a byte of the file as it was read.
    std::string whereOffset(std::ptrdiff_t offset) const;

    std::filesystem::path _path;
    std::string _key;
    pugi::xml_document _xml;
    pugi::xml_node _imports;
    std::unordered_map<std::string, pugi::xml_node> _ids;
    std::unordered_map<std::string, pugi::xml_node> _picturesByName;
    std::unordered_map<std::string, pugi::xml_node> _classesByName;
    std::vector<pugi::xml_node> _pictures;
    std::vector<pugi::xml_node> _classes;
    /// Elements of other files already copied in, and the new id of each borrowed id.
    std::unordered_set<const void*> _importedSources;
    std::unordered_map<std::string, std::string> _importedIds;
    std::unordered_map<std::string, std::string> _prefixes;
    std::vector<std::filesystem::path> _dependencies;
    /// Where each line of the file as read begins, for the messages that name a line.
    std::vector<std::size_t> _lineStarts;
    /// Measured ink bounds by the hash and length of the frame's text; the text itself would weigh megabytes.
    mutable std::unordered_map<std::string_view::size_type, std::unordered_map<std::size_t, std::optional<Rectangle>>>
        _inkBounds;
};

} // namespace pf
