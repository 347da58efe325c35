#pragma once

#include <string>
#include <sys/types.h>

namespace hd::test {

/// A display of the test's own for the web view: an Xvfb on a number drawn far from the ones that desktops and other
/// tools take, which reports on a pipe once it is ready and is ended with the object. It is used only once a client
/// can reach it; name() is empty where none could be started, and tests then skip.
class PrivateDisplay {
public:
    PrivateDisplay();
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    const std::string& name() const { return _name; }
    /// Points DISPLAY at this display and has the view draw without GL, which Xvfb lacks; false without a display.
    bool use() const;

private:
    pid_t _pid = -1;
    std::string _name;
};

} // namespace hd::test
