#pragma once

#include "ui/Container.h"

#include <string>
#include <string_view>

namespace hd {

struct MailRecord;

/// One request in the mailbox: the sender's picture, a title, a line of text and an accept button, all chosen by
/// the request's type. Its accept runs the connectivity probe first; with a connection the row sends TRIGGERED on
/// itself, once, for the mailbox to act on. A row that is not named by the type table keeps its layout's texts.
class MailItem : public Container {
public:
    static constexpr std::string_view LAYOUT = "MailItem";

    explicit MailItem(LayoutConfig config = {}) : Container(std::move(config)) {}
    ~MailItem() override;

    /// Keeps the message, fills the row from it and arms the accept button.
    virtual void setData(const pf::Ref<MailRecord>& message);
    const pf::Ref<MailRecord>& message() const { return _message; }
    /// The message's request type.
    int requestType() const;
    /// Whether the row has reported its accept; it reports only once.
    bool accepted() const { return _reported; }

    void destruct() override;

protected:
    std::string_view parseUIClass() const override { return LAYOUT; }

private:
    void fill();
    void setTexts(std::string_view button, std::string_view title, const std::string& description);
    void onAccept();
    void onProbed(bool online);

    pf::Ref<MailRecord> _message;
    bool _armed = false;
    /// A probe is out: further taps wait for its answer.
    bool _probing = false;
    bool _reported = false;
};

/// The phone's row, in the layout of the orientation it is built in.
class MailItemMobile : public MailItem {
public:
    static constexpr std::string_view LAYOUT_LAND = "MailItemMobile";
    static constexpr std::string_view LAYOUT_PORT = "MailItemMobilePort";

    MailItemMobile();

protected:
    std::string_view parseUIClass() const override { return _portrait ? LAYOUT_PORT : LAYOUT_LAND; }

private:
    bool _portrait = true;
};

} // namespace hd
