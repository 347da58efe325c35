/*
 * Answers requests for a store, a Facebook client and game services with failures put off through
 * DeviceServices::later, so the caller's own code finishes before it hears the outcome. Store and
 * Facebook requests answer through the callback passed in, sign-in and scores through an event on
 * the object itself.
 */
#include "platform/device/UnavailableServices.h"

#include "platform/device/DeviceServices.h"

namespace pf {

namespace {

constexpr const char* NO_STORE = "in-app purchases are not available on this device";
constexpr const char* NO_GAME_SERVICES = "game services are not available on this device";

} // namespace

void UnavailableStore::purchase(const StoreOrder&, std::function<void(const StoreResult&)> done)
{
    DeviceServices::later([done = std::move(done)] {
        if (done) {
            done(StoreResult{false, {}, NO_STORE});
        }
    });
}

namespace {

constexpr const char* NO_FACEBOOK = "{\"error\":\"this device has no Facebook client\"}";

void failLater(IFacebookClient::Answer answer)
{
    // An empty answer queues nothing, while purchase() queues its call first and tests it inside.
    if (answer) {
        DeviceServices::later([answer = std::move(answer)] { answer(false, NO_FACEBOOK); });
    }
}

} // namespace

void UnavailableFacebookClient::login(const std::string&, const std::vector<std::string>&, Answer answer)
{
    failLater(std::move(answer));
}

void UnavailableFacebookClient::graph(const std::string&, const Params&, const std::string&, Answer answer)
{
    failLater(std::move(answer));
}

void UnavailableFacebookClient::fql(const std::string&, Answer answer)
{
    failLater(std::move(answer));
}

void UnavailableFacebookClient::dialog(const std::string&, const std::string&, Answer answer)
{
    failLater(std::move(answer));
}

void UnavailableGameServices::signIn()
{
    DeviceServices::later(keep(this, [](UnavailableGameServices& self) {
        // The reason is converted from const char* to std::string first, so that is the type
        // handed to the event.
        self.dispatchEventWith(std::string(SIGN_IN_FAILED), false, std::string(NO_GAME_SERVICES));
    }));
}

void UnavailableGameServices::submitScore(const std::string&, std::int64_t)
{
    DeviceServices::later(keep(this, [](UnavailableGameServices& self) {
        self.dispatchEventWith(std::string(SCORE_FAILED), false, std::string(NO_GAME_SERVICES));
    }));
}

} // namespace pf
