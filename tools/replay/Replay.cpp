// The replay's file form, the board's state as text and its checksum.
#include "Replay.h"

#include "data/Game.h"
#include "games/bubble/BubbleField.h"
#include "games/bubble/BubbleMain.h"
#include "games/bubble/IBubbleCell.h"
#include "games/bubble/balls/BallModel.h"
#include "games/bubble/balls/IngridientBall.h"
#include "games/bubble/balls/SandWormHoleBall.h"
#include "games/bubble/balls/basket/BasketBall.h"
#include "games/bubble/balls/cherryBomb/CherryBombBall.h"
#include "games/bubble/mechanics/BossHitManager.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace hd::replay {

namespace {

// The standard 64-bit FNV parameters. Changing either one changes the checksums, and replays
// recorded before would no longer match.
constexpr std::uint64_t FNV_OFFSET = 14695981039346656037ULL;
constexpr std::uint64_t FNV_PRIME = 1099511628211ULL;
// A 64-bit hash at four bits a hex digit; the reader demands this length and the writer pads to
// it.
constexpr std::size_t CHECKSUM_DIGITS = 16;

/// What a piece is, as the rules see it.
std::string pieceState(const BallModel& piece)
{
    std::string text = piece.toString();
    // Both values are written as soon as one is set, so 0 and 2 read as +0/2 and cannot be
    // confused with 2 and 0.
    if (piece.extraValue() != 0 || piece.extraValuePermanent() != 0) {
        text += "+" + std::to_string(piece.extraValue()) + "/" + std::to_string(piece.extraValuePermanent());
    }
    if (const auto* bomb = dynamic_cast<const CherryBombBall*>(&piece)) {
        text += "t" + std::to_string(bomb->countdownTime());
    }
    if (const auto* hole = dynamic_cast<const SandWormHoleBall*>(&piece)) {
        // A hole at life step 2 that has closed reads h2c, an open one h2.
        text += "h" + std::to_string(hole->lifeStep()) + (hole->closed() ? "c" : "");
    }
    if (const auto* basket = dynamic_cast<const BasketBall*>(&piece)) {
        // Collected is asked first, so a basket that is both full and collected is marked only
        // with k.
        text += basket->isCollected() ? "k" : (basket->isFull() ? "f" : "");
    }
    if (const auto* ingredient = dynamic_cast<const IngridientBall*>(&piece); ingredient && ingredient->exitStarted()) {
        text += "x";
    }
    return text;
}

// False when fewer than four whole numbers follow. Whether the cells are neighbours or lie on the
// board is not looked at here.
bool readSwap(std::istringstream& in, SwapCells& swap)
{
    return static_cast<bool>(in >> swap.ax >> swap.ay >> swap.bx >> swap.by);
}

} // namespace

std::string SwapCells::toString() const
{
    return std::to_string(ax) + "," + std::to_string(ay) + " with " + std::to_string(bx) + "," + std::to_string(by);
}

std::string Replay::write() const
{
    std::ostringstream out;
    // The heading lines begin with #, which read passes over, so the text written can be read
    // back.
    out << "# A recorded play: the level, the seed of the rules' chance, the board's checksum as it opened, and each\n"
           "# move (two cells, column and row) with the board's checksum once it has come to rest after it.\n";
    out << "level " << level << "\nseed " << seed << "\nstart " << start << "\n";
    for (const Step& step : steps) {
        out << "move " << step.swap.ax << ' ' << step.swap.ay << ' ' << step.swap.bx << ' ' << step.swap.by << ' '
            << step.checksum << "\n";
    }
    return out.str();
}

// The lines may come in any order, and a repeated level, seed or start replaces the earlier one;
// moves keep the order of the file. The first bad line ends the reading, and error is written only
// on failure.
std::optional<Replay> Replay::read(const std::string& text, std::string& error)
{
    Replay replay;
    bool hasLevel = false;
    bool hasSeed = false;
    std::istringstream lines(text);
    std::string line;
    // Blank and comment lines are counted too, so the number in an error is the line's place in
    // the file.
    for (int number = 1; std::getline(lines, line); ++number) {
        if (line.empty() || line.front() == '#') {
            continue;
        }
        std::istringstream in(line);
        std::string word;
        in >> word;
        // Stays false for a word that none of the branches know, so an unknown line is refused
        // rather than skipped.
        bool good = false;
        if (word == "level") {
            good = static_cast<bool>(in >> replay.level);
            hasLevel = good;
        } else if (word == "seed") {
            good = static_cast<bool>(in >> replay.seed);
            hasSeed = good;
        } else if (word == "start") {
            // Only the length is tested, not that the characters are hex digits.
            good = static_cast<bool>(in >> replay.start) && replay.start.size() == CHECKSUM_DIGITS;
        } else if (word == "move") {
            Step step;
            good = readSwap(in, step.swap) && static_cast<bool>(in >> step.checksum) &&
                   step.checksum.size() == CHECKSUM_DIGITS;
            // Added before good is tested; a half-read step does no harm, because a bad line
            // discards the whole replay.
            replay.steps.push_back(step);
        }
        std::string rest;
        // Anything left after the expected values makes the line bad, so a move with a further
        // number behind its checksum is refused.
        if (!good || (in >> rest)) {
            error = "line " + std::to_string(number) + ": not a replay's line: " + line;
            return std::nullopt;
        }
    }
    // A start that was read has 16 characters, so an empty one means the line was absent. A replay
    // without moves is accepted.
    if (!hasLevel || !hasSeed || replay.start.empty()) {
        error = "a replay needs its level, seed and start";
        return std::nullopt;
    }
    return replay;
}

std::optional<Replay> Replay::load(const std::filesystem::path& file, std::string& error)
{
    std::ifstream in(file);
    if (!in) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    // An empty file gives an empty text here, which read then refuses for its missing level.
    std::stringstream text;
    text << in.rdbuf();
    return read(text.str(), error);
}

// The text is hashed for replays, so its order, separators and marks are part of the recorded
// form: a change to any of them makes existing checksums differ though the play is the same. The
// session must have its game data; the field may be absent, and its parts are then left out.
std::string boardState(const BubbleMain& session)
{
    std::ostringstream out;
    const Game& game = *session.gdata();
    out << "level " << game.level << " moves left " << game.movesLeft() << " score " << game.score() << " end "
        << session.typeEndGame() << "\ngoals";
    for (const Game::GoalElement& goal : game.goalElements()) {
        out << ' ' << goal.idElement << ':' << goal.count << '/' << goal.target;
    }
    out << "\ningredients";
    for (const auto& [type, entry] : game.ingredients) {
        out << ' ' << type << ':' << entry.have << '/' << entry.need << '/' << entry.remain;
    }
    if (const BubbleField* field = session.field()) {
        out << " made " << field->ingredientsMade() << " delivered " << field->ingredientsDelivered();
    }
    out << "\nboss " << BossHitManager::hitCount() << ' ' << BossHitManager::slipCount() << ' '
        << BossHitManager::shootCount() << "\n";
    if (const BubbleField* field = session.field()) {
        int column = 0;
        for (const IBubbleCell* cell : field->getFieldCells()) {
            // Key and snow are written only when set: a cell of type 1 with key type 2, snow 3 and
            // no piece reads 1k2s3:-.
            out << cell->getType();
            if (cell->keyType() != 0) {
                out << 'k' << cell->keyType();
            }
            if (cell->snow() != 0) {
                out << 's' << cell->snow();
            }
            out << ':' << (cell->ball() ? pieceState(*cell->ball()) : std::string("-"));
            // The counter is raised before the test, so the line breaks after each FIELD_SIZE
            // cells and not after the first.
            out << (++column % BubbleField::FIELD_SIZE == 0 ? '\n' : ' ');
        }
    }
    return out.str();
}

std::string checksum(const std::string& text)
{
    std::uint64_t hash = FNV_OFFSET;
    for (const char c : text) {
        // Without the cast a byte from 0x80 up would be negative where char is signed, and its
        // sign would spread into the upper bits, so the hash would depend on the platform.
        hash ^= static_cast<unsigned char>(c);
        // The product wraps modulo 2 to the 64th, as unsigned arithmetic guarantees and FNV relies
        // on.
        hash *= FNV_PRIME;
    }
    char digits[CHECKSUM_DIGITS + 1];
    // Padded with zeros, so that a small hash still has the 16 digits that Replay::read requires.
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    return digits;
}

} // namespace hd::replay
