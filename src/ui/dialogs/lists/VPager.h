#pragma once

#include "ui/dialogs/lists/Pager.h"

namespace hd {

/// A pager whose pages slide up and down: the next page comes in from below, the previous one from above.
class VPager : public Pager {
protected:
    void startForward() override;
    void startBackward() override;
};

} // namespace hd
