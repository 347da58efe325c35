/*
 * Builds buttons from layout records and turns touches into frames, animations and one TRIGGERED
 * event per press. factory() picks the class, and construct() later makes a fixed hit area with a
 * separate face, _inner, above it. onTouch drives the state through _isDown and _isOver; a release
 * over the button reaches click() through aniUp after a short delay, or directly when the button
 * is not animated. _current is shared by the buttons, so that hovering over one lets go of the one
 * before.
 */
#include "ui/buttons/Button.h"

#include "ui/ToolkitHooks.h"
#include "ui/buttons/BaseCheckBox.h"
#include "ui/buttons/BottomMenuButton.h"
#include "ui/buttons/ButtonAnim.h"
#include "ui/buttons/ButtonWithPrice.h"
#include "utils/Dim.h"
#include "utils/DimensionManager.h"
#include "utils/Log.h"

#include "platform/core/Timer.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/Image.h"
#include "platform/display/Juggler.h"
#include "platform/display/Quad.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "platform/display/TouchEvent.h"
#include "platform/display/Transitions.h"
#include "platform/display/Tween.h"

#include <algorithm>
#include <array>

namespace hd {

namespace {

/// Buttons that never idle.
constexpr std::array<std::string_view, 10> STILL_BUTTONS = {
    "ui.flash::SettingsPanelMobile",
    "ui.flash::btnSettings2",
    "ui.flash::btnSettings",
    "assets.GUI_mob::btnSettings2",
    "assets.GUI_mob::btnSettings",
    "assets.GUI_mob::BaseCheckBoxMobile",
    "assets.GUI_mob::BaseCheckBoxLang",
    "assets.GUI_mob::BaseCheckBoxMusic",
    "assets.GUI_mob::BaseCheckBoxSound",
    "assets.GUI_mob::CloseButtonMobile",
};

/// Buttons whose frames carry states of their own, which touches leave alone.
constexpr std::array<std::string_view, 5> OWN_FRAME_BUTTONS = {
    "assets.GUI_mob::BaseCheckBoxMobile", "assets.GUI_mob::BaseCheckBoxLang",  "assets.GUI_mob::BaseCheckBoxMusic",
    "assets.GUI_mob::BaseCheckBoxSound",  "assets.GUI_mob::CloseButtonMobile",
};

constexpr std::string_view BOTTOM_MENU_BUTTON = "ui.flash::ButtonBottom";
/// The bottom friends bar's menu button.
constexpr std::string_view BOTTOM_MENU_BUTTON_MOBILE = "assets.GUI_mob::BottomMenuButtonMobile";
constexpr std::string_view CHECK_BOX = "ui.flash::BaseCheckBox";
constexpr std::string_view CHECK_BOX_MOBILE = "ui.flash::BaseCheckBoxMobile";
constexpr std::string_view BUY_BUTTON = "BuyButton";
constexpr std::string_view BUY_EXPENSIVE_BUTTON = "BuyExpensiveButton";
constexpr std::string_view UNANIMATED_CHECK_BOX = "assets.GUI_mob::BaseCheckBoxMobile";

template <std::size_t N>
bool listed(const std::array<std::string_view, N>& names, std::string_view name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

// The tests run from special classes to the general case, and the first match wins. A name
// matching none of them becomes a ButtonAnim in HD unless it is listed as still, and a plain
// Button otherwise.
pf::Ref<Button> Button::factory(LayoutRecordRef record, std::string_view className)
{
    pf::Ref<Button> button;
    if (className == BOTTOM_MENU_BUTTON || className == BOTTOM_MENU_BUTTON_MOBILE) {
        button = pf::make<BottomMenuButton>(std::move(record));
    } else if (className == CHECK_BOX || className == CHECK_BOX_MOBILE) {
        button = pf::make<BaseCheckBox>(std::move(record));
    } else if (className.find(BUY_BUTTON) != std::string_view::npos || className == BUY_EXPENSIVE_BUTTON) {
        // BUY_BUTTON matches anywhere in the name, prefix included. "BuyExpensiveButton" does not
        // contain "BuyButton", so it needs its own test, which is for the exact name.
        button = pf::make<ButtonWithPrice>(std::move(record));
    } else {
        if (Dim::HD && !listed(STILL_BUTTONS, className)) {
            button = pf::make<ButtonAnim>(std::move(record));
        } else {
            button = pf::make<Button>(std::move(record));
        }
        button->overrideFrameLabel = !listed(OWN_FRAME_BUTTONS, className);
    }
    if (className == UNANIMATED_CHECK_BOX) {
        button->animated = false;
    }
    return button;
}

// Only stores the configuration; the parts are made in construct().
Button::Button(LayoutConfig config) : Container(Unbuilt{}), _source(std::move(config))
{
    animated = true;
}

Button::~Button() = default;

void Button::construct()
{
    Container::construct();
    _cfg = _source.record;
    // A record passed in wins; the cached name is looked up only without one, and an unknown name
    // leaves _cfg null.
    if (!_cfg && !_source.cachedName.empty()) {
        auto found = UIParser::objects().find(_source.cachedName);
        _cfg = found != UIParser::objects().end() ? found->second : nullptr;
    }
    _source = {};
    // Without a record the button stays empty: no face, no hit area, no listeners. That is why
    // stopInnerTweens() and aniOut() check _inner.
    if (!_cfg) {
        return;
    }
    _isClose = _cfg->cls == CLOSE_BUTTON_CLASS;
    _up = _cfg->texture;
    _w = _up ? _up->width() : 0;
    _h = _up ? _up->height() : 0;

    _inner = pf::make<pf::Sprite>();
    // Touches must land on the hit area, not on the face, which shrinks and moves while pressed.
    _inner->setTouchable(false);
    _containerRef = _inner;
    _container = _inner.get();
    _bg = pf::make<pf::Image>(_up);
    _inner->addChild(_bg);
    setFrame(std::string(UP));
    _children = UIParser::constructChildren(*_inner, _cfg->children);
    // A face with no texture, or a very narrow one, takes its size from its children, so they must
    // be built first. The right and bottom edges are used because the hit area starts at 0,0:
    // children from x = 10 to 90 need a width of 90, not 80.
    if (_w < MIN_FACE_WIDTH) {
        pf::Rectangle all = _inner->getBounds(_inner.get());
        _w = all.right();
        _h = all.bottom();
    }
    _txt = child<pf::TextField>("txt");

    _hitArea = pf::make<pf::Quad>(_w, _h);
    _hitArea->setAlpha(0);
    addChild(_hitArea);
    addChild(_inner);
    _isParsed = true;

    addEventListener(pf::TouchEvent::TOUCH, this, &Button::onTouchEvent);
    addEventListener(pf::Event::ADDED_TO_STAGE, this, &Button::onAddedToStage);
    addEventListener(pf::Event::REMOVED_FROM_STAGE, this, &Button::onRemovedFromStage);
}

void Button::onTouchEvent(pf::Event& event)
{
    if (auto* touches = dynamic_cast<pf::TouchEvent*>(&event)) {
        // A listener run by the touch may drop the last outside reference; this one keeps the
        // button alive until onTouch returns.
        pf::Ref<Button> alive = self<Button>();
        onTouch(*touches);
    }
}

void Button::onTouch(pf::TouchEvent& event)
{
    const pf::Touch* touch = event.getTouch(this);
    if (touch == nullptr) {
        release();
        return;
    }
    switch (touch->phase) {
    case pf::TouchPhase::Hover:
        if (!_isOver) {
            // Comes before _isOver is set: _current may still be this very button, and its
            // release() would clear the flag again.
            cancel();
            _current = self<Button>();
            _isOver = true;
            if (overrideFrameLabel) {
                setFrame(std::string(OVER));
            }
            if (animated && isScalable) {
                aniOver();
            }
        }
        break;
    case pf::TouchPhase::Began:
        if (!_isDown) {
            if (animated) {
                aniDown();
            }
            _isDown = true;
            if (overrideFrameLabel) {
                setFrame(std::string(DOWN));
            }
            _p0 = pf::Point{touch->globalX, touch->globalY};
            // A close button clicks on the press itself; the Ended branch then skips it, so it
            // does not click twice.
            if (_isClose) {
                click();
            }
        }
        break;
    case pf::TouchPhase::Moved:
        // Both conditions must hold: a long drag inside the button keeps the press, and so does a
        // tiny slip over its edge. Once released here, the later Ended finds _isDown false and
        // does not click.
        if (_p0 && _isDown &&
            pf::Point::distance(*_p0, {touch->globalX, touch->globalY}) > Container::SCROLL_THRESHOLD &&
            !isOverButton(touch->globalX, touch->globalY)) {
            release();
        }
        break;
    case pf::TouchPhase::Ended:
        if (_isDown) {
            _isDown = false;
            _isOver = true;
            if (overrideFrameLabel) {
                setFrame(std::string(OVER));
            }
            bool over = isOverButton(touch->globalX, touch->globalY);
            if (over && !_isClose) {
                if (animated) {
                    aniUp(true);
                } else {
                    click();
                }
            } else if (animated) {
                aniUp(false);
            }
        }
        break;
    case pf::TouchPhase::Stationary:
        break;
    }
}

void Button::release()
{
    _isDown = false;
    _isOver = false;
    if (animated) {
        aniOut();
    }
    if (overrideFrameLabel) {
        setFrame(std::string(UP));
    }
}

bool Button::isOverButton(double globalX, double globalY) const
{
    // Tested against the unscaled size in the button's own space, so the shrunken face does not
    // narrow the target.
    pf::Point local = globalToLocal({globalX, globalY});
    return pf::Rectangle{0, 0, _w, _h}.contains(local);
}

void Button::stopInnerTweens()
{
    if (_inner) {
        pf::Juggler::main().removeTweens(_inner.get());
    }
    tw.reset();
    tw_x.reset();
    tw_y.reset();
}

void Button::aniDown()
{
    stopInnerTweens();
    // The shift keeps the face centred while it shrinks. At a scale of 0.9 a 200 wide face gets x
    // = 10 and spans 10 to 190.
    tw = pf::Juggler::main().tween(_inner, PRESS_TIME,
                                   {{"scaleX", PRESSED_SCALE},
                                    {"scaleY", PRESSED_SCALE},
                                    {"x", (1 - PRESSED_SCALE) * _w / 2},
                                    {"y", (1 - PRESSED_SCALE) * _h / 2}},
                                   pf::Transitions::EASE_OUT_ELASTIC);
}

void Button::aniOut()
{
    if (!_inner) {
        return;
    }
    stopInnerTweens();
    tw = pf::Juggler::main().tween(_inner, PRESS_TIME, {{"scaleX", 1}, {"scaleY", 1}, {"x", 0}, {"y", 0}},
                                   pf::Transitions::EASE_OUT_ELASTIC);
}

void Button::aniUp(bool withClick)
{
    // A virtual call, so a subclass with its own aniOut gets that one here too.
    aniOut();
    if (withClick) {
        pf::Timer::after(CLICK_DELAY_MS, pf::weak(this, &Button::click));
    }
}

void Button::click()
{
    // Checked when the click fires, so a delayed click is also dropped if the switch was turned on
    // meanwhile.
    if (DimensionManager::ButtonsDisable) {
        return;
    }
    // Needed here as well as in onTouchEvent, because the timer calls click() without passing
    // through it.
    pf::Ref<Button> alive = self<Button>();
    dispatchEventWith(std::string(pf::Event::TRIGGERED));
    ToolkitHooks::sound(CLICK_SOUND);
}

void Button::setSelected(bool selected)
{
    Log::add("setSelected:: sel", selected);
    if (!_enabled) {
        return;
    }
    setFrame(std::string(selected ? OVER : UP));
    _isSelected = selected;
}

void Button::setEnabled(bool enabled)
{
    _enabled = enabled;
    if (enabled) {
        setFilter(nullptr);
        return;
    }
    auto grey = std::make_shared<pf::ColorMatrixFilter>();
    grey->greyscale();
    setFilter(grey);
}

std::string Button::label() const
{
    return _txt ? _txt->text() : std::string();
}

void Button::setLabel(const std::string& text)
{
    if (!_txt) {
        return;
    }
    _txt->setText(text);
    // An empty text hides the field, and a later non-empty one shows it again.
    _txt->setVisible(!text.empty());
}

void Button::cancel()
{
    pf::Ref<Button> hovered = _current.lock();
    // Cleared before release(), so _current no longer names a button that is being let go. The
    // reference is weak, so a destroyed button is simply passed over.
    _current.reset();
    if (hovered) {
        hovered->release();
    }
}

void Button::onAddedToStage()
{
    if (_hasBeenOnStage) {
        return;
    }
    // The opening animation plays on the first showing only, not each time the button returns to
    // the stage.
    _hasBeenOnStage = true;
    aniOut();
}

void Button::onRemovedFromStage()
{
    stopInnerTweens();
}

void Button::dispose()
{
    removeEventListeners();
    // The juggler would otherwise go on moving the face after disposal.
    stopInnerTweens();
    Container::dispose();
}

std::string Button::toString() const
{
    return "[Button " + (_cfg ? _cfg->cls : std::string("-")) + "]";
}

} // namespace hd
