/*
 * Defines the static links through which the player's and shop's records reach the rest of the
 * game. Apart from the clock, which starts as the device's, the function links begin empty and the
 * two limits begin at 0. The state is shared by the whole program, so reset puts it back to these
 * starting values.
 */
#include "data/RecordLinks.h"

#include "platform/core/Clock.h"

#include <nlohmann/json.hpp>

namespace hd {

namespace {

std::uint32_t deviceSeconds()
{
    // The division drops the part of a second: 1999 milliseconds give 1.
    return static_cast<std::uint32_t>(pf::Clock::instance().wallMilliseconds() / 1000);
}

} // namespace

std::function<std::uint32_t()> RecordLinks::serverTime = deviceSeconds;
int RecordLinks::maxLevelAvailable = 0;
int RecordLinks::maxLocationAvailable = 0;
std::function<void()> RecordLinks::sendAmuletUpdate;
std::function<void()> RecordLinks::sendRefresh;
std::function<void()> RecordLinks::sendOpenLocation;
std::function<void(const Json&)> RecordLinks::sendViralProgress;
std::function<void(const std::string&, std::function<void()>, std::function<void()>)> RecordLinks::sendOpenGift;
std::function<void()> RecordLinks::inventoryUpdated;
std::function<void()> RecordLinks::friendLocksChanged;
std::function<void()> RecordLinks::newYearHintChanged;
std::function<void()> RecordLinks::viralActionChanged;
std::function<void()> RecordLinks::hideAllDialogs;
std::function<void(const SeedPack&)> RecordLinks::queueSeedPackSale;
std::function<void(const SaleAction&)> RecordLinks::queueSaleAction;
std::function<void(int)> RecordLinks::setWheelPrize;
std::function<void()> RecordLinks::giftsChanged;
std::function<void(const Json&)> RecordLinks::showGiftContent;
std::function<bool(std::string_view)> RecordLinks::isFriend;
std::function<void(const std::string&, std::function<void()>)> RecordLinks::askGroupMembership;
std::function<void(std::function<void()>)> RecordLinks::postSpecialBonus;
std::function<std::string(TimeUnit, int)> RecordLinks::unitWord;
std::function<std::string(const std::string&)> RecordLinks::readSetting;
std::function<void(const std::string&, const std::string&)> RecordLinks::writeSetting;
std::function<bool(const std::string&, const std::string&, bool&)> RecordLinks::readStoreFlag;
std::function<bool(const std::string&, const std::string&, bool)> RecordLinks::writeStoreFlag;
std::function<Json*()> RecordLinks::localSave;
std::function<void()> RecordLinks::writeLocalSave;

void RecordLinks::reset()
{
    // The clock returns to the device's time rather than to empty. A link added to the class needs
    // its own line here, or its old target would outlive a reset.
    serverTime = deviceSeconds;
    maxLevelAvailable = 0;
    maxLocationAvailable = 0;
    sendAmuletUpdate = {};
    sendRefresh = {};
    sendOpenLocation = {};
    sendViralProgress = {};
    sendOpenGift = {};
    inventoryUpdated = {};
    friendLocksChanged = {};
    newYearHintChanged = {};
    viralActionChanged = {};
    hideAllDialogs = {};
    queueSeedPackSale = {};
    queueSaleAction = {};
    setWheelPrize = {};
    giftsChanged = {};
    showGiftContent = {};
    isFriend = {};
    askGroupMembership = {};
    postSpecialBonus = {};
    unitWord = {};
    readSetting = {};
    writeSetting = {};
    readStoreFlag = {};
    writeStoreFlag = {};
    localSave = {};
    writeLocalSave = {};
}

std::uint32_t RecordLinks::now()
{
    // An emptied serverTime falls back to the device clock, so callers get a time in either case.
    return serverTime ? serverTime() : deviceSeconds();
}

void RecordLinks::call(const std::function<void()>& link)
{
    // Calling an empty std::function throws std::bad_function_call, hence the test. This helper
    // takes only links without parameters or result; for the others, such as sendOpenGift, the
    // caller has to make the same test itself.
    if (link) {
        link();
    }
}

} // namespace hd
