/*
 * Plays generated tones on SDL's dummy driver and checks what handles, volumes and completions do.
 * toneWav builds a WAV file in memory, file() writes it into the test's own folder, and Sound or
 * Music loads it from there. Tests that need a device open the shared engine themselves, and
 * TearDown closes it after each one. Since playback runs in real time, updateUntil keeps calling
 * update() until the awaited state is reached or five seconds have passed.
 */
#include "platform/audio/AudioEngine.h"
#include "platform/audio/Music.h"
#include "platform/audio/Sound.h"
#include "platform/audio/SoundChannel.h"
#include "platform/storage/AtomicFile.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDataFolder.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>

using pf::AudioEngine;
using pf::Music;
using pf::Ref;
using pf::Sound;
using pf::SoundChannel;

namespace {

// Lowest byte first, as WAV stores its numbers: 22050 is 0x5622, so four bytes of it are 22 56 00
// 00.
void putLittleEndian(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xff);
    }
}

/// A mono 16-bit WAV file of a tone lasting milliseconds.
std::string toneWav(int milliseconds)
{
    constexpr std::uint32_t RATE = 22050;
    // Multiplying before dividing keeps lengths under a second: 20 ms gives 22050 * 20 / 1000 =
    // 441 samples.
    std::uint32_t samples = RATE * static_cast<std::uint32_t>(milliseconds) / 1000;
    std::string out = "RIFF";
    // The RIFF size leaves out its own four bytes and the tag before it; 441 samples give 36 + 882
    // = 918.
    putLittleEndian(out, 36 + samples * 2, 4);
    out += "WAVEfmt ";
    putLittleEndian(out, 16, 4);
    // Format 1 is uncompressed PCM; the next field is the one channel.
    putLittleEndian(out, 1, 2);
    putLittleEndian(out, 1, 2);
    putLittleEndian(out, RATE, 4);
    // Bytes per second, then bytes per sample frame: with one 16-bit channel a frame is 2 bytes.
    putLittleEndian(out, RATE * 2, 4);
    putLittleEndian(out, 2, 2);
    putLittleEndian(out, 16, 2);
    out += "data";
    putLittleEndian(out, samples * 2, 4);
    for (std::uint32_t i = 0; i < samples; ++i) {
        // A step of 0.1 radian per sample is a tone of about 351 Hz, and 8000 stays well within 16
        // bits.
        auto value = static_cast<std::int16_t>(8000 * std::sin(i * 0.1));
        putLittleEndian(out, static_cast<std::uint16_t>(value), 2);
    }
    return out;
}

class AudioEngineTest : public testing::Test {
protected:
    hd::test::TempDataFolder folder;

    // Must be set before the engine opens; it is set again for each test because one of them names
    // another driver.
    void SetUp() override { ::setenv("SDL_AUDIODRIVER", "dummy", 1); }
    // Runs before folder is destroyed, so the engine is closed while the files still exist.
    void TearDown() override { AudioEngine::instance().close(); }

    // A failed write marks the test as failed but still returns the path.
    std::string file(const std::string& name, const std::string& bytes)
    {
        std::filesystem::path path = folder.path() / name;
        EXPECT_TRUE(pf::AtomicFile::write(path, bytes, {}));
        return path.string();
    }

    /// Lets the mixer's own thread play on until done() holds; the dummy device plays in real time.
    template <class Done>
    bool updateUntil(Done done)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            AudioEngine::instance().update();
            std::this_thread::yield();
        }
        return true;
    }
};

TEST_F(AudioEngineTest, EachHandleStopsItsOwnPlayOnly)
{
    ASSERT_TRUE(AudioEngine::instance().open());
    std::string error;
    // Two seconds of tone, so that no play ends by itself while the handles are being checked.
    Ref<Sound> sound = Sound::load(file("long.wav", toneWav(2000)), &error);
    ASSERT_TRUE(sound) << error;

    Ref<SoundChannel> first = sound->play(0.5, 1);
    Ref<SoundChannel> second = sound->play(0.5, 999);
    EXPECT_TRUE(first->isPlaying());
    EXPECT_TRUE(second->isPlaying());
    bool firstCompleted = false;
    first->setOnComplete([&] { firstCompleted = true; });

    first->stop();
    // A second stop on the same handle is harmless.
    first->stop();
    EXPECT_FALSE(first->isPlaying());
    EXPECT_TRUE(second->isPlaying());

    // A new play may take the stopped one's channel; the old handle must not reach it.
    Ref<SoundChannel> third = sound->play(1.0, 1);
    first->stop();
    first->setVolume(0.1);
    EXPECT_TRUE(third->isPlaying());
    EXPECT_DOUBLE_EQ(third->volume(), 1.0);
    // Volume is capped at full: 2.0 reads back as 1.0.
    third->setVolume(2.0);
    EXPECT_DOUBLE_EQ(third->volume(), 1.0);

    // Gives a completion wrongly left behind by stop() the chance to arrive before the check.
    AudioEngine::instance().update();
    EXPECT_FALSE(firstCompleted) << "a stopped play does not complete";
    AudioEngine::instance().stopAll();
    EXPECT_FALSE(second->isPlaying());
    EXPECT_FALSE(third->isPlaying());
}

TEST_F(AudioEngineTest, APlayThatEndsByItselfCompletesOnceAndMayDropItsHandle)
{
    ASSERT_TRUE(AudioEngine::instance().open());
    Ref<Sound> sound = Sound::load(file("short.wav", toneWav(20)));
    ASSERT_TRUE(sound);
    struct Holder {
        Ref<SoundChannel> channel;
    };
    auto holder = std::make_unique<Holder>();
    int completions = 0;
    holder->channel = sound->play(1.0, 2);
    // The callback destroys the holder, and with it the test's handle, while that handle's
    // completion is still running.
    holder->channel->setOnComplete([&] {
        ++completions;
        holder.reset();
    });
    ASSERT_TRUE(updateUntil([&] { return completions > 0; }));
    // One more update would expose a second completion of the same play.
    AudioEngine::instance().update();
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(holder);
}

TEST_F(AudioEngineTest, OneTrackPlaysAtATimeAndLoopsUntilStopped)
{
    ASSERT_TRUE(AudioEngine::instance().open());
    std::string error;
    Ref<Music> lobby = Music::load(file("lobby.wav", toneWav(50)), &error);
    Ref<Music> gameplay = Music::load(file("gameplay.wav", toneWav(50)), &error);
    ASSERT_TRUE(lobby && gameplay) << error;

    // No count is given, which for music means looping until stopped.
    Ref<SoundChannel> first = lobby->play(0.5);
    bool firstCompleted = false;
    first->setOnComplete([&] { firstCompleted = true; });
    EXPECT_TRUE(first->isPlaying());

    // Starting another track ends the first one; its completion must not fire for that, as the
    // last check shows.
    Ref<SoundChannel> second = gameplay->play(0.5);
    EXPECT_FALSE(first->isPlaying());
    EXPECT_TRUE(second->isPlaying());
    // The replaced track's handle must not stop the one now playing.
    first->stop();
    EXPECT_TRUE(second->isPlaying());

    // Three times as long as the track: a loop without end is still playing.
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(150);
    // Also ends the wait if the track stops early, so that the next check reports it.
    EXPECT_TRUE(updateUntil([&] { return std::chrono::steady_clock::now() > until || !second->isPlaying(); }));
    EXPECT_TRUE(second->isPlaying());
    AudioEngine::instance().stopAll();
    EXPECT_FALSE(second->isPlaying());
    AudioEngine::instance().update();
    EXPECT_FALSE(firstCompleted);
}

TEST_F(AudioEngineTest, ATrackPlayedOnceCompletes)
{
    ASSERT_TRUE(AudioEngine::instance().open());
    Ref<Music> win = Music::load(file("win.wav", toneWav(30)));
    ASSERT_TRUE(win);
    int completions = 0;
    // A count of 1 turns the endless loop into a single play that completes.
    Ref<SoundChannel> once = win->play(0.5, 1);
    once->setOnComplete([&] { ++completions; });
    ASSERT_TRUE(updateUntil([&] { return completions > 0; }));
    EXPECT_FALSE(once->isPlaying());
    AudioEngine::instance().update();
    EXPECT_EQ(completions, 1);
}

TEST_F(AudioEngineTest, FilesThatAreNoSoundFailToLoadWithAReason)
{
    std::string error;
    EXPECT_FALSE(Sound::load(file("noise.mp3", "not a sound at all"), &error));
    EXPECT_FALSE(error.empty());
    // Cleared so that the second failure must give a reason of its own.
    error.clear();
    EXPECT_FALSE(Music::load((folder.path() / "missing.mp3").string(), &error));
    EXPECT_FALSE(error.empty());
}

// Replaces the driver named in SetUp with one that does not exist, and never calls open(): asking
// silent() is enough to settle the state and log one line.
TEST_F(AudioEngineTest, WithoutADeviceEverythingIsSilentAndNothingFails)
{
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    hd::test::LogCapture log;
    EXPECT_TRUE(AudioEngine::instance().silent());
    EXPECT_EQ(log.lines().size(), 1U);

    std::string error;
    Ref<Sound> sound = Sound::load(file("click.wav", toneWav(20)), &error);
    ASSERT_TRUE(sound) << error;
    // A missing file still fails to load, so silence does not hide it.
    EXPECT_FALSE(Sound::load((folder.path() / "missing.wav").string()));
    Ref<Music> music = Music::load(file("map.wav", toneWav(20)));
    ASSERT_TRUE(music);

    Ref<SoundChannel> once = sound->play(0.5, 1);
    Ref<SoundChannel> loop = music->play(0.5);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_FALSE(loop->isPlaying());
    bool onceDone = false;
    bool loopDone = false;
    // Set after the play already reads as not playing, yet the completion still arrives with the
    // next update.
    once->setOnComplete([&] { onceDone = true; });
    loop->setOnComplete([&] { loopDone = true; });
    AudioEngine::instance().update();
    EXPECT_TRUE(onceDone) << "an unheard play ends at once";
    EXPECT_FALSE(loopDone) << "an endless loop never ends by itself";
    loop->stop();
    // Still the one line from the start: the loads and plays added none.
    EXPECT_EQ(log.lines().size(), 1U);
}

} // namespace
