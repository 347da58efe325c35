#include "tests/support/PrivateDisplay.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace hd::test {

namespace {

// Display numbers are drawn from a range well away from :0 and the other low numbers that a desktop, a CI runner or
// a fixed-number wrapper takes, and tried a few times, since other test processes start displays of their own.
constexpr int FIRST_DISPLAY = 200;
constexpr int DISPLAY_SPAN = 3000;
constexpr int ATTEMPTS = 12;

/// Whether a client can reach the display's socket now.
bool reachable(int number)
{
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) {
        return false;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    const bool connected = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return connected;
}

/// What the server writes to its display descriptor, up to the end of the line or of the pipe. The number and its
/// newline come in two writes: a pipe closed between them makes the server fail on the second and quit.
std::string readLine(int fd)
{
    std::string line;
    char text[16];
    while (line.find('\n') == std::string::npos && line.size() < sizeof text) {
        const ssize_t count = read(fd, text, sizeof text);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            break;
        }
        line.append(text, static_cast<std::size_t>(count));
    }
    return line;
}

} // namespace

PrivateDisplay::PrivateDisplay()
{
    std::mt19937 pick(std::random_device{}() ^ static_cast<unsigned>(getpid()));
    std::uniform_int_distribution<int> numbers(FIRST_DISPLAY, FIRST_DISPLAY + DISPLAY_SPAN - 1);
    for (int attempt = 0; attempt < ATTEMPTS && _name.empty(); ++attempt) {
        const int number = numbers(pick);
        std::error_code ignored;
        if (std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock", ignored)) {
            continue;
        }
        int ready[2];
        if (pipe(ready) != 0) {
            return;
        }
        _pid = fork();
        if (_pid == 0) {
            close(ready[0]);
            int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDERR_FILENO);
            const std::string display = ":" + std::to_string(number);
            const std::string fd = std::to_string(ready[1]);
            execlp("Xvfb", "Xvfb", display.c_str(), "-displayfd", fd.c_str(), "-screen", "0", "800x600x24", "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ready[1]);
        // The server writes its number once it listens; a number that another server holds ends it unwritten.
        const std::string said = _pid > 0 ? readLine(ready[0]) : std::string();
        close(ready[0]);
        if (!said.empty() && std::atoi(said.c_str()) == number && reachable(number)) {
            _name = ":" + std::to_string(number);
            return;
        }
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            waitpid(_pid, nullptr, 0);
        }
        _pid = -1;
    }
}

PrivateDisplay::~PrivateDisplay()
{
    if (_pid > 0) {
        kill(_pid, SIGTERM);
        waitpid(_pid, nullptr, 0);
    }
}

bool PrivateDisplay::use() const
{
    if (_name.empty()) {
        return false;
    }
    setenv("DISPLAY", _name.c_str(), 1);
    // Xvfb has no GL for the page's compositor; the view draws in software instead.
    setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 1);
    return true;
}

} // namespace hd::test
