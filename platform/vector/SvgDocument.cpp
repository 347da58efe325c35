/*
 * Reads an SVG file into a pugixml tree, brings in what it refers to in other files, and writes
 * single frames of its elements as SVG texts that stand alone. The steps build on each other: read
 * makes the tree and the table of line starts, resolve turns references to other files into local
 * ones by copying their targets under prefixed ids, and index then checks every element below the
 * root and fills the lookup maps. Running index before resolve would miss the copied elements.
 * Frames are written from the finished tree, which stays as it is. Failures are thrown as SvgError
 * with the file and, where known, the line.
 */
#include "platform/vector/SvgDocument.h"

#include "platform/vector/SvgAnimation.h"
#include "platform/vector/SvgDocumentCache.h"
#include "platform/vector/SvgRenderer.h"
#include "platform/vector/VectorFilters.h"

#include <glib.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

namespace pf {

namespace {

// How many uses may be followed one inside another before it is taken for a cycle.
constexpr int MAX_USE_DEPTH = 64;
constexpr std::string_view URL_OPEN = "url(";

bool isHrefName(std::string_view name)
{
    return name == "href" || name == "xlink:href";
}

bool isLocal(std::string_view target)
{
    return target.starts_with('#');
}

// Such targets hold their data themselves or lie behind a URL, so they are never looked up as
// files.
bool isExternalScheme(std::string_view target)
{
    return target.starts_with("data:") || target.find("://") != std::string_view::npos;
}

/// Calls fn(target) for each url(...) in an attribute text and returns the text with each replaced by what fn gives.
std::string rewriteUrls(std::string_view text, const std::function<std::string(std::string_view)>& fn)
{
    std::string result;
    std::size_t pos = 0;
    while (true) {
        std::size_t open = text.find(URL_OPEN, pos);
        if (open == std::string_view::npos) {
            break;
        }
        std::size_t close = text.find(')', open);
        // An opening without its closing bracket ends the search, and the rest of the text is kept
        // as it stands.
        if (close == std::string_view::npos) {
            break;
        }
        std::string_view inner = text.substr(open + URL_OPEN.size(), close - open - URL_OPEN.size());
        while (!inner.empty() && (inner.front() == ' ' || inner.front() == '\'' || inner.front() == '"')) {
            inner.remove_prefix(1);
        }
        while (!inner.empty() && (inner.back() == ' ' || inner.back() == '\'' || inner.back() == '"')) {
            inner.remove_suffix(1);
        }
        result += text.substr(pos, open - pos);
        // The quotes taken off above are not put back: url('#a') comes out as url(#a) if fn
        // returns its argument.
        result += "url(" + fn(inner) + ")";
        pos = close + 1;
    }
    result += text.substr(pos);
    return result;
}

bool hasUrl(std::string_view text)
{
    return text.find(URL_OPEN) != std::string_view::npos;
}

/// The ids that an element's attributes point to within its own file.
void localReferences(pugi::xml_node node, std::vector<std::string>& ids)
{
    for (pugi::xml_attribute attribute : node.attributes()) {
        std::string_view value = attribute.as_string();
        if (isHrefName(attribute.name()) && isLocal(value)) {
            ids.emplace_back(value.substr(1));
        } else if (hasUrl(value)) {
            // The rewriting serves only to visit the targets here; its result is dropped.
            rewriteUrls(value, [&](std::string_view target) {
                if (isLocal(target)) {
                    ids.emplace_back(target.substr(1));
                }
                return std::string(target);
            });
        }
    }
}

// Visits the elements below the node in document order, not the node itself, so callers that need
// it too handle it separately. The next sibling is looked up after fn has run.
template <class Fn>
void forEachElement(pugi::xml_node node, Fn&& fn)
{
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) {
            continue;
        }
        fn(child);
        forEachElement(child, fn);
    }
}

// A node counts as inside itself. Several callers rely on that to see that an element was already
// taken.
bool isInside(pugi::xml_node node, pugi::xml_node ancestor)
{
    for (; node; node = node.parent()) {
        if (node == ancestor) {
            return true;
        }
    }
    return false;
}

// Goes by the file's extension in any letter case, not by its content; whatever is not listed
// counts as PNG.
std::string mimeType(const std::filesystem::path& file)
{
    std::string extension = file.extension().string();
    for (char& c : extension) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (extension == ".jpg" || extension == ".jpeg") {
        return "image/jpeg";
    }
    if (extension == ".gif") {
        return "image/gif";
    }
    if (extension == ".svg") {
        return "image/svg+xml";
    }
    return "image/png";
}

/// Attributes that belong to where an element is placed among its parents, not to the drawing itself: a frame draws
/// the element in its own coordinates, whole and opaque.
bool placesElement(std::string_view tag, std::string_view attribute)
{
    if (attribute == "transform" || attribute == "opacity" || attribute == "display" || attribute == "visibility") {
        return true;
    }
    if (tag == "use") {
        return attribute == "x" || attribute == "y";
    }
    if (tag == "svg" || tag == "symbol") {
        return attribute == "x" || attribute == "y" || attribute == "width" || attribute == "height" ||
               attribute == "viewBox" || attribute == "preserveAspectRatio";
    }
    return false;
}

/// A style declaration without the properties that placesElement leaves out.
std::string withoutPlacement(std::string_view style)
{
    std::string kept;
    while (!style.empty()) {
        std::size_t end = style.find(';');
        std::string_view declaration = style.substr(0, end);
        style = end == std::string_view::npos ? std::string_view() : style.substr(end + 1);
        std::string_view property = declaration.substr(0, declaration.find(':'));
        while (!property.empty() && property.front() == ' ') {
            property.remove_prefix(1);
        }
        while (!property.empty() && property.back() == ' ') {
            property.remove_suffix(1);
        }
        // The empty tag leaves only the properties that place any element, so a "width" in a style
        // is kept. Of "opacity:.5;fill:red" the result is "fill:red;".
        if (property.empty() || placesElement("", property)) {
            continue;
        }
        kept += std::string(declaration) + ";";
    }
    return kept;
}

// Copies a tree as it looks on one frame. An element that is hidden or not on the frame is left
// out with everything inside it, and comments are dropped. The root of the copy is treated
// differently from what lies below it: neither its frame list nor its keys apply, and what places
// it among its parents is left off.
struct FrameWriter {
    int frame;
    // Elements are told apart by the address of pugixml's own node object, so they must come from
    // the same loaded tree as the source.
    std::unordered_set<const void*> hidden;

    void copy(pugi::xml_node source, pugi::xml_node parent, bool isRoot) const
    {
        // Text nodes must be copied along, or the words of text elements and the rules of style
        // sheets would be lost.
        if (source.type() == pugi::node_pcdata || source.type() == pugi::node_cdata) {
            parent.append_copy(source);
            return;
        }
        if (source.type() != pugi::node_element || hidden.contains(source.internal_object())) {
            return;
        }
        if (!isRoot && !SvgAnimation::showsOnFrame(source, frame)) {
            return;
        }
        std::string_view tag = source.name();
        // A symbol is drawn only through a use, and a nested svg would open a viewport of its own,
        // so as the root either becomes a plain group.
        pugi::xml_node target = parent.append_child(isRoot && (tag == "svg" || tag == "symbol") ? "g" : source.name());
        for (pugi::xml_attribute attribute : source.attributes()) {
            std::string_view name = attribute.name();
            // Namespaces are declared once on the outer svg that frameSvg makes.
            if (name == "xmlns" || name.starts_with("xmlns:") || (isRoot && placesElement(tag, name))) {
                continue;
            }
            if (isRoot && name == "style") {
                target.append_attribute("style").set_value(withoutPlacement(attribute.as_string()).c_str());
                continue;
            }
            target.append_attribute(attribute.name()).set_value(attribute.value());
        }
        // This comes after the attributes are copied, because the keyed transform and the fade are
        // combined with the target's own values.
        if (!isRoot) {
            SvgAnimation::apply(source, target, frame);
        }
        for (pugi::xml_node child = source.first_child(); child; child = child.next_sibling()) {
            copy(child, target, false);
        }
    }
};

} // namespace

// The cache lives only for this call, so files are shared among the references of one load but not
// between two loads.
std::shared_ptr<const SvgDocument> SvgDocument::load(const std::filesystem::path& file)
{
    SvgDocumentCache cache;
    return cache.load(file);
}

// Keeps the files in the order they were first met, each path once.
void SvgDocument::addDependency(const std::filesystem::path& file)
{
    if (std::find(_dependencies.begin(), _dependencies.end(), file) == _dependencies.end()) {
        _dependencies.push_back(file);
    }
}

void SvgDocument::read()
{
    // Binary mode keeps the bytes as they are in the file, so the offsets that pugixml reports fit
    // the line table.
    std::ifstream stream(_path, std::ios::binary);
    if (!stream) {
        throw SvgError(_path.string() + ": cannot be opened");
    }
    const std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    // Entry i is the offset at which line i + 1 starts; the first line starts at 0 even in an
    // empty file.
    _lineStarts = {0};
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
        _lineStarts.push_back(at + 1);
    }
    pugi::xml_parse_result result = _xml.load_buffer(text.data(), text.size(), pugi::parse_default);
    if (!result) {
        throw SvgError(whereOffset(result.offset) + ": broken XML at byte " + std::to_string(result.offset) + ": " +
                       result.description());
    }
    if (std::string_view(root().name()) != "svg") {
        throw SvgError(where(root()) + ": the root element is <" + root().name() + ">, not <svg>");
    }
}

std::string SvgDocument::whereOffset(std::ptrdiff_t offset) const
{
    if (offset < 0 || _lineStarts.empty()) {
        return _path.string();
    }
    auto after = std::upper_bound(_lineStarts.begin(), _lineStarts.end(), static_cast<std::size_t>(offset));
    return _path.string() + ":" + std::to_string(after - _lineStarts.begin());
}

std::string SvgDocument::where(pugi::xml_node element) const
{
    // Elements copied in from other files, and the ones made here, have no place in this file.
    return whereOffset(isImported(element) ? -1 : element.offset_debug());
}

// The group for copied elements is made at the first import, so a file without any stays as it was
// read. Being a defs element, it keeps its content from being drawn until something refers to it.
// It is also what isImported goes by.
pugi::xml_node SvgDocument::importsNode()
{
    if (!_imports) {
        _imports = root().prepend_child("defs");
        _imports.append_attribute("data-imported").set_value("");
    }
    return _imports;
}

void SvgDocument::resolve(SvgDocumentCache& cache)
{
    // The elements are listed before any is changed, because importing adds new ones under the
    // root. The copies are not visited here; copyImported has already adapted their references.
    std::vector<pugi::xml_node> elements;
    forEachElement(root(), [&](pugi::xml_node node) { elements.push_back(node); });
    for (pugi::xml_node node : elements) {
        try {
            for (pugi::xml_attribute attribute : node.attributes()) {
                std::string_view value = attribute.as_string();
                if (isHrefName(attribute.name()) && !isLocal(value) && !isExternalScheme(value)) {
                    std::string reference(value);
                    if (reference.find('#') == std::string::npos) {
                        // Only pictures are read in; a link elsewhere stays as it is.
                        if (std::string_view(node.name()) == "image") {
                            attribute.set_value(embedPicture(reference).c_str());
                        }
                    } else {
                        // The attribute then names the copy in this document, for example
                        // "#hd1-eye".
                        attribute.set_value(("#" + resolveReference(cache, reference, reference)).c_str());
                    }
                } else if (hasUrl(value)) {
                    std::string rewritten = rewriteUrls(value, [&](std::string_view target) -> std::string {
                        // A target without a "#" names no element and stays as written.
                        if (isLocal(target) || isExternalScheme(target) || target.find('#') == std::string_view::npos) {
                            return std::string(target);
                        }
                        return "#" + resolveReference(cache, target, target);
                    });
                    attribute.set_value(rewritten.c_str());
                }
            }
        } catch (const SvgError& error) {
            // A reference that cannot be resolved is laid at the line of the element that holds it.
            const std::string own = _path.string() + ": ";
            const std::string_view message = error.what();
            // Only messages that start with this file's path and no line are completed. Errors
            // from another file, or with a line already, pass through unchanged.
            if (!message.starts_with(own)) {
                throw;
            }
            throw SvgError(where(node) + ": " + std::string(message.substr(own.size())));
        }
    }
}

// Gives the id under which the target can be found in this document, copying it in if it lives in
// another file. The callers make sure that the target holds a "#". The reference is used only in
// error messages.
std::string SvgDocument::resolveReference(SvgDocumentCache& cache, std::string_view target, std::string_view reference)
{
    std::size_t hash = target.find('#');
    // Paths are relative to the folder of this file, not to the working directory.
    std::filesystem::path file = (_path.parent_path() / std::string(target.substr(0, hash))).lexically_normal();
    std::string id(target.substr(hash + 1));
    if (id.empty()) {
        throw SvgError(_path.string() + ": " + std::string(reference) + ": the reference names no element");
    }
    if (!std::filesystem::exists(file)) {
        throw SvgError(_path.string() + ": " + std::string(reference) + ": there is no file " + file.string());
    }
    // A file may name itself ("faces.svg#eye" inside faces.svg): that is a reference within the file.
    std::error_code error;
    // Canonical paths are compared, so a different spelling or a symbolic link still counts as
    // this same file. The id then needs no prefix, only to be there. The tree is searched directly
    // because index has not filled the id map yet.
    if (std::filesystem::weakly_canonical(std::filesystem::absolute(file), error).string() == _key && !error) {
        auto named = [&id](pugi::xml_node node) { return id == node.attribute("id").value(); };
        if (!_xml.find_node(named)) {
            throw SvgError(_path.string() + ": " + std::string(reference) + ": no element with id \"" + id + "\"");
        }
        return id;
    }
    std::shared_ptr<const SvgDocument> other = cache.load(file);
    addDependency(other->path());
    // What the other file depends on counts here too, so the list also holds files that are
    // reached only through others.
    for (const std::filesystem::path& further : other->dependencies()) {
        addDependency(further);
    }
    return importElement(*other, id, reference);
}

std::string SvgDocument::importElement(const SvgDocument& other, std::string_view id, std::string_view reference)
{
    // An element that several references name is imported once, and each of them gets the same new
    // id.
    std::string key = other._key + "#" + std::string(id);
    if (auto found = _importedIds.find(key); found != _importedIds.end()) {
        return found->second;
    }
    pugi::xml_node node = other.findById(id);
    if (!node) {
        throw SvgError(_path.string() + ": " + std::string(reference) + ": " + other._path.string() +
                       " has no element with id \"" + std::string(id) + "\"");
    }
    // Each other file gets one prefix, "hd1-" for the first and "hd2-" for the second, so that
    // equal ids from different files do not clash. If the file has one already, emplace leaves it
    // and the new text is dropped.
    auto [prefix, added] = _prefixes.emplace(other._key, "hd" + std::to_string(_prefixes.size() + 1) + "-");
    if (added) {
        // Prefixes that the other file's own content uses must stay declared here.
        for (pugi::xml_attribute attribute : other.root().attributes()) {
            std::string_view name = attribute.name();
            // A prefix that is already declared here keeps its own declaration.
            if (name.starts_with("xmlns:") && !root().attribute(attribute.name())) {
                root().append_attribute(attribute.name()).set_value(attribute.value());
            }
        }
    }
    copyImported(other, node, prefix->second);
    std::string newId = prefix->second + std::string(id);
    _importedIds.emplace(key, newId);
    return newId;
}

// Copies an element with everything it refers to in its own file, and what that refers to in turn,
// renaming ids and local references alike.
void SvgDocument::copyImported(const SvgDocument& other, pugi::xml_node node, const std::string& prefix)
{
    // If the element or one around it was copied before, its copy is already here.
    for (pugi::xml_node at = node; at; at = at.parent()) {
        if (_importedSources.contains(at.internal_object())) {
            return;
        }
    }
    // Marked before the references are followed, so that elements referring to each other do not
    // recurse without end.
    _importedSources.insert(node.internal_object());
    pugi::xml_node copy = importsNode().append_copy(node);
    // The copy keeps its own transform: a <use> of it draws it with that, but without the groups around it.
    std::vector<std::string> needed;
    auto renameAll = [&](pugi::xml_node element) {
        // Ids and the references to them get the same prefix, "eye" becoming "hd1-eye" and "#eye"
        // becoming "#hd1-eye". The old names are noted in needed, because the targets must still
        // be looked up in the other document under them.
        if (pugi::xml_attribute id = element.attribute("id")) {
            id.set_value((prefix + id.as_string()).c_str());
        }
        for (pugi::xml_attribute attribute : element.attributes()) {
            std::string_view value = attribute.as_string();
            if (isHrefName(attribute.name()) && isLocal(value)) {
                needed.emplace_back(value.substr(1));
                attribute.set_value(("#" + prefix + std::string(value.substr(1))).c_str());
            } else if (hasUrl(value)) {
                attribute.set_value(rewriteUrls(value, [&](std::string_view target) {
                                        if (!isLocal(target)) {
                                            return std::string(target);
                                        }
                                        needed.emplace_back(target.substr(1));
                                        return "#" + prefix + std::string(target.substr(1));
                                    }).c_str());
            }
        }
    };
    // The walk below leaves out the copy itself, so it is renamed by a call of its own.
    renameAll(copy);
    forEachElement(copy, renameAll);
    for (const std::string& id : needed) {
        // A target that is missing in the other file is passed over here. Its renamed reference
        // stays in the copy, and index throws for it.
        if (pugi::xml_node target = other.findById(id)) {
            copyImported(other, target, prefix);
        }
    }
}

// Turns the picture file into a data URI, so that a frame's text can be drawn without knowing the
// folder it came from.
std::string SvgDocument::embedPicture(std::string_view target)
{
    std::filesystem::path file = (_path.parent_path() / std::string(target)).lexically_normal();
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        throw SvgError(_path.string() + ": " + std::string(target) + ": there is no file " + file.string());
    }
    std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    // The bytes are inside the document now, but the result still depends on the file, so it is
    // listed.
    addDependency(file);
    gchar* encoded = g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
    std::string uri = "data:" + mimeType(file) + ";base64," + encoded;
    // GLib allocates the encoded text and the caller has to free it; the URI holds a copy by then.
    g_free(encoded);
    return uri;
}

// Goes over the tree in separate passes, because an element may refer to an id that comes later:
// all ids must be known before the references are checked.
void SvgDocument::index()
{
    forEachElement(root(), [&](pugi::xml_node node) {
        try {
            SvgAnimation::validate(node);
            // Called only so that filter settings it cannot read throw here, at load time; the
            // result is dropped.
            VectorFilters::of(node);
        } catch (const std::invalid_argument& error) {
            throw SvgError(where(node) + ": " + describe(node) + ": " + error.what());
        }
        if (pugi::xml_attribute id = node.attribute("id")) {
            // If an id occurs twice, the first element in document order keeps it, since emplace
            // does not overwrite.
            _ids.emplace(id.as_string(), node);
        }
    });
    pugi::xml_node rootNode = root();
    auto indexOwn = [&](pugi::xml_node node) {
        // Copies from other files are found by id only; their pictures and classes are not offered
        // as this file's own.
        if (isImported(node)) {
            return;
        }
        if (pugi::xml_attribute picture = node.attribute("data-picture")) {
            _pictures.push_back(node);
            _picturesByName.emplace(picture.as_string(), node);
        }
        if (pugi::xml_attribute cls = node.attribute("data-class")) {
            _classes.push_back(node);
            std::string_view name = cls.as_string();
            _classesByName.emplace(std::string(name), node);
            // A class can be found by its full name and by its last part, so "game::Board" also
            // answers to "Board". If two classes share a short name, the first one keeps it.
            _classesByName.emplace(std::string(shortClassName(name)), node);
        }
    };
    // The root may itself be a picture or a class, and forEachElement does not visit it.
    indexOwn(rootNode);
    forEachElement(rootNode, indexOwn);
    forEachElement(rootNode, [&](pugi::xml_node node) {
        std::vector<std::string> ids;
        localReferences(node, ids);
        for (const std::string& id : ids) {
            if (!_ids.contains(id)) {
                throw SvgError(where(node) + ": " + describe(node) + " refers to #" + id + ", which is not there");
            }
        }
    });
}

// An unknown id gives a null node, which tests as false; findPicture and findClass do the same for
// unknown names.
pugi::xml_node SvgDocument::findById(std::string_view id) const
{
    auto found = _ids.find(std::string(id));
    return found == _ids.end() ? pugi::xml_node() : found->second;
}

pugi::xml_node SvgDocument::findPicture(std::string_view name) const
{
    auto found = _picturesByName.find(std::string(name));
    return found == _picturesByName.end() ? pugi::xml_node() : found->second;
}

pugi::xml_node SvgDocument::findClass(std::string_view name) const
{
    auto found = _classesByName.find(std::string(name));
    return found == _classesByName.end() ? pugi::xml_node() : found->second;
}

// The plain href is tried before the older xlink:href. A target that is not local, or an id that
// is not there, gives a null node.
pugi::xml_node SvgDocument::referenced(pugi::xml_node element) const
{
    for (const char* name : {"href", "xlink:href"}) {
        std::string_view value = element.attribute(name).as_string();
        if (isLocal(value)) {
            return findById(value.substr(1));
        }
    }
    return {};
}

bool SvgDocument::isImported(pugi::xml_node element) const
{
    return _imports && isInside(element, _imports);
}

// "a::b::C" gives "C", and a name without "::" is returned whole. The result is a view into the
// argument's text and must not outlive it.
std::string_view SvgDocument::shortClassName(std::string_view qualified)
{
    std::size_t separator = qualified.rfind("::");
    return separator == std::string_view::npos ? qualified : qualified.substr(separator + 2);
}

// Names an element in error messages by its tag and whichever naming attributes it has, such as <g
// id="eye">.
std::string SvgDocument::describe(pugi::xml_node element)
{
    std::string text = "<" + std::string(element.name());
    for (const char* name : {"id", "data-name", "data-class", "data-picture"}) {
        if (pugi::xml_attribute attribute = element.attribute(name)) {
            text += " " + std::string(name) + "=\"" + attribute.as_string() + "\"";
        }
    }
    return text + ">";
}

// Finds the highest frame mentioned below the element, also through uses. The element's own
// attributes are not counted; for children and used elements that is done in the loop and at the
// use. With partsApart, the inside of an element with data-name is left out.
int SvgDocument::highestFrameInside(pugi::xml_node element, int depth, bool partsApart) const
{
    // The depth grows only when a use is followed, not with the nesting of elements: the tree
    // itself ends, while uses can lead back to where they started.
    if (depth > MAX_USE_DEPTH) {
        throw SvgError(where(element) + ": reference cycle through " + describe(element));
    }
    int highest = 0;
    if (pugi::xml_node used = referenced(element); used && std::string_view(element.name()) == "use") {
        highest = std::max({SvgAnimation::highestFrame(used), used.attribute("data-frames").as_int(0),
                            highestFrameInside(used, depth + 1, partsApart)});
    }
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) {
            continue;
        }
        // A named part's own keys still count, because they move it on the outer timeline; only
        // its inside is skipped below.
        highest = std::max(highest, SvgAnimation::highestFrame(child));
        if (partsApart && child.attribute("data-name")) {
            continue; // what plays inside a named part is the part's own timeline
        }
        highest =
            std::max({highest, child.attribute("data-frames").as_int(0), highestFrameInside(child, depth, partsApart)});
    }
    return highest;
}

// A positive data-frames settles the count, whatever the keys say. Otherwise the highest frame
// found inside counts, with at least 1 for a still drawing. The element's own keys play no part,
// just as frameSvg does not apply them to its root.
int SvgDocument::frameCount(pugi::xml_node element, bool partsApart) const
{
    if (int declared = element.attribute("data-frames").as_int(0); declared > 0) {
        return declared;
    }
    return std::max(1, highestFrameInside(element, 0, partsApart));
}

// Writes the element on one frame as an SVG document of its own. First it gathers what the element
// needs from elsewhere in the tree, then it puts that into defs and the element after it.
std::string SvgDocument::frameSvg(pugi::xml_node element, int frame, const SvgFrameOptions& options) const
{
    FrameWriter writer{frame, {}};
    for (pugi::xml_node node : options.hidden) {
        writer.hidden.insert(node.internal_object());
    }

    // Whatever the element refers to outside itself comes along, and what that refers to in turn.
    std::vector<pugi::xml_node> outside;
    // A list of work still to be scanned: each target taken is searched for references of its own
    // until nothing new turns up.
    std::vector<pugi::xml_node> pending{element};
    while (!pending.empty()) {
        pugi::xml_node scan = pending.back();
        pending.pop_back();
        std::vector<std::string> ids;
        localReferences(scan, ids);
        forEachElement(scan, [&](pugi::xml_node node) { localReferences(node, ids); });
        for (const std::string& id : ids) {
            pugi::xml_node target = findById(id);
            // What lies inside the element is copied with it anyway, and a second copy would
            // repeat its ids.
            if (!target || isInside(target, element)) {
                continue;
            }
            // A target that was taken before, or lies inside one that was, is not taken again.
            // This also ends the search when elements refer to each other in a circle.
            bool covered = std::any_of(outside.begin(), outside.end(),
                                       [&](pugi::xml_node taken) { return isInside(target, taken); });
            if (!covered) {
                outside.push_back(target);
                pending.push_back(target);
            }
        }
    }

    pugi::xml_document out;
    pugi::xml_node svg = out.append_child("svg");
    svg.append_attribute("xmlns").set_value("http://www.w3.org/2000/svg");
    svg.append_attribute("xmlns:xlink").set_value("http://www.w3.org/1999/xlink");
    for (pugi::xml_attribute attribute : root().attributes()) {
        std::string_view name = attribute.name();
        // The xlink namespace is declared above whether or not the file does so; taking it over as
        // well would declare it twice, which is not well-formed XML.
        if (name.starts_with("xmlns:") && name != "xmlns:xlink") {
            svg.append_attribute(attribute.name()).set_value(attribute.value());
        }
    }
    if (!outside.empty()) {
        pugi::xml_node defs = svg.append_child("defs");
        for (pugi::xml_node node : outside) {
            // Not being the root, these elements keep their transform and opacity, follow their
            // frame lists and have their keys applied for the same frame.
            writer.copy(node, defs, false);
        }
    }
    writer.copy(element, svg, true);

    std::ostringstream text;
    // Raw output adds no indentation or line breaks, which could show up as blanks inside text
    // elements.
    out.save(text, "", pugi::format_raw | pugi::format_no_declaration);
    return text.str();
}

// Measuring means going through a renderer, so the answer for each frame text is remembered.
// Results are filed by the text's length and then its hash, without keeping the text itself. An
// answer without bounds is stored too, so an empty frame is not measured again.
std::optional<Rectangle> SvgDocument::inkBounds(const std::string& frameText) const
{
    auto& sameLength = _inkBounds[frameText.size()];
    const std::size_t hash = std::hash<std::string>{}(frameText);
    if (auto found = sameLength.find(hash); found != sameLength.end()) {
        return found->second;
    }
    std::optional<Rectangle> ink = SvgRenderer(frameText, _path.string()).inkBounds();
    sameLength.emplace(hash, ink);
    return ink;
}

} // namespace pf
