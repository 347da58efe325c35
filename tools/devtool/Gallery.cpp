#include "Gallery.h"

#include "DevCommand.h"
#include "GameGalleryScenes.h"

#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/Runtime.h"
#include "platform/display/Stage.h"
#include "platform/display/gl/Renderer.h"
#include "platform/storage/NamedStore.h"
#include "platform/vector/BitmapCodec.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <unistd.h>

namespace devtool {

namespace {

namespace fs = std::filesystem;

struct Orientation {
    const char* suffix;
    int width;
    int height;
};

constexpr Orientation ORIENTATIONS[] = {{"portrait", 720, 1280}, {"landscape", 1280, 720}};

std::vector<GalleryEntry>& registry()
{
    static std::vector<GalleryEntry> all;
    return all;
}

bool writePicture(const GalleryEntry& entry, const Orientation& orientation, const fs::path& folder,
                  const fs::path& dataFolder)
{
    std::string error;
    auto window = pf::DesktopWindow::open("gallery", orientation.width, orientation.height, true, error);
    if (!window) {
        std::fprintf(stderr, "gallery: %s\n", error.c_str());
        return false;
    }
    // Each picture starts from an empty data folder: what one screen stored (a lesson seen, a window shown today)
    // would change the next one's.
    pf::NamedStore::closeAll();
    fs::remove_all(dataFolder);
    fs::create_directories(dataFolder);
    pf::Runtime::Options options;
    options.width = orientation.width;
    options.height = orientation.height;
    options.installFolder = HD_INSTALL_FOLDER;
    options.dataFolder = dataFolder.string();
    pf::Runtime& runtime = pf::Runtime::startHeadless(options);
    runtime.attachRenderer(std::make_unique<pf::Renderer>());
    // The sample friends' faces of the last picture belong to its display context and were shared out among its
    // friends; this picture's friends share them out anew.
    scenes::forgetSamplePhotos();
    entry.show(runtime);
    runtime.advanceFrames(entry.settleFrames);
    pf::Bitmap shot = runtime.stage()->drawToBitmap(*runtime.renderer());
    std::vector<std::uint8_t> png = pf::BitmapCodec::encodePng(shot);
    fs::path file = folder / (entry.className + "-" + orientation.suffix + ".png");
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    pf::Runtime::shutDown();
    std::printf("%s\n", file.c_str());
    return true;
}

int gallery(const std::vector<std::string>& arguments)
{
    if (arguments.empty() || arguments[0].starts_with("-")) {
        std::fprintf(stderr, "gallery takes the folder to write the pictures into, then the entries to draw\n");
        return 2;
    }
    fs::path folder = arguments[0];
    fs::create_directories(folder);
    // A folder of this run's own, so that galleries drawn at once under one TMPDIR leave each other's saves alone.
    fs::path dataFolder = fs::temp_directory_path() / ("harrowdell-gallery-data-" + std::to_string(::getpid()));
    fs::remove_all(dataFolder);
    fs::create_directories(dataFolder);
    // HD_GALLERY_ONLY keeps the entries whose names begin with it; HD_GALLERY_SIZES ("960x1280,1600x720") draws
    // them at other screen sizes than the two standard ones.
    const char* only = std::getenv("HD_GALLERY_ONLY");
    std::vector<Orientation> orientations(std::begin(ORIENTATIONS), std::end(ORIENTATIONS));
    static std::deque<std::string> sizeNames;
    if (const char* sizes = std::getenv("HD_GALLERY_SIZES")) {
        orientations.clear();
        std::string list = sizes;
        for (std::size_t at = 0; at < list.size();) {
            std::size_t end = list.find(',', at);
            end = end == std::string::npos ? list.size() : end;
            const std::string size = list.substr(at, end - at);
            int w = 0;
            int h = 0;
            if (std::sscanf(size.c_str(), "%dx%d", &w, &h) == 2) {
                sizeNames.push_back(size);
                orientations.push_back({sizeNames.back().c_str(), w, h});
            }
            at = end + 1;
        }
    }
    // Two entries of one name would draw over each other's pictures.
    std::set<std::string> names;
    for (const GalleryEntry& entry : galleryEntries()) {
        if (!names.insert(entry.className).second) {
            std::fprintf(stderr, "gallery: two entries are named %s\n", entry.className.c_str());
            return 1;
        }
    }
    int written = 0;
    const std::vector<std::string> named(arguments.begin() + 1, arguments.end());
    for (const GalleryEntry& entry : galleryEntries()) {
        if (only && entry.className.rfind(only, 0) != 0) {
            continue;
        }
        if (!named.empty() && std::find(named.begin(), named.end(), entry.className) == named.end()) {
            continue;
        }
        for (const Orientation& orientation : orientations) {
            if (!writePicture(entry, orientation, folder, dataFolder)) {
                return 1;
            }
            ++written;
        }
    }
    fs::remove_all(dataFolder);
    std::printf("gallery: %d pictures of %zu screens and dialogs\n", written, galleryEntries().size());
    return 0;
}

const bool REGISTERED = [] {
    registerCommand(
        {"gallery", "DIR [ENTRY...]",
         "a PNG of every screen and dialog (or of those named), in portrait and landscape, named after its class",
         gallery});
    return true;
}();

} // namespace

void registerGalleryEntry(GalleryEntry entry)
{
    registry().push_back(std::move(entry));
}

const std::vector<GalleryEntry>& galleryEntries()
{
    return registry();
}

} // namespace devtool
