#pragma once

#include "utils/JsonRead.h"

#include "platform/core/Object.h"

#include <string>
#include <vector>

namespace hd {

/// One request between the player and a friend, as the server sends it. The mailbox answers it by sending the whole
/// record back, so its text is kept as it came.
struct MailRecord {
    /// The other player's network id.
    std::string user_id;
    /// The request type, one of the request commands' ids.
    int request_id = 0;
    /// The request's value, such as an item id.
    std::string value;
    /// The record as the server sent it, as JSON text.
    std::string source;
    /// The record's own "id": for a gift from a friend, the gift that it holds.
    std::string id;

    static MailRecord read(const Json& record);
};

/// The requests friends sent to the player (the mailbox) and those the player sent.
class UserMail {
public:
    UserMail() = delete;

    /// Requests for help on a level a friend is stuck on are not shown in the mailbox.
    static constexpr int HIDDEN_REQUEST = 7;

    static void setInMail(const Json& records);
    static void setOutMail(const Json& records);
    static const std::vector<pf::Ref<MailRecord>>& getInMail() { return _in; }
    static const std::vector<pf::Ref<MailRecord>>& getOutMail() { return _out; }
    /// Removes that very record from the incoming list, or else from the outgoing one.
    static void delMail(const pf::Ref<MailRecord>& record);
    /// The incoming requests from the player's friends; those from other players do not count.
    static int hasMail();

    static void clear();

private:
    static std::vector<pf::Ref<MailRecord>> _in;
    static std::vector<pf::Ref<MailRecord>> _out;
};

} // namespace hd
