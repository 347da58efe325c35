#pragma once

#include "platform/core/Object.h"

namespace pf {
class Texture;
}

namespace hd {

/// What the launcher needs of the application controller once start-up is over.
class IMain {
public:
    virtual ~IMain() = default;
    /// Lays the launch screen's last picture over the game and fades it out.
    virtual void fadeInFromScreen(pf::Ref<pf::Texture> picture) = 0;
};

} // namespace hd
