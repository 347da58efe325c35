// The game server's reply: the body as it arrives, Base64 of one byte per character, and the JSON text under it.
// Both are applied to a fresh save and player, and the frames in which the reply's dialogs and timers fire are run.

#include "FuzzWorld.h"

#include "utils/Base64.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    hd::fuzz::World& world = hd::fuzz::World::instance();
    const std::string body = hd::fuzz::World::text(data, size);
    world.reset();
    hd::Connection::parseResponse(body);
    world.runFrames(5);
    hd::fuzz::World::checkSave();
    world.reset();
    hd::Connection::parseResponse(hd::Base64::Decode(body));
    world.runFrames(5);
    hd::fuzz::World::checkSave();
    return 0;
}
