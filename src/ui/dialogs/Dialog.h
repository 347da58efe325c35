#pragma once

#include "ui/Container.h"

#include <functional>
#include <string_view>
#include <vector>

namespace pf {
class Juggler;
class Quad;
class Sprite;
} // namespace pf

namespace hd {

class MagicRays;

/// A modal window: a container that drops in from above the screen over a shared dark shadow, blocks the screens
/// beneath it and takes its turn in one queue, whose head alone is on screen. Closing waits two frames, so that the
/// close button finishes its press; the hide completion takes the dialog out of the layer and the queue, announces
/// UI_UPDATE_DIALOG and shows the next one. A dialog with a layout per orientation is rebuilt when the device turns.
///
/// A hide runs once for each showing; a second request to show a dialog that waits is ignored. Concrete dialogs are
/// single instances of their own; they name their layout with parseUIClass and fill their texts in initDialog or
/// beforeShow. destruct() releases the layout but leaves the dialog alive: a rebuilt dialog goes on living.
class Dialog : public Container {
public:
    static constexpr std::string_view WAS_SHOWN = "WAS_SHOWN";
    static constexpr std::string_view GIZMO = "gizmo";
    static constexpr double SHOW_TIME = 0.3;
    static constexpr double SHADOW_ALPHA = 0.6;
    static constexpr double SHADOW_FADE_TIME = 0.5;
    /// Frames between a tap on close and the hide, and between a turn and the rebuild.
    static constexpr int CLOSE_FRAMES = 2;
    static constexpr double CURTAIN_RETRY_MS = 100;
    static constexpr std::string_view SHOW_SOUND = "dialog_show";
    static constexpr std::string_view HIDE_SOUND = "dialog_hide";

    /// Every dialog and popup hides in this time; the quit-level dialog shortens it for good.
    static inline double HIDE_TIME = 0.3;

    explicit Dialog(LayoutConfig config = {});
    ~Dialog() override;

    /// Asks to show at the end of the queue.
    virtual void show();
    /// Asks to show right behind the dialog on screen.
    virtual void showShifted();
    /// Puts the dialog right behind the one on screen, or shows it when none is; no wait for the curtain.
    virtual void showNext();
    /// Hides with its tween; refused while another dialog heads the queue.
    virtual void hide();
    /// Hides at once, without tween.
    virtual void forceHide();

    virtual pf::Rectangle dialogBounds() const { return _dialogBounds; }

    bool showing() const { return _showing; }
    bool hiding() const { return _hiding; }
    bool onScreen() const { return _onScreen; }
    /// Run each time the dialog's hide has completed; set by the owner.
    std::function<void()> onHideComplete;

    // The class-wide state.
    static std::vector<pf::Ref<Dialog>>& queue();
    /// Every dialog built whose hide has not completed.
    static std::vector<pf::Ref<Dialog>>& createdDialogs();
    static bool isCreated(const Dialog& dialog);
    /// The dialog shown last that has not begun to hide.
    static pf::Ref<Dialog> current() { return _current.lock(); }
    /// The popup slot: the popup shown last.
    static pf::Ref<Dialog>& popup();
    /// The sprite above the screens that holds dialogs, shadow and popups; scaled by the GUI scale.
    static const pf::Ref<pf::Sprite>& layer();
    static void resizeLayer();
    /// The clock of the shadow's fades.
    static pf::Juggler& clock();
    /// The shared shadow, made on first use by a dialog, a popup or the hero-mode panel. Whoever makes it, it holds
    /// a timed level's clock while it is on the stage.
    static const pf::Ref<pf::Quad>& shadow() { return _shadow; }
    static const pf::Ref<pf::Quad>& ensureShadow(double side);
    /// The shadow as a square of 1.5 times the longer side of the GUI rectangle, centred on it.
    static void coverWithShadow();
    /// Whether a popup other than this dialog stands on screen; the shadow and the screens' freeze stay for it.
    bool popupStandsOver() const;

    /// Closes the dialog on screen as its close button would and drops every dialog that waits.
    static void hideAll();
    /// Takes the shadow off the layer.
    static void cleanAll();
    /// Closes every built or waiting dialog at once, also those that the closing of another opens.
    static void destroyAll();
    /// A dialog built from an empty layout: no picture, no parts, empty bounds.
    static pf::Ref<Dialog> getInstance();
    /// Forgets the whole class-wide state; for tests.
    static void resetForTests();

    std::string toString() const override;

protected:
    void construct() override;

    /// Sets the bounds by which the dialog is placed: the part "gizmo", or the background.
    virtual void initBounds();
    /// Finds the close button; subclasses call it first, then fill texts and wire their buttons.
    virtual void initDialog();
    virtual void onCloseTriggeredHandler();
    virtual void onResize();
    virtual void showShadow();
    virtual void onShowShadowComplete() {}
    /// As the show tween starts: the light rays, when the dialog has them, come up.
    virtual void onShow();
    /// Just before the show tween starts.
    virtual void beforeShow() {}
    virtual void onShowCompleteHandler();
    virtual void addTweedShadowHide();
    virtual void onHideShadowComplete() {}
    virtual void onHideCompleteHandler();
    /// Rebuilds the dialog from its layout, as after a turn.
    virtual void recreate();
    /// For a dialog whose turn came but that will not show after all: it leaves the queue, and when it headed it
    /// the next one shows, instead of every later dialog waiting behind it.
    void giveUpPlace();

    /// A vector part's place and size, and a rectangle put onto an object.
    static pf::Rectangle getPlacer(const pf::VectorPart& part);
    static void setInPlacer(pf::DisplayObject& object, const pf::Rectangle& rectangle);

    /// Where the dialog stands when shown: centred on the GUI rectangle by its bounds.
    pf::Point centredPosition() const;
    void centre();
    void listenToResizes(bool listen);

    /// Adds light rays at the centre of the bounds, beneath everything else of the dialog.
    void addMagicRays();
    /// The light rays behind the dialog, when it asked for them.
    pf::Ref<MagicRays> _magicRays;

    pf::Rectangle _dialogBounds;
    pf::Ref<pf::DisplayObject> _buttonClose;
    bool _showing = false;
    bool _hiding = false;
    bool _onScreen = false;
    /// The screen turned while the show tween ran, which heads for the centre of the screen as it was.
    bool _turnedWhileShowing = false;

    static inline pf::Ref<pf::Quad> _shadow;
    static inline pf::WeakRef<Dialog> _current;

private:
    enum class Entry { End, Shifted };
    void requestShow(Entry entry);
    void showNow();
    void onShowTweenComplete();
    void onHideTweenComplete();

    static constexpr std::string_view BUTTON_CLOSE = "close_button";
    static constexpr std::string_view BUTTON_CLOSE_OLD = "btnClose";
};

} // namespace hd
