#pragma once

#include "platform/device/IWebView.h"

#include <string>
#include <sys/types.h>

namespace pf {

/// The desktop's web view: WebKitGTK in a small process of its own (harrowdell-webview), started on the first call
/// and ended by dispose(). On X11 its window is laid into the game's window over the viewport; elsewhere it is a
/// window of its own. The two speak over a socket, one line a message, so no address ever stands on a command line.
///
/// Every navigation waits in the view's process until the game has heard of it: a listener that calls stop() while
/// it hears LOCATION_CHANGE refuses that page before a byte of it loads. When the process dies, or cannot start, the
/// view sends ERROR once and ignores what it is asked afterwards; the game goes on.
class DesktopWebView final : public IWebView {
public:
    /// hostProgram: the web view's program; parentWindow: the game window's X11 id, or 0 for a window of its own.
    DesktopWebView(std::string hostProgram, unsigned long parentWindow);
    ~DesktopWebView() override;

    void load(const std::string& url) override;
    void stop() override;
    void back() override;
    void setViewport(const Rectangle& viewport) override;
    void focus() override;
    void dispose() override;

    /// Passes on what the view's process has said. pollAll() does it for every live view; the frame loop calls it.
    void poll();
    static void pollAll();

    /// The process, while it runs; for tests.
    pid_t processId() const { return _pid; }

private:
    bool ensureStarted();
    void sendLine(const std::string& line);
    void handleLine(const std::string& line);
    void fail(const std::string& description);
    void closeChannel();

    std::string _hostProgram;
    unsigned long _parentWindow = 0;
    pid_t _pid = -1;
    int _socket = -1;
    std::string _received;
    bool _started = false;
    bool _ended = false;
    bool _disposed = false;
    bool _hearingNavigation = false;
    bool _stopAsked = false;
};

} // namespace pf
