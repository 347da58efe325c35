#pragma once

#include "ui/Container.h"

namespace pf {
class TextField;
}

namespace hd {

/// A tab of a tab row: its layout and a label in the part "txt". It handles no touches; the owner of the row
/// listens to its tabs.
class TabButton : public Container {
public:
    explicit TabButton(LayoutConfig config) : Container(std::move(config)) {}

    std::string label() const;
    /// An empty label hides the text.
    void setLabel(const std::string& text);

    const pf::Ref<pf::TextField>& txt() const { return _txt; }

protected:
    void parse(LayoutConfig config = {}) override;

private:
    pf::Ref<pf::TextField> _txt;
};

} // namespace hd
