/*
 * Decides when the player is asked to rate the game and records the answer. Wins raise a stored
 * count, and showRatingDialog() tests it, with the level and the stored permission, after a
 * network check has answered. The device's prompt reports back through the listeners that init()
 * adds, and these update the same static state and send the analytics events. Until init() has
 * succeeded, a request to show ends in notShown().
 */
#include "net/mobile/RateBoxApp.h"

#include "net/mobile/NetworkChecker.h"
#include "statistics/VexiloApiWrapperMobile.h"
#include "utils/LangManager.h"
#include "utils/Log.h"
#include "utils/SharedManager.h"

#include "platform/desktop/Runtime.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/IRatingPrompt.h"

#include <array>
#include <string>

namespace hd {

namespace {

// Built afresh for each use, so show() gets the texts LangManager gives at that moment and not
// those passed to create().
pf::RatingTexts texts()
{
    return {LangManager::get("ratebox_title"), LangManager::get("ratebox_msg"), LangManager::get("ratebox_now"),
            LangManager::get("ratebox_later"), LangManager::get("ratebox_never")};
}

// Accepts several stored types. Of texts, "true" and "1" count as true and others, such as "yes",
// as false; a number is true unless it is 0. A missing setting or another type gives the fallback.
bool settingAsBool(std::string_view key, bool fallback)
{
    auto stored = SharedManager::getSetting(key);
    if (!stored) {
        return fallback;
    }
    if (const bool* value = std::get_if<bool>(&*stored)) {
        return *value;
    }
    if (const std::string* text = std::get_if<std::string>(&*stored)) {
        return *text == "true" || *text == "1";
    }
    if (const std::int64_t* number = std::get_if<std::int64_t>(&*stored)) {
        return *number != 0;
    }
    return fallback;
}

// Reads a whole number from several stored types: a real 7.9 is cut to 7, and the text "12" gives
// 12. A missing setting, a flag, or a text that std::stoi rejects as malformed or too large gives
// 0.
int settingAsInt(std::string_view key)
{
    auto stored = SharedManager::getSetting(key);
    if (!stored) {
        return 0;
    }
    if (const std::int64_t* number = std::get_if<std::int64_t>(&*stored)) {
        return static_cast<int>(*number);
    }
    if (const double* real = std::get_if<double>(&*stored)) {
        return static_cast<int>(*real);
    }
    if (const std::string* text = std::get_if<std::string>(&*stored)) {
        try {
            return std::stoi(*text);
        } catch (const std::exception&) {
            return 0;
        }
    }
    return 0;
}

void track(std::string_view event)
{
    VexiloApiWrapperMobile::instance().trackEvent(event);
}

} // namespace

void RateBoxApp::init()
{
    if (_isInited) {
        return;
    }
    pf::Ref<pf::IRatingPrompt> prompt = pf::DeviceServices::ratingPrompt();
    if (!prompt || !prompt->supported()) {
        Log::add("RateBox is not supported on this platform (not android or ios!)");
        return;
    }
    // Loading and then setting the same values writes them back in one type each: a count stored
    // as the text "7" becomes the integer 7.
    load();
    setCanRate(_canRate);
    setCount(_currCountTillNextShow);
    prompt->create(
        std::string(APP_ID), texts(),
        {MIN_LAUNCHES_TIL_PROMPT_AFTER_DECLINE, 0, MIN_DAYS_TIL_PROMPT_AFTER_DECLINE, COOLDOWN_DAYS_DEFAULT});
    if (pf::Runtime::exists()) {
        pf::Runtime::instance().addEventListener(pf::Runtime::ACTIVATE, &RateBoxApp::onActivate);
    }
    prompt->addEventListener(pf::IRatingPrompt::RATE, &RateBoxApp::onRate);
    prompt->addEventListener(pf::IRatingPrompt::LATER, &RateBoxApp::onLater);
    prompt->addEventListener(pf::IRatingPrompt::NEVER, &RateBoxApp::onNever);
    prompt->addEventListener(pf::IRatingPrompt::NO_NETWORK, &RateBoxApp::onNoNetwork);
    prompt->addEventListener(pf::IRatingPrompt::DISPLAYED, &RateBoxApp::onDisplayed);
    // With the limits above all 0 and automatic prompting off, the choice of the moment is left to
    // showRatingDialog().
    prompt->setAutomaticPrompting(false);
    // Set last, after the listeners are in place; an earlier return for an unsupported device
    // leaves it false.
    _isInited = true;
}

void RateBoxApp::load()
{
    if (_loaded) {
        return;
    }
    _loaded = true;
    // A first run, with nothing stored, may ask for a rating and starts counting at 0.
    _canRate = settingAsBool(CAN_RATE_SETTING, true);
    _currCountTillNextShow = settingAsInt(COUNT_SETTING);
}

void RateBoxApp::incrementEventCounter()
{
    // A win may come before the prompt is set up: it counts on from the stored count, never over it.
    load();
    setCount(_currCountTillNextShow + 1);
}

void RateBoxApp::showRatingDialog(int level)
{
    // The answer comes later, so the level is the one passed in, while the count, the permission
    // and the prompt are read when the callback runs.
    NetworkChecker::getInstance().checkNetwork(
        [level](bool online) {
            if (!online) {
                notShown();
                return;
            }
            pf::Ref<pf::IRatingPrompt> prompt = pf::DeviceServices::ratingPrompt();
            // With the count at 10 and level 10 the prompt shows; a count of 9 or a level of 9
            // ends in notShown(), which leaves the count as it is, so a later call can still
            // succeed.
            if (!_isInited || !prompt || !_canRate || _currCountTillNextShow < SHOW_FREQUENCY ||
                level < MIN_PLAYER_LVL_TO_PROMPT) {
                notShown();
                return;
            }
            prompt->show(texts());
            _isShown = true;
            // The next prompt needs ten more wins from here, whatever the player answers.
            setCount(0);
            track(EVENT_SHOWN);
        },
        false);
}

void RateBoxApp::notShown()
{
    Log::add("[RateBoxApp] Not show RateBox");
    _isShown = false;
    track(EVENT_NOT_SHOWN);
}

// Resets the conditions kept by the device's prompt; the win count and the permission here stay as
// they are.
void RateBoxApp::resetRateBox()
{
    if (pf::Ref<pf::IRatingPrompt> prompt = pf::DeviceServices::ratingPrompt()) {
        prompt->resetConditions();
    }
}

// Writes each change through to the settings at once, so the field and the stored count stay
// equal.
void RateBoxApp::setCount(int count)
{
    _currCountTillNextShow = count;
    SharedManager::setSetting(COUNT_SETTING, static_cast<std::int64_t>(count));
}

void RateBoxApp::setCanRate(bool value)
{
    _canRate = value;
    SharedManager::setSetting(CAN_RATE_SETTING, value);
}

void RateBoxApp::onActivate(pf::Event&)
{
    if (pf::Ref<pf::IRatingPrompt> prompt = pf::DeviceServices::ratingPrompt()) {
        prompt->notifyLaunch();
    }
}

void RateBoxApp::onRate(pf::Event&)
{
    _isShown = false;
    track(EVENT_RATED);
}

void RateBoxApp::onLater(pf::Event&)
{
    // Also drops wins counted while the dialog was open.
    setCount(0);
    _isShown = false;
    track(EVENT_LATER);
    if (pf::Ref<pf::IRatingPrompt> prompt = pf::DeviceServices::ratingPrompt()) {
        prompt->resetConditions();
        prompt->notifyLaunch();
    }
}

void RateBoxApp::onNever(pf::Event&)
{
    _isShown = false;
    // Stored as well as set, so the refusal holds in later runs: load() reads it back and
    // showRatingDialog() then stops at the permission test.
    setCanRate(false);
    track(EVENT_NEVER);
}

void RateBoxApp::onNoNetwork(pf::Event&)
{
    Log::add("[RateBoxApp] Prompt could not be shown (internet connection?)");
}

void RateBoxApp::onDisplayed(pf::Event&)
{
    Log::add("[RateBoxApp] Prompt is showing");
}

// Resets the fields but not the stored settings. With _loaded false, the next load() reads the
// stored count and permission again.
void RateBoxApp::reset()
{
    if (pf::Runtime::exists()) {
        pf::Runtime::instance().removeEventListener(pf::Runtime::ACTIVATE, &RateBoxApp::onActivate);
    }
    _currCountTillNextShow = 0;
    _canRate = true;
    _isShown = false;
    _isInited = false;
    _loaded = false;
}

} // namespace hd
