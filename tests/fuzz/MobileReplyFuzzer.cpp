// The mobile backend's answers: to a sent save, whose copy the player then takes from the save-conflict dialog, and
// to the refund query.

#include "FuzzWorld.h"

#include "net/ConnectionDetail.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace hd;
    fuzz::World& world = fuzz::World::instance();
    const std::string body = fuzz::World::text(data, size);
    world.reset();
    ConnectionLinks::showSyncDialog = [](const Json&, const Json&, std::function<void()>,
                                         std::function<void()> takeBackendCopy) { takeBackendCopy(); };
    ConnectionDetail::onSendComplete(body);
    world.runFrames(5);
    fuzz::World::checkSave();
    world.reset();
    ConnectionDetail::onSendCompleteMoneyBack(body);
    return 0;
}
