/*
 * Runs a web page in a helper process and talks to it over a socket pair, one line of text a
 * message. A request from the game goes through ensureStarted(), which spawns the process on first
 * use, and then sendLine(). pollAll() has the live views read what has arrived and turn complete
 * lines into events; stop() called during such an event may become the answer to a navigation.
 * dispose(), the destructor and fail() end in closeChannel(), which puts the process on a shared
 * list to be waited for or killed later.
 */
#include "platform/desktop/DesktopWebView.h"

#include "platform/core/Diagnostics.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace pf {

namespace {

/// How long a closed view's process may take to go before it is killed.
constexpr auto END_GRACE = std::chrono::seconds(3);

// A process whose channel is closed but whose exit has not been collected yet.
struct Ending {
    pid_t pid;
    std::chrono::steady_clock::time_point killAt;
};

// The views pollAll() visits. The pointers are weak, so being listed keeps no view alive;
// pollAll() drops the expired ones.
std::vector<std::weak_ptr<DesktopWebView>>& liveViews()
{
    static std::vector<std::weak_ptr<DesktopWebView>> views;
    return views;
}

std::vector<Ending>& endingProcesses()
{
    static std::vector<Ending> processes;
    return processes;
}

/// Waits for ended processes without blocking, and kills those that outstay their grace.
void reapEndingProcesses()
{
    auto& ending = endingProcesses();
    const auto now = std::chrono::steady_clock::now();
    std::erase_if(ending, [&](Ending& process) {
        // Zero means the process still runs. Its own id means it has now been collected, and -1
        // that there is no such child to wait for; either way the entry is done with.
        if (waitpid(process.pid, nullptr, WNOHANG) != 0) {
            return true;
        }
        if (now >= process.killAt) {
            kill(process.pid, SIGKILL);
            // This wait may block, but only until SIGKILL has taken effect; without it the dead
            // process would stay behind as a zombie.
            waitpid(process.pid, nullptr, 0);
            return true;
        }
        return false;
    });
}

/// An address as it may be logged: without its query and fragment.
std::string loggable(const std::string& address)
{
    // "page?x=1#top" becomes "page". With neither mark present find_first_of() gives npos, and the
    // whole address is kept.
    return address.substr(0, address.find_first_of("?#"));
}

std::string oneLine(const std::string& text)
{
    // A newline ends a message, so one inside an address would split it and the remainder would be
    // read as a message of its own.
    std::string line = text;
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::replace(line.begin(), line.end(), '\r', ' ');
    return line;
}

} // namespace

DesktopWebView::DesktopWebView(std::string hostProgram, unsigned long parentWindow)
    : _hostProgram(std::move(hostProgram)), _parentWindow(parentWindow)
{
}

DesktopWebView::~DesktopWebView()
{
    closeChannel();
}

void DesktopWebView::load(const std::string& url)
{
    if (ensureStarted()) {
        sendLine("load " + oneLine(url));
    }
}

void DesktopWebView::stop()
{
    // While a listener hears of a navigation, stop() only leaves a mark; handleLine() reads it
    // once the listeners return and answers "deny" instead of sending "stop".
    if (_hearingNavigation) {
        _stopAsked = true;
        return;
    }
    if (ensureStarted()) {
        sendLine("stop");
    }
}

void DesktopWebView::back()
{
    if (ensureStarted()) {
        sendLine("back");
    }
}

void DesktopWebView::setViewport(const Rectangle& viewport)
{
    if (ensureStarted()) {
        // The casts cut fractions off towards zero: an x of 10.9 is sent as 10.
        sendLine("viewport " + std::to_string(static_cast<int>(viewport.x)) + ' ' +
                 std::to_string(static_cast<int>(viewport.y)) + ' ' + std::to_string(static_cast<int>(viewport.width)) +
                 ' ' + std::to_string(static_cast<int>(viewport.height)));
    }
}

void DesktopWebView::focus()
{
    if (ensureStarted()) {
        sendLine("focus");
    }
}

void DesktopWebView::dispose()
{
    _disposed = true;
    closeChannel();
}

bool DesktopWebView::ensureStarted()
{
    if (_disposed || _ended) {
        return false;
    }
    if (_started) {
        return true;
    }
    _started = true;

    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        fail("no channel to the web view");
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both ends close on exec, but the copies dup2 makes do not, so the process keeps the channel
    // only as its standard input and output.
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    char* arguments[] = {_hostProgram.data(), nullptr};
    int error = posix_spawn(&_pid, _hostProgram.c_str(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The game must not keep the process's end open, or recv() in poll() would never report that
    // the process has gone.
    close(ends[1]);
    if (error != 0) {
        close(ends[0]);
        // After a failed spawn the id is not to be relied on; -1 keeps closeChannel() from
        // queueing it to be waited for or killed.
        _pid = -1;
        fail("the web view could not start");
        return false;
    }
    _socket = ends[0];
    // Lets poll() read until nothing is left without holding up the frame. sendLine() has to cope
    // with a full socket in return.
    fcntl(_socket, F_SETFL, fcntl(_socket, F_GETFL) | O_NONBLOCK);

    // The view must already be owned by a shared_ptr here, or shared_from_this() throws.
    auto self = std::static_pointer_cast<DesktopWebView>(shared_from_this());
    liveViews().push_back(self);
    if (_parentWindow != 0) {
        sendLine("parent " + std::to_string(_parentWindow));
    }
    return true;
}

void DesktopWebView::sendLine(const std::string& line)
{
    if (_socket < 0) {
        return;
    }
    std::string message = line + '\n';
    std::size_t sent = 0;
    while (sent < message.size()) {
        // MSG_NOSIGNAL turns a write to a vanished process into an error, handled below, instead
        // of a SIGPIPE that would end the game. A send may also take only part of the message; the
        // loop goes on from there.
        ssize_t written = ::send(_socket, message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0 && errno == EAGAIN) {
            // The view's process reads slowly; its messages are small, so waiting a moment is enough.
            usleep(1000);
            continue;
        }
        if (written <= 0) {
            fail("the web view has ended");
            return;
        }
        sent += static_cast<std::size_t>(written);
    }
}

void DesktopWebView::poll()
{
    // A listener may drop the last other reference to the view; this one keeps it alive until
    // poll() returns.
    auto self = shared_from_this();
    char buffer[4096];
    while (_socket >= 0) {
        ssize_t count = ::recv(_socket, buffer, sizeof buffer, 0);
        if (count > 0) {
            _received.append(buffer, static_cast<std::size_t>(count));
            continue;
        }
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            break;
        }
        // The other end has gone: the process ended or crashed. What it said before still counts.
        std::string said;
        // Complete lines are handled in order, and a last piece without its newline is dropped.
        said.swap(_received);
        std::size_t start = 0;
        for (std::size_t end; (end = said.find('\n', start)) != std::string::npos; start = end + 1) {
            handleLine(said.substr(start, end - start));
        }
        fail("the web view has ended");
        return;
    }
    std::size_t end;
    while (!_disposed && (end = _received.find('\n')) != std::string::npos) {
        std::string line = _received.substr(0, end);
        // Taken out before it is handled, so a listener that throws or polls again does not meet
        // the same line twice. An unfinished line stays for the next poll.
        _received.erase(0, end + 1);
        handleLine(line);
    }
}

void DesktopWebView::handleLine(const std::string& line)
{
    if (_disposed) {
        return;
    }
    std::size_t space = line.find(' ');
    std::string verb = line.substr(0, space);
    std::string rest = space == std::string::npos ? std::string() : line.substr(space + 1);
    if (verb == "ask") {
        // For "ask 7 page" the id is "7" and the address "page"; the reply is "allow 7", or "deny
        // 7" if a listener called stop().
        std::size_t gap = rest.find(' ');
        std::string id = rest.substr(0, gap);
        std::string address = gap == std::string::npos ? std::string() : rest.substr(gap + 1);
        _hearingNavigation = true;
        _stopAsked = false;
        dispatchEventWith(std::string(LOCATION_CHANGE), false, address);
        _hearingNavigation = false;
        if (!_disposed) {
            if (_stopAsked) {
                logLine(LogLevel::Info, "The web view refused " + loggable(address));
            }
            sendLine((_stopAsked ? "deny " : "allow ") + id);
        }
    } else if (verb == "location") {
        dispatchEventWith(std::string(LOCATION_CHANGE), false, rest);
    } else if (verb == "error") {
        dispatchEventWith(std::string(ERROR), false, rest);
    } else if (verb == "focus-in") {
        dispatchEventWith(std::string(FOCUS_IN));
    } else if (verb == "focus-out") {
        dispatchEventWith(std::string(FOCUS_OUT));
    }
}

void DesktopWebView::fail(const std::string& description)
{
    if (_ended) {
        return;
    }
    // Set before anything is dispatched, so a listener that calls load() from ERROR starts nothing
    // and a second failure is not reported.
    _ended = true;
    closeChannel();
    logLine(LogLevel::Warning, "Web view: " + description);
    if (!_disposed) {
        dispatchEventWith(std::string(ERROR), false, description);
    }
}

void DesktopWebView::closeChannel()
{
    if (_socket >= 0) {
        close(_socket);
        _socket = -1;
    }
    if (_pid > 0) {
        // Closing the socket gives the process end of input; it then has END_GRACE to leave by
        // itself. Both members are reset, so closing twice does no harm.
        endingProcesses().push_back({_pid, std::chrono::steady_clock::now() + END_GRACE});
        _pid = -1;
    }
    reapEndingProcesses();
}

void DesktopWebView::pollAll()
{
    auto& views = liveViews();
    std::erase_if(views, [](const std::weak_ptr<DesktopWebView>& view) { return view.expired(); });
    // Listeners may start a new view during poll(), which adds to the shared list, so the round
    // runs over its own list of strong pointers.
    std::vector<std::shared_ptr<DesktopWebView>> open;
    for (const auto& view : views) {
        if (auto live = view.lock()) {
            open.push_back(live);
        }
    }
    for (const auto& view : open) {
        runGuarded("web view", [&] { view->poll(); });
    }
    reapEndingProcesses();
}

} // namespace pf
