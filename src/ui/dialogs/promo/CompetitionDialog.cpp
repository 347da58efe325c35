/*
 * Keeps one server announcement in static fields and turns it into a dialog when it is due.
 * setParam stores the announcement and raises the start-window manager's flag; showDialog then
 * checks the player's level and the locally stored stamp before it makes, fills and shows the
 * instance. Following the button hides the dialog, opens the page and writes the stamp that later
 * calls of showDialog compare.
 */
#include "ui/dialogs/promo/CompetitionDialog.h"

#include "data/User.h"
#include "managers/StartWindowsManager.h"
#include "net/socialapi/ZelSocApi.h"
#include "ui/buttons/Button.h"
#include "ui/buttons/DialogHeader.h"
#include "utils/LangManager.h"
#include "utils/Log.h"
#include "utils/WebLink.h"

#include "platform/display/TextField.h"
#include "platform/storage/NamedStore.h"

#include <nlohmann/json.hpp>

namespace hd {

namespace {

/// The texts of each kind of announcement.
struct NoticeTexts {
    int kind;
    std::string_view header;
    std::string_view first;
    std::string_view second;
};
constexpr NoticeTexts TEXTS[] = {
    {CompetitionDialog::COMPETITION, "header_competition_dialog", "desc_1_competition_dialog",
     "desc_2_competition_dialog"},
    {CompetitionDialog::INTERVIEW, "header_interview_dialog", "interview_1_interview_dialog",
     "interview_2_interview_dialog"},
};
constexpr std::string_view GO_LABEL = "btn_competition_dialog";
constexpr std::string_view GO_BUTTON = "goButton";

void setText(const Container& owner, std::string_view part, const std::string& text)
{
    if (auto field = owner.child<pf::TextField>(part)) {
        field->setText(text);
    }
}

} // namespace

// Kind 0 matches no entry of TEXTS, so after a reset showDialog shows nothing until setParam
// brings an announcement.
void CompetitionDialog::resetForTests()
{
    if (_instance) {
        _instance->destruct();
    }
    _instance = nullptr;
    _param = 0;
    _minLevel = DEFAULT_MIN_LEVEL;
    _url.clear();
    _time = 0;
}

void CompetitionDialog::setParam(const CompetitionNotice& notice)
{
    _param = notice.kind;
    _minLevel = notice.minLevel;
    _url = notice.page;
    _time = notice.time;
    // A kind of 0 or below is stored too, but it does not lower a flag that an earlier
    // announcement raised.
    if (_param > 0) {
        StartWindowsManager::instance().showCompetitionDialog = true;
    }
}

void CompetitionDialog::showDialog()
{
    if (User::player().level() < _minLevel) {
        return;
    }
    if (pf::Ref<pf::NamedStore> store = pf::NamedStore::open(STORE)) {
        const int followed = JsonRead::intAt(store->content(), TIME_KEY);
        // The stamps must be equal, not merely older or newer: with 1500 stored, an announcement
        // stamped 1500 is skipped, while 1600 or 1400 is shown. A stored 0 blocks nothing.
        if (followed != 0 && followed == _time) {
            return;
        }
    } else {
        // An unreadable store does not hold the notice back; it is treated as not yet followed.
        Log::e("CompetitionDialog: the local store cannot be read");
    }
    for (const NoticeTexts& texts : TEXTS) {
        if (texts.kind == _param) {
            if (!_instance) {
                _instance = pf::make<CompetitionDialog>();
            }
            _instance->fill(texts.kind);
            _instance->show();
            return;
        }
    }
}

void CompetitionDialog::fill(int kind)
{
    setName(std::string(LAYOUT));
    for (const NoticeTexts& texts : TEXTS) {
        if (texts.kind != kind) {
            continue;
        }
        if (auto header = child<DialogHeader>("header")) {
            header->setLabel(LangManager::get(texts.header));
        }
        setText(*this, "description_text_1", LangManager::get(texts.first));
        setText(*this, "description_text_2", LangManager::get(texts.second));
    }
    if (auto go = child<Button>(GO_BUTTON)) {
        go->setLabel(LangManager::get(GO_LABEL));
        go->addEventListener(pf::Event::TRIGGERED, this, &CompetitionDialog::onGo);
    }
}

std::string CompetitionDialog::pageAddress()
{
    // Only web pages open: a reply's link of any other kind counts as none.
    if (_url.size() > SHORTEST_LINK && WebLink::isWebLink(_url)) {
        return _url;
    }
    // The community's address passes the same check, so onGo can take a non-empty result as a web
    // link.
    return WebLink::isWebLink(ZelSocApi::APP_GROUP_URL) ? ZelSocApi::APP_GROUP_URL : std::string();
}

void CompetitionDialog::onGo()
{
    if (!_onScreen) {
        return;
    }
    hide();
    StartWindowsManager::setShown(STORE);
    if (std::string page = pageAddress(); !page.empty()) {
        WebLink::open(page, WebLink::NEW_WINDOW);
    }
    pf::Ref<pf::NamedStore> store = pf::NamedStore::open(STORE);
    if (!store) {
        Log::e("CompetitionDialog: the local store cannot be written");
        return;
    }
    // The page has been opened by now, so a failing store costs only the memory of it. Closing the
    // dialog without the button never gets here, and the announcement stays due.
    store->set(TIME_KEY, _time);
    if (!store->flush()) {
        Log::e("CompetitionDialog: the local store cannot be written");
    }
}

void CompetitionDialog::onHideCompleteHandler()
{
    // This reference keeps the dialog alive to the end of the method: clearing _instance could
    // otherwise drop the last one before destruct runs.
    pf::Ref<CompetitionDialog> me = self<CompetitionDialog>();
    if (auto go = child<Button>(GO_BUTTON)) {
        go->removeEventListener(pf::Event::TRIGGERED, this, &CompetitionDialog::onGo);
    }
    Dialog::onHideCompleteHandler();
    if (_instance == me) {
        _instance = nullptr;
    }
    destruct();
}

} // namespace hd
