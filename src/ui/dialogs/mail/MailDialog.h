#pragma once

#include "ui/dialogs/Dialog.h"

#include <string_view>
#include <vector>

namespace pf {
class Sprite;
}

namespace hd {

class HScroll;
class MailItem;

/// The mailbox: the requests friends have sent, one row each, in a scrolled list. Accepting a row tells the server
/// and answers the friend where the request asks for it (a life for a life, thanks for a life, a message for help
/// with a location), then takes the row away; a gift opens the gift dialog instead and closes the mailbox. When the
/// last row has gone the mailbox closes. It is built from the incoming mail at the moment it is made, and built
/// afresh after a turn; it announces CHANGE for the mail counters that listen to it.
class MailDialog : public Dialog {
public:
    static constexpr std::string_view LAYOUT = "MailDialog";
    /// Rows are spaced by their height and this gap once one has gone.
    static constexpr double ROW_GAP = 5;

    /// The mailbox, made with its list when none exists.
    static const pf::Ref<MailDialog>& getInstance();
    static bool exists() { return static_cast<bool>(_instance); }
    /// Drops the instance; for tests.
    static void resetForTests();

    /// Takes every listed row of that request type away as an accepted row goes; builds the list first when it is
    /// empty.
    void removeMailsByRequestId(int requestId);
    /// Accepts every row in turn without answering anyone; its button is never shown.
    void acceptAll();

    const std::vector<pf::Ref<MailItem>>& messageList() const { return _messageList; }
    const pf::Ref<pf::Sprite>& content() const { return _content; }
    const pf::Ref<HScroll>& scroll() const { return _scroll; }

protected:
    std::string_view parseUIClass() const override { return LAYOUT; }
    /// A new row of the dialog's row class.
    virtual pf::Ref<MailItem> itemClass() const;
    virtual bool portrait() const { return true; }

    void initDialog() override;
    void onHideCompleteHandler() override;
    void destruct() override;

    static inline pf::Ref<MailDialog> _instance;

private:
    void buildList();
    void destroyRows();
    void onAccept(pf::Event& event);
    void answer(const MailItem& row);
    void removeItem(const pf::Ref<MailItem>& row);

    std::vector<pf::Ref<MailItem>> _messageList;
    pf::Ref<pf::Sprite> _content;
    pf::Ref<HScroll> _scroll;
    double _itemWidth = 0;
    double _itemHeight = 0;
    /// A gift row was accepted: the mailbox is on its way out and takes no further accept.
    bool _leaving = false;
};

/// The phone's mailbox, with a layout and a row class per orientation.
class MailDialogMobile : public MailDialog {
public:
    static constexpr std::string_view LAYOUT_LAND = "MailDialogMobile";
    static constexpr std::string_view LAYOUT_PORT = "MailDialogMobilePort";

protected:
    std::string_view parseUIClass() const override;
    pf::Ref<MailItem> itemClass() const override;
    bool portrait() const override;
};

} // namespace hd
