#pragma once

#include "ui/dialogs/Dialog.h"
#include "utils/JsonRead.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pf {
class Sprite;
}

namespace hd {

class GiftContentItemView;

/// What a gift held, as the server's answer gives it: {"content": {key: count, ...}, "sender": network id}.
struct GiftContent {
    /// Each item's key and its count as text, in the answer's order; none when "content" is no record.
    std::vector<std::pair<std::string, std::string>> items;
    /// The sender's network id; "" for none.
    std::string sender;

    static GiftContent parse(const Json& content);
};

/// What an opened gift held: a row of tiles, one per item with its count, centred under the title, and a button
/// that thanks the friend who sent it (when one did) and then opens the shop. A new dialog is made for each gift.
class GiftContentDialog : public Dialog {
public:
    static constexpr std::string_view LAYOUT = "GiftContentDialogArt";

    explicit GiftContentDialog(GiftContent content);
    ~GiftContentDialog() override;

    const std::vector<pf::Ref<GiftContentItemView>>& tiles() const { return _tiles; }
    const pf::Ref<pf::Sprite>& row() const { return _row; }
    /// The sender's network id; "" for none.
    const std::string& sender() const { return _content.sender; }

protected:
    std::string_view parseUIClass() const override { return LAYOUT; }
    void initDialog() override;
    void onHideCompleteHandler() override;

private:
    void onThanks();

    GiftContent _content;
    std::vector<pf::Ref<GiftContentItemView>> _tiles;
    pf::Ref<pf::Sprite> _row;
    bool _thanksArmed = false;
    pf::Ref<GiftContentDialog> _self;
};

} // namespace hd
