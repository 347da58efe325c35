#pragma once

#include "ui/Container.h"
#include "ui/panels/PanelAnchors.h"

#include <array>
#include <map>
#include <string>

namespace pf {
class Image;
}

namespace hd {

class Button;
class SocNetworkPanelMobile;

/// The title screen: the garden of the current orientation with the game's two title pictures over its sky, the Play
/// button, the settings button with its strip, and the network chooser. Play covers the screen with the loading
/// curtain and hands over to the map. The layout sits on an inner sprite scaled on the 1920 x 1280 design; the
/// backgrounds and titles are placed in root units around it.
class MenuPanel : public Container {
public:
    static constexpr std::string_view LAYOUT = "MenuPanel";
    /// The frames after set-up at which the chooser's buttons are refreshed.
    static constexpr int CHOOSER_REFRESH_FRAMES = 30;

    /// The edges each anchored part keeps its distance to.
    static const std::array<PanelAnchors::Anchor, 3> childAlign;

    MenuPanel();
    ~MenuPanel() override;

    /// Lays the screen out for the current size and orientation.
    void onResize();
    void addListenerFromBtn();
    void removeListenerFromBtn();

    pf::Ref<Button> btnPlay() const;
    pf::Ref<Button> btnSettings() const;
    /// The shared network chooser placed in the layout, or null while there is none.
    pf::Ref<SocNetworkPanelMobile> socNetworkPanel() const;

    void destruct() override;

protected:
    void construct() override;
    std::string_view parseUIClass() const override { return LAYOUT; }
    pf::Ref<pf::DisplayObjectContainer> parseContainer() override;

private:
    void onAddedToStage();
    void onRemovedFromStage();
    void onPlay();
    void onSettings();

    pf::Ref<pf::Sprite> _inner;
    pf::Ref<pf::Image> _titleFirst;
    pf::Ref<pf::Image> _titleSecond;
    pf::Ref<pf::Image> _bgLandscape;
    pf::Ref<pf::Image> _bgPortrait;
    std::map<std::string, pf::Point, std::less<>> _initPositions;
    bool _setUp = false;
};

} // namespace hd
