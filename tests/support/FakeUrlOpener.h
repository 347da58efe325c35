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
        _targets.emplace_back();
        return true;
    }
    bool openIn(std::string_view url, std::string_view target) override
    {
        if (!open(url)) {
            return false;
        }
        _targets.back() = target;
        return true;
    }

    const std::vector<std::string>& opened() const { return _opened; }
    /// The window each link was opened into; empty for none named.
    const std::vector<std::string>& targets() const { return _targets; }

private:
    std::vector<std::string> _opened;
    std::vector<std::string> _targets;
};

} // namespace hd::test
