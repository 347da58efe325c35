/*
 * Indexes the class elements of SVG files under their qualified and short names and creates
 * symbols from them. Adding a folder or file fills both maps, and the lookups all go through find,
 * so files have to be added before their classes are asked for. Each entry keeps its document
 * alongside the node, because a pugixml node is only a handle into the document's memory.
 */
#include "platform/vector/VectorLibrary.h"

#include "platform/vector/SvgDocument.h"
#include "platform/vector/VectorSymbol.h"

#include <algorithm>

namespace pf {

void VectorLibrary::addFolder(const std::filesystem::path& folder)
{
    // With the error code, a path that cannot be examined also ends in the SvgError below, not in
    // a filesystem exception.
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        throw SvgError(folder.string() + ": there is no such folder");
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".svg") {
            files.push_back(entry.path());
        }
    }
    // Sorted, so that a short name that two packages share always means the same class.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        addFile(file);
    }
}

void VectorLibrary::addFile(const std::filesystem::path& file)
{
    std::shared_ptr<const SvgDocument> document = _cache.load(file);
    for (pugi::xml_node element : document->classes()) {
        std::string name = element.attribute("data-class").as_string();
        auto [entry, added] = _qualified.emplace(name, Entry{document, element});
        // Nodes compare by identity, so meeting the same element again is accepted, while another
        // element of that name is an error. Classes registered before the throw stay in the maps.
        if (!added && entry->second.element != element) {
            throw SvgError(document->path().string() + ": class " + name + " is also defined in " +
                           entry->second.document->path().string());
        }
        // emplace keeps an existing entry, so the first class added owns the short name; later
        // ones remain reachable by their qualified names.
        _short.emplace(std::string(SvgDocument::shortClassName(name)), Entry{document, element});
    }
}

const VectorLibrary::Entry* VectorLibrary::find(std::string_view name) const
{
    // An exact qualified name wins over a short name that reads the same.
    if (auto found = _qualified.find(name); found != _qualified.end()) {
        return &found->second;
    }
    if (auto found = _short.find(name); found != _short.end()) {
        return &found->second;
    }
    return nullptr;
}

bool VectorLibrary::hasClass(std::string_view name) const
{
    return find(name) != nullptr;
}

std::shared_ptr<VectorSymbol> VectorLibrary::create(std::string_view name) const
{
    const Entry* entry = find(name);
    return entry ? std::make_shared<VectorSymbol>(entry->document, entry->element) : nullptr;
}

std::filesystem::path VectorLibrary::fileOf(std::string_view name) const
{
    const Entry* entry = find(name);
    return entry ? entry->document->path() : std::filesystem::path();
}

std::vector<std::string> VectorLibrary::classNames() const
{
    std::vector<std::string> names;
    // The map iterates in key order, which gives the sorted result.
    for (const auto& [name, entry] : _qualified) {
        names.push_back(name);
    }
    return names;
}

} // namespace pf
