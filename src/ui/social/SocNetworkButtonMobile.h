#pragma once

#include "ui/Container.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pf {
class DisplayObject;
class DisplayObjectContainer;
class Event;
} // namespace pf

namespace hd {

class Button;

/// The connect-a-network button that a dialog lays over one of its own buttons (Share, Ask, OK, Play) while the
/// player plays without a network: a main network and two others on a plate of the covered button's size. The others
/// connect at the first touch; the main one opens the widget first and connects at the next. When the network registry
/// has finished its next start, the widget hides, gives the covered button back and calls the dialog's action.
///
/// Two instances serve the whole run: Main::socNetworkButtonInstance for the dialogs, which every dialog's hide takes
/// back, and Main::socNetworkTopInstance for the friends' top lists.
class SocNetworkButtonMobile : public Container {
public:
    static constexpr std::string_view LAYOUT = "SocNetworkButtonMobile";
    /// The main button's network while no network is active.
    static constexpr std::string_view MAIN_NETWORK = "okm";
    /// How much the main button grows once the widget is open, to show that the next touch connects.
    static constexpr double OPEN_SCALE = 1.12;
    static constexpr double OPEN_TIME = 0.15;

    /// What init() is given: where to go, the button to cover, and what to do once the network has changed.
    struct Params {
        pf::DisplayObjectContainer* parent = nullptr;
        pf::Ref<pf::DisplayObject> targetBtn;
        std::function<void()> onConnected;
    };

    SocNetworkButtonMobile();
    ~SocNetworkButtonMobile() override;

    /// Lives across screen changes.
    bool isStatic() const override { return true; }

    pf::Ref<Button> mainButton() const;

    /// Playing without a network: joins params.parent, covers and hides params.targetBtn, and waits, closed, for a
    /// touch. With a network active it does nothing.
    void init(Params params);
    /// Opens the widget: the next touch on the main button connects.
    void show();
    /// The main button shows the active network, or MAIN_NETWORK without one; the two others the remaining networks.
    void updateBtnsFrames();

    const unsigned btnsAmount = 2;
    const std::vector<std::string> networksForBtnsArr;
    /// The widget is open.
    bool _panelShown = false;

    const Params& params() const { return _params; }

    /// Builds the widget again when a holder released it with its own parts; a no-op otherwise.
    void ensureBuilt();
    void destruct() override;
    void dispose() override;

protected:
    void construct() override;
    std::string_view parseUIClass() const override { return LAYOUT; }

private:
    void close();
    void onMainTouch(pf::Event& event);
    void onSideTouch(unsigned index, pf::Event& event);
    void onBackgroundTouch(pf::Event& event);
    void onInitOk();
    void onRemovedFromStage();
    void stopListening();
    void connectWith(const std::string& network, unsigned swapWith);
    pf::Ref<Button> sideButton(unsigned index) const;

    void build();

    Params _params;
    /// The main button's place in the layout, about which it grows when the widget opens.
    pf::Point _mainRest;
    bool _listening = false;
    bool _disposed = false;
    bool _rebuilding = false;
};

} // namespace hd
