/*
 * Sends named events straight to the analytics API under the stored user id, or under "" before
 * one is set.
 */
#include "statistics/CustomEventsController.h"

#include "statistics/VexiloApiWrapperMobile.h"
#include "statistics/vexilo/VexiloApi.h"

namespace hd {

void CustomEventsController::trackMainModuleLoadStart(const std::string& userId)
{
    // Stored first, so that this very event already carries the new id.
    _userId = userId;
    trackEvent(MAIN_MODULE_LOAD_START);
}

void CustomEventsController::trackMainModuleLoadComplete()
{
    trackEvent(MAIN_MODULE_LOAD_COMPLETE);
}

void CustomEventsController::startInitialize()
{
    trackEvent(START_INITIALIZE);
}

void CustomEventsController::trackEvent(std::string_view name)
{
    // Without a key the event is dropped, though a user id set just before stays.
    if (VexiloApiWrapperMobile::DEV_API_KEY().empty()) {
        return;
    }
    _api.trackEvent(_userId.value_or(""), std::string(name));
}

} // namespace hd
