#pragma once

#include "ui/Container.h"

#include <optional>
#include <string>
#include <string_view>

namespace pf {
class Event;
class Quad;
class TextField;
class Texture;
class TouchEvent;
class Tween;
} // namespace pf

namespace hd {

/// A pressable part of a layout, built from a button symbol. It shows the symbol's frames ("1" up, "2" under the
/// pointer or selected, "3" pressed), shrinks with a spring while pressed, and when a press ends over it sends the
/// TRIGGERED event and asks for the "click" sound. A press is lost once the finger has gone more than
/// SCROLL_THRESHOLD pixels and off the button. A close button sends its event as the finger goes down.
///
/// Only the hit area, a see-through rectangle of the face's size, takes touches; the face and the symbol's parts lie
/// on an inner sprite above it, which the press animation scales.
class Button : public Container {
public:
    static constexpr std::string_view UP = "1";
    static constexpr std::string_view OVER = "2";
    static constexpr std::string_view DOWN = "3";
    static constexpr std::string_view CLOSE_BUTTON_CLASS = "assets.GUI_mob::CloseButtonMobile";
    static constexpr std::string_view CLICK_SOUND = "click";
    /// Below this width the face is the transparent pixel of a symbol without art, and the parts give the size.
    static constexpr double MIN_FACE_WIDTH = 5;

    /// The button class for a symbol, chosen by its qualified class name.
    static pf::Ref<Button> factory(LayoutRecordRef record, std::string_view className);

    /// A record of the parser, or the name of a record it has cached.
    explicit Button(LayoutConfig config);
    ~Button() override;

    /// Sends TRIGGERED and asks for the click sound, unless buttons are held after the screen turned.
    void click();

    /// Shows frame "2" when selected and "1" otherwise; a disabled button ignores it.
    virtual void setSelected(bool selected);
    bool isSelected() const { return _isSelected; }
    bool isToggle() const { return _isToggle; }
    void setToggle(bool toggle) { _isToggle = toggle; }

    /// A disabled button is grey and still sends its event: owners that need a dead one also make it untouchable.
    bool enabled() const { return _enabled; }
    virtual void setEnabled(bool enabled);

    /// The text of the part "txt"; an empty one hides it.
    std::string label() const;
    void setLabel(const std::string& text);
    const pf::Ref<pf::TextField>& txt() const { return _txt; }

    /// Resets the hovered button as a touch that left it would.
    static void cancel();
    /// The button that the pointer last hovered.
    static pf::Ref<Button> current() { return _current.lock(); }

    void dispose() override;

    /// The hit area.
    double w() const { return _w; }
    double h() const { return _h; }
    bool isOver() const { return _isOver; }
    bool isDown() const { return _isDown; }
    bool isClose() const { return _isClose; }
    /// The inner sprite with the face and the parts.
    const pf::Ref<pf::Sprite>& inner() const { return _inner; }

    /// False suppresses the hover animation.
    bool isScalable = true;
    /// True lets touches switch the frames.
    bool overrideFrameLabel = true;

    /// The tweens last started on the face (or a menu button's icon): the press or return spring, and the idle
    /// swing across and up and down. Stopping the face's tweens clears them.
    pf::Ref<pf::Tween> tw;
    pf::Ref<pf::Tween> tw_x;
    pf::Ref<pf::Tween> tw_y;

    std::string toString() const override;

    static constexpr double PRESS_TIME = 0.5;
    static constexpr double PRESSED_SCALE = 0.8;
    /// The click follows the release by this many milliseconds, while the face springs back.
    static constexpr double CLICK_DELAY_MS = 0.5;

protected:
    void construct() override;

    virtual void onTouch(pf::TouchEvent& event);
    virtual void aniOver() {}
    virtual void aniOut();
    virtual void aniDown();
    virtual void aniUp(bool withClick);

    /// Whether a stage point lies over the hit area.
    bool isOverButton(double globalX, double globalY) const;
    /// Up and not hovered, as a touch that left would leave it.
    void release();
    void stopInnerTweens();

    bool _isToggle = false;
    bool _isSelected = false;
    bool _enabled = true;
    bool _isClose = false;
    bool _isOver = false;
    bool _isDown = false;
    std::optional<pf::Point> _p0;
    double _w = 0;
    double _h = 0;
    pf::Ref<pf::Texture> _up;
    pf::Ref<pf::Sprite> _inner;
    pf::Ref<pf::Quad> _hitArea;
    pf::Ref<pf::TextField> _txt;

private:
    void onTouchEvent(pf::Event& event);
    void onAddedToStage();
    void onRemovedFromStage();

    LayoutConfig _source;
    bool _hasBeenOnStage = false;
    static inline pf::WeakRef<Button> _current;
};

} // namespace hd
