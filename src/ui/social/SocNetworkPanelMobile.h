#pragma once

#include "ui/Container.h"

#include <string>
#include <string_view>
#include <vector>

namespace pf {
class Event;
} // namespace pf

namespace hd {

class Button;

/// The network chooser of the title screen and of the map panel: a main button with a strip of the three networks
/// that slides up out of it. Playing without a network, the main button shows the chooser picture and opens or closes
/// the strip; a network button asks for a connection and then switches to that network. With a network active the
/// main button shows it half transparent, and a tap on it goes back to playing without one.
///
/// One instance serves the whole run (Main::socNetworkPanelInstance); the layout toolkit puts it wherever a screen's
/// layout has a place for it, and each placement starts with the strip hidden. It never logs in itself: the networking
/// manager runs the switch.
class SocNetworkPanelMobile : public Container {
public:
    static constexpr std::string_view LAYOUT = "SocNetworkPanel";
    /// The frame of the main button while no network is active.
    static constexpr std::string_view SOCIALS_FRAME = "socials";
    static constexpr double SLIDE_TIME = 0.2;
    /// The main button's alpha with a network active; the tap handler tells the two states by it.
    static constexpr double CONNECTED_ALPHA = 0.5;
    // The clip round the strip: wider than the strip on both sides, from above its resting place down to a little
    // less than its height, so that it comes out of the main button.
    static constexpr double CLIP_SIDE = 5;
    static constexpr double CLIP_TOP = 20;
    static constexpr double CLIP_SHORTER = 15;

    SocNetworkPanelMobile();
    ~SocNetworkPanelMobile() override;

    /// Lives across screen changes.
    bool isStatic() const override { return true; }

    pf::Ref<Button> mainButton() const;
    pf::Ref<Container> panelContainer() const;

    /// Slides the strip out; panelShown turns true when it is out.
    void show();
    /// Slides the strip back in; panelShown turns false at once.
    void hide();
    /// The main button shows the active network at half alpha, or the chooser picture at full; the strip buttons show
    /// the three networks.
    void updateBtnsFrames();
    /// Shows or hides the panel and its main button; the strip shows only while it is out.
    void setVisible(bool value);

    /// The strip has finished sliding out.
    bool panelShown = false;
    const unsigned btnsAmount = 3;
    const std::vector<std::string> networksForBtnsArr;
    /// The strip's resting y, taken from the layout.
    double initPositionY = 0;

    /// Whether the strip is visible; for tests and screens.
    bool stripVisible() const;

    /// Builds the panel again when a screen released it with its own parts; a no-op otherwise. The layout toolkit
    /// calls it before it places the panel.
    void ensureBuilt();
    void destruct() override;
    void dispose() override;

protected:
    void construct() override;
    std::string_view parseUIClass() const override { return LAYOUT; }

private:
    void onAddedToStage();
    void onRemovedFromStage();
    void onStageTouch(pf::Event& event);
    void onMainButton();
    void onNetworkButton(unsigned index);
    void listenToButtons(bool on);
    pf::Ref<Button> networkButton(unsigned index) const;

    void build();
    void stopListeningToStage();

    pf::Ref<pf::Sprite> _clip;
    bool _stripWrapped = false;
    bool _listeningToStage = false;
    bool _disposed = false;
    bool _rebuilding = false;
};

} // namespace hd
