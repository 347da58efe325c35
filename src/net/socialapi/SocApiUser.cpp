/*
 * Works out a profile's birth year and age from the free-form date text that a network gives.
 * getAge() takes the local year from the platform clock and passes it to ageIn(), which reads the
 * year through birthYear().
 */
#include "net/socialapi/SocApiUser.h"

#include "platform/core/Clock.h"

#include <cctype>
#include <ctime>
#include <vector>

namespace hd {

namespace {

constexpr std::size_t DATE_PARTS = 3;
constexpr std::size_t YEAR_LENGTH = 4;
constexpr int CALENDAR_BASE_YEAR = 1900;

// Gives at least one part, and keeps empty ones: "7.3" gives two parts, "" gives one empty part.
std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) {
            return parts;
        }
        start = end + 1;
    }
}

/// The leading whole number of the text, or 0 when it starts with none.
int leadingNumber(const std::string& text)
{
    int value = 0;
    for (const char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c)) == 0) {
            break;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

int currentLocalYear()
{
    const std::time_t seconds = static_cast<std::time_t>(pf::Clock::instance().wallMilliseconds() / 1000);
    std::tm local{};
    // localtime returns a shared buffer, so the result is copied at once. If it fails, the zeroed
    // tm yields 1900.
    if (const std::tm* converted = std::localtime(&seconds)) {
        local = *converted;
    }
    return local.tm_year + CALENDAR_BASE_YEAR;
}

} // namespace

std::string SocApiUser::birthYear() const
{
    if (bdate.empty()) {
        return NO_YEAR;
    }
    // "1985-03-07" splits at '-' and has its year first; "7.3.1985" needs the second split and has
    // it last; "7.3" has two parts and no year.
    std::vector<std::string> parts = split(bdate, '-');
    if (parts.size() != DATE_PARTS) {
        parts = split(bdate, '.');
    }
    if (parts.size() != DATE_PARTS) {
        return NO_YEAR;
    }
    if (parts[0].size() == YEAR_LENGTH) {
        return parts[0];
    }
    if (parts[2].size() == YEAR_LENGTH) {
        return parts[2];
    }
    return NO_YEAR;
}

int SocApiUser::getAge() const
{
    return ageIn(currentLocalYear());
}

int SocApiUser::ageIn(int currentYear) const
{
    const std::string year = birthYear();
    if (year == NO_YEAR) {
        return 0;
    }
    // Birthdays are not considered: 1985 against 2024 gives 39 all year.
    return currentYear - leadingNumber(year);
}

} // namespace hd
