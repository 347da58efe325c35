/*
 * Sends sound names to the installed player, at once or from a queue, through play(), which also
 * records them; queue and history are single lists shared by the whole program.
 */
#include "games/bubble/BoardSounds.h"

#include <algorithm>

namespace hd {

namespace {

std::vector<std::string>& postSounds()
{
    static std::vector<std::string> queue;
    return queue;
}

std::vector<std::string>& history()
{
    static std::vector<std::string> names;
    return names;
}

} // namespace

void BoardSounds::play(std::string_view name)
{
    history().emplace_back(name);
    if (player) {
        player(name);
    }
}

void BoardSounds::addPostSound(std::string_view name)
{
    auto& queue = postSounds();
    if (std::find(queue.begin(), queue.end(), name) == queue.end()) {
        queue.emplace_back(name);
    }
}

void BoardSounds::playPostSounds()
{
    // The queue is emptied before anything plays, so a name that the player queues meanwhile waits
    // for the next call instead of disturbing this loop.
    std::vector<std::string> queue;
    queue.swap(postSounds());
    for (const std::string& name : queue) {
        play(name);
    }
}

void BoardSounds::clearPostSounds()
{
    postSounds().clear();
}

const std::vector<std::string>& BoardSounds::played()
{
    return history();
}

void BoardSounds::clearPlayed()
{
    history().clear();
}

} // namespace hd
