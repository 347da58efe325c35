#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace hd {

/// What the support report and the support mail need of the rest of the game: the report and support addresses of
/// the server configuration, the wait overlay and the toast, analytics, the connectivity probe, and the player's
/// account and game-service details. Each is a call that the part of the game owning it installs when it starts;
/// the device's own facts (its id and model) and the app's version are filled in from the start.
struct ReportLinks {
    /// The report address: the "log" entry of the server configuration; empty while none is known.
    std::function<std::string()> reportUrl = [] { return std::string(); };
    /// The support address for a language code, or empty.
    std::function<std::string(std::string_view language)> supportAddress = [](std::string_view) {
        return std::string();
    };
    /// The wait overlay, which the loading panel installs.
    std::function<void()> showWait = [] {};
    std::function<void()> hideWait = [] {};
    /// Shows the toast with the text and the cross mark; the toaster installs it.
    std::function<void(const std::string& text)> showCrossToast = [](const std::string&) {};
    /// An error report to analytics, of a kind and a name.
    std::function<void(const std::string& kind, const std::string& name)> trackError = [](const std::string&,
                                                                                          const std::string&) {};
    /// Probes the network, the no-connection toast allowed, and reports whether the device is online. Until the
    /// connectivity checker installs its probe the device counts as online and the mail program says otherwise.
    std::function<void(std::function<void(bool online)>)> checkNetwork = [](std::function<void(bool)> done) {
        done(true);
    };
    /// The active social network's code.
    std::function<std::string()> network = [] { return std::string("no"); };
    /// "GPG" when signed in to the game services, "LOC" otherwise, and the player's id there.
    std::function<std::string()> gsName = [] { return std::string("LOC"); };
    std::function<std::string()> gsUid = [] { return std::string(); };
    /// The player's id, the device's id and model, and the app's version number.
    std::function<std::string()> userId;
    std::function<std::string()> udid;
    std::function<std::string()> model;
    std::function<std::string()> build;

    static ReportLinks& current();
    /// Back to the defaults; for tests.
    static void reset();
};

} // namespace hd
