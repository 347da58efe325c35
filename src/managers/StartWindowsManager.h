#pragma once

#include "utils/JsonRead.h"

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace hd {

class Dialog;

/// Decides which promotion and notice windows, the start windows, follow one another after start-up: at most two
/// per run, each under a repeat rule kept in a store named after the window ("last_date", "hasShown"). Beside that
/// queue it keeps a shuffled list of random windows, one of which shows per turn when asked. Windows are known by
/// the unqualified name of their class; each dialog that can be a start window registers how it is shown.
class StartWindowsManager {
public:
    static constexpr int LIMIT_WINDOWS = 2;
    static constexpr int DELAY_ALWAYS = 0;
    static constexpr int DELAY_DAYLY = 1;
    static constexpr int DELAY_WEEKLY = 7;
    static constexpr int DELAY_ONCE = -1;
    static constexpr std::string_view LAST_DATE = "last_date";
    static constexpr std::string_view HAS_SHOWN = "hasShown";

    /// What the manager asks of the game around it; an empty link answers false (or does nothing).
    struct Links {
        /// The player has friends who do not play.
        static inline std::function<bool()> canInviteFriends;
        /// The active network is "vk".
        static inline std::function<bool()> isVK;
        /// The viral task's button is due.
        static inline std::function<bool()> viralButtonDue;
        static inline std::function<bool()> tutorialOnScreen;
        /// The shows by window name; a name without one shows nothing.
        static inline std::map<std::string, std::function<void()>, std::less<>> showers;
        static void reset();
    };

    /// The one manager, created on first use; creation builds the random list.
    static StartWindowsManager& instance();
    /// Forgets the manager; for tests.
    static void resetForTests();

    /// The window name of a dialog: its class name without namespace.
    static std::string windowName(const Dialog& dialog);
    /// The repeat rule a window class carries; 0 for those without one.
    static int delayOf(std::string_view name);

    /// Marks the window as shown for good.
    static void setShown(std::string_view name);

    /// Queues the window when its repeat rule allows; shows it at once when it is the only one queued.
    void add_to_show(std::string_view name);
    void add_to_random(std::string_view name);
    void show_random_window();
    /// A dialog finished hiding: the queue goes on.
    void close_window(std::string_view name);
    void clearQueueWindows() { _queue_windows.clear(); }

    /// Whether a window's repeat rule allows it at the device's present.
    static bool can_show_window(int rule, std::string_view name);

    const std::vector<std::string>& queue() const { return _queue_windows; }
    const std::vector<std::string>& randomWindows() const { return _random_windows; }

    int already_show = 0;
    int show_random = 1;
    bool IsActionSeeds = false;
    bool showCompetitionDialog = false;
    bool isPopupActive = false;
    bool isDialogActive = false;
    bool isShowInvite = false;
    /// The record of the last offer dialog built: a SaleAction, or a SeedPack for the gold-pack kind.
    std::any ActionDialogData;

private:
    StartWindowsManager();
    void shuffle();
    void show_window(const std::string& name, bool random);
    void next();
    std::string inviteWindow() const;

    std::vector<std::string> _queue_windows;
    std::vector<std::string> _random_windows;
};

} // namespace hd
