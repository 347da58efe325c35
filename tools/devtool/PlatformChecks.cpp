// The checks of what the platform itself loads: baked atlases and bitmap fonts, layouts, and the texts files.

#include "ContentCheck.h"

#include "platform/core/Diagnostics.h"
#include "platform/display/BitmapFont.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "platform/display/TextureFile.h"
#include "platform/vector/SvgError.h"
#include "platform/vector/VectorLibrary.h"

#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace devtool {

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string and no error here; for a descriptor or a
// texts file the XML parser then refuses the empty text, and that becomes the fault. Binary mode
// keeps the bytes as they are on disk, so the parser's offsets fit the text that lineAt counts in.
std::string readText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives an empty vector for a file that cannot be opened, so the caller learns of a missing page
// only from what the decoder makes of no bytes.
std::vector<std::uint8_t> readBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Collects what the loaders warn about while it lives, so that a fault is laid at the file being loaded.
class LoaderWarnings {
public:
    LoaderWarnings()
    {
        // The sink holds this object's address, so the object must stay where it is, and the
        // destructor takes the sink out before _lines goes.
        pf::setLogSink([this](pf::LogLevel level, std::string_view line) {
            if (level != pf::LogLevel::Info) {
                _lines.emplace_back(line);
            }
        });
    }
    ~LoaderWarnings() { pf::setLogSink(nullptr); }

    /// The warnings since the last call, as faults of file.
    void blame(ContentReport& report, const fs::path& file)
    {
        for (const std::string& line : _lines) {
            report.fault(file.string(), line);
        }
        // Emptied so that the next file is not blamed for these lines again.
        _lines.clear();
    }

private:
    std::vector<std::string> _lines;
};

// Looks at the folder itself and not below it. The extension is given with its dot and compared
// exactly, so ".XML" does not match ".xml". A missing folder gives an empty list.
std::vector<fs::path> filesWithExtension(const fs::path& folder, std::string_view extension)
{
    std::vector<fs::path> files;
    if (!fs::is_directory(folder)) {
        return files;
    }
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == extension) {
            files.push_back(entry.path());
        }
    }
    // The directory iterator promises no order; sorting makes the faults come out in the same
    // order on every run.
    std::sort(files.begin(), files.end());
    return files;
}

/// Every region must lie on its page.
void checkRegions(const pf::TextureAtlas& atlas, const fs::path& descriptor, ContentReport& report)
{
    const pf::Texture& page = *atlas.texture();
    for (const std::string& name : atlas.getNames()) {
        const pf::Rectangle& region = atlas.getTexture(name)->region();
        // Half a unit of slack on the right and the bottom only: on a page 1024 wide a region
        // ending at 1024.4 passes and one ending at 1025 is a fault.
        pf::Rectangle bounds{0, 0, page.width() + 0.5, page.height() + 0.5};
        if (!bounds.containsRect(region)) {
            report.fault(descriptor.string(), "region \"" + name + "\" lies outside its page");
        }
    }
}

// Works in two passes, because a font needs an atlas that may sort after it: the first loads the
// atlases and sets the font descriptors aside, the second looks up each font's region in the
// atlases that loaded. An atlas that failed is not in the map, so a font whose region it holds is
// reported as well.
void checkAtlasFolder(const fs::path& folder, ContentReport& report)
{
    LoaderWarnings warnings;
    std::map<std::string, pf::Ref<pf::TextureAtlas>> atlases;
    std::vector<fs::path> fonts;
    for (const fs::path& descriptor : filesWithExtension(folder, ".xml")) {
        std::string text = readText(descriptor);
        pugi::xml_document document;
        if (pugi::xml_parse_result parsed = document.load_string(text.c_str()); !parsed) {
            report.fault(descriptor.string(), lineAt(text, parsed.offset),
                         std::string("not XML: ") + parsed.description());
            continue;
        }
        // Atlases and fonts share the .xml extension; the root element tells them apart.
        if (document.child("font")) {
            fonts.push_back(descriptor);
            continue;
        }
        fs::path page = descriptor;
        // The page lies beside its descriptor under the same stem: ui.xml goes with ui.atf.
        page.replace_extension(".atf");
        std::string error;
        auto bitmap = pf::TextureFile::decode(readBytes(page), &error);
        if (!bitmap) {
            report.fault(page.string(), error);
            continue;
        }
        // A descriptor without a scale attribute counts as scale 1.
        double scale = document.child("TextureAtlas").attribute("scale").as_double(1);
        auto atlas = std::make_shared<pf::TextureAtlas>(pf::Texture::fromBitmap(*bitmap, scale), text);
        // Called straight after the atlas is built, so that its warnings are laid at this
        // descriptor and not at a later one.
        warnings.blame(report, descriptor);
        checkRegions(*atlas, descriptor, report);
        atlases[descriptor.stem().string()] = atlas;
        // Two files: the descriptor and its page.
        report.countLoaded(2);
    }
    // A bitmap font is a region of one of the folder's atlases, named after the font.
    for (const fs::path& descriptor : fonts) {
        std::string name = descriptor.stem().string();
        pf::Ref<pf::Texture> region;
        for (const auto& [atlasName, atlas] : atlases) {
            // The map goes by atlas name, so where two atlases hold the region the first by name
            // is taken.
            if ((region = atlas->getTexture(name))) {
                break;
            }
        }
        if (!region) {
            report.fault(descriptor.string(), "no atlas holds the font's region \"" + name + "\"");
            continue;
        }
        pf::BitmapFont font(region, readText(descriptor));
        warnings.blame(report, descriptor);
        // One of the three characters is enough, so a font of digits alone passes; the fault is
        // for a font that has none of them.
        if (font.glyph(U'0') == nullptr && font.glyph(U'A') == nullptr && font.glyph(U'+') == nullptr) {
            report.fault(descriptor.string(), "the font has no glyphs");
        }
        report.countLoaded();
    }
}

void checkAtlases(const ContentFolders& folders, ContentReport& report)
{
    // The HD folder stands for the whole bake: without it one fault is given and neither
    // resolution is tried.
    if (!fs::is_directory(fs::path(folders.atlases) / "HD")) {
        report.fault(folders.atlases, "no baked atlases: build the game first");
        return;
    }
    for (const char* resolution : {"HD", "SD"}) {
        checkAtlasFolder(fs::path(folders.atlases) / resolution, report);
    }
}

void checkLayouts(const ContentFolders& folders, ContentReport& report)
{
    fs::path layouts = fs::path(folders.assets) / "layouts";
    // A content tree without layouts is no fault.
    if (!fs::is_directory(layouts)) {
        return;
    }
    pf::VectorLibrary library;
    try {
        // Loading throws at the first bad layout, so one run reports one layout fault, and nothing
        // is counted then.
        library.addFolder(layouts);
    } catch (const pf::SvgError& error) {
        report.located(error.what());
        return;
    }
    report.countLoaded(
        static_cast<int>(std::distance(fs::recursive_directory_iterator(layouts), fs::recursive_directory_iterator())));
}

// The keys are the names of the elements directly below the root. A file that does not parse gives
// an empty set, so checkTexts then also reports the other language's keys as lacking here.
std::set<std::string> textKeys(const fs::path& file, ContentReport& report)
{
    std::set<std::string> keys;
    pugi::xml_document document;
    const std::string text = readText(file);
    pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
    if (!parsed) {
        report.fault(file.string(), lineAt(text, parsed.offset),
                     std::string("not readable XML: ") + parsed.description());
        return keys;
    }
    for (pugi::xml_node entry : document.document_element().children()) {
        if (entry.type() != pugi::node_element) {
            continue;
        }
        // The insert fails for a name already in the set, which is how a repeated key is found;
        // the set keeps it once.
        if (!keys.insert(entry.name()).second) {
            report.fault(file.string(), std::string("the key ") + entry.name() + " is given twice");
        }
    }
    report.countLoaded();
    return keys;
}

/// Both languages must know the same keys.
void checkTexts(const ContentFolders& folders, ContentReport& report)
{
    fs::path russian = fs::path(folders.assets) / "data" / "texts_ru.xml";
    fs::path english = fs::path(folders.assets) / "data" / "texts_en.xml";
    if (!fs::exists(russian) || !fs::exists(english)) {
        report.fault((fs::path(folders.assets) / "data").string(), "the Russian or the English texts file is missing");
        return;
    }
    std::set<std::string> ru = textKeys(russian, report);
    std::set<std::string> en = textKeys(english, report);
    // Each direction needs its own pass, and the fault is laid at the file that lacks the key.
    // With keys a and b in Russian and b and c in English, the English file is faulted for a and
    // the Russian one for c.
    for (const std::string& key : ru) {
        if (!en.contains(key)) {
            report.fault(english.string(), "lacks the key " + key + " that the Russian texts have");
        }
    }
    for (const std::string& key : en) {
        if (!ru.contains(key)) {
            report.fault(russian.string(), "lacks the key " + key + " that the English texts have");
        }
    }
}

// Nothing calls these checks by name: initialising this constant is what registers them, so a new
// check in this file needs its line here.
const bool REGISTERED = [] {
    registerContentCheck({"atlases and bitmap fonts", checkAtlases});
    registerContentCheck({"layouts", checkLayouts});
    registerContentCheck({"texts", checkTexts});
    return true;
}();

} // namespace

} // namespace devtool
