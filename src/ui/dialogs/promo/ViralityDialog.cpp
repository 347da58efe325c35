/*
 * Shows the viral tasks through one shared instance, which getInstance makes on demand and
 * onHideCompleteHandler lets go. show starts listening to ViralAction, builds the rows and sets up
 * the take button; each change of the action repeats the last two steps, reading the tasks anew.
 * Taking the reward asks the server for the payout, offers a wall post and hides the dialog.
 * Hiding ends the polling and the listening and destroys the rows.
 */
#include "ui/dialogs/promo/ViralityDialog.h"

#include "data/ViralAction.h"
#include "net/Connection.h"
#include "net/socialapi/Networks/SocApiNetwork.h"
#include "net/socialapi/Networks/WallPostImageType.h"
#include "net/socialapi/ZelSocApi.h"
#include "statistics/ZelStatistics.h"
#include "ui/buttons/Button.h"
#include "ui/buttons/DialogHeader.h"
#include "ui/dialogs/promo/ViralActionConditionView.h"
#include "utils/LangManager.h"
#include "utils/Log.h"

#include "platform/display/TextField.h"

namespace hd {

namespace {

constexpr std::string_view TAKE_BUTTON = "takeBtn";
constexpr std::string_view ROWS = "conditions_holder";

void setText(const Container& owner, std::string_view part, const std::string& text)
{
    if (auto field = owner.child<pf::TextField>(part)) {
        field->setText(text);
    }
}

} // namespace

// The reference is to the static pointer itself, which becomes null once the dialog has hidden. A
// caller that needs the dialog beyond that must copy the reference.
const pf::Ref<ViralityDialog>& ViralityDialog::getInstance()
{
    if (!_instance) {
        _instance = pf::make<ViralityDialog>();
    }
    return _instance;
}

void ViralityDialog::resetForTests()
{
    // The rows go first, since their destroy also takes the spinners' tweens off the juggler.
    if (_instance) {
        _instance->destroyRows();
        _instance->destruct();
    }
    _instance = nullptr;
}

void ViralityDialog::initDialog()
{
    Dialog::initDialog();
    setName(std::string(LAYOUT));
    addMagicRays();
    if (auto header = child<DialogHeader>("header")) {
        header->setLabel(LangManager::get("bonus_header"));
    }
    setText(*this, "tfTitleBig", LangManager::get("bonus_title"));
    setText(*this, "tfTitle", LangManager::get("bonus_title_2"));
}

void ViralityDialog::show()
{
    if (!ViralAction::instance().getAction()) {
        Log::w("the viral tasks have no action to show");
        // The action may have gone while the dialog waited its turn.
        giveUpPlace();
        return;
    }
    // A repeated show on the same instance must not add the listener again, or one change would
    // build the rows twice.
    if (!_listening) {
        ViralAction::instance().addEventListener(ViralAction::V_ACTION_CHANGE, this, &ViralityDialog::onActionChange);
        _listening = true;
    }
    buildRows();
    setupTakeButton();
    Dialog::show();
}

// Unlike onActionChange, this leaves the take button and the reward text as they are.
void ViralityDialog::refresh()
{
    buildRows();
}

void ViralityDialog::destroyRows()
{
    for (const pf::Ref<ViralActionConditionView>& row : _tasks) {
        if (row) {
            row->removeFromParent();
            row->destroy();
        }
    }
    _tasks.clear();
}

void ViralityDialog::buildRows()
{
    // The old rows go before the checks, so a missing action leaves an empty list and not outdated
    // tasks.
    destroyRows();
    const std::optional<ViralAction::Task>& action = ViralAction::instance().getAction();
    auto holder = child<pf::DisplayObjectContainer>(ROWS);
    if (!action || !holder) {
        return;
    }
    for (std::size_t i = 0; i < action->order.size(); ++i) {
        const std::string& type = action->order[i];
        auto condition = action->conditions.find(type);
        if (condition == action->conditions.end()) {
            // A task without a record keeps its place empty.
            _tasks.push_back(nullptr);
            continue;
        }
        auto row = pf::make<ViralActionConditionView>();
        row->setType(type);
        row->setData(condition->second, action->inviteHave, action->inviteNeed);
        // The place follows the index in the order, not the number of rows made. With rows 60 high
        // the third task sits at 120, even if the second has no record and leaves a gap.
        row->setY(row->height() * static_cast<double>(i));
        holder->addChild(row);
        _tasks.push_back(row);
    }
}

void ViralityDialog::setupTakeButton()
{
    const std::optional<ViralAction::Task>& action = ViralAction::instance().getAction();
    setText(*this, "seedsCountText", action ? std::to_string(action->reward) : std::string());
    auto take = child<Button>(TAKE_BUTTON);
    if (!take) {
        return;
    }
    // Removing the listener first means that repeated calls end with one at most; it is added
    // again below only when the reward can be taken.
    take->removeEventListener(pf::Event::TRIGGERED, this, &ViralityDialog::onTake);
    take->setLabel(LangManager::get("take_reward"));
    _canTake = action && action->complete && !action->payed;
    const pf::Ref<pf::TextField>& txt = take->txt();
    // The style is saved once, before the first greying. Saved on a later call, it could be the
    // black label without an outline, and the real look would be lost.
    if (txt && !_takeLabel) {
        _takeLabel = LabelStyle{txt->color(), txt->strokeColor(), txt->strokeWidth()};
    }
    if (_canTake) {
        take->setAlpha(1);
        take->setEnabled(true);
        if (txt && _takeLabel) {
            txt->setColor(_takeLabel->color);
            txt->setStroke(_takeLabel->strokeColor, _takeLabel->strokeWidth);
        }
    } else {
        greyOutTaskButton(*take);
    }
    take->hint = LangManager::get(_canTake ? "take_reward_open" : "take_reward_close");
    if (_canTake) {
        take->addEventListener(pf::Event::TRIGGERED, this, &ViralityDialog::onTake);
    }
}

void ViralityDialog::onTake()
{
    if (!_canTake || !_onScreen) {
        return;
    }
    // Cleared before the payout is asked for, so that a quick second tap does not ask twice.
    _canTake = false;
    if (auto take = child<Button>(TAKE_BUTTON)) {
        take->removeEventListener(pf::Event::TRIGGERED, this, &ViralityDialog::onTake);
    }
    Connection::viralActionPayOut();
    // Without a network only the wall post is skipped; the payout has already been asked for.
    if (const pf::Ref<SocApiNetwork>& network = ZelSocApi::api()) {
        network->sendNoticeOnWall(ZelSocApi::network_user_id(), LangManager::get("posting_special_bonus"),
                                  WallPostImageType::SPECIAL_BONUS.id, 0,
                                  [] { ZelStatistics::trackPost(std::string(WallPostImageType::SPECIAL_BONUS.name)); });
    }
    hide();
}

void ViralityDialog::onShowCompleteHandler()
{
    Dialog::onShowCompleteHandler();
    ViralAction& action = ViralAction::instance();
    // Membership is asked about once on every opening, and the timer starts only if the action
    // still needs it. onHideCompleteHandler stops it.
    action.isAppGroupMember();
    if (action.needToPollGroupMembership()) {
        action.startPollingTimer();
    }
}

void ViralityDialog::onActionChange()
{
    // Rows are replaced whole, so a spinner or greying on an old row goes with it.
    buildRows();
    setupTakeButton();
}

void ViralityDialog::onHideCompleteHandler()
{
    // Holds the dialog until destruct has run, as _instance may be its last other reference.
    pf::Ref<ViralityDialog> me = self<ViralityDialog>();
    ViralAction::instance().killPollingTimer();
    destroyRows();
    if (auto take = child<Button>(TAKE_BUTTON)) {
        take->removeEventListener(pf::Event::TRIGGERED, this, &ViralityDialog::onTake);
    }
    // ViralAction is shared and outlives this dialog, so a listener left on it could call into a
    // destructed one.
    if (_listening) {
        ViralAction::instance().removeEventListener(ViralAction::V_ACTION_CHANGE, this,
                                                    &ViralityDialog::onActionChange);
        _listening = false;
    }
    Dialog::onHideCompleteHandler();
    if (_instance == me) {
        _instance = nullptr;
    }
    destruct();
}

} // namespace hd
