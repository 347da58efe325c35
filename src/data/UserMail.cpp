/*
 * Turns the server's JSON into two static lists of shared records, one incoming and one outgoing.
 * Each set call replaces its whole list, and input that is neither an array nor an object leaves
 * that list empty. Screens hold references to the same records, and delMail finds a record by that
 * reference.
 */
#include "data/UserMail.h"

#include "data/RecordLinks.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace hd {

using namespace JsonRead;

std::vector<pf::Ref<MailRecord>> UserMail::_in;
std::vector<pf::Ref<MailRecord>> UserMail::_out;

namespace {

std::vector<pf::Ref<MailRecord>> readRecords(const Json& records)
{
    std::vector<pf::Ref<MailRecord>> read;
    if (!records.is_array() && !records.is_object()) {
        return read;
    }
    for (const Json& record : records) {
        if (record.is_object()) {
            read.push_back(std::make_shared<MailRecord>(MailRecord::read(record)));
        }
    }
    return read;
}

} // namespace

MailRecord MailRecord::read(const Json& record)
{
    return MailRecord{textAt(record, "user_id"), intAt(record, "request_id"), textAt(record, "value"),
                      JsonRead::dump(record), textAt(record, "id")};
}

void UserMail::setInMail(const Json& records)
{
    _in = readRecords(records);
    // Only the incoming list is filtered, so a hidden request never reaches hasMail either.
    std::erase_if(_in, [](const pf::Ref<MailRecord>& r) { return r->request_id == HIDDEN_REQUEST; });
}

void UserMail::setOutMail(const Json& records)
{
    _out = readRecords(records);
}

void UserMail::delMail(const pf::Ref<MailRecord>& record)
{
    // Compares references, not contents: another record with equal fields is not found, and
    // nothing is removed.
    if (auto found = std::find(_in.begin(), _in.end(), record); found != _in.end()) {
        _in.erase(found);
        return;
    }
    if (auto found = std::find(_out.begin(), _out.end(), record); found != _out.end()) {
        _out.erase(found);
    }
}

int UserMail::hasMail()
{
    // Until the friend test is installed nobody counts as a friend.
    if (!RecordLinks::isFriend) {
        return 0;
    }
    return static_cast<int>(std::count_if(
        _in.begin(), _in.end(), [](const pf::Ref<MailRecord>& r) { return RecordLinks::isFriend(r->user_id); }));
}

void UserMail::clear()
{
    _in.clear();
    _out.clear();
}

} // namespace hd
