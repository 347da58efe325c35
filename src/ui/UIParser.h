#pragma once

#include "platform/core/Geometry.h"
#include "platform/core/Object.h"
#include "platform/vector/DrawQuality.h"
#include "platform/vector/VectorPart.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pf {
class Bitmap;
class DisplayObject;
class DisplayObjectContainer;
class TextField;
class Texture;
class TextureAtlas;
class VectorSymbol;
} // namespace pf

namespace hd {

/// What the rasteriser made of one layout class: a strip texture with one region per frame, the class's named parts
/// and where the first frame's picture lies in the symbol. All holders of one class share one record.
struct LayoutRecord {
    /// The cache key: the qualified class name, or, for drawings that name no class of their own, a key that tells
    /// them apart.
    std::string cls;
    /// The region of the first frame.
    pf::Ref<pf::Texture> texture;
    /// The named parts on the first frame, in display order; only a clip has them.
    std::vector<pf::VectorPart> children;
    bool isClip = false;
    /// The region names, one per frame, in frame order.
    std::vector<std::string> labels;
    pf::Ref<pf::TextureAtlas> atlas;
    /// References held.
    int count = 1;
    /// Where the first region's top-left corner lies in the symbol's own coordinates, in layout units.
    pf::Point position;
    /// The raster scale the strip was drawn at: texture pixels per layout unit.
    double scale = 1;
};

using LayoutRecordRef = std::shared_ptr<LayoutRecord>;
/// Built parts by instance name.
using PartMap = std::map<std::string, pf::Ref<pf::DisplayObject>, std::less<>>;

/// Turns layout symbols into GPU material, and keeps it. Every frame of a symbol is drawn into one bitmap strip,
/// uploaded as one texture with a region per frame; the record also lists the symbol's named parts, which
/// constructChildren turns into live objects. Records are cached by class and counted by reference, so a layout shown
/// by several screens at once is drawn once, and each texture draws itself again after the GPU context was lost.
class UIParser {
public:
    /// Pixels between two frames of a strip.
    static constexpr int MARGIN = 2;
    static constexpr double STRIP_HEIGHT_LIMIT = 2048;
    /// The raster scale on standard-resolution art.
    static constexpr double SD_SCALE = 0.7;
    static constexpr double FIT = 1.6;
    /// The quality at which the game draws vector art and pictures into bitmaps: layouts, remote pictures, the
    /// tutorial's dimming.
    static constexpr pf::DrawQuality DRAW_QUALITY = pf::DrawQuality::Best;
    static const std::vector<double> pow2Array;
    static const std::vector<std::string> pow2Exclusions;

    /// The cache, by key.
    static std::map<std::string, LayoutRecordRef, std::less<>>& objects();

    /// Held while a layout is built into live objects. Parsing a layout class hands the strips of its parts, and of
    /// theirs, to worker threads, to be taken as the build parses them; those that the build did not take are dropped
    /// when the outermost build ends.
    class Building {
    public:
        Building();
        ~Building();
        Building(const Building&) = delete;
        Building& operator=(const Building&) = delete;
    };

    /// The record of a symbol: a clip becomes a strip of its frames with its named parts, anything else one picture.
    /// Takes one reference.
    static LayoutRecordRef parse(const std::shared_ptr<pf::VectorSymbol>& symbol);
    /// The same for a new instance of a layout class of the asset library; a missing class raises Res's error.
    static LayoutRecordRef parse(std::string_view className);
    /// The record of a symbol drawn whole as one picture, its named parts included. Takes one reference.
    static LayoutRecordRef parseDisplayObject(const std::shared_ptr<pf::VectorSymbol>& symbol);

    /// Draws the strip of a symbol afresh, as the restore after a lost context does; nothing is cached.
    static pf::Bitmap restoreBitmap(const std::shared_ptr<pf::VectorSymbol>& symbol, bool wholePicture);

    /// Gives back one reference; the last one, or force, frees the record's texture and drops it from the cache.
    static void del(std::string_view key, bool force = false);
    static void del(const pf::VectorPart& part, bool force = false);
    /// Frees every record.
    static void clean();
    /// One log line per record with its count.
    static void traceAll();

    /// The key under which a symbol's or a part's record is cached.
    static std::string keyOf(const pf::VectorSymbol& symbol);
    static std::string keyOf(const pf::VectorPart& part);
    /// The qualified name of a class of the asset library, given by its qualified or its short name.
    static std::string qualifiedName(std::string_view className);

    /// The shrink factor that keeps a strip's sides at or just under the sizes of pow2Array; at most 1.
    static double fitToPow2(double width, double height, std::string_view className = {});
    /// How far the filters of a symbol, its parts and their parts reach past it, in layout units.
    static double getFilterRadius(const pf::VectorSymbol& symbol, int depth = 0);

    /// Scales a picture to cover the box, centres it on the box and adds it on top of the box.
    static void fitIn(const pf::Ref<pf::DisplayObject>& picture, pf::DisplayObjectContainer& box);
    /// A short pulse of a text field to 1.2 times its size and back; nothing while another tween moves it.
    static void scaleTextField(const pf::Ref<pf::TextField>& textField);
    static constexpr double TEXT_FIELD_SCALE_TIME = 0.2;
    /// For the object and everything below it: where there is a glow, the filters become that one glow with its blur
    /// times factor at full alpha; an object without a glow keeps its filters.
    static void scaleFilters(pf::DisplayObject& object, double factor = 1);

    /// Whether building the part parses its symbol into a record, as every part but texts, placeholders and a few
    /// that the game makes itself does.
    static bool buildsRecord(const pf::VectorPart& part);
    /// Builds the named parts into live objects on parent, each at its layout place, by instance name.
    static PartMap constructChildren(pf::DisplayObjectContainer& parent, const std::vector<pf::VectorPart>& namedParts);
    /// Gives back one reference for the class of each named part.
    static void destructChildren(const std::vector<pf::VectorPart>& namedParts);
    /// A GPU text field made from a layout's text field.
    static pf::Ref<pf::TextField> convertToGpuText(const pf::VectorPart& textField);

private:
    static LayoutRecordRef parseSymbol(const std::shared_ptr<pf::VectorSymbol>& symbol, bool wholePicture);
    static pf::Ref<pf::DisplayObject> buildPart(const pf::VectorPart& part);
    static pf::Ref<pf::DisplayObject> buildPlaceHolder(const pf::VectorPart& part);
};

} // namespace hd
