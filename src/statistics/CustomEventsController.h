#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hd {

class VexiloApi;

/// Named funnel events of the start of a run and of the invite windows, sent as plain events (no value, level or
/// subtype) for the user the facade last announced. Nothing in the game sends them yet.
class CustomEventsController {
public:
    static constexpr std::string_view MAIN_MODULE_LOAD_START = "MAIN_MODULE_LOAD_START";
    static constexpr std::string_view MAIN_MODULE_LOAD_COMPLETE = "MAIN_MODULE_LOAD_COMPLETE";
    static constexpr std::string_view START_INITIALIZE = "START_INITIALIZE";
    static constexpr std::string_view INIT_API_COMPLETE = "INIT_API_COMPLETE";
    static constexpr std::string_view GET_USERS_INFO_COMPLETE = "GET_USERS_INFO_COMPLETE";
    static constexpr std::string_view GET_FRIENDS_INFO_COMPLETE = "GET_FRIENDS_INFO_COMPLETE";
    static constexpr std::string_view GET_GAME_FRIENDS_INFO_COMPLETE = "GET_GAME_FRIENDS_INFO_COMPLETE";
    static constexpr std::string_view GET_LAND_DATA_COMPLETE = "GET_LAND_DATA_COMPLETE";
    static constexpr std::string_view INIT_GAME_DATA_COMPLETE = "INIT_GAME_DATA_COMPLETE";
    static constexpr std::string_view SEND_INVITE_FROM_WELCOME_GIFT_WINDOW = "SEND_INVITE_FROM_WELCOME_GIFT_WINDOW";
    static constexpr std::string_view SEND_INVITE_FROM_SELECT_FRIENDS_WINDOW = "SEND_INVITE_FROM_SELECT_FRIENDS_WINDOW";
    static constexpr std::string_view SEND_REQUEST_FOR_HELP_FROM_SELECT_FRIENDS_WINDOW =
        "SEND_REQUEST_FOR_HELP_FROM_SELECT_FRIENDS_WINDOW";
    static constexpr std::string_view SHOW_INVITE_WINDOW_FROM_END_GAME_WINDOW =
        "SHOW_INVITE_WINDOW_FROM_END_GAME_WINDOW";

    explicit CustomEventsController(VexiloApi& api) : _api(api) {}

    /// Sets the user, then sends the start of loading the main module.
    void trackMainModuleLoadStart(const std::string& userId);
    void trackMainModuleLoadComplete();
    void startInitialize();
    void trackEvent(std::string_view name);

    const std::optional<std::string>& userId() const { return _userId; }
    /// Set only by the facade, when it takes a new user id.
    void setUserId(std::string userId) { _userId = std::move(userId); }

private:
    VexiloApi& _api;
    std::optional<std::string> _userId;
};

} // namespace hd
