#pragma once

#include "platform/display/Sprite.h"

#include <vector>

namespace pf {
class Image;
}

namespace hd {

/// The plate behind the in-level panel's goal counters, chosen by how many counters show, by boss mode and by the
/// orientation. The layout's part "bg_veg" is built as one.
class VegetablesPanel : public pf::Sprite {
public:
    VegetablesPanel();

    /// Shows the plate for that many counters: on a boss level the row "bg_hor" in portrait and "veg_bg_2" in
    /// landscape, otherwise "veg_bg_1" to "veg_bg_3" for one to three and "veg_bg_4" for four or none.
    void showPanel(int count, bool bossMode);
    /// Drops the references to the plates.
    void destroy();
    /// The plate shown; the hidden ones, larger for more counters, take no room (a lesson's hole over the plate
    /// follows its edge).
    pf::Rectangle getBounds(const pf::DisplayObject* targetSpace) const override;

    /// The count of the last choice.
    int countVeg = 0;
    /// The plate shown last, or null.
    pf::Ref<pf::Image> currBGImage;
    /// "veg_bg_4", "veg_bg_3", "veg_bg_2", "veg_bg_1", "bg_hor".
    std::vector<pf::Ref<pf::Image>> bgImagesArr;

protected:
    void construct() override;

private:
    bool _allAdded = false;
};

} // namespace hd
