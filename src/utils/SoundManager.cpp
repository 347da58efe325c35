/*
 * Plays effects and one music track from files that are read late. A request for an uncached sound
 * queues a Load; update(), called by the runtime's frame poll, hands it to effectArrived() or
 * trackArrived(), which read the file, cache it and play it if it is still wanted. The functions
 * share one State, in which current names the chosen track and pending the one whose file is
 * awaited. Toggling a switch stores it at once, and loadPreferences() reads both back.
 */
#include "utils/SoundManager.h"

#include "utils/Log.h"
#include "utils/MSound.h"
#include "utils/SharedManager.h"

#include "platform/audio/Music.h"
#include "platform/audio/Sound.h"
#include "platform/audio/SoundChannel.h"
#include "platform/desktop/Runtime.h"
#include "platform/storage/Files.h"

#include <filesystem>
#include <map>
#include <set>
#include <vector>

namespace hd {

namespace {

constexpr std::string_view SOUND_KEY = "sound";
constexpr std::string_view MUSIC_KEY = "music";
constexpr std::string_view SOUND_FOLDER = "sound/";
constexpr std::string_view SOUND_EXTENSION = ".mp3";

/// A file asked for and not yet read.
struct Load {
    bool music = false;
    std::string name;
    std::string file;
};

struct State {
    bool soundOn = true;
    bool musicOn = true;
    std::map<std::string, pf::Ref<pf::Sound>, std::less<>> effects;
    std::map<std::string, pf::Ref<pf::Music>, std::less<>> tracks;
    // Holds music channels only, by track name; the channel of an effect is not kept. An entry
    // goes through stopChannel() or a reset, not when its track ends by itself.
    std::map<std::string, pf::Ref<pf::SoundChannel>, std::less<>> channels;
    // May name a track that has no channel, for example while music is off or paused.
    std::string current;
    /// The track asked for whose file is on its way; it plays when it arrives, unless something newer was asked for.
    std::string pending;
    // Read by trackArrived() after it has cleared pending, so it must outlive that name.
    bool pendingLoop = true;
    std::set<std::string, std::less<>> postSounds;
    std::vector<Load> loads;
    // The runtime that already has the frame poll; a runtime at another address gets its own.
    const pf::Runtime* polledBy = nullptr;
    std::map<std::string, int, std::less<>> requests;
};

State& state()
{
    static State current;
    return current;
}

// Only the stored text "no" means off. A missing setting, another text or a value that is not a
// text reads as on.
bool switchOf(std::string_view key)
{
    std::optional<SharedManager::Setting> value = SharedManager::getSetting(key);
    const std::string* text = value ? std::get_if<std::string>(&*value) : nullptr;
    return text == nullptr || *text != "no";
}

void storeSwitch(std::string_view key, bool on)
{
    SharedManager::setSetting(key, std::string(on ? "yes" : "no"));
}

/// The file name of a sound name, or null when it has none.
const std::string* fileOf(std::string_view name)
{
    const auto& files = MSound::filesDictionary();
    auto found = files.find(name);
    return found == files.end() ? nullptr : &found->second;
}

// Without a runtime this does nothing. As queueLoad() calls it each time, the poll is added with
// the first load queued once a runtime exists, and earlier loads wait in the list until then.
void pollEveryFrame()
{
    State& s = state();
    if (!pf::Runtime::exists() || s.polledBy == &pf::Runtime::instance()) {
        return;
    }
    s.polledBy = &pf::Runtime::instance();
    pf::Runtime::instance().addFramePoll([] { SoundManager::update(); });
}

// Duplicates are kept: an uncached effect asked for twice before the next update() is read twice
// and plays twice.
void queueLoad(bool music, std::string_view name, const std::string& file)
{
    state().loads.push_back(Load{music, std::string(name), file});
    pollEveryFrame();
}

/// The file's path in the install folder, or null after logging why it cannot be read.
std::optional<std::string> pathOf(const Load& load)
{
    std::string relative = std::string(SOUND_FOLDER) + load.file + std::string(SOUND_EXTENSION);
    std::optional<std::filesystem::path> path = pf::Files::assetPath(relative);
    std::error_code error;
    // With the error argument a file system error makes the test false instead of throwing, so it
    // ends in the log like a missing file.
    if (!path || !std::filesystem::is_regular_file(*path, error)) {
        Log::add("onIOError " + relative + " cannot be read");
        return std::nullopt;
    }
    return path->string();
}

// A name without a channel is ignored, so callers can pass the current track without checking that
// it plays.
void stopChannel(std::string_view name)
{
    State& s = state();
    auto found = s.channels.find(name);
    if (found == s.channels.end()) {
        return;
    }
    // The copied reference keeps the channel alive after its entry is erased, and the map is
    // already up to date when stop() runs.
    pf::Ref<pf::SoundChannel> channel = found->second;
    s.channels.erase(found);
    channel->stop();
}

void startTrack(const std::string& name, bool loop)
{
    State& s = state();
    auto track = s.tracks.find(name);
    if (track == s.tracks.end()) {
        return;
    }
    // This replaces an entry of the same name without stopping its channel, so callers first stop
    // the track or check that it has none.
    s.channels[name] = track->second->play(SoundManager::SOUND_VOLUME, loop ? SoundManager::LOOP_TIMES : 1);
}

/// Plays the current track again from its start, looping: after a resume, or when music is switched on.
void restartCurrent()
{
    State& s = state();
    if (s.current.empty()) {
        return;
    }
    stopChannel(s.current);
    if (s.tracks.contains(s.current)) {
        startTrack(s.current, true);
        return;
    }
    // A track chosen while music was off became current without its file being read. It is loaded
    // now, and trackArrived() starts it.
    if (const std::string* file = fileOf(s.current)) {
        s.pending = s.current;
        s.pendingLoop = true;
        queueLoad(true, s.current, *file);
    }
}

/// The track on its way will not play: it is the current one from now on, to be heard when music comes back.
void settlePending()
{
    State& s = state();
    if (!s.pending.empty()) {
        // The load itself stays in the list. With pending empty, trackArrived() caches the file
        // but does not play it.
        s.current = s.pending;
        s.pending.clear();
    }
}

void effectArrived(const Load& load)
{
    State& s = state();
    std::optional<std::string> path = pathOf(load);
    if (!path) {
        return;
    }
    std::string error;
    pf::Ref<pf::Sound> sound = pf::Sound::load(*path, &error);
    if (!sound) {
        Log::add("Sound not found: " + load.name);
        return;
    }
    s.effects[load.name] = sound;
    // The switch is checked again because it may have gone off since the request; the effect stays
    // cached either way.
    if (s.soundOn) {
        sound->play(SoundManager::SOUND_VOLUME, 1);
    }
}

void trackArrived(const Load& load)
{
    State& s = state();
    const bool wanted = load.name == s.pending;
    if (wanted) {
        // Cleared before the file is read: playMusic() ignores a name that is pending, so after a
        // failed read the track could not be asked for again.
        s.pending.clear();
    }
    std::optional<std::string> path = pathOf(load);
    if (!path) {
        return;
    }
    std::string error;
    pf::Ref<pf::Music> music = pf::Music::load(*path, &error);
    if (!music) {
        Log::add("Music not found: " + load.name);
        return;
    }
    s.tracks[load.name] = music;
    // If A and then B are asked for before the next update(), pending is B: A is cached and ends
    // here, and B goes on to play.
    if (!wanted) {
        return;
    }
    s.current = load.name;
    if (s.musicOn) {
        startTrack(s.current, s.pendingLoop);
    }
}

} // namespace

void SoundManager::loadPreferences()
{
    State& s = state();
    s.soundOn = switchOf(SOUND_KEY);
    s.musicOn = switchOf(MUSIC_KEY);
    pollEveryFrame();
}

void SoundManager::playSound(std::string_view name)
{
    State& s = state();
    if (!s.soundOn) {
        return;
    }
    // Counted before the lookup, so a name without a file and an effect still to be read count
    // too.
    ++s.requests[std::string(name)];
    if (auto found = s.effects.find(name); found != s.effects.end()) {
        found->second->play(SOUND_VOLUME, 1);
        return;
    }
    const std::string* file = fileOf(name);
    if (file == nullptr) {
        Log::add("ERROR: not found sound key " + std::string(name));
        return;
    }
    queueLoad(false, name, *file);
}

void SoundManager::playMusic(std::string_view name, bool loop)
{
    State& s = state();
    // Already on its way: the loop choice of the first request stands. An empty name also ends
    // here when nothing is pending.
    if (name == s.pending) {
        return;
    }
    if (name == s.current) {
        if (s.pending.empty()) {
            return;
        }
        // Back to the current track while another was on its way: that one must not start over it.
        s.pending.clear();
        // The request for the other track stopped this one's channel, so it has to be started
        // again.
        if (s.musicOn && !s.channels.contains(name)) {
            startTrack(s.current, loop);
        }
        return;
    }
    // The old track falls silent at once, though it stays current until the new one's file has
    // arrived.
    stopChannel(s.current);
    s.pending.clear();
    // With music off the name is only remembered, neither looked up nor read; restartCurrent()
    // does that when music is switched on.
    if (!s.musicOn) {
        s.current = std::string(name);
        return;
    }
    if (s.tracks.contains(name)) {
        s.current = std::string(name);
        startTrack(s.current, loop);
        return;
    }
    const std::string* file = fileOf(name);
    if (file == nullptr) {
        Log::add("ERROR: not found sound key " + std::string(name));
        return;
    }
    s.pending = std::string(name);
    s.pendingLoop = loop;
    queueLoad(true, name, *file);
}

void SoundManager::stopSound(std::string_view name)
{
    stopChannel(name);
}

void SoundManager::addPostSound(std::string_view name)
{
    state().postSounds.emplace(name);
}

void SoundManager::clearPostSounds()
{
    state().postSounds.clear();
}

void SoundManager::playPostSounds()
{
    std::set<std::string, std::less<>> names;
    // Swapping leaves the shared set empty for the next round before anything plays. The names
    // play in sorted order, not in the order they were added.
    names.swap(state().postSounds);
    for (const std::string& name : names) {
        playSound(name);
    }
}

void SoundManager::turnMusicOnOff()
{
    State& s = state();
    s.musicOn = !s.musicOn;
    storeSwitch(MUSIC_KEY, s.musicOn);
    if (s.musicOn) {
        restartCurrent();
        return;
    }
    stopChannel(s.current);
    settlePending();
}

void SoundManager::turnSoundOnOff()
{
    State& s = state();
    s.soundOn = !s.soundOn;
    storeSwitch(SOUND_KEY, s.soundOn);
}

// Unlike turnMusicOnOff(), this leaves the music switch and its stored value alone, so a resume
// can tell whether music is wanted.
void SoundManager::pause(bool paused)
{
    State& s = state();
    if (paused) {
        stopChannel(s.current);
        settlePending();
        return;
    }
    if (s.musicOn) {
        restartCurrent();
    }
}

bool SoundManager::isSoundEnabled()
{
    return state().soundOn;
}

bool SoundManager::isMusicEnabled()
{
    return state().musicOn;
}

// The reference is to the live field and shows a later track once that becomes current; copy the
// text to compare it later.
const std::string& SoundManager::currentTrack()
{
    return state().current;
}

int SoundManager::requestsOf(std::string_view name)
{
    const auto& requests = state().requests;
    auto found = requests.find(name);
    return found == requests.end() ? 0 : found->second;
}

pf::Ref<pf::SoundChannel> SoundManager::channelOf(std::string_view name)
{
    const auto& channels = state().channels;
    auto found = channels.find(name);
    return found == channels.end() ? nullptr : found->second;
}

void SoundManager::update()
{
    std::vector<Load> loads;
    // The list is taken out first, so a load queued during the loop would wait for the next call
    // and leave this iteration undisturbed.
    loads.swap(state().loads);
    for (const Load& load : loads) {
        if (load.music) {
            trackArrived(load);
        } else {
            effectArrived(load);
        }
    }
}

std::size_t SoundManager::pendingLoads()
{
    return state().loads.size();
}

void SoundManager::resetForTests()
{
    // The channels are stopped while the map still holds them; after the state is replaced they
    // can no longer be reached from here.
    for (auto& [name, channel] : state().channels) {
        channel->stop();
    }
    state() = State{};
}

} // namespace hd
