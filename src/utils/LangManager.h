#pragma once

#include "utils/TextOf.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hd {

/// Every text the game shows, by its language key: labels, messages, dialog and reminder texts, and the words for
/// durations. The texts come from the embedded texts file of the language; the game shows Russian.
///
/// A key without a text, or with an empty one, shows as the key in curly braces ("{quit_title}"), so that a missing
/// text is seen on screen and never stops the game. In a text, the two characters backslash and "n" stand for a line
/// break, and "{0}", "{1}" ... for the values that getText() fills in.
class LangManager {
public:
    static constexpr std::string_view RU = "ru";
    static constexpr std::string_view EN = "en";

    /// The current language: empty until load(), then always RU.
    static const std::string& language();

    /// Sets the language, reads its texts file from Res and sends NetworkEvent::LANG_READY on the server link's bus
    /// before it returns. Texts of an earlier load stay unless the file gives them again.
    static void load();
    /// Reads a texts file into the table: the root's child elements, one per key, in document order.
    static void loadTexts(std::string_view xml);

    static std::string get(std::string_view key);

    /// get(key) with "{0}" replaced by the first value, "{1}" by the second and so on.
    template <class... Values>
    static std::string getText(std::string_view key, const Values&... values)
    {
        return fill(get(key), {textOf(values)...});
    }
    /// The same with the values of one list.
    static std::string getText(std::string_view key, const std::vector<std::string>& values)
    {
        return fill(get(key), values);
    }

    /// The word for n days, hours or minutes, in the form that goes after the number.
    static std::string getDays(std::int64_t n);
    static std::string getHour(std::int64_t n);
    static std::string getMinutes(std::int64_t n);

    /// A duration as a whole number of units, rounded up, and its word: minutes up to an hour, hours up to a day, then
    /// days ("2 часа").
    static std::string getDate(std::int64_t seconds);
    /// A clock text: hours as they are, then minutes and seconds in two digits each ("0:02:05").
    static std::string getSimpleDateString(std::int64_t seconds);

    /// Forgets the language and every text; for tests.
    static void reset();

    /// The pattern with "{0}" replaced by the first value, "{1}" by the second and so on.
    static std::string fill(std::string text, const std::vector<std::string>& values);
};

} // namespace hd
