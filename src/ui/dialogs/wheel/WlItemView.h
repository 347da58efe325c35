#pragma once

#include "ui/Container.h"

#include <string>
#include <string_view>

namespace hd {

/// One sector of the wheel of fortune: the prize's picture from the icons atlas and the count it gives.
class WlItemView : public Container {
public:
    static constexpr std::string_view LAYOUT = "wheelItem";

    /// image names the picture, hint the text key of its tooltip, text the count as the prize table gives it.
    WlItemView(std::string image, std::string hint, std::string text);

    /// The count shown for n units of this prize: the gold prizes show their fixed sums.
    void setCount(int n);
    /// The picture's name, "" while it has none.
    const std::string& nameImage() const { return _nameImage; }
    /// The count text as it stands.
    std::string countText() const;

    /// "x" and the count, or nothing for a single unit or none.
    static std::string countLabel(const std::string& text);
    /// What setCount shows for the picture and the count.
    static std::string countFor(std::string_view image, int n);

protected:
    std::string_view parseUIClass() const override { return LAYOUT; }
    void construct() override;

private:
    void setCountText(const std::string& text);

    std::string _image;
    std::string _hintKey;
    std::string _text;
    std::string _nameImage;
};

} // namespace hd
