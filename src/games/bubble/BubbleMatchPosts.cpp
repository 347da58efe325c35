// The news of the mixes a player makes, kept for the Facebook feed.
#include "games/bubble/BubbleMatch.h"

#include "net/socialapi/SocApiUser.h"
#include "net/socialapi/ZelSocApi.h"
#include "platform/storage/NamedStore.h"
#include "utils/LangManager.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>

namespace hd {

namespace {

/// A mix's name is "SUPER " and its key, such as "SUPER 4+4".
constexpr std::size_t MIX_KEY_START = 6;
constexpr std::array<int, 6> MILESTONES = {10, 50, 100, 200, 500, 1000};

// The length test ensures that at least one character follows the prefix, which mixKey() relies on
// when it cuts the name. "SUPER 5" passes that test and so has to be excluded by name.
bool isPostedMix(const BubbleCombination& combination)
{
    return combination.priority == BubbleCombination::PRIORITY_MIX && combination.name.size() > MIX_KEY_START &&
           combination.name != "SUPER 5" && combination.name != "WHEEL";
}

std::string mixKey(const std::string& name)
{
    std::string key = name.substr(MIX_KEY_START);
    if (std::size_t plus = key.find('+'); plus != std::string::npos) {
        key[plus] = '_';
    }
    return key;
}

} // namespace

std::vector<std::string> BubbleMatch::postMixesToFacebook(const BubbleCombination& combination)
{
    if (!ZelSocApi::isFb() || !isPostedMix(combination)) {
        return {};
    }
    pf::Ref<pf::NamedStore> store = pf::NamedStore::open(OG_ACTIONS_STORE);
    if (!store) {
        return {};
    }
    const std::string key = mixKey(combination.name);
    const std::string firstName = ZelSocApi::socApiUser() ? ZelSocApi::socApiUser()->first_name : std::string();
    std::vector<std::string> texts;
    // A reference into the store, so the edits below change its content directly and one flush at
    // the end covers both entries.
    nlohmann::ordered_json& content = store->content();
    nlohmann::ordered_json& mixes = content["mixes"];
    // An absent entry reads as null and is replaced by an empty array, as is a value of another
    // kind.
    if (!mixes.is_array()) {
        mixes = nlohmann::ordered_json::array();
    }
    if (std::find(mixes.begin(), mixes.end(), key) == mixes.end()) {
        mixes.push_back(key);
        texts.push_back(LangManager::get("fbog_new_mix_title"));
        texts.push_back(
            LangManager::getText("fbog_new_mix_desc", firstName, LangManager::get("new_mix_og_mes_" + key)));
    }
    // Adding a member to an ordered_json object can move the others, so the mixes reference must
    // not be used from here on.
    nlohmann::ordered_json& amounts = content["mixesAmounts"];
    if (!amounts.is_object()) {
        amounts = nlohmann::ordered_json::object();
    }
    const nlohmann::ordered_json& before = amounts[key];
    // A key not yet counted reads as null and counts as 0, so the first mix stores 1.
    const int count = (before.is_number_integer() ? before.get<int>() : 0) + 1;
    amounts[key] = count;
    // Matches exact counts only: going from 9 to 10 words the news, going from 10 to 11 does not.
    if (std::find(MILESTONES.begin(), MILESTONES.end(), count) != MILESTONES.end()) {
        texts.push_back(LangManager::get("fbog_make_mix_title"));
        texts.push_back(
            LangManager::getText("fbog_make_mix_desc", firstName, LangManager::get("am_mix_og_mes_" + key), count));
    }
    static_cast<void>(store->flush());
    return texts;
}

} // namespace hd
