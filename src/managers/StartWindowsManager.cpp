/*
 * Runs a queue of windows in which the front entry is the one on screen. add_to_show appends a
 * name that passes can_show_window and shows it if it stands alone; closing a dialog leads through
 * close_window to next, which shows the following entry. show_window is the common end of both the
 * queue and the random list, but only queued showings are dated and counted in already_show, which
 * next checks against the limit. The Links must be filled before the first instance() call,
 * because the constructor asks them while building the random list.
 */
#include "managers/StartWindowsManager.h"

#include "data/SeedPacksList.h"
#include "data/ShopListItems.h"
#include "data/UserBoosters.h"
#include "data/ViralAction.h"
#include "ui/dialogs/Dialog.h"
#include "utils/Log.h"

#include <nlohmann/json.hpp>

#include "platform/core/Clock.h"
#include "platform/core/Random.h"
#include "platform/storage/NamedStore.h"

#include <cmath>
#include <ctime>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace hd {

namespace {

constexpr double DAY_MS = 1000.0 * 60 * 60 * 24;
constexpr std::string_view ACTION_DIALOG = "ActionDialog";
/// A dialog made as its phone form closes under the form's name: "MailDialogMobile" for "MailDialog".
constexpr std::string_view PHONE_SUFFIX = "Mobile";

// Holds the manager by pointer so that resetForTests can destroy it and the next instance() builds
// a new one from the links as they are then.
std::unique_ptr<StartWindowsManager>& slot()
{
    static std::unique_ptr<StartWindowsManager> manager;
    return manager;
}

bool ask(const std::function<bool()>& link)
{
    return link && link();
}

std::int64_t now()
{
    return pf::Clock::instance().wallMilliseconds();
}

/// The local calendar date of a device time, as year * 10000 + month * 100 + day.
long localDate(std::int64_t wallMs)
{
    // The offset is added first, so gmtime_r yields local fields without using the process's time
    // zone.
    std::time_t seconds = static_cast<std::time_t>(wallMs / 1000) +
                          static_cast<std::time_t>(pf::Clock::instance().utcOffsetMinutes()) * 60;
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    // tm_year counts from 1900 and tm_mon from 0, so 5 April 2024 becomes 20240405.
    return (parts.tm_year + 1900L) * 10000 + (parts.tm_mon + 1) * 100 + parts.tm_mday;
}

bool sameWindow(std::string_view queued, std::string_view closing)
{
    if (queued == closing) {
        return true;
    }
    // The exact length check rules out anything between name and suffix: "MailDialog" has 10
    // characters, "MailDialogMobile" 16, the suffix 6.
    return closing.size() == queued.size() + PHONE_SUFFIX.size() && closing.starts_with(queued) &&
           closing.ends_with(PHONE_SUFFIX);
}

} // namespace

void StartWindowsManager::Links::reset()
{
    canInviteFriends = nullptr;
    isVK = nullptr;
    viralButtonDue = nullptr;
    tutorialOnScreen = nullptr;
    showers.clear();
}

StartWindowsManager& StartWindowsManager::instance()
{
    if (!slot()) {
        slot().reset(new StartWindowsManager());
    }
    return *slot();
}

void StartWindowsManager::resetForTests()
{
    slot().reset();
}

StartWindowsManager::StartWindowsManager()
{
    if (ask(Links::canInviteFriends)) {
        _random_windows.push_back(inviteWindow());
    }
    // A link that is set replaces the ViralAction check altogether, even when it answers false.
    if (Links::viralButtonDue ? Links::viralButtonDue() : ViralAction::instance().showActionButton()) {
        _random_windows.emplace_back("ViralityDialog");
    }
    if (!UserBoosters::hasAmulet(std::to_string(ShopListItems::VIP_SUBSCRIPTION))) {
        _random_windows.emplace_back("SubscriptionPopUp");
    }
    if (SeedPacksList::needActionPack()) {
        _random_windows.emplace_back("SeedsSaleDialog");
    }
    shuffle();
}

std::string StartWindowsManager::inviteWindow() const
{
    return ask(Links::isVK) ? "SendInvitesToFriendsDialog" : "InviteFriendsDialog";
}

std::string StartWindowsManager::windowName(const Dialog& dialog)
{
    const char* mangled = typeid(dialog).name();
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, hence std::free as the deleter. If demangling
    // fails, the mangled name is used instead.
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && plain ? plain.get() : mangled;
    std::size_t cut = name.rfind("::");
    return cut == std::string::npos ? name : name.substr(cut + 2);
}

int StartWindowsManager::delayOf(std::string_view name)
{
    if (name == "InviteFriendsDialog") {
        return DELAY_WEEKLY;
    }
    if (name == "CompetitionDialog") {
        return DELAY_ONCE;
    }
    return DELAY_ALWAYS;
}

void StartWindowsManager::setShown(std::string_view name)
{
    // This mark is what the DELAY_ONCE rule reads; showing a window writes only its date.
    if (pf::Ref<pf::NamedStore> store = pf::NamedStore::open(name)) {
        store->set(HAS_SHOWN, 1);
        static_cast<void>(store->flush());
    }
}

void StartWindowsManager::shuffle()
{
    std::vector<std::size_t> pool;
    for (std::size_t i = 0; i < _random_windows.size(); ++i) {
        pool.push_back(i);
    }
    // Draws indices without putting them back, so each entry appears once in the result. The
    // random number must stay below 1, or r would point past the pool.
    std::vector<std::string> out;
    while (!pool.empty()) {
        auto r = static_cast<std::size_t>(pf::Random::decor().next() * static_cast<double>(pool.size()));
        out.push_back(_random_windows[pool[r]]);
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(r));
    }
    _random_windows = std::move(out);
}

void StartWindowsManager::add_to_random(std::string_view name)
{
    // The whole list is reshuffled while show_random keeps its position, so the next turn may name
    // a window that was already shown.
    _random_windows.emplace_back(name);
    shuffle();
}

bool StartWindowsManager::can_show_window(int rule, std::string_view name)
{
    pf::Ref<pf::NamedStore> store = pf::NamedStore::open(name);
    Json last = store ? Json(store->get(LAST_DATE)) : Json();
    // Without a stored date the rules from 0 up allow the window. DELAY_ONCE is negative and goes
    // on to its own check, which needs no date; the daily and weekly cases can therefore rely on a
    // number.
    if (!last.is_number()) {
        if (rule >= 0) {
            return true;
        }
    }
    switch (rule) {
    case DELAY_ALWAYS:
        return true;
    case DELAY_DAYLY:
        // The calendar date, not the day of the month alone: the 5th of April follows the 5th of March.
        return localDate(now()) != localDate(last.get<std::int64_t>());
    case DELAY_WEEKLY: {
        // Rounds to the nearest whole day, and the result must exceed 7: 7.4 days round to 7 and
        // are refused, 7.5 round to 8 and pass. The absolute value lets a clock that was set back
        // count as distance too.
        double days = std::floor(std::fabs(static_cast<double>(now() - last.get<std::int64_t>())) / DAY_MS + 0.5);
        return days > DELAY_WEEKLY;
    }
    case DELAY_ONCE: {
        Json shown = store ? Json(store->get(HAS_SHOWN)) : Json();
        return !(shown.is_number() && shown.get<int>() == 1);
    }
    default:
        return false;
    }
}

void StartWindowsManager::add_to_show(std::string_view name)
{
    // This name joins the random list and then also takes the normal way into the queue.
    if (name == ACTION_DIALOG) {
        add_to_random(ACTION_DIALOG);
    }
    if (!can_show_window(delayOf(name), name)) {
        return;
    }
    _queue_windows.emplace_back(name);
    // A longer queue means an earlier entry is still in front, so the new one waits for
    // close_window.
    if (_queue_windows.size() == 1) {
        show_window(_queue_windows.front(), false);
    }
}

void StartWindowsManager::show_random_window()
{
    std::string name;
    // show_random counts from 1. With an empty list the name stays empty, and show_window passes
    // the turn to next().
    if (show_random >= 1 && static_cast<std::size_t>(show_random) <= _random_windows.size()) {
        name = _random_windows[static_cast<std::size_t>(show_random - 1)];
    }
    show_window(name, true);
}

void StartWindowsManager::show_window(const std::string& name, bool random)
{
    // Only random windows give way to an open popup or dialog; queued ones don't check these
    // flags.
    if (random && (isPopupActive || isDialogActive)) {
        return;
    }
    // During a tutorial nothing is dated or counted, and a queued name keeps its place.
    if (ask(Links::tutorialOnScreen)) {
        return;
    }
    if (name.empty()) {
        next();
        return;
    }
    if (name == "SendInvitesToFriendsDialog" || name == "InviteFriendsDialog") {
        isShowInvite = true;
    }
    Log::add("StartWindowsManager::show_window", name);
    auto shower = Links::showers.find(name);
    if (shower != Links::showers.end() && shower->second) {
        shower->second();
    }
    if (!random) {
        if (pf::Ref<pf::NamedStore> store = pf::NamedStore::open(name)) {
            store->set(LAST_DATE, now());
            static_cast<void>(store->flush());
        }
        ++already_show;
    } else {
        // Moves to the next position and wraps after the last: with three windows 1, 2, 3, then 1.
        show_random = static_cast<std::size_t>(show_random) == _random_windows.size() ? 1 : show_random + 1;
    }
}

void StartWindowsManager::close_window(std::string_view name)
{
    // The invitation that next() adds is never queued, so closing it with an empty queue ends
    // here.
    if (_queue_windows.empty()) {
        return;
    }
    // The entry of the window that closed goes, also when it closed under its phone form's name; a dialog that was
    // not queued leaves the queue as it is.
    for (auto it = _queue_windows.begin(); it != _queue_windows.end(); ++it) {
        if (sameWindow(*it, name)) {
            _queue_windows.erase(it);
            break;
        }
    }
    next();
}

void StartWindowsManager::next()
{
    if (already_show >= LIMIT_WINDOWS) {
        _queue_windows.clear();
        return;
    }
    if (!_queue_windows.empty()) {
        show_window(_queue_windows.front(), false);
    }
    // One window was shown and none waits: the second place goes to an invitation unless one was
    // already shown. Otherwise the count jumps to the limit, so later calls of next() only clear
    // the queue.
    if (_queue_windows.empty() && already_show == 1) {
        if (isShowInvite) {
            already_show = LIMIT_WINDOWS;
        } else if (ask(Links::canInviteFriends)) {
            show_window(inviteWindow(), false);
        } else {
            already_show = LIMIT_WINDOWS;
        }
    }
}

} // namespace hd
