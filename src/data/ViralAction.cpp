/*
 * Holds the task last set and reports the player's steps through RecordLinks hooks. Reporting a
 * step does not change the held task; only setAction and clear do. For the group condition,
 * startPollingTimer asks about membership at each interval until onGroupMember stops the timer and
 * reports the step.
 */
#include "data/ViralAction.h"

#include "data/RecordLinks.h"
#include "data/User.h"

#include "platform/core/Timer.h"

#include <nlohmann/json.hpp>

namespace hd {

using namespace JsonRead;

namespace {

void reportProgress(const char* key)
{
    if (RecordLinks::sendViralProgress) {
        RecordLinks::sendViralProgress(Json{{key, 1}});
    }
}

} // namespace

ViralAction::Task ViralAction::Task::read(const Json& task)
{
    Task read;
    read.complete = truthyAt(task, "complete");
    read.payed = truthyAt(task, "payed");
    if (const Json* conditions = find(task, "conditions"); conditions && conditions->is_object()) {
        for (const auto& [type, condition] : conditions->items()) {
            read.conditions[type] = truthyAt(condition, "ready");
        }
        if (const Json* invite = find(*conditions, "invite"); invite && invite->is_object()) {
            read.inviteHave = intAt(*invite, "have");
            read.inviteNeed = intAt(*invite, "need");
        }
    }
    if (const Json* order = find(task, "order"); order && order->is_array()) {
        for (const Json& type : *order) {
            read.order.push_back(toText(type));
        }
    }
    read.reward = intAt(task, "reward");
    return read;
}

ViralAction& ViralAction::instance()
{
    static pf::Ref<ViralAction> action = pf::make<ViralAction>();
    return *action;
}

void ViralAction::setAction(const Json& task)
{
    if (task.is_object()) {
        _task = Task::read(task);
    } else {
        _task.reset();
    }
    // Sent after the task is stored, so a listener that calls getAction sees the new one, or none
    // if the input was not an object.
    dispatchEventWith(std::string(V_ACTION_CHANGE));
    RecordLinks::call(RecordLinks::viralActionChanged);
}

bool ViralAction::needToPollGroupMembership() const
{
    if (!_task) {
        return false;
    }
    auto group = _task->conditions.find("group");
    // A task without a "group" condition needs no polling, nor does one whose condition is met.
    return group != _task->conditions.end() && !group->second;
}

void ViralAction::isAppGroupMember()
{
    if (!RecordLinks::askGroupMembership) {
        return;
    }
    RecordLinks::askGroupMembership(User::player().user_id, pf::weak(this, &ViralAction::onGroupMember));
}

void ViralAction::onGroupMember()
{
    // A timer left running would ask again every 5 seconds and could report the same step
    // repeatedly.
    killPollingTimer();
    reportProgress("va_group");
}

void ViralAction::tellFriends()
{
    if (!RecordLinks::postSpecialBonus) {
        return;
    }
    // The step is reported from the callback, not when the post is requested.
    RecordLinks::postSpecialBonus([] { reportProgress("va_share"); });
}

void ViralAction::liked()
{
    reportProgress("va_like");
}

void ViralAction::invited(const std::vector<std::string>& friendIds)
{
    // isComplete is false without a task, so invitations are then still reported.
    if (isComplete() || !RecordLinks::sendViralProgress) {
        return;
    }
    Json uids = Json::array();
    for (const std::string& id : friendIds) {
        uids.push_back(id);
    }
    // The ids travel as JSON text inside the message, not as a nested array: for friends "a" and
    // "b", va_invite is 2 and uids is the text ["a","b"].
    RecordLinks::sendViralProgress(
        Json{{"va_invite", static_cast<int>(friendIds.size())}, {"uids", JsonRead::dump(uids)}});
}

void ViralAction::startPollingTimer()
{
    // Stops an earlier timer first, so that two never poll side by side.
    killPollingTimer();
    _pollingTimer = pf::Timer::every(POLLING_MS, pf::weak(this, &ViralAction::isAppGroupMember));
}

void ViralAction::killPollingTimer()
{
    if (_pollingTimer) {
        _pollingTimer->stop();
    }
    _pollingTimer = nullptr;
}

// Unlike setAction, this tells no listener.
void ViralAction::clear()
{
    killPollingTimer();
    _task.reset();
}

} // namespace hd
