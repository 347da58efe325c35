/*
 * Collects the game's log lines in one lazily made object. Each line can go to a tail in memory,
 * limited by its number of characters, and to a file once processCrashLog() has opened one. That
 * call first renames the file already there, so an earlier log is kept apart from the new one.
 * Making the object also routes the platform's own messages into this log, and a hidden sprite
 * layer is switched on and off with show() and hide().
 */
#include "utils/Log.h"

#include "platform/display/Sprite.h"

#include "platform/core/Clock.h"
#include "platform/core/Diagnostics.h"
#include "platform/storage/AppendFile.h"
#include "platform/storage/Files.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <stdexcept>

namespace hd {

namespace {

pf::Ref<Log>& instanceRef()
{
    static pf::Ref<Log> instance;
    return instance;
}

/// Set only while getInstance makes the log.
bool& allowInstance()
{
    static bool allowed = false;
    return allowed;
}

bool isContinuationByte(char byte)
{
    // In UTF-8, every byte of a character after its first has the form 10xxxxxx. Counting the
    // other bytes therefore counts characters: "é" is two bytes and counts as one.
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

std::size_t characterCount(std::string_view text)
{
    std::size_t count = 0;
    for (char byte : text) {
        count += isContinuationByte(byte) ? 0 : 1;
    }
    return count;
}

/// The byte offset of the character after the first `characters` characters of text.
std::size_t offsetAfter(std::string_view text, std::size_t characters)
{
    // Steps over whole characters, so a cut at the result never splits one. For "aéb" and 2
    // characters it gives 3; text with fewer characters gives its full size.
    std::size_t offset = 0;
    while (offset < text.size() && characters > 0) {
        ++offset;
        while (offset < text.size() && isContinuationByte(text[offset])) {
            ++offset;
        }
        --characters;
    }
    return offset;
}

/// Days since 1970-01-01 of a civil date (proleptic Gregorian).
std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day)
{
    // The year is counted from March, so January and February belong to the year before and a leap
    // day comes last.
    year -= month <= 2 ? 1 : 0;
    // Division cuts toward zero, so negative years are shifted first to round down to their
    // 400-year era.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    // March becomes month 0 and February month 11; the fraction 153/5 yields the days before each
    // month.
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01. For
    // 1970-01-01 itself, 4 * 146097 + 135080 - 719468 gives 0.
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

std::int64_t secondsOf(const std::tm& time)
{
    // The fields are taken as they stand, without a time zone, so the difference of a local and a
    // universal time is the zone's offset.
    const std::int64_t days = daysFromCivil(time.tm_year + 1900LL, static_cast<unsigned>(time.tm_mon + 1),
                                            static_cast<unsigned>(time.tm_mday));
    return days * 86400 + time.tm_hour * 3600 + time.tm_min * 60 + time.tm_sec;
}

} // namespace

Log::Log()
{
    // Only getInstance() raises this flag, so constructing a Log in any other way throws.
    if (!allowInstance()) {
        throw std::logic_error(std::string(SINGLE_INSTANCE_ERROR));
    }
    _layer = pf::make<pf::Sprite>();
    _layer->setName("LogLayer");
    _layer->setVisible(false);
    _layer->setTouchable(false);
}

Log::~Log() = default;

Log& Log::getInstance()
{
    pf::Ref<Log>& instance = instanceRef();
    if (!instance) {
        allowInstance() = true;
        instance = pf::make<Log>();
        allowInstance() = false;
        // Installed once, together with the instance. Levels other than Warning and Error leave
        // the switch and go to i().
        pf::setLogSink([](pf::LogLevel level, std::string_view text) {
            switch (level) {
            case pf::LogLevel::Warning:
                w(text);
                return;
            case pf::LogLevel::Error:
                e(text);
                return;
            case pf::LogLevel::Info:
                break;
            }
            i(text);
        });
    }
    return *instance;
}

void Log::resetForTests()
{
    // Taken out before the instance goes, so that no platform message arrives through it in
    // between.
    pf::setLogSink({});
    instanceRef().reset();
}

void Log::write(const std::string& line, bool toTail)
{
    // With toTail false, the line goes to the file alone, or nowhere when no file is open.
    if (toTail) {
        appendToTail(line);
    }
    // A line that the file's own failure reports while it is being written reaches the tail alone.
    if (!_file || _writingFile) {
        return;
    }
    _writingFile = true;
    // A disk that refuses the line loses it from the file only: the tail in memory keeps it for the report.
    static_cast<void>(_file->write(line + "\n"));
    _writingFile = false;
}

void Log::appendToTail(const std::string& line)
{
    _tail += line;
    _tail += '\n';
    // The count grows with each line, so the whole tail need not be counted again; the 1 is for
    // the line break.
    _tailCharacters += characterCount(line) + 1;
    if (_tailCharacters <= MAX_CARACTERS) {
        return;
    }
    // Only the surplus goes, from the oldest end: 5 characters over the limit cost the first 5,
    // even in the middle of a line. A line longer than the limit loses its own beginning too.
    const std::size_t excess = _tailCharacters - MAX_CARACTERS;
    _tail.erase(0, offsetAfter(_tail, excess));
    _tailCharacters = MAX_CARACTERS;
}

void Log::processCrashLog()
{
    getInstance().openFile();
}

void Log::openFile()
{
    // The file of an earlier call is let go before the renaming, so the log no longer holds it.
    _file.reset();
    bool moved = true;
    if (pf::Files::existsData(FILE_NAME)) {
        moved = pf::Files::renameData(FILE_NAME, OLD_FILE_NAME);
    }
    auto file = std::make_unique<pf::AppendFile>(FILE_NAME);
    // Kept only when it is open, so write() needs to test nothing but the pointer.
    if (file->isOpen()) {
        _file = std::move(file);
    }
    if (!moved || !_file) {
        e("logfile create failed");
        // Nothing of this run reaches the file, so the one place left to say so is the terminal.
        std::fprintf(stderr, "harrowdell: the log %s cannot be opened in the data folder; this run keeps no log\n",
                     std::string(FILE_NAME).c_str());
        return;
    }
    i(dateLine(pf::Clock::instance().wallMilliseconds()));
}

std::string Log::dateLine(std::int64_t wallMilliseconds)
{
    static constexpr std::array<const char*, 7> WEEKDAYS = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr std::array<const char*, 12> MONTHS = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t seconds = static_cast<std::time_t>(wallMilliseconds / 1000);
    std::tm local{};
    std::tm universal{};
    // Copied at once, because localtime and gmtime may share one static buffer and the second call
    // would overwrite the first result. A null result leaves the fields at zero.
    if (const std::tm* found = std::localtime(&seconds)) {
        local = *found;
    }
    if (const std::tm* found = std::gmtime(&seconds)) {
        universal = *found;
    }
    // Whole dates are compared, so a zone past midnight comes out right: 02:30 on the 2nd against
    // 21:00 on the 1st gives 330 minutes, printed as GMT+0530.
    const std::int64_t offsetMinutes = (secondsOf(local) - secondsOf(universal)) / 60;
    // The sign is printed apart from the digits, so hours and minutes are taken from the absolute
    // value: -210 gives "-0330".
    const std::int64_t zone = std::llabs(offsetMinutes);
    char text[64];
    std::snprintf(text, sizeof text, "%s %s %d %02d:%02d:%02d GMT%c%02lld%02lld %d", WEEKDAYS.at(local.tm_wday % 7),
                  MONTHS.at(local.tm_mon % 12), local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  offsetMinutes < 0 ? '-' : '+', static_cast<long long>(zone / 60), static_cast<long long>(zone % 60),
                  local.tm_year + 1900);
    return text;
}

void Log::show(std::string_view text)
{
    _visible = true;
    _layer->setVisible(true);
    add(text);
}

void Log::hide()
{
    // Hides the layer only; the tail and the file keep their lines and go on taking new ones.
    _visible = false;
    _layer->setVisible(false);
}

} // namespace hd
