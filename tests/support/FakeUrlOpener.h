#pragma once

#include "platform/device/IUrlOpener.h"

#include <string>
#include <vector>

namespace hd::test {

/// A link opener that opens nothing: it applies the real rule and records the links it would have opened.
class FakeUrlOpener : public pf::IUrlOpener {
public:
    bool open(std::string_view url) override
    {
        if (!isAllowedLink(url)) {
            return false;
        }
        _opened.emplace_back(url);
        return true;
    }

    const std::vector<std::string>& opened() const { return _opened; }

private:
    std::vector<std::string> _opened;
};

} // namespace hd::test
