#pragma once

#include "platform/core/Object.h"
#include "utils/TextOf.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pf {
class AppendFile;
class Sprite;
} // namespace pf

namespace hd {

/// The game's one log. Each line is the values of one call, as text, joined by single blanks; the level functions put
/// their letter first ("W", "E", "I", "N"). A line goes to a tail kept in memory, the last MAX_CARACTERS characters
/// of the run, and, once the log file is open, to "log.txt" in the data folder at the moment it is logged.
///
/// When the application starts, processCrashLog() moves the previous run's file aside as "log.old.txt", so that a
/// report sent after a crash still carries it. Lines logged before that reach the memory tail only. Logging never
/// fails: a file that cannot be written is ignored. The platform's own lines come here too, once the log exists.
///
/// The instance is also the log layer, an empty node that the application puts on top of the stage, hidden; a debug
/// key shows it with the application's state. It draws nothing of its own.
class Log : public pf::Object {
public:
    /// The length of the memory tail, in characters (not bytes).
    static constexpr std::size_t MAX_CARACTERS = 100000;
    static constexpr std::string_view FILE_NAME = "log.txt";
    static constexpr std::string_view OLD_FILE_NAME = "log.old.txt";

    /// The error of a log made other than by getInstance: there is one log a run.
    static constexpr std::string_view SINGLE_INSTANCE_ERROR = "Class log must be called with getInstanse function";

    /// Only getInstance makes the log; made any other way it raises std::logic_error with SINGLE_INSTANCE_ERROR.
    Log();
    ~Log() override;

    static Log& getInstance();

    template <class... Values>
    static void add(const Values&... values)
    {
        getInstance().write(lineOf(values...), !firstIsNothing(values...));
    }
    template <class... Values>
    static void w(const Values&... values)
    {
        add("W", values...);
    }
    template <class... Values>
    static void e(const Values&... values)
    {
        add("E", values...);
    }
    template <class... Values>
    static void i(const Values&... values)
    {
        add("I", values...);
    }
    template <class... Values>
    static void n(const Values&... values)
    {
        add("N", values...);
    }

    /// The memory tail: at most MAX_CARACTERS characters, each line followed by "\n"; it may begin inside a line.
    const std::string& getLog() const { return _tail; }
    std::size_t tailCharacters() const { return _tailCharacters; }

    /// Posts the previous run's log file as "log_old" and the memory tail as "log" to the report address, under the
    /// wait overlay, allowing REPORT_TIME_LIMIT_MS. The server's answer opens the support mail, which it ends; a
    /// failure or the time running out shows the no-connection toast. One upload runs at a time.
    static void sendReport();
    static constexpr double REPORT_TIME_LIMIT_MS = 10000;

    /// Moves "log.txt" to "log.old.txt", opens a new "log.txt" and logs the local date and time as its first line.
    static void processCrashLog();

    /// Shows the log layer and logs text as a line (an empty line without one).
    void show(std::string_view text = {});
    void hide();
    bool visible() const { return _visible; }
    /// The layer's node on the stage; made with the instance.
    const pf::Ref<pf::Sprite>& layer() const { return _layer; }

    /// The local date and time as the log's first line gives it: "Mon Dec 28 21:05:39 GMT+0100 2026".
    static std::string dateLine(std::int64_t wallMilliseconds);

    /// Forgets the instance, its tail and its file; for tests.
    static void resetForTests();

private:
    template <class... Values>
    static std::string lineOf(const Values&... values)
    {
        std::string line;
        [[maybe_unused]] bool first = true;
        ((appendValue(line, values, first)), ...);
        return line;
    }

    template <class Value>
    static void appendValue(std::string& line, const Value& value, bool& first)
    {
        if (!first) {
            line += ' ';
        }
        first = false;
        if (!isNothing(value)) {
            line += textOf(value);
        }
    }

    static bool firstIsNothing() { return true; }
    template <class First, class... Rest>
    static bool firstIsNothing(const First& first, const Rest&...)
    {
        return isNothing(first);
    }

    void write(const std::string& line, bool toTail);
    void appendToTail(const std::string& line);
    void openFile();

    std::string _tail;
    std::size_t _tailCharacters = 0;
    std::unique_ptr<pf::AppendFile> _file;
    bool _writingFile = false;
    bool _visible = false;
    pf::Ref<pf::Sprite> _layer;
};

} // namespace hd
