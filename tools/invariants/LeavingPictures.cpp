/*
 * Keeps a tally, frame by frame, of pictures that no cell accounts for, and writes a description
 * of each while it can still be examined. noteFrame records where each piece was last held;
 * restingFrame then takes the loose pictures from BoardInvariants, counts the frame and stores the
 * text that the two limit queries return. Within a frame noteFrame must come first, because it
 * resets the tallies for a new board and sets the frame number from which ages are worked out.
 */
#include "LeavingPictures.h"

#include "BoardInvariants.h"

#include "games/bubble/BubbleField.h"
#include "games/bubble/balls/BallImage.h"
#include "games/bubble/balls/BaseBall.h"
#include "games/bubble/cells/BubbleCell.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Juggler.h"

#include <cmath>
#include <cstdio>

namespace hd::test {

namespace {

std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

std::string yesNo(bool value)
{
    return value ? "yes" : "no";
}

} // namespace

void LeavingPictures::noteFrame(BubbleField& field, std::int64_t frame)
{
    // Boards are told apart by address. Both maps are emptied on a change, so that nothing noted
    // on the old board is told of the new one.
    if (&field != _field) {
        _field = &field;
        _lastHeld.clear();
        _standing.clear();
    }
    _frame = frame;
    for (IBubbleCell* cell : field.getFieldCells()) {
        if (const BallRef& piece = cell->ball()) {
            // Overwritten each frame a cell holds the piece, so once the piece leaves, the entry
            // stays at its last cell and frame.
            _lastHeld[piece.get()] = Held{piece, static_cast<int>(cell->x()), static_cast<int>(cell->y()), frame};
        }
    }
    // The map holds weak references and keeps no piece alive; entries of released pieces are
    // dropped here so that it does not grow through a long play.
    std::erase_if(_lastHeld, [](const auto& entry) { return entry.second.piece.expired(); });
}

void LeavingPictures::restingFrame(BubbleField& field, bool clockRan)
{
    std::map<const BaseBall*, Standing> still;
    for (const pf::Ref<BaseBall>& picture : BoardInvariants::picturesWithoutCell(field)) {
        Standing standing;
        if (auto found = _standing.find(picture.get());
            found != _standing.end() && found->second.picture.lock() == picture) {
            standing = found->second;
        }
        standing.picture = picture;
        ++(clockRan ? standing.running : standing.stopped);
        // Told after the count is raised, so the text includes this frame, and stored now because
        // the limit queries have neither the field nor a living picture to ask.
        standing.told = tell(*picture, standing, field);
        still.emplace(picture.get(), std::move(standing));
    }
    // Only pictures loose in this frame were copied into still, so the swap forgets the others,
    // and one that comes loose again starts from zero.
    _standing.swap(still);
}

std::optional<std::string> LeavingPictures::overLimit(int limit) const
{
    // The map is ordered by address, so the first one found is not necessarily the one that has
    // stood longest.
    for (const auto& [picture, standing] : _standing) {
        if (standing.running > limit) {
            return standing.told;
        }
    }
    return std::nullopt;
}

std::optional<std::string> LeavingPictures::justHeldStillPast(int limit) const
{
    for (const auto& [picture, standing] : _standing) {
        // With a limit of 60, a picture with 40 running and 21 stopped frames is told at 61; the
        // next resting frame makes 62 and the equality no longer holds.
        if (standing.running <= limit && standing.stopped > 0 && standing.running + standing.stopped == limit + 1) {
            return standing.told;
        }
    }
    return std::nullopt;
}

int LeavingPictures::runningFrames(const BaseBall& picture) const
{
    const auto found = _standing.find(&picture);
    return found == _standing.end() ? 0 : found->second.running;
}

std::string LeavingPictures::tell(const BaseBall& picture, const Standing& standing, BubbleField& field) const
{
    const BallRef piece = picture.model();
    std::string text = "a picture of " + (piece ? piece->toString() : std::string("nothing")) +
                       " stands on the board without a cell, for " + std::to_string(standing.running) +
                       " resting frames of the running game";
    if (standing.stopped > 0) {
        text += " (and " + std::to_string(standing.stopped) + " with the game in the background)";
    }
    // The cell under the middle of what it shows: a piece on its way out may have moved its pivot to its centre.
    const pf::Point middle = picture.getBounds(picture.parent()).center();
    // Rounded down rather than cut towards zero, so a point just left of the board gives column -1
    // and not 0.
    const int column = static_cast<int>(std::floor(middle.x / BaseBall::SIZE));
    const int row = static_cast<int>(std::floor(middle.y / BaseBall::SIZE));
    text += "; it stands at " + number(picture.x()) + "," + number(picture.y()) + " (over cell (" +
            std::to_string(column) + "," + std::to_string(row) + ")), alpha " + number(picture.alpha()) + ", scale " +
            number(picture.scaleX()) + ", " + (picture.visible() ? "visible" : "hidden");
    pf::Juggler& juggler = pf::Juggler::main();
    const pf::Ref<BallImage>& image = picture.currentImage();
    text += "; tweens on it: " + yesNo(juggler.containsTweens(&picture)) +
            ", on its image: " + yesNo(image && juggler.containsTweens(image.get())) +
            ", a step move: " + yesNo(picture.isMoving());
    if (!piece) {
        return text;
    }
    text += "; its piece thinks it is at " + piece->pos().toString();
    const auto held = _lastHeld.find(piece.get());
    // As with pictures, an address may have been used again, so the noted piece must still be the
    // same one.
    if (held == _lastHeld.end() || held->second.piece.lock() != piece) {
        return text + ", and no cell held it since the board began";
    }
    const Held& last = held->second;
    text += ", last held by cell (" + std::to_string(last.x) + "," + std::to_string(last.y) + ") at frame " +
            std::to_string(last.frame) + " (" + std::to_string(_frame - last.frame) + " frames ago)";
    const BallRef now = field.cellAt(static_cast<std::uint32_t>(last.x), static_cast<std::uint32_t>(last.y)).ball();
    return text + ", which now holds " + (now ? now->toString() : std::string("nothing"));
}

} // namespace hd::test
