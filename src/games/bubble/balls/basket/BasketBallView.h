#pragma once

#include "games/bubble/balls/BaseBall.h"

#include <vector>

namespace pf {
class Image;
} // namespace pf

namespace hd {

class BasketBall;
class BasketSticker;

/// A basket on screen, over its 2 × 2 cells: the handle behind, the vegetables dropped into it, the wicker in front
/// and a sticker for each want along its foot. While a want is open, stars of its colour now and then rise from
/// the basket.
class BasketBallView : public BaseBall {
public:
    static constexpr double PICTURE_SCALE = 0.5;
    static constexpr double LAYER_X = SIZE;
    static constexpr double STICKER_Y = SIZE * 1.7;
    static constexpr double ITEM_DROP_Y = SIZE;
    static constexpr double ITEM_ALPHA = 0.5;
    static constexpr double ITEM_DROP_TIME = 0.5;
    static constexpr double STAR_CHANCE = 0.05;
    static constexpr double STAR_SPREAD = SIZE / 2.0;

    /// Where the i-th of n wants shows: its sticker's scale and offset, and its vegetables' scale, offset and turn.
    struct Slot {
        double stickerScale;
        double stickerX;
        double stickerY;
        double itemScale;
        double itemX;
        double itemAngle;
    };
    static const Slot& slot(std::size_t count, std::size_t index);

    using BaseBall::BaseBall;
    ~BasketBallView() override;

    const pf::Ref<pf::Sprite>& picture() const { return _picture; }
    const pf::Ref<pf::Sprite>& itemLayer() const { return _itemLayer; }
    const pf::Ref<pf::Sprite>& stickerLayer() const { return _stickerLayer; }
    const pf::Ref<pf::Sprite>& starLayer() const { return _starLayer; }
    const std::vector<pf::Ref<BasketSticker>>& stickers() const { return _stickers; }

    /// One frame of the star bursts: answers how many started.
    int burstStars();

protected:
    void construct() override;
    void destructorInstance() override;

private:
    BasketBall* basket() const;
    /// The picture and its stickers: made with the piece, and again when it is shown after it left the screen.
    void makePicture();
    void makeStickers();
    void onItemCollected(int want);
    void onFrame() { burstStars(); }

    pf::Ref<pf::Sprite> _picture;
    pf::Ref<pf::Image> _back;
    pf::Ref<pf::Sprite> _starLayer;
    pf::Ref<pf::Sprite> _itemLayer;
    pf::Ref<pf::Image> _front;
    pf::Ref<pf::Sprite> _stickerLayer;
    std::vector<pf::Ref<BasketSticker>> _stickers;
};

} // namespace hd
