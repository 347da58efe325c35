#pragma once

#include "ui/buttons/Button.h"

namespace hd {

/// A check box: a toggle whose release flips it, with fixed-state frames ("1" empty, "2" ticked, "3" crossed). A
/// disabled check box keeps its colours and ignores touches.
class BaseCheckBox : public Button {
public:
    explicit BaseCheckBox(LayoutConfig config);

    void setSelected(bool selected) override;
    /// Only stores the flag.
    void setEnabled(bool enabled) override { _enabled = enabled; }

    /// Frame "1", "2" or "3", and the box is disabled.
    void setNone();
    void setGreen();
    void setRed();

protected:
    void onTouch(pf::TouchEvent& event) override;

private:
    void showSelection();
    void fix(std::string_view frame);
};

} // namespace hd
