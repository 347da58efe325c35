#pragma once

// The scenes that gallery entries start from, so that an entry shows its screen as the game reaches it.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pf {
class Runtime;
}

namespace hd {
class BubbleMain;
}

namespace devtool::scenes {

/// Frames that a dialog's drop-in takes, well before a popup hides itself.
constexpr int DIALOG_SETTLE_FRAMES = 15;
constexpr int TITLE_SETTLE_FRAMES = 30;
constexpr int MAP_SETTLE_FRAMES = 40;

/// A fresh game at its title.
void startToTitle(pf::Runtime& runtime);
/// The map at the player's level, entered from the title as the Play button enters it.
void startToMap(pf::Runtime& runtime, int level);
/// A level of the levels file, open to the player's moves.
hd::BubbleMain& startLevel(pf::Runtime& runtime, int level);
/// The running level's goal counters count so many pieces of each kind, as matches bring them in.
void collectGoals(const std::vector<std::pair<int, int>>& collected);

/// The address of a sample friend's photo, one of a few drawn faces chosen by the friend's id and suiting the first
/// name, with the picture already in the friends' picture loader as if the network had delivered it. Friends on one
/// screen get different faces while there are faces left. Call it on the runtime that shows the friend.
std::string samplePhoto(const std::string& friendId, std::string_view firstName);
/// The processor time that the calling thread spent making sample photos, in milliseconds since the start: they stand
/// for pictures that the network delivered frames before, so a measure of the screen that shows them leaves it out.
double samplePhotoMs();
/// Drops the sample photos from the picture loader, before a new runtime's screen hands them out again.
void forgetSamplePhotos();

} // namespace devtool::scenes
