/*
 * Drives the sound manager through requests, switches and restarts, and checks which track is
 * current and which one has a channel. A request for a file that is not loaded yet only queues a
 * load; update() delivers it, and only then can the track start. The tests therefore look at the
 * state both before and after update(). The manager, the audio engine and the log are shared by
 * the process, so the fixture resets them, and preferences are read from a store in a temporary
 * folder.
 */
#include "utils/SoundManager.h"
#include "utils/Log.h"
#include "utils/MSound.h"
#include "utils/SharedManager.h"

#include "tests/support/TempDataFolder.h"

#include "platform/audio/AudioEngine.h"
#include "platform/storage/Files.h"
#include "platform/storage/NamedStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using hd::MSound;
using hd::SoundManager;

/// An install folder with the files of three tracks and of the click, and a fresh settings store. The mixer is made
/// silent, so that a file need only be there: what is tested is which tracks the manager starts, not how they sound.
class SoundManagerTest : public testing::Test {
protected:
    void SetUp() override
    {
        hd::Log::resetForTests();
        SoundManager::resetForTests();
        // The engine is closed before the driver name changes, since SDL reads that variable when
        // audio is opened.
        pf::AudioEngine::instance().close();
        setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
        install = data.path() / "install";
        std::filesystem::create_directories(install / "sound");
        // These serve the lobby, gameplay and win tracks and the click. The files for the lose
        // track and the swap effect are left out on purpose, because the test of missing files
        // needs them absent.
        for (const char* file : {"map", "theme_levels_1_1", "win", "click"}) {
            std::ofstream(install / "sound" / (std::string(file) + ".mp3")) << "ID3";
        }
        pf::Files::setAssetsRoot(install);
        // This comes last because it reads the settings store, which must already lie in the
        // temporary folder and hold nothing, so that music and sound start switched on.
        SoundManager::loadPreferences();
    }
    void TearDown() override
    {
        SoundManager::resetForTests();
        pf::AudioEngine::instance().close();
        // Later tests in the same process get SDL's dummy driver instead of the name that cannot
        // be opened.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }

    // Having a channel is what counts as playing here; nothing is heard.
    static bool playing(std::string_view track) { return SoundManager::channelOf(track) != nullptr; }
    static bool logged(std::string_view text)
    {
        return hd::Log::getInstance().getLog().find(text) != std::string::npos;
    }

    // As a member, the folder exists before SetUp() runs and is removed only after TearDown().
    hd::test::TempDataFolder data;
    std::filesystem::path install;
};

TEST_F(SoundManagerTest, ATrackThatArrivesAfterANewerRequestOrAfterMusicWentOffDoesNotPlay)
{
    SoundManager::playMusic(MSound::MUSIC_LOBBY);
    SoundManager::playMusic(MSound::MUSIC_GAMEPLAY);
    EXPECT_EQ(SoundManager::currentTrack(), "") << "the previous track stays current until the new one arrives";
    // Both loads are delivered here, but only the latest request may start: the lobby track was
    // replaced while it was on its way.
    SoundManager::update();
    EXPECT_FALSE(playing(MSound::MUSIC_LOBBY));
    EXPECT_TRUE(playing(MSound::MUSIC_GAMEPLAY));
    EXPECT_EQ(SoundManager::currentTrack(), MSound::MUSIC_GAMEPLAY);

    // Asked for, then music off before it came: silence, but it is the track that music-on brings back, looping.
    SoundManager::playMusic(MSound::MUSIC_WIN, false);
    EXPECT_FALSE(playing(MSound::MUSIC_GAMEPLAY)) << "the old track stops at once";
    SoundManager::turnMusicOnOff();
    SoundManager::update();
    EXPECT_FALSE(playing(MSound::MUSIC_WIN));
    EXPECT_EQ(SoundManager::currentTrack(), MSound::MUSIC_WIN);
    // No update() is needed this time: the file arrived while music was off, so the track starts
    // within the call.
    SoundManager::turnMusicOnOff();
    EXPECT_TRUE(playing(MSound::MUSIC_WIN));

    // A loaded track asked for while another is on its way starts at once; the other arrives to nothing.
    SoundManager::resetForTests();
    SoundManager::playMusic(MSound::MUSIC_GAMEPLAY);
    SoundManager::update();
    SoundManager::playMusic(MSound::MUSIC_LOBBY);
    // Gameplay was loaded by the update() above, so it starts without another one and takes the
    // place of the lobby request still under way.
    SoundManager::playMusic(MSound::MUSIC_GAMEPLAY);
    EXPECT_TRUE(playing(MSound::MUSIC_GAMEPLAY));
    SoundManager::update();
    EXPECT_FALSE(playing(MSound::MUSIC_LOBBY));
    EXPECT_EQ(SoundManager::currentTrack(), MSound::MUSIC_GAMEPLAY);
}

TEST_F(SoundManagerTest, TheCurrentTrackIsAskedForOnceAndComesBackLoopingAfterAResume)
{
    SoundManager::playMusic(MSound::MUSIC_WIN, false);
    SoundManager::playMusic(MSound::MUSIC_WIN, false);
    // The second request for the same track adds no load, although the first has not arrived yet.
    EXPECT_EQ(SoundManager::pendingLoads(), 1u);
    SoundManager::update();
    // Holding this reference keeps the first channel alive, so the comparison at the end cannot be
    // fooled by a new channel at the same address.
    pf::Ref<pf::SoundChannel> once = SoundManager::channelOf(MSound::MUSIC_WIN);
    ASSERT_TRUE(once);

    // Stopping silences the track but leaves it current, which is why the next request for it does
    // nothing.
    SoundManager::stopSound(MSound::MUSIC_WIN);
    EXPECT_EQ(SoundManager::currentTrack(), MSound::MUSIC_WIN);
    SoundManager::playMusic(MSound::MUSIC_WIN);
    EXPECT_FALSE(playing(MSound::MUSIC_WIN)) << "the current track's name asks for nothing, even when silent";

    SoundManager::pause(true);
    EXPECT_FALSE(playing(MSound::MUSIC_WIN));
    // The resume starts whatever track is current, so it also brings back one that had been
    // stopped by name before the pause.
    SoundManager::pause(false);
    ASSERT_TRUE(playing(MSound::MUSIC_WIN));
    EXPECT_NE(SoundManager::channelOf(MSound::MUSIC_WIN), once) << "a resume plays the track again from its start";
}

TEST_F(SoundManagerTest, MusicSwitchedOffStaysOffAfterARestart)
{
    SoundManager::turnMusicOnOff();
    SoundManager::turnSoundOnOff();
    EXPECT_EQ(hd::SharedManager::getSetting("music"), hd::SharedManager::Setting(std::string("no")));

    pf::NamedStore::closeAll();
    SoundManager::resetForTests();
    // A reset goes back to both switches on without reading the store; only loadPreferences()
    // brings back the saved "no".
    EXPECT_TRUE(SoundManager::isMusicEnabled());
    SoundManager::loadPreferences();
    EXPECT_FALSE(SoundManager::isMusicEnabled());
    EXPECT_FALSE(SoundManager::isSoundEnabled());

    // Off, a track only becomes current, and effects are not kept for later.
    SoundManager::playMusic(MSound::MUSIC_LOBBY);
    SoundManager::playSound(MSound::CLICK);
    EXPECT_EQ(SoundManager::pendingLoads(), 0u);
    EXPECT_EQ(SoundManager::currentTrack(), MSound::MUSIC_LOBBY);
    SoundManager::turnSoundOnOff();
    SoundManager::update();
    EXPECT_EQ(SoundManager::pendingLoads(), 0u);
    SoundManager::turnMusicOnOff();
    SoundManager::update();
    EXPECT_TRUE(playing(MSound::MUSIC_LOBBY));
    EXPECT_EQ(hd::SharedManager::getSetting("sound"), hd::SharedManager::Setting(std::string("yes")));
}

TEST_F(SoundManagerTest, MissingNamesAndFilesAreSilenceAndALogLine)
{
    SoundManager::playSound("no_such_sound");
    EXPECT_TRUE(logged("ERROR: not found sound key no_such_sound\n"));
    // Names without a file in the catalogue are reported during the call itself. A name whose file
    // is not on disk is reported only from update(), once the load has failed.
    SoundManager::playSound(MSound::INGREDIENT);
    EXPECT_TRUE(logged("ERROR: not found sound key ingredient\n")) << "a catalogue name without a file";

    SoundManager::playMusic(MSound::MUSIC_GAMEPLAY);
    SoundManager::update();
    SoundManager::playMusic(MSound::MUSIC_LOSE);
    SoundManager::playSound(MSound::SWAP);
    SoundManager::update();
    EXPECT_TRUE(logged("onIOError sound/lose.mp3 cannot be read"));
    EXPECT_TRUE(logged("onIOError sound/change.mp3 cannot be read"));
    // A load that fails never makes its track current, so the last one that arrived keeps its
    // place.
    EXPECT_EQ(SoundManager::currentTrack(), MSound::MUSIC_GAMEPLAY);
    EXPECT_FALSE(playing(MSound::MUSIC_LOSE));
}

TEST_F(SoundManagerTest, PostSoundsPlayEachNameOnceAndFamiliesHaveTheirFiles)
{
    SoundManager::addPostSound(MSound::CLICK);
    SoundManager::addPostSound(MSound::CLICK);
    SoundManager::playPostSounds();
    EXPECT_EQ(SoundManager::pendingLoads(), 1u);
    SoundManager::playPostSounds();
    EXPECT_EQ(SoundManager::pendingLoads(), 1u) << "the set was emptied";

    const auto& files = MSound::filesDictionary();
    struct Case {
        std::string name;
        std::string file;
    };
    // Some families number their files with two digits while the name has one, as in
    // veg_voice_joy_2 and veg_voice_joy_02; others use the same text for both.
    for (const Case& c : {Case{"veg_voice_joy_2", "veg_voice_joy_02"}, Case{"veg_voice_surp_3", "veg_voice_surp_03"},
                          Case{"wrong_04", "wrong_04"}, Case{"upgradeFlower_1", "trans_flow_01"},
                          Case{"upline5", "upline5"}, Case{"lobby", "map"}, Case{"gameplay", "theme_levels_1_1"}}) {
        ASSERT_TRUE(files.contains(c.name)) << c.name;
        EXPECT_EQ(files.at(c.name), c.file);
    }
    // Names just outside the families must be absent: upline5 exists, upline6 does not.
    for (const char* none : {"upline6", "start_megaharvest", "zoom_in", "explo", "upgradeMushroomV2"}) {
        EXPECT_FALSE(files.contains(none)) << none;
    }
    EXPECT_EQ(MSound::getGamePlayTrackName(), "gameplay");
}

} // namespace
