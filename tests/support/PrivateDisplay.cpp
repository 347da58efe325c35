#include "tests/support/PrivateDisplay.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace hd::test {

PrivateDisplay::PrivateDisplay()
{
    int ready[2];
    if (pipe(ready) != 0) {
        return;
    }
    _pid = fork();
    if (_pid == 0) {
        close(ready[0]);
        int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDERR_FILENO);
        std::string fd = std::to_string(ready[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ready[1]);
    char text[16] = {};
    ssize_t count = read(ready[0], text, sizeof text - 1);
    close(ready[0]);
    if (count > 0) {
        _name = ":" + std::string(text, static_cast<std::size_t>(count));
        while (!_name.empty() && _name.back() == '\n') {
            _name.pop_back();
        }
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
