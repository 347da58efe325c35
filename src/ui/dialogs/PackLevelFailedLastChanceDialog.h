#pragma once

#include "ui/dialogs/Dialog.h"

#include <functional>
#include <string>

namespace hd {

class Booster;
class ButtonWithPrice;

/// The pack offer on a failed level: a discounted pack of extra moves or seconds, and of cherry-bomb fuse when the
/// board holds cherry bombs, bought for gold so that the level goes on. The caller's end-of-level step is its
/// onHideComplete, which runs when the offer is closed without buying.
class PackLevelFailedLastChanceDialog : public Dialog {
public:
    static constexpr std::string_view LAYOUT = "assets.GUI_mob::EndLevelPacks";

    /// What the offer asks of the level on screen.
    struct Links {
        /// The board holds a cherry bomb.
        static inline std::function<bool()> hasCherryBomb;
        /// The running level session, which hears ADD_MOVES and ADD_TIME; null when none runs.
        static inline std::function<pf::EventDispatcher*()> session;
    };

    PackLevelFailedLastChanceDialog();

    static const pf::Ref<PackLevelFailedLastChanceDialog>& instance();
    static bool exists() { return static_cast<bool>(_instance); }

    /// Fills the offer of the discount (the pack's catalogue id) for the failed level and shows it.
    void showResults(int endCode, int level, const std::string& levelType, int discount);

    /// From the order until its outcome the buttons and the back key do nothing.
    bool pending() const { return _pending; }
    const pf::Ref<Booster>& booster() const { return _booster; }

    static void resetForTests() { _instance = nullptr; }

protected:
    std::string_view parseUIClass() const override { return LAYOUT; }
    void onShowCompleteHandler() override;
    void onCloseTriggeredHandler() override;
    void onHideCompleteHandler() override;

private:
    void onBuy();
    void onBought();
    void wireBuy(bool wire);

    int _level = 0;
    std::string _levelType;
    int _endGameType = 0;
    int _type = 0;
    pf::Ref<Booster> _booster;
    bool _pending = false;
    bool _bought = false;
    static inline pf::Ref<PackLevelFailedLastChanceDialog> _instance;
};

} // namespace hd
