#pragma once

#include <string>

namespace hd {

/// One social profile: the player's own, held by the registry and the player record, or a friend's. The server's
/// friend flags land on it through the friend lists.
class SocApiUser {
public:
    static constexpr const char* FEMALE = "1";
    static constexpr const char* MALE = "2";
    /// What birthYear() gives when the date holds no readable year.
    static constexpr const char* NO_YEAR = "9999";

    std::string network_id = "0";
    std::string dbID = "0";
    std::string first_name;
    std::string last_name;
    /// The friend's game level from the server; -1 until known.
    int level = -1;
    /// Once set by the server's list, never cleared.
    bool vip = false;
    std::string email;
    int score = 0;
    int total_score = 0;
    /// FEMALE, MALE or "" when not given.
    std::string sex;
    /// Birth date as the network gives it: 1985-03-07, 7.3.1985, 7.3 ...
    std::string bdate;
    std::string country;
    bool online = false;
    /// Stuck on a level, from the server's list; once set, never cleared.
    bool jammed = false;
    bool collected = false;
    bool in_top_friends_list = false;

    /// Address of the avatar picture.
    const std::string& photo() const { return _photo; }
    void setPhoto(std::string address) { _photo = std::move(address); }

    /// The year of bdate as text, or NO_YEAR when the date has none: a four-character first or third part of a date
    /// split at "-" or else at ".".
    std::string birthYear() const;
    /// 0 without a birth year; otherwise the current local calendar year minus the birth year.
    int getAge() const;
    /// As getAge(), against a given calendar year.
    int ageIn(int currentYear) const;

private:
    std::string _photo;
};

} // namespace hd
