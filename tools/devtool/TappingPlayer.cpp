#include "TappingPlayer.h"
#include "StageParts.h"

#include "platform/desktop/Runtime.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "ui/dialogs/Dialog.h"
#include "ui/popup/BasePopUp.h"
#include "ui/tutorial/HelperQX.h"

#include <memory>
#include <string>

namespace devtool {

namespace {

constexpr int FRAMES_PER_PRESS = 2;

} // namespace

void TappingPlayer::advance(int frames)
{
    _runtime.advanceFrames(frames);
    framesPassed(frames);
}

void TappingPlayer::tapAt(pf::Point point)
{
    using Kind = pf::IInputSink::TouchKind;
    // The pointer comes over the point first, as a mouse does: the tutorial's overlay opens to hovered items.
    _runtime.injectTouch(0, Kind::Hover, point.x, point.y);
    advance();
    _runtime.injectTouch(0, Kind::Down, point.x, point.y);
    advance(FRAMES_PER_PRESS);
    _runtime.injectTouch(0, Kind::Up, point.x, point.y);
    advance(FRAMES_PER_PRESS);
    touched();
}

bool TappingPlayer::tapPart(const pf::DisplayObject& part)
{
    pf::Stage& stage = *_runtime.stage();
    const pf::Point centre = part.getBounds(&stage).center();
    pf::Ref<pf::DisplayObject> hit = stage.hitTest(centre);
    if (!hit || !contains(&part, hit.get())) {
        return false;
    }
    tapAt(centre);
    return true;
}

void TappingPlayer::pressBack()
{
    _runtime.injectKey(pf::Key::Back);
    advance();
    touched();
}

pf::Ref<hd::Dialog> TappingPlayer::shownPopup()
{
    if (pf::Ref<hd::Dialog> popup = hd::Dialog::popup(); popup && popup->visible()) {
        return popup;
    }
    // A popup shown over another takes the slot; the first stays up, out of the slot, until it is closed.
    const auto& layered = hd::Dialog::layer()->children();
    for (auto it = layered.rbegin(); it != layered.rend(); ++it) {
        if (auto popup = std::dynamic_pointer_cast<hd::BasePopUp>(*it); popup && popup->visible()) {
            return popup;
        }
    }
    return nullptr;
}

bool TappingPlayer::above(const hd::Dialog& upper, const hd::Dialog& lower)
{
    const pf::Ref<pf::Sprite>& layered = hd::Dialog::layer();
    const int upperAt = layered->getChildIndex(&upper);
    const int lowerAt = layered->getChildIndex(&lower);
    return upperAt >= 0 && upperAt > lowerAt;
}

pf::Ref<hd::Dialog> TappingPlayer::readDialog(bool withPopups)
{
    pf::Ref<hd::Dialog> shown = hd::Dialog::current();
    if (withPopups) {
        // A popup shown over the dialog stands in front of it and takes the taps: it is the one to answer.
        if (pf::Ref<hd::Dialog> popup = shownPopup(); popup && (!shown || above(*popup, *shown))) {
            shown = popup;
        }
    }
    if (!shown || !shown->onScreen() || shown->showing() || shown->hiding() || !shown->touchable()) {
        _dialogPatience = 0;
        return nullptr;
    }
    const bool results = shown->name().find("CompletedResults") != std::string::npos;
    if (++_dialogPatience < (results ? RESULTS_FRAMES : READING_FRAMES)) {
        return nullptr;
    }
    _dialogPatience = 0;
    return shown;
}

bool TappingPlayer::readTutorialStep()
{
    if (!hd::HelperQX::onScreen || !hd::HelperQX::exists()) {
        _tutorialPatience = 0;
        return false;
    }
    if (++_tutorialPatience < READING_FRAMES) {
        return false;
    }
    _tutorialPatience = 0;
    return true;
}

} // namespace devtool
