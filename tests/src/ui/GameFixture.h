#pragma once

#include "tests/support/FakeSocialNetwork.h"
#include "tests/support/GameServerPeer.h"
#include "tests/support/ScenarioDriver.h"

#include "platform/core/Object.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hd::test {

/// The real game started on a headless runtime, taken to its title or its map, with a game server on the loopback
/// when a test asks for one. Each test starts and ends with the game's statics forgotten.
class GameTest : public testing::Test {
protected:
    /// A connectivity probe still out settles within its 2000 ms, so that nothing it holds outlives the test.
    static constexpr int PROBE_SETTLE_FRAMES = 70;

    void SetUp() override { forget(); }
    void TearDown() override;

    /// Clears what the game keeps in statics between two starts. Fixtures that touch more of them add to it.
    virtual void forget();

    /// Starts the game on a screen of that size and runs it until the title is built and oriented; drawing draws
    /// each frame into an offscreen context.
    void startTitle(int width = 720, int height = 1280, bool drawing = false);
    /// Runs on until the launch screen and its fade have gone.
    void awaitLaunchEnd();
    /// Opens every level of the locations file to the player's record.
    static void openAllLevels();
    /// Builds the map straight from the title, as the end of loading does, with the player at that level.
    void enterMap(int level);
    /// Taps the title's Play button with the player at that level, and waits for the map's panel.
    void playToMap(int level);

    /// Answers the game's requests from a game server on the loopback, as on a social network whose adapter never
    /// announces itself ready, so that the friends lists keep what the test sets.
    GameServerPeer& useServer();

    /// Advances frames, waiting on the sockets while requests are out, until done holds.
    bool runUntil(const std::function<bool()>& done, int maxFrames = 400);
    /// The commands of that act that the game server has received, in the order they arrived.
    std::vector<ReceivedCommand> sent(const std::string& act) const;

    std::unique_ptr<ScenarioDriver> driver;
    std::unique_ptr<GameServerPeer> server;
    pf::Ref<FakeSocialNetwork> network;
    /// How long runUntil waits on the sockets in a frame with requests out.
    int socketWaitMs = 10;
};

} // namespace hd::test
