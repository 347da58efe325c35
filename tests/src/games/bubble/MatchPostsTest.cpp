// The news of a mix of specials: noted in the local store on Facebook only, and worded at its first making and at
// the round counts after it.
#include "games/bubble/BubbleCombination.h"
#include "games/bubble/BubbleMatch.h"
#include "net/socialapi/ZelSocApi.h"
#include "platform/storage/NamedStore.h"
#include "tests/support/TempDataFolder.h"
#include "utils/LangManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace hd::test {
namespace {

// Network, texts and store are shared static state, so the test resets the first two at both ends
// and works in a temporary data folder.
TEST(Mixes, OnFacebookAMixIsNotedAndItsNewsWorded)
{
    TempDataFolder data;
    ZelSocApi::reset();
    LangManager::reset();
    // The first making takes its words from the new_mix texts and the later one from the am_mix
    // texts; {0} comes out empty here.
    LangManager::loadTexts("<text><fbog_new_mix_title>New mix</fbog_new_mix_title>"
                           "<fbog_new_mix_desc>{0}made {1}</fbog_new_mix_desc>"
                           "<fbog_make_mix_title>Master</fbog_make_mix_title>"
                           "<fbog_make_mix_desc>{0}made {1} {2} times</fbog_make_mix_desc>"
                           "<new_mix_og_mes_4_4>two stripes</new_mix_og_mes_4_4>"
                           "<am_mix_og_mes_4_4>stripes</am_mix_og_mes_4_4></text>");
    using Texts = std::vector<std::string>;
    auto mixOf = [](std::string name, int priority = BubbleCombination::PRIORITY_MIX) {
        BubbleCombination mix;
        mix.name = std::move(name);
        mix.priority = priority;
        return mix;
    };
    auto store = [] { return pf::NamedStore::open(BubbleMatch::OG_ACTIONS_STORE); };
    const BubbleCombination stripes = mixOf("SUPER 4+4");

    // This call must not count either, or the tenth making below would come one round early.
    EXPECT_TRUE(BubbleMatch::postMixesToFacebook(stripes).empty());
    EXPECT_FALSE(store()->has("mixes")) << "off Facebook nothing is noted";

    ZelSocApi::network = std::string(ZelSocApi::FB);
    EXPECT_EQ(BubbleMatch::postMixesToFacebook(stripes), (Texts{"New mix", "made two stripes"}));
    // Makings 2 to 9 return no text; the next one is the tenth.
    for (int made = 2; made < 10; ++made) {
        EXPECT_TRUE(BubbleMatch::postMixesToFacebook(stripes).empty()) << made;
    }
    EXPECT_EQ(BubbleMatch::postMixesToFacebook(stripes), (Texts{"Master", "made stripes 10 times"}));
    // Neither the mix priority nor the word SUPER is enough by itself, and none of these three may
    // show up in the store checked below.
    for (const BubbleCombination& skipped : {mixOf("SUPER 5"), mixOf("WHEEL"), mixOf("line3", 0)}) {
        EXPECT_TRUE(BubbleMatch::postMixesToFacebook(skipped).empty()) << skipped.name;
    }
    // News still comes as two texts although no words were loaded for this pair.
    EXPECT_EQ(BubbleMatch::postMixesToFacebook(mixOf("SUPER T+4")).size(), 2u);

    // The store is closed and opened again, so the check does not lean on the object used so far.
    // Ten makings leave one name and a count of 10.
    pf::NamedStore::closeAll();
    const nlohmann::ordered_json kept = store()->content();
    EXPECT_EQ(kept["mixes"], nlohmann::ordered_json::array({"4_4", "T_4"}));
    EXPECT_EQ(kept["mixesAmounts"], (nlohmann::ordered_json{{"4_4", 10}, {"T_4", 1}}));
    ZelSocApi::reset();
    LangManager::reset();
}

} // namespace
} // namespace hd::test
