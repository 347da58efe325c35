#pragma once

#include "platform/display/Sprite.h"

#include <array>

namespace pf {
class Bitmap;
class Event;
class Image;
class Juggler;
class Texture;
} // namespace pf

namespace hd {

/// Everything under a level's board: the blurred picture of the board's map location covering the screen, the cell
/// mask (a cream glow under the playable cells with light and dark cell pictures in turns, baked into one picture of
/// 585 x 585 design units that the session shows as its first child) and the hero-mode frame along the screen's
/// edges, hidden until hero mode begins. One mask exists per level session; a new one ends the one before.
class BubbleFieldMask : public pf::Sprite {
public:
    using TileMap = std::array<std::array<int, 8>, 8>;

    static constexpr double MARGIN = 10;
    static constexpr double CELL = 71;
    static constexpr std::uint32_t GLOW_COLOR = 0xEDECDA;
    /// The map location's size divided by 1.46484375.
    static constexpr double BACKDROP_W = 1024;
    static constexpr double BACKDROP_H = 614.4;
    static constexpr double HARVEST_TILE_SCALE = 0.5;

    /// The current mask, or null.
    static inline BubbleFieldMask* instanse = nullptr;
    /// The cell-mask picture.
    static inline pf::Ref<pf::Image> _fieldBG;
    /// The hero-mode frame's four strips.
    static inline pf::Ref<pf::Sprite> _fieldMH_img;

    /// The tile map is [row][column], a cell playable where it is not 0; level is the level's id.
    BubbleFieldMask(const TileMap& tileMap, int level);
    ~BubbleFieldMask() override;

    static pf::Ref<pf::Image> returnFieldImage() { return _fieldBG; }
    /// Adds four new strips to the frame and lifts it to the top of the mask; its visibility stays as it is.
    static void createMegaHarvestField();
    /// Rebuilds the backdrop and the frame when the screen's height has changed.
    void redrawBubbleFieldMask();
    /// Lights drifting along the screen's edges in the frame; nothing calls it.
    static void createFirefly();
    void destructor();

    /// The location whose blurred picture lies under the board of that level.
    static int locationOf(int level);
    /// The cell mask drawn into a bitmap, sc pixels per design unit.
    static pf::Bitmap drawCellMask(const TileMap& tileMap, double sc);

    const pf::Ref<pf::Image>& backdrop() const { return _fieldBG_img; }
    const pf::Ref<pf::Texture>& backdropTexture() const { return _fieldBG_tex; }

protected:
    void construct() override;

private:
    void createBG();
    void createCellBG();
    void onRemoved(pf::Event& event);

    TileMap _tileMap{};
    int _level = 0;
    pf::Ref<pf::Sprite> _fieldBG_img_container;
    pf::Ref<pf::Image> _fieldBG_img;
    pf::Ref<pf::Texture> _fieldBG_tex;
    pf::Ref<pf::Image> _field_img;
    pf::Ref<pf::Texture> _field_tex;
    pf::Ref<pf::Juggler> _clock;
    int oldSizeHeight = 0;
    bool _destroyed = false;
};

} // namespace hd
