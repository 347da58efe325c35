#pragma once

#include "ui/Container.h"

#include <functional>
#include <string>
#include <string_view>

namespace pf {
class Event;
class TouchEvent;
} // namespace pf

namespace hd {

class Button;

/// The strip of buttons that slides out of a screen's settings button: music, sound effects, the diagnostic report
/// and, in a level, the way out through the quit dialog. Each screen builds its own and makes it the current one
/// (Main::settingsPanelInstance); the strip stays where its screen puts it and only its inner layout slides. It
/// closes on a second tap of the settings button, on the menu key, or on a touch that ends outside it.
class SettingsPanelMobile : public Container {
public:
    static constexpr std::string_view LAYOUT_THREE = "SettingsPanelMobileRu3Btns";
    static constexpr std::string_view LAYOUT_FOUR = "SettingsPanelMobileRu4Btns";
    /// How much of the inner layout stays below the anchor when the strip is out.
    static constexpr double OUT_BAND = 115;
    /// The clip's margin around the inner layout.
    static constexpr double CLIP_MARGIN = 5;
    static constexpr double SLIDE_TIME = 0.2;
    /// The width the title and the map centre the strip by under their settings buttons.
    static constexpr double PLACEMENT_WIDTH = 126;
    static constexpr double PLACEMENT_DROP = 5;

    /// True while a booster is being played on the board; the exit is refused then.
    static inline std::function<bool()> boosterPlay;

    SettingsPanelMobile();
    ~SettingsPanelMobile() override;

    /// Makes a screen's own strip, Main::settingsPanelInstance, and puts it in holder just under the screen's
    /// settings button.
    static void installFor(pf::DisplayObjectContainer& holder, const pf::DisplayObject& settingsButton);
    /// Centres the screen's strip under its settings button.
    static void placeUnder(const pf::DisplayObject& settingsButton);
    /// The settings button's tap on a screen: its strip shows, or hides when it is shown.
    static void onSettingsButton();

    /// Lives across screen changes.
    bool isStatic() const override { return true; }

    void show();
    void hide();
    /// Inner layout at rest, closed, hidden, not busy, the button handlers attached afresh.
    void resetState();

    bool panelShown() const { return _panelShown; }
    bool busy() const { return _busy; }
    /// Whether the layout has an exit button and it is visible.
    bool gameMod() const;
    /// The screens write it; it changes nothing.
    void setGameMod(bool) {}

    pf::Ref<Button> btnMail() const;
    pf::Ref<Button> btnMusic() const;
    pf::Ref<Button> btnSound() const;
    /// The sliding layout.
    pf::DisplayObjectContainer& inner() const { return container(); }

    /// Opens the strip when it is closed and closes it when it is out; nothing while it slides.
    void toggle();

    void destruct() override;

protected:
    void construct() override;
    std::string_view parseUIClass() const override { return _layoutName; }
    pf::Ref<pf::DisplayObjectContainer> parseContainer() override;

private:
    void onAddedToStage();
    void onStageTouch(pf::Event& event);
    void addListeners();
    void removeListeners();
    void showMusicFrame();
    void showSoundFrame();
    void onMusic();
    void onSound();
    void onReport();
    void onExit();
    void slideTo(double y, bool opening);

    std::string_view _layoutName;
    pf::Ref<pf::Sprite> _inner;
    bool _setUp = false;
    bool _listeningToStage = false;
    bool _panelShown = false;
    bool _busy = false;
};

} // namespace hd
