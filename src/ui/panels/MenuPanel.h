#pragma once

#include "platform/display/Sprite.h"

namespace pf {
class Image;
}

namespace hd {

/// The title screen: the garden of the current orientation with the game's two title pictures over its sky.
// TODO: the menu's buttons (play, the network chooser, the settings strip) come with the title menu.
class MenuPanel : public pf::Sprite {
public:
    /// Lays the background of the current orientation and the titles out for the screen in root units.
    void onResize();
    /// Gives up the pictures; the panel may be built again.
    void destruct();

protected:
    void construct() override;

private:
    pf::Ref<pf::Image> _bgLandscape;
    pf::Ref<pf::Image> _bgPortrait;
    pf::Ref<pf::Image> _titleFirst;
    pf::Ref<pf::Image> _titleSecond;
};

} // namespace hd
