#pragma once

#include "ui/buttons/Button.h"

namespace hd {

/// A button of a bottom menu bar: an icon in the part "iconHolder" above a title in "tfTitle". Its press animation
/// moves the icon, which may rise above the holder; the face stays put.
class BottomMenuButton : public Button {
public:
    static constexpr double ICON_RISE = 25;
    /// How far above the holder the icon may show.
    static constexpr double ICON_HEADROOM = 40;
    static constexpr std::uint32_t HOVER_TITLE_COLOUR = 0xffff33;
    static constexpr std::uint32_t TITLE_COLOUR = 0xffffff;

    explicit BottomMenuButton(LayoutConfig config) : Button(std::move(config)) {}

    /// Puts the icon into the holder, writes the title and keeps the hint. Set it before the button first shows.
    void setIcon(const pf::Ref<Container>& icon, const std::string& title, const std::string& hintText, int offset = 0);

    pf::Ref<pf::DisplayObjectContainer> iconHolder() const;
    pf::Ref<pf::TextField> tfTitle() const;

protected:
    void aniOver() override;
    void aniOut() override;
    void aniDown() override;
    void aniUp(bool withClick) override;

private:
    void moveIcon(std::initializer_list<std::pair<std::string_view, double>> properties, std::string_view curve);

    pf::Ref<Container> _icon;
    int _iconY = 0;
};

} // namespace hd
