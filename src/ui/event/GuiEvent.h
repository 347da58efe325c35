#pragma once

#include "platform/core/Event.h"

#include <any>
#include <memory>
#include <string>
#include <string_view>

namespace hd {

/// A change of shared state that screens, panels, the board and the server link tell each other about on the GUI
/// bus: a type naming the change and one optional payload, param, whose meaning depends on the type. A dispatch is
/// synchronous: every listener runs inside the sender's call, in the order they were added.
class GuiEvent : public pf::Event {
public:
    static constexpr std::string_view MAIN_SCREEN = "main_screen";
    /// The move limit at the level's start, an object with moves and ingredients, or nothing.
    static constexpr std::string_view UPDATE_MOVES = "UPDATE_MOVES";
    static constexpr std::string_view UPDATE_TIME = "UPDATE_TIME";
    static constexpr std::string_view UPDATE_SCORE = "UPDATE_SCORE";
    static constexpr std::string_view UI_UPDATE_USER = "UI_UPDATE_USER";
    /// The friend's network id when one friend was asked, otherwise nothing.
    static constexpr std::string_view UI_UPDATE_FRIENDS = "UI_UPDATE_FRIENDS";
    /// Nothing when a dialog has closed or play has begun; an object with updateMap when the map must be refreshed.
    static constexpr std::string_view UI_UPDATE_DIALOG = "UI_UPDATE_DIALOG";
    static constexpr std::string_view UI_SHOW_BTN_CLOSE = "UI_SHOW_BTN_CLOSE";
    static constexpr std::string_view UI_UPDATE_BOOST_BTN = "UI_UPDATE_BOOST_BTN";
    static constexpr std::string_view TUTORIAL_COMPLETE = "tutorial_complete";
    /// The level's end code.
    static constexpr std::string_view END_GAME = "end_game";
    /// The booster picked on the in-level panel, 0 for none.
    static constexpr std::string_view BOOSTER_CHOOSE = "booster_choose";
    static constexpr std::string_view BOOSTER_USE = "booster_use";
    static constexpr std::string_view INSCRIPTIONS_SHOW_COMPLETE = "inscriptions_show_complete";
    static constexpr std::string_view DELETE_HOLDER = "DELETE_HOLDER";
    static constexpr std::string_view PAGE_RIGHT = "PAGE_RIGHT";
    static constexpr std::string_view PAGE_LEFT = "PAGE_LEFT";
    static constexpr std::string_view PAGE_DOWN = "PAGE_DOWN";
    static constexpr std::string_view PAGE_UP = "PAGE_UP";
    static constexpr std::string_view PAGE_FLIP = "PAGE_FLIP";
    static constexpr std::string_view RES_POST_LOAD_COMPLETE = "RES_POST_LOAD_COMPLETE";

    /// The payload of UI_UPDATE_DIALOG when the map must be refreshed.
    struct DialogUpdate {
        bool updateMap = false;
    };

    explicit GuiEvent(std::string type, std::any param = {}, bool bubbles = false, bool cancelable = false);

    /// The payload; a shared object stays the same object in every copy of the event.
    const std::any& param() const { return _param; }
    template <class T>
    T paramAs(T fallback = T{}) const
    {
        if (const T* value = std::any_cast<T>(&_param)) {
            return *value;
        }
        return fallback;
    }
    bool cancelable() const { return _cancelable; }

    /// A new event of the same type, payload and flags.
    std::unique_ptr<GuiEvent> clone() const;

    /// "[GuiEvent type=... bubbles=... cancelable=... eventPhase=... param=...]"
    std::string toString() const;

private:
    std::any _param;
    bool _cancelable;
};

} // namespace hd
