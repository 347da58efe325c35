/*
 * Carries a typed payload beside the platform event's own fields, copies itself for another
 * dispatch and writes itself out for the log.
 */
#include "ui/event/GuiEvent.h"

#include "utils/TextOf.h"

#include <cstdint>

namespace hd {

namespace {

/// The event's phase as the log shows it: 2 while its listeners run on its target, 0 before and after.
constexpr int AT_TARGET = 2;
constexpr int NOT_SENT = 0;

// Each cast matches the exact stored type, so a payload held as a char pointer or a float falls
// through to "[object]".
std::string paramText(const std::any& param)
{
    if (!param.has_value()) {
        return "null";
    }
    if (const auto* text = std::any_cast<std::string>(&param)) {
        return *text;
    }
    if (const auto* number = std::any_cast<int>(&param)) {
        return textOf(*number);
    }
    if (const auto* number = std::any_cast<std::int64_t>(&param)) {
        return textOf(*number);
    }
    if (const auto* number = std::any_cast<double>(&param)) {
        return textOf(*number);
    }
    if (const auto* update = std::any_cast<GuiEvent::DialogUpdate>(&param)) {
        return std::string("{updateMap: ") + (update->updateMap ? "true" : "false") + "}";
    }
    return "[object]";
}

} // namespace

// The base is initialised before the members, so it receives param before the move empties it.
GuiEvent::GuiEvent(std::string type, std::any param, bool bubbles, bool cancelable)
    : pf::Event(std::move(type), bubbles, param), _param(std::move(param)), _cancelable(cancelable)
{
}

// Passes on only the constructor's arguments; the delivery state that toString() reads through
// currentTarget() is not handed over.
std::unique_ptr<GuiEvent> GuiEvent::clone() const
{
    return std::make_unique<GuiEvent>(type(), _param, bubbles(), _cancelable);
}

std::string GuiEvent::toString() const
{
    int phase = currentTarget() != nullptr ? AT_TARGET : NOT_SENT;
    return "[GuiEvent type=\"" + type() + "\" bubbles=" + textOf(bubbles()) + " cancelable=" + textOf(_cancelable) +
           " eventPhase=" + textOf(phase) + " param=" + paramText(_param) + "]";
}

} // namespace hd
