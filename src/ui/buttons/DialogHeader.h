#pragma once

#include "ui/Container.h"

namespace pf {
class TextField;
}

namespace hd {

/// The title bar of a dialog: a layout with its title in the text part "txt".
class DialogHeader : public Container {
public:
    explicit DialogHeader(LayoutConfig config) : Container(std::move(config)) {}

    /// The title; an empty one hides the text.
    std::string label() const;
    void setLabel(const std::string& text);

    const pf::Ref<pf::TextField>& txt() const { return _txt; }

protected:
    void parse(LayoutConfig config = {}) override;

private:
    pf::Ref<pf::TextField> _txt;
};

} // namespace hd
