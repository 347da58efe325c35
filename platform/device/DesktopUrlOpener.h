#pragma once

#include "platform/device/IUrlOpener.h"

namespace pf {

/// Hands allowed links to the desktop's default program for them (SDL_OpenURL). A refused link is logged without
/// its text, which may carry the player's details.
class DesktopUrlOpener : public IUrlOpener {
public:
    bool open(std::string_view url) override;
};

} // namespace pf
