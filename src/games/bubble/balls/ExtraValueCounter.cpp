/*
 * Builds the badge from a leaf picture and a text label, then flattens it again whenever a new
 * number arrives. The leaf frame is shared between badges; once dropped, it is fetched again by
 * the next badge built.
 */
#include "games/bubble/balls/ExtraValueCounter.h"

#include "modules/Root3dAsset.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"
#include "utils/PivotPoint.h"

#include <string>

namespace hd {

namespace {

constexpr double LABEL_X = 10;
constexpr double LABEL_BOX = 30;

pf::Ref<pf::Texture>& leafFrame()
{
    static pf::Ref<pf::Texture> frame;
    return frame;
}

} // namespace

void ExtraValueCounter::construct()
{
    // Without the atlas the frame stays empty, so the next badge tries again.
    if (!leafFrame()) {
        if (auto atlas = Root3dAsset::getAtlas(Root3dAsset::ATLAS_CRYSTALS_MAIN)) {
            leafFrame() = atlas->getTexture("leaf");
        }
    }
    _leaf = pf::make<pf::Image>(leafFrame());
    _leaf->setScale(LEAF_SCALE);
    addChild(_leaf);
    if (!pf::TextField::getBitmapFont(Root3dAsset::EXTRA_VALUE_FONT)) {
        Root3dAsset::loadGameBitmapFont();
    }
    _label = pf::make<pf::TextField>(LABEL_BOX, LABEL_BOX, "", std::string(Root3dAsset::EXTRA_VALUE_FONT), FONT_SIZE,
                                     0xFFFFFF);
    _label->setX(LABEL_X);
    _label->setAutoScale(false);
    _label->setAutoSize(pf::TextFieldAutoSize::Horizontal);
    addChild(_label);
    PivotPoint::center(*this);
}

void ExtraValueCounter::setValue(int value)
{
    // The value starts at 0, so a first call with 0 leaves the label blank.
    if (value == _value) {
        return;
    }
    _value = value;
    // The flattened picture would go on showing the old text.
    unflatten();
    _label->setText("+" + std::to_string(value));
    flatten();
    ++_rebuilds;
}

void ExtraValueCounter::destructor()
{
    leafFrame().reset();
}

} // namespace hd
