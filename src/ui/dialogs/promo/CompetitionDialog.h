#pragma once

#include "net/ConnectionLinks.h"
#include "ui/dialogs/Dialog.h"

#include <string>
#include <string_view>

namespace hd {

/// The notice of a competition or an interview in the game's community, announced by the server, with a button
/// that opens its page. An announcement whose button the player has followed is not shown again; a new one, known
/// by its time stamp, is. The announcement is kept class-wide, so that a reply can bring it before any dialog exists.
class CompetitionDialog : public Dialog {
public:
    static constexpr std::string_view LAYOUT = "CompetitionDialog";
    /// The start-window scheduler's repeat rule: once, until its button was used.
    static constexpr int DELAY_SHOW = -1;
    static constexpr std::string_view STORE = "CompetitionDialog";
    static constexpr std::string_view TIME_KEY = "_time";
    static constexpr int COMPETITION = 2;
    static constexpr int INTERVIEW = 1;
    static constexpr int DEFAULT_MIN_LEVEL = 4;
    /// A link this short or shorter is no page: the community's is opened instead.
    static constexpr std::size_t SHORTEST_LINK = 5;

    /// Keeps the server's announcement; a known kind puts the notice among the start windows.
    static void setParam(const CompetitionNotice& notice);
    /// Shows the notice when the announcement is due for the player.
    static void showDialog();

    /// The page the button opens: the announcement's, else the community's; "" when neither is a web page.
    static std::string pageAddress();

    static int param() { return _param; }
    static int minLevel() { return _minLevel; }
    static const std::string& url() { return _url; }
    static int time() { return _time; }
    static bool exists() { return static_cast<bool>(_instance); }
    static const pf::Ref<CompetitionDialog>& instance() { return _instance; }

    static void resetForTests();

protected:
    std::string_view parseUIClass() const override { return LAYOUT; }
    void onHideCompleteHandler() override;

private:
    void fill(int kind);
    void onGo();

    static inline int _param = 0;
    static inline int _minLevel = DEFAULT_MIN_LEVEL;
    static inline std::string _url;
    static inline int _time = 0;
    static inline pf::Ref<CompetitionDialog> _instance;
};

} // namespace hd
