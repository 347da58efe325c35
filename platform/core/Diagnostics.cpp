/*
 * Sends log lines to an installed sink or to standard error, and holds the strict flag that
 * runGuarded reads. Both settings are function-local statics, so they are ready even if used
 * during static initialisation.
 */
#include "platform/core/Diagnostics.h"

#include <cstdio>

namespace pf {

namespace {

LogSink& sink()
{
    static LogSink current;
    return current;
}

bool& strictFlag()
{
    static bool strict = false;
    return strict;
}

const char* levelMark(LogLevel level)
{
    switch (level) {
    case LogLevel::Warning:
        return "W ";
    case LogLevel::Error:
        return "E ";
    case LogLevel::Info:
        break;
    }
    return "";
}

} // namespace

void setLogSink(LogSink newSink)
{
    sink() = std::move(newSink);
}

void logLine(LogLevel level, std::string_view text)
{
    if (sink()) {
        sink()(level, text);
        return;
    }
    // The length is passed explicitly because a string_view need not end in a null.
    std::fprintf(stderr, "%s%.*s\n", levelMark(level), static_cast<int>(text.size()), text.data());
}

void setStrictCallbacks(bool strict)
{
    strictFlag() = strict;
}

bool strictCallbacks()
{
    return strictFlag();
}

} // namespace pf
