/*
 * Holds the texts of the current language in one shared table and builds the messages and
 * durations made from them. Loading sets the language, reads its embedded XML file into the table
 * and then announces that the texts are ready. A lookup copies a text out of the table, turns its
 * line-break marks into real breaks and leaves placeholders to fill(). The duration functions
 * round seconds up to one unit and choose the Russian word form, which is empty until the language
 * is set.
 */
#include "utils/LangManager.h"

#include "Res.h"
#include "net/Connection.h"
#include "net/NetworkEvent.h"
#include "utils/Log.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <pugixml.hpp>

namespace hd {

namespace {

constexpr std::int64_t MINUTE = 60;
constexpr std::int64_t HOUR = 3600;
constexpr std::int64_t DAY = 86400;

struct Table {
    std::string language;
    std::map<std::string, std::string, std::less<>> texts;
};

Table& table()
{
    // Made on first use, so it is ready whichever static object asks for it first.
    static Table current;
    return current;
}

void replaceAll(std::string& text, std::string_view from, std::string_view to)
{
    std::size_t position = 0;
    while ((position = text.find(from, position)) != std::string::npos) {
        text.replace(position, from.size(), to);
        // Goes past the inserted text, so a replacement that contains the pattern is not replaced
        // again. The pattern must not be empty, since it would then be found at every position
        // without end.
        position += to.size();
    }
}

std::string trimmed(std::string_view text)
{
    constexpr std::string_view BLANKS = " \t\r\n\f\v";
    const std::size_t first = text.find_first_not_of(BLANKS);
    // Text of blanks alone becomes empty, and get() then shows its key in braces.
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(BLANKS);
    return std::string(text.substr(first, last - first + 1));
}

/// All the text inside an element, its children's included.
std::string textContent(const pugi::xml_node& element)
{
    std::string text;
    for (pugi::xml_node node : element.children()) {
        // Plain text and CDATA count alike and join in document order; comments inside the element
        // are left out.
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
            text += node.value();
        } else if (node.type() == pugi::node_element) {
            text += textContent(node);
        }
    }
    return text;
}

/// The smallest whole number of units not below seconds / unit.
std::int64_t unitsRoundedUp(std::int64_t seconds, std::int64_t unit)
{
    // 61 seconds in minutes is 1.02 and gives 2, while 120 gives exactly 2.
    return static_cast<std::int64_t>(std::ceil(static_cast<double>(seconds) / static_cast<double>(unit)));
}

std::string twoDigits(std::int64_t value)
{
    return value < 10 ? "0" + std::to_string(value) : std::to_string(value);
}

/// Russian minutes and hours test the whole number: 1, then 2 to 4, then all others.
std::string_view smallNumberForm(std::int64_t n, std::string_view one, std::string_view few, std::string_view many)
{
    if (n == 1) {
        return one;
    }
    if (n >= 2 && n <= 4) {
        return few;
    }
    return many;
}

} // namespace

const std::string& LangManager::language()
{
    return table().language;
}

void LangManager::load()
{
    // Set before anything else, because the file lookup and the messages below use it.
    table().language = std::string(RU);
    Log::add("Load language " + table().language);
    const auto& files = Res::langData();
    const auto file = files.find(table().language);
    if (file == files.end()) {
        Log::e("Language file", table().language, "is missing");
    } else {
        loadTexts(file->second);
    }
    // Sent after the texts are in the table, so listeners can read them at once, and sent even
    // when the file is missing.
    NetworkEvent ready{std::string(NetworkEvent::LANG_READY)};
    Connection::GLOBAL_DISPATCHER().dispatchEvent(ready);
}

void LangManager::loadTexts(std::string_view xml)
{
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        // The texts that could be read stay; the rest show as their keys.
        Log::e("Language file", table().language, "is broken:", parsed.description());
    }
    // A document without a root gives an empty node with no children, so the loop then does
    // nothing.
    for (pugi::xml_node element : document.document_element().children()) {
        if (element.type() == pugi::node_element) {
            // When a key occurs twice, the later element wins.
            table().texts[element.name()] = trimmed(textContent(element));
        }
    }
}

std::string LangManager::get(std::string_view key)
{
    const auto found = table().texts.find(key);
    if (found == table().texts.end() || found->second.empty()) {
        return "{" + std::string(key) + "}";
    }
    std::string text = found->second;
    // Works on a copy, so the table keeps the text as read. It also runs before getText() fills in
    // values, so a backslash and "n" inside a value stay as they are.
    replaceAll(text, "\\n", "\n");
    return text;
}

std::string LangManager::fill(std::string text, const std::vector<std::string>& values)
{
    // Each placeholder is replaced wherever it occurs. One without a value stays visible: "{0}
    // {1}" with the single value "a" gives "a {1}".
    for (std::size_t index = 0; index < values.size(); ++index) {
        replaceAll(text, "{" + std::to_string(index) + "}", values[index]);
    }
    return text;
}

std::string LangManager::getDays(std::int64_t n)
{
    // The sign does not affect the word: -1 takes the same form as 1.
    n = std::llabs(n);
    if (language() != RU) {
        return {};
    }
    const std::int64_t lastTwo = n % 100;
    const std::int64_t last = n % 10;
    // Tested before the last digit, which would mislead here: 11 and 112 take "дней", while 21
    // goes on to "день" and 22 to "дня".
    if (lastTwo >= 10 && lastTwo <= 19) {
        return "дней";
    }
    if (last == 1) {
        return "день";
    }
    if (last >= 2 && last <= 4) {
        return "дня";
    }
    return "дней";
}

std::string LangManager::getHour(std::int64_t n)
{
    n = std::llabs(n);
    if (language() != RU) {
        return {};
    }
    return std::string(smallNumberForm(n, "час", "часа", "часов"));
}

std::string LangManager::getMinutes(std::int64_t n)
{
    n = std::llabs(n);
    if (language() != RU) {
        return {};
    }
    return std::string(smallNumberForm(n, "минуту", "минуты", "минут"));
}

std::string LangManager::getDate(std::int64_t seconds)
{
    // The limits belong to the smaller unit: 3600 seconds give "60 минут", 3601 give "2 часа", and
    // 86401 give "2 дня".
    if (seconds <= HOUR) {
        const std::int64_t minutes = unitsRoundedUp(seconds, MINUTE);
        return std::to_string(minutes) + " " + getMinutes(minutes);
    }
    if (seconds <= DAY) {
        const std::int64_t hours = unitsRoundedUp(seconds, HOUR);
        return std::to_string(hours) + " " + getHour(hours);
    }
    const std::int64_t days = unitsRoundedUp(seconds, DAY);
    return std::to_string(days) + " " + getDays(days);
}

std::string LangManager::getSimpleDateString(std::int64_t seconds)
{
    // Hours do not wrap at a day: 90061 seconds give "25:01:01".
    const std::int64_t hours = seconds / HOUR;
    const std::int64_t minutes = (seconds / MINUTE) % 60;
    return fill("{0}:{1}:{2}", {std::to_string(hours), twoDigits(minutes), twoDigits(seconds % 60)});
}

void LangManager::reset()
{
    // The string that language() refers to stays in place and becomes empty.
    table() = {};
}

} // namespace hd
