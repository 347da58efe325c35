// The social networks' answers: read as JSON, then as profiles of each network, a picture, lists of ids and the
// game server's lists of playing friends.

#include "FuzzWorld.h"

#include "net/socialapi/Networks/FBMNetwork.h"
#include "net/socialapi/Networks/MMMNetwork.h"
#include "net/socialapi/Networks/OKMNetwork.h"
#include "net/socialapi/Networks/PhoneNetworkParts.h"
#include "net/socialapi/Networks/VKMNetwork.h"

namespace {

// Each reader gets the same entry, whichever network it is shaped for, so a reader also meets the
// fields of the others.
void asProfiles(const hd::Json& entry)
{
    hd::VKMNetwork::profileOf(entry);
    hd::MMMNetwork::profileOf(entry);
    hd::OKMNetwork::profileOf(entry);
    hd::FBMNetwork::pictureOf(entry);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace hd;
    fuzz::World::instance().reset();
    std::string error;
    const Json answer = JsonRead::parse(fuzz::World::text(data, size), &error);
    if (!error.empty()) {
        return 0;
    }
    asProfiles(answer);
    // The list may be the answer itself or stand under "response" or "data"; a pointer can be null
    // here, so both uses below test it first.
    for (const Json* list : {&answer, JsonRead::find(answer, "response"), JsonRead::find(answer, "data")}) {
        if (list && list->is_array()) {
            for (const Json& entry : *list) {
                asProfiles(entry);
            }
        }
        // Unlike the loop above, this also passes on values that are not arrays.
        if (list) {
            PhoneNetworkParts::idsOf(*list);
        }
    }
    pf::make<FBMNetwork>(answer);
    FriendsAppList::initFriendsLevel(answer);
    FriendsAppList::initVipFriends(answer);
    FriendsAppList::initJammedFriends(answer);
    FriendsAppList::initCollectedFriends(answer);
    FriendsAppList::setThreeDaysLost(answer);
    FriendsAppList::setTopScoresForLevel(1, answer);
    // Reads back the level filled just above, so the sorting works on scores taken from this
    // input.
    FriendsAppList::getSortedTopScoresForLevel(1);
    return 0;
}
