#pragma once

#include "utils/JsonRead.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string>

namespace hd::test {
class GameServerPeer;
struct PeerReply;
struct ReceivedCommand;
struct ReceivedSave;
} // namespace hd::test

namespace devtool {

/// The servers of an online monkey run, on the loopback: a game server that keeps the player's figures as a server
/// would, a mobile backend, the connectivity probe and the remote configuration. Each of them fails now and then, in
/// a seeded choice of every way it knows: error statuses, replies that come too late or never end, empty, garbage and
/// oversized bodies, JSON that is no object, wrong ids and types, figures below zero, the server-error overlay, the
/// forced update, and the save conflict.
///
/// It notes every figure its replies gave the game, so that the run can tell a figure that a reply lowered from one
/// that the game lost.
class MonkeyPeer {
public:
    /// The network the run plays on, and the player's id there.
    static constexpr const char* NETWORK = "okm";
    static constexpr const char* USER_ID = "77";

    explicit MonkeyPeer(std::uint64_t seed);
    ~MonkeyPeer();
    MonkeyPeer(const MonkeyPeer&) = delete;
    MonkeyPeer& operator=(const MonkeyPeer&) = delete;

    /// Before the game starts: the deployment's addresses on this peer, and the server's figures from the save
    /// that the device holds for the network.
    void prepare();
    /// Once the game has installed its networks: the network's adapter and login, as a player logged in before.
    void installNetwork();
    /// Makes an offline save the one of a player logged in to the network.
    static void moveSaveToNetwork(hd::Json& save);

    /// Each frame: the probe and the remote configuration change their answers now and then.
    void frame(std::mt19937_64& chance);

    /// What the servers have heard so far, in a line.
    std::string describe() const;

    /// A reply asked for the server-error overlay or the forced update.
    bool askedToFreeze() const { return _froze.load(); }

    enum class Figure { Level, Coins, Life };
    /// Whether a reply gave the player that figure.
    bool gave(Figure figure, int value) const;
    /// Whether a reply gave that best score for the level (a list of levels without it gives 0).
    bool gaveScore(int level, int score) const;

private:
    std::optional<hd::test::PeerReply> misbehave(const hd::test::ReceivedCommand& command);
    hd::Json answer(const std::string& act, const hd::Json& request);
    hd::test::PeerReply answerMobile(const hd::test::ReceivedSave& request);
    hd::Json userFigures() const;
    hd::Json levelList() const;
    /// Notes the figures of a reply or a save; the caller holds the lock.
    void note(const hd::Json& reply);
    int roll(int low, int high) { return std::uniform_int_distribution<int>(low, high)(_chance); }

    std::unique_ptr<hd::test::GameServerPeer> _server;
    mutable std::mutex _mutex;
    std::mt19937_64 _chance;
    std::atomic<bool> _froze{false};
    int _instance = 0;
    int _failed = 0;
    // The server's copy of the player.
    int _level = 1;
    int _coins = 0;
    int _life = 5;
    std::map<int, int> _scores;
    // What the replies gave.
    std::set<int> _givenLevels;
    std::set<int> _givenCoins;
    std::set<int> _givenLives;
    std::map<int, std::set<int>> _givenScores;
    /// A list of levels gives every level that it leaves out the score 0: the lists given, and how many held each.
    int _levelLists = 0;
    std::map<int, int> _listedIn;
};

} // namespace devtool
