#pragma once

#include "platform/vector/SvgDocumentCache.h"

#include <pugixml.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

class SvgDocument;
class VectorSymbol;

/// Every layout class (an element with `data-class`) of the SVG files in some folders, by its qualified name
/// ("assets.GUI_mob::QuitPromptMobile") and by the part after "::". Each file is read once, when its folder is added;
/// what the classes borrow from other files is read with them.
class VectorLibrary {
public:
    /// Where the game's layouts lie, below the folder of its assets' parent.
    static constexpr std::string_view LAYOUT_FOLDER = "assets/layouts";

    /// Reads every .svg file below the folder. Throws SvgError naming the file at fault, also for a class defined
    /// twice.
    void addFolder(const std::filesystem::path& folder);
    void addFile(const std::filesystem::path& file);

    bool hasClass(std::string_view name) const;
    /// A new instance of the class on its first frame; null for a name that no file defines.
    std::shared_ptr<VectorSymbol> create(std::string_view name) const;
    /// The file that defines the class; empty for none.
    std::filesystem::path fileOf(std::string_view name) const;
    /// The qualified names of all classes, sorted.
    std::vector<std::string> classNames() const;

private:
    struct Entry {
        std::shared_ptr<const SvgDocument> document;
        pugi::xml_node element;
    };

    const Entry* find(std::string_view name) const;

    SvgDocumentCache _cache;
    std::map<std::string, Entry, std::less<>> _qualified;
    std::map<std::string, Entry, std::less<>> _short;
};

} // namespace pf
