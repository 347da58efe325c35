#pragma once

#include "ui/dialogs/Dialog.h"

#include <string_view>

namespace hd {

struct MailRecord;

/// One received New Year gift, still wrapped: the sender's picture with a title that fits the sender, the gift's
/// picture and an open button. A friend's gift is opened with "open_gift", a gift from the game itself (a message
/// without a sender, which cannot be closed unopened) with "accept_ny_gift"; the dialog hides once the reply has
/// been handled. A failed exchange arms the open button again. A new dialog is made for every gift.
class OpenGiftDialog : public Dialog {
public:
    static constexpr std::string_view LAYOUT = "OpenGiftDialogArt";

    explicit OpenGiftDialog(pf::Ref<MailRecord> message);
    ~OpenGiftDialog() override;

    const pf::Ref<MailRecord>& message() const { return _message; }
    /// Whether the message has a sender: a gift from a friend rather than from the game.
    bool fromFriend() const;

protected:
    std::string_view parseUIClass() const override { return LAYOUT; }
    void initDialog() override;
    void onHideCompleteHandler() override;

private:
    void fill();
    void armOpen();
    void onOpen();
    void onOpened();
    void onOpenFailed();

    pf::Ref<MailRecord> _message;
    pf::Ref<pf::DisplayObject> _giftPicture;
    bool _openArmed = false;
    /// Each dialog holds itself from its making until it has hidden.
    pf::Ref<OpenGiftDialog> _self;
};

} // namespace hd
