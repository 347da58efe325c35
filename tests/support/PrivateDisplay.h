#pragma once

#include <string>
#include <sys/types.h>

namespace hd::test {

/// A display of the test's own for the web view: an Xvfb that reports its number on a pipe once it is ready, ended
/// with the object. name() is empty where no Xvfb could be started.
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
