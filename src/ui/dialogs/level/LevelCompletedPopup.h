#pragma once

#include "ui/dialogs/Dialog.h"

#include <string>

namespace hd {

/// The banner of a won level: two big words over the board. It gives the player back at once the life that the level
/// took, shows itself and hides 1 s after it has come in; the level session's run goes on when it has hidden.
class LevelCompletedPopup : public Dialog {
public:
    static constexpr double SHOWN_MS = 1000;

    /// The banner, made as its phone form on first use.
    static pf::Ref<LevelCompletedPopup> getInstance();
    /// The banner is up: the back key does nothing meanwhile. Makes no banner.
    static bool isShowing() { return _instance && _instance->onScreen(); }

    /// The banner of a won level.
    void showNormal();
    /// The banner of a beaten boss; only the older end chain shows it.
    void showBoss();

protected:
    LevelCompletedPopup() = default;
    void onShowCompleteHandler() override;
    void onHideCompleteHandler() override;

private:
    /// The text split at its "|": the first part is the first word, the rest the second.
    void setWords(const std::string& text);
    void setWords(const std::string& first, const std::string& second);

    static inline pf::Ref<LevelCompletedPopup> _instance;
};

/// The banner's phone form.
class LevelCompletedPopupMobile : public LevelCompletedPopup {
public:
    static constexpr std::string_view LAYOUT = "LevelCompletedPopupMobile";
    LevelCompletedPopupMobile();

protected:
    std::string_view parseUIClass() const override { return LAYOUT; }
};

} // namespace hd
