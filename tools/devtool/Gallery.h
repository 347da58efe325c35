#pragma once

#include <functional>
#include <string>
#include <vector>

namespace pf {
class Runtime;
}

namespace devtool {

/// One picture of the gallery: a screen or dialog of the game, shown with real content. `show` puts it on the stage
/// of a fresh runtime; the gallery then lets it settle and takes the picture in both orientations.
struct GalleryEntry {
    std::string className;
    std::function<void(pf::Runtime&)> show;
    /// Frames to let tweens and loads finish before the picture is taken.
    int settleFrames = 45;
};

void registerGalleryEntry(GalleryEntry entry);
const std::vector<GalleryEntry>& galleryEntries();

} // namespace devtool
