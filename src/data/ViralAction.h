#pragma once

#include "utils/JsonRead.h"

#include "platform/core/EventDispatcher.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pf {
class Timer;
}

namespace hd {

/// The current viral task: things to do for the game (join its group, post to the wall, like it, invite friends)
/// for a reward in gold. While the task asks the player to join the group, the virality dialog has the membership
/// polled until the network finds the player in it.
class ViralAction : public pf::EventDispatcher {
public:
    /// Sent on the task when it changes.
    static constexpr std::string_view V_ACTION_CHANGE = "v_action_change";
    static constexpr double POLLING_MS = 5000;

    struct Task {
        bool complete = false;
        bool payed = false;
        /// Each condition type ("install", "status", "group", "like", "share", "invite") and whether it is met.
        std::map<std::string, bool> conditions;
        /// The condition types in the order the dialog shows them.
        std::vector<std::string> order;
        int reward = 0;
        /// The invite task's friends invited so far and friends to invite.
        int inviteHave = 0;
        int inviteNeed = 0;

        static Task read(const Json& task);
    };

    static ViralAction& instance();

    void setAction(const Json& task);
    const std::optional<Task>& getAction() const { return _task; }
    /// False while there is no task.
    bool isComplete() const { return _task && _task->complete; }
    /// A task is held and its reward not yet taken.
    bool showActionButton() const { return _task && !_task->payed; }
    /// The task asks the player to join the group, and they have not.
    bool needToPollGroupMembership() const;

    void isAppGroupMember();
    void tellFriends();
    void liked();
    /// The player invited these friends; counts for the task while it is not complete.
    void invited(const std::vector<std::string>& friendIds);
    void startPollingTimer();
    void killPollingTimer();
    const pf::Ref<pf::Timer>& pollingTimer() const { return _pollingTimer; }

    void clear();

private:
    void onGroupMember();

    std::optional<Task> _task;
    pf::Ref<pf::Timer> _pollingTimer;
};

} // namespace hd
