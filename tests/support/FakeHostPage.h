#pragma once

#include "platform/device/IHostPage.h"

#include <string>
#include <utility>
#include <vector>

namespace hd::test {

/// A hosting web page with the given browser's user agent; it records the script calls made to it and answers them
/// as told.
class FakeHostPage : public pf::IHostPage {
public:
    explicit FakeHostPage(std::string userAgent) : _userAgent(std::move(userAgent)) {}

    std::string userAgent() const override { return _userAgent; }
    bool call(std::string_view function, const std::vector<std::string>& arguments) override
    {
        std::string line(function);
        for (const std::string& argument : arguments) {
            line += " " + argument;
        }
        calls.push_back(line);
        return accepts;
    }

    std::vector<std::string> calls;
    bool accepts = true;

private:
    std::string _userAgent;
};

} // namespace hd::test
