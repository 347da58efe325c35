#pragma once

#include "ui/panels/MainPanel.h"
#include "ui/panels/PanelAnchors.h"

#include <array>
#include <map>
#include <string>

namespace hd {

class SocNetworkPanelMobile;

/// The phone's panel over the map, the one that the screen switcher creates: the lives with their wait and a "+" to
/// the no-lives dialog, the gold with a "+" to the bank, the shop, the mailbox with its counter, the settings button
/// with its strip and the network chooser while the player plays without a network. Its layout is drawn on the
/// 1920 x 1280 design and keeps the anchored parts at their distance from the screen's right and bottom edges.
class MainPanelMobile : public MainPanel {
public:
    static constexpr std::string_view LAYOUT = "MapPanelMobileMock";
    /// The frames before the shop opens.
    static constexpr int SHOP_FRAMES = 15;
    static constexpr double PANELS_GAP = 50;
    static constexpr double LIFE_SHARE = 0.25;
    static constexpr double SEEDS_SHARE = 0.75;

    static const std::array<PanelAnchors::Anchor, 4> childAlign;

    /// A shop is being opened from the panel; the map refuses level taps meanwhile.
    static inline bool isShowingPopup = false;
    /// Make the panel on screen ignore touches and take them again; each acts only on the map screen and when the
    /// state changes.
    static void freeze();
    static void unfreeze();

    MainPanelMobile();

    void updateButtons() override;
    void onResize() override;
    void addListenerFromBtn() override;
    void removeListenerFromBtn() override;
    void addMagicToLivesPanel() override;

    pf::Ref<Button> btnShop() const;
    pf::Ref<Button> btnMail() const;
    pf::Ref<Button> btnSettings() const;
    pf::Ref<Container> panelSeeds() const;
    pf::Ref<Container> panelLife() const;
    /// The shared network chooser placed in the layout, or null while there is none.
    pf::Ref<SocNetworkPanelMobile> socNetworkPanel() const;

protected:
    std::string_view parseUIClass() const override { return LAYOUT; }
    void init() override;
    void destructor() override;

private:
    void onSettings();
    void onMailChange();

    static inline bool _frozenMobile = false;
    std::map<std::string, pf::Point, std::less<>> _initPositions;
};

} // namespace hd
