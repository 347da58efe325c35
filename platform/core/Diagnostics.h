#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace pf {

/// How the platform layer reports what goes wrong beneath the game. The game's own log installs itself as the sink;
/// until then lines go to standard error.
enum class LogLevel { Info, Warning, Error };

using LogSink = std::function<void(LogLevel, std::string_view)>;

void setLogSink(LogSink sink);
void logLine(LogLevel level, std::string_view text);

/// Whether an exception that leaves a callback stops the run (tests, developer tools) or is logged and the frame goes
/// on (the shipped game).
void setStrictCallbacks(bool strict);
bool strictCallbacks();

/// Runs a callback that the platform calls later: a listener, timer, tween or reply. An exception that leaves it is
/// logged, naming where it ran; in strict mode it is then thrown on.
template <class Fn>
void runGuarded(std::string_view where, Fn&& fn)
{
    try {
        fn();
    } catch (const std::exception& error) {
        logLine(LogLevel::Error, std::string(where) + ": " + error.what());
        if (strictCallbacks()) {
            throw;
        }
    } catch (...) {
        logLine(LogLevel::Error, std::string(where) + ": unknown exception");
        if (strictCallbacks()) {
            throw;
        }
    }
}

} // namespace pf
