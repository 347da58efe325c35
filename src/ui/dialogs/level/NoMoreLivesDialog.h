#pragma once

#include "ui/dialogs/Dialog.h"

#include <functional>
#include <string>
#include <string_view>

namespace hd {

class Booster;

/// Lives are short: buy a full refill for gold, ask friends for a life, or, as the best offer from the level that
/// opens it, buy the amulet of life (eight lives at most). Bought there, the amulet opens the info of the level the
/// player wanted to play. The view shows the lives and the amulet as they were when it was filled; the map panel
/// counts the lives back.
///
/// From an order for the refill until its outcome, buy, ask, close and the back key do nothing, so that a second
/// tap cannot pay twice. Only the phone form (NoMoreLivesDialogMobile) is made.
class NoMoreLivesDialog : public Dialog {
public:
    static constexpr std::string_view LAYOUT = "assets.GUI_mob::ExtraLivesDialogMobile";
    static constexpr std::string_view LAYOUT_PORT = "assets.GUI_mob::ExtraLivesDialogMobilePort";
    /// The buttons' look while the lives are full: they stay, but do nothing.
    static constexpr double FULL_ALPHA = 0.5;

    static pf::Ref<NoMoreLivesDialog> getInstance();
    static bool exists() { return static_cast<bool>(_instance); }
    /// The dialog exists and is on screen.
    static bool isOnScreen() { return _instance && _instance->onScreen(); }

    NoMoreLivesDialog();
    /// Remembers the level to open once the amulet is bought, then shows.
    void showAndStart(const std::string& levelId);

    /// The level remembered, "" when the dialog was opened without one.
    const std::string& showLevel() const { return _showLevel; }
    bool bestOfferShown() const { return _bestOfferShown; }
    /// A refill was ordered and its outcome has not come.
    bool pending() const { return _pending; }
    /// Its bounds joined with the best offer's while that is shown.
    pf::Rectangle dialogBounds() const override;

    /// What the dialog opens that is built elsewhere; each is empty until its owner installs it.
    struct Links {
        /// The friend picker that asks for lives (SendAskLifeRequestDialog.getInstance().show()).
        std::function<void()> showAskForLives;
    };
    static Links& links();

    /// Drops the instance; for tests.
    static void resetForTests();

protected:
    void initDialog() override;
    void beforeShow() override;
    void onCloseTriggeredHandler() override;
    void onHideCompleteHandler() override;

private:
    void fill();
    void updateView();
    void onBuyLives();
    void onAskFriends();
    void onBuyAmulet();
    bool livesFull() const;
    /// After the amulet was bought: the view, the map panel, the hide and the remembered level's info.
    static void buyLifeCallBack(const std::string& levelId);

    std::string _showLevel;
    pf::Ref<pf::DisplayObject> _amuletImage;
    bool _bestOfferShown = false;
    bool _pending = false;
    static inline pf::Ref<NoMoreLivesDialog> _instance;
};

/// The phone form: a wide layout and a tall one, chosen by the orientation when it is built.
class NoMoreLivesDialogMobile : public NoMoreLivesDialog {
protected:
    std::string_view parseUIClass() const override;
};

} // namespace hd
