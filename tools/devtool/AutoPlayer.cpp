#include "AutoPlayer.h"
#include "StageParts.h"

#include "BoardInvariants.h"

#include "Display.h"
#include "com/tovrel/mossgrange/constants/KeyCellType.h"
#include "data/Game.h"
#include "games/bubble/BoardMove.h"
#include "games/bubble/BubbleAnimator.h"
#include "games/bubble/BubbleField.h"
#include "games/bubble/BubbleMain.h"
#include "games/bubble/BubbleSuggest.h"
#include "games/bubble/EndGameDialogManager.h"
#include "games/bubble/balls/BaseBall.h"
#include "games/bubble/balls/basket/BasketBall.h"
#include "games/bubble/cells/BubbleCell.h"
#include "games/bubble/mechanics/MechanicsLinks.h"
#include "managers/StartWindowsManager.h"
#include "net/Connection.h"
#include "platform/desktop/Runtime.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "ui/Map.h"
#include "ui/buttons/Button.h"
#include "ui/dialogs/Dialog.h"
#include "ui/dialogs/level/LevelCompletedPopup.h"
#include "ui/dialogs/level/StartLevelOnTime.h"
#include "ui/panels/CookCollectsVegetables.h"
#include "ui/panels/GamePanel.h"
#include "ui/panels/LevelLoadingPanel.h"
#include "ui/popup/BasePopUp.h"
#include "ui/tutorial/HelperQX.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string_view>
#include <typeinfo>

namespace devtool {

namespace {

constexpr int SIZE = 8;
/// Taps on a booster's accept before the player aims it at another piece.
constexpr int ACCEPT_TRIES = 2;
/// Pieces the player aims a chosen booster at, when none of them takes it, before putting the booster back.
constexpr int AIM_TRIES = 16;
/// Taps the player may spend on one level's tutorial before it counts as stuck.
constexpr int TUTORIAL_TAPS = 60;
/// How long a picture of a piece that has left its cell may still be seen.
constexpr int LEAVING_FRAMES = 90;
/// Answers the player may give the dialogs of one level before one of them counts as stuck.
constexpr int DIALOG_ANSWERS = 40;
/// Moves in a row whose taps something else over the board takes, before the board counts as covered for good.
constexpr int COVERED_MOVES = 20;

// What the player values in a swap.
constexpr double GOAL_PIECE = 2;
constexpr double FIRES_SPECIAL = 12;
constexpr double MAKES_COLOUR_BOMB = 10;
constexpr double MAKES_CROSS_BOMB = 7;
constexpr double MAKES_LINE_BOMB = 5;
constexpr double INGREDIENT_DOWN = 4;
constexpr double GROWS_BUTTERFLY = 8;
constexpr int BUTTERFLY_GOAL = 10;
constexpr double GROWS_FLOWER = 4;
constexpr int FLOWER_GOAL = 20;
constexpr double FEEDS_BASKET = 4;
constexpr int BASKET_GOAL = 700;
constexpr double TIE_BREAK = 0.5;

/// HD_AUTOPLAY_TRACE=1 has the player say what it sees and does.
void trace(const std::string& line)
{
    static const bool on = std::getenv("HD_AUTOPLAY_TRACE") != nullptr;
    if (on) {
        std::fprintf(stderr, "autoplay: %s\n", line.c_str());
    }
}

/// With HD_AUTOPLAY_TRACE: the board's pieces, a row a line, "." where a cell holds none.
void traceBoard(hd::BubbleField& board)
{
    static const bool on = std::getenv("HD_AUTOPLAY_TRACE") != nullptr;
    if (!on) {
        return;
    }
    for (std::uint32_t y = 0; y < SIZE; ++y) {
        std::string row = " ";
        for (std::uint32_t x = 0; x < SIZE; ++x) {
            const hd::BubbleCell& cell = board.cellAt(x, y);
            // A cell without a piece: "." open, "#" a mushroom or a flower, blank where there is no cell.
            std::string text = cell.ball()        ? cell.ball()->toString()
                               : cell.isClosed()  ? " "
                               : cell.isBlocked() ? "#"
                                                  : ".";
            text.resize(7, ' ');
            row += ' ' + text;
        }
        trace(row);
    }
    for (std::uint32_t y = 0; y < SIZE; ++y) {
        for (std::uint32_t x = 0; x < SIZE; ++x) {
            const auto* basket = dynamic_cast<const hd::BasketBall*>(board.cellAt(x, y).ball().get());
            if (!basket) {
                continue;
            }
            std::string wants = "  basket at " + std::to_string(x) + "," + std::to_string(y) + " wants";
            for (const hd::BasketListItem& want : basket->wants()) {
                wants += " " + std::to_string(want.required) + " of " + std::to_string(want.ballType);
            }
            trace(wants);
        }
    }
}

} // namespace

AutoPlayer::AutoPlayer(pf::Runtime& runtime, std::uint64_t seed) : TappingPlayer(runtime), _chance(seed) {}

hd::BubbleMain* AutoPlayer::session() const
{
    return hd::Display::getInstance().game().get();
}

int AutoPlayer::endCodeInPlay(const hd::BubbleMain& session)
{
    const hd::BubbleField* board = session.field();
    if (session.typeEndGame() >= 0 && board != nullptr && !board->isGameFinished()) {
        return -1;
    }
    return session.typeEndGame();
}

hd::BubbleField* AutoPlayer::field() const
{
    hd::BubbleMain* running = session();
    return running ? running->field() : nullptr;
}

std::string AutoPlayer::describe() const
{
    std::string state = "screen " + std::to_string(static_cast<int>(hd::Display::getInstance().screen()));
    if (pf::Ref<hd::Dialog> shown = hd::Dialog::current()) {
        state += ", dialog " + shown->name() + (shown->onScreen() ? " on screen" : " off screen") +
                 (shown->showing() ? ", showing" : "") + (shown->hiding() ? ", hiding" : "") +
                 (shown->touchable() ? "" : ", untouchable");
    }
    state += ", " + std::to_string(hd::Dialog::queue().size()) + " queued";
    if (pf::Ref<hd::Dialog> popup = shownPopup()) {
        state += std::string(", popup ") + typeid(*popup).name() + (popup->onScreen() ? " on screen" : " off screen");
    }
    if (hd::LevelLoadingPanel::onScreen) {
        state += ", the loading curtain up";
    }
    if (hd::LevelLoadingPanel::shownWithoutCook) {
        state += ", the wait overlay up";
    }
    if (_levelEnded) {
        state += ", the level ended " + std::to_string(_framesThisLevel - *_levelEnded) +
                 " frames ago, its report not yet made";
    }
    if (hd::LevelCompletedPopup::isShowing()) {
        state += ", win banner on screen";
    }
    if (hd::CookCollectsVegetables::onScreen) {
        state += ", cook running";
    }
    if (hd::HelperQX::exists()) {
        state += std::string(", tutorial ") + (hd::HelperQX::onScreen ? "on screen" : "off screen") + " at step " +
                 std::to_string(hd::HelperQX::getInstance().currentStep());
    }
    if (hd::HelperQX::noNoGodPleasesNoNoooooClick) {
        state += ", the tutorial refuses every tap";
    }
    if (hd::BubbleMain* running = session()) {
        state += ", end code " + std::to_string(running->typeEndGame()) +
                 (running->openToMoves() ? "" : ", not open to moves") + (running->paused() ? ", paused" : "");
        if (const auto& record = running->gdata()) {
            state += running->isTimeLevel() ? ", " + std::to_string(record->timeLeft()) + " s left"
                                            : ", " + std::to_string(record->movesLeft()) + " moves left";
            for (const auto& goal : record->goalElements()) {
                state += ", goal " + std::to_string(goal.idElement) + " " + std::to_string(goal.count) + " of " +
                         std::to_string(goal.target);
            }
        }
    }
    if (hd::BubbleField* board = field()) {
        state += std::string(", board") + (board->isAtRest() ? " at rest" : " moving") +
                 (board->isChainRunning() ? ", chain running" : "") + (board->isRemixing() ? ", reshuffling" : "") +
                 (board->weCanMove() ? ", takes moves" : ", locked") + (board->isGameFinished() ? ", finished" : "");
        if (board->currentBoosterId != 0) {
            state += ", booster " + std::to_string(board->currentBoosterId) + " chosen";
        }
    }
    if (hd::GamePanel* panel = hd::GamePanel::instance()) {
        state += std::string(panel->boosterIslelected ? ", a booster being aimed" : "") +
                 (panel->boosterTargetWasChosen ? ", a booster's cell awaiting its accept" : "");
    }
    return state;
}

std::optional<std::pair<int, int>> AutoPlayer::pieceForAim(hd::BubbleField& board) const
{
    const hd::CellList& cells = board.getFieldCells();
    // Each try starts further along, so that a piece the booster turns down is not tried for ever.
    const int start = (_framesThisLevel / FRAMES_PER_SECOND) % (SIZE * SIZE);
    for (int step = 0; step < SIZE * SIZE; ++step) {
        const int index = (start + step) % (SIZE * SIZE);
        const hd::IBubbleCell* cell = cells[static_cast<std::size_t>(index)];
        if (cell == nullptr || !cell->ball()) {
            continue;
        }
        if (board.currentBoosterId == hd::BubbleField::BOOST_CAT &&
            !(session() && session()->checkTypeRequiredForQuest(cell->ball()->type()))) {
            continue;
        }
        return std::pair{index / SIZE, index % SIZE};
    }
    return std::nullopt;
}

pf::Point AutoPlayer::pieceCentre(int x, int y) const
{
    hd::BubbleField& board = *field();
    pf::Ref<hd::BaseBall> piece =
        hd::BaseBall::of(board.cellAt(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)).ball());
    return piece->localToGlobal({hd::IBubbleCell::CELL_SIZE / 2.0, hd::IBubbleCell::CELL_SIZE / 2.0});
}

std::optional<std::pair<int, int>> AutoPlayer::boardCellOf(const pf::DisplayObject* item) const
{
    hd::BubbleField* board = field();
    if (!item || !board || item->stage() == nullptr) {
        return std::nullopt;
    }
    // A piece's picture, or a part of one: the piece knows its cell.
    for (const pf::DisplayObject* object = item; object != nullptr; object = object->parent()) {
        if (const auto* piece = dynamic_cast<const hd::BaseBall*>(object); piece && piece->model()) {
            return std::pair{static_cast<int>(piece->model()->pos().x()), static_cast<int>(piece->model()->pos().y())};
        }
    }
    // Something else lying over a cell of the board, such as the cell's backdrop.
    pf::Stage& stage = *_runtime.stage();
    const pf::Point centre = board->layerMain().globalToLocal(item->getBounds(&stage).center());
    const int x = static_cast<int>(std::floor(centre.x / hd::IBubbleCell::CELL_SIZE));
    const int y = static_cast<int>(std::floor(centre.y / hd::IBubbleCell::CELL_SIZE));
    if (x < 0 || y < 0 || x >= SIZE || y >= SIZE) {
        return std::nullopt;
    }
    return std::pair{x, y};
}

bool AutoPlayer::settled() const
{
    hd::BubbleField* board = field();
    return board && board->isAtRest() && !board->isChainRunning() && !board->isRemixing() &&
           (board->weCanMove() || board->isGameFinished());
}

bool AutoPlayer::answerDialog(bool levelEnded)
{
    // The results report the level as their stars have shown: the player lets them play out first.
    const pf::Ref<hd::Dialog> shown = readDialog(true);
    if (!shown) {
        return false;
    }
    ++_dialogAnswers;
    trace("answering " + shown->name());
    // A popup over the level or the map: its close button, or the returned gold's only button; the back key
    // leaves some popups alone.
    if (dynamic_cast<const hd::BasePopUp*>(shown.get()) != nullptr) {
        for (std::string_view way : {"close_button", "btn_use"}) {
            if (auto button = findShown(*shown, way); button && tapPart(*button)) {
                return true;
            }
        }
        pressBack();
        return true;
    }
    if (shown->name() == "StartLevelOnTime") {
        if (auto start = findShown(*shown, "btnStart"); start && tapPart(*start)) {
            return true;
        }
    }
    if (!levelEnded) {
        // A dialog over a running level that is not the timed start is a message; the back key closes it.
        pressBack();
        return true;
    }
    if (auto close = findShown(*shown, "close_button"); close && tapPart(*close)) {
        return true;
    }
    pressBack();
    return true;
}

bool AutoPlayer::followTutorial()
{
    if (!readTutorialStep()) {
        return false;
    }
    hd::HelperQX& helper = hd::HelperQX::getInstance();
    hd::BubbleField* board = field();
    trace("tutorial step " + std::to_string(helper.currentStep()) + " of " + std::to_string(helper.numSteps()) +
          ", hint \"" + helper.currentHint() + "\", " + std::to_string(helper.activeHotItems().size()) + " active of " +
          std::to_string(helper.hotItems().size()));

    // A booster being aimed: at the lesson's cell, then the accept button, once it shows, ends the aim.
    if (board && board->currentBoosterId != 0) {
        const int aimed = board->currentBoosterId;
        const bool inPosition = (aimed == hd::BubbleField::BOOST_PICK && hd::HelperQX::pickIsInRightPosition) ||
                                (aimed == hd::BubbleField::BOOST_LOCUST && hd::HelperQX::locustIsInRightPosition) ||
                                (aimed == hd::BubbleField::BOOST_CAT && hd::HelperQX::catIsInRightPosition);
        // A booster armed on a target under another lesson than its own: the lesson's cells take no swap while the
        // target waits and the back key waits for the lesson, but the accept button stays within reach. A person
        // uses it.
        const bool ownLesson =
            hd::MechanicsLinks::boosterLessonOnScreen && hd::MechanicsLinks::boosterLessonOnScreen(aimed);
        const hd::GamePanel* panel = hd::GamePanel::instance();
        const bool armedBeforeLesson = !ownLesson && panel && panel->boosterTargetWasChosen;
        if (pf::Ref<pf::DisplayObject> accept = hd::GamePanel::returnAcceptBoosterBtn();
            (inPosition || armedBeforeLesson) && accept && seen(*accept)) {
            trace("  accepted the aim");
            tapAt(accept->getBounds(_runtime.stage().get()).center());
            return true;
        }
        // Of the lit cells, the cat's lesson takes one whose piece a goal asks for, as its hint tells the player.
        std::optional<std::pair<int, int>> aim;
        const hd::CellList& cells = board->getFieldCells();
        for (const auto& item : helper.hotItems()) {
            auto cell = boardCellOf(item.get());
            if (!cell) {
                continue;
            }
            if (!aim) {
                aim = cell;
            }
            const hd::IBubbleCell& lit = *cells[static_cast<std::size_t>(cell->first * SIZE + cell->second)];
            if (aimed != hd::BubbleField::BOOST_CAT ||
                (lit.ball() && session() && session()->checkTypeRequiredForQuest(lit.ball()->type()))) {
                aim = cell;
                break;
            }
        }
        if (aim) {
            trace("  aimed at " + std::to_string(aim->first) + "," + std::to_string(aim->second));
            tapAt(pieceCentre(aim->first, aim->second));
            return true;
        }
    }
    std::vector<hd::BubblePosition> activePieces;
    for (const auto& item : helper.activeHotItems()) {
        if (!item || item->stage() == nullptr) {
            trace("  an active item off the stage");
            continue;
        }
        if (auto cell = boardCellOf(item.get())) {
            activePieces.push_back(
                hd::BubblePosition(static_cast<std::uint32_t>(cell->first), static_cast<std::uint32_t>(cell->second)));
            continue;
        }
        // A control the tutorial points at: a booster of the bar, the accept button, a panel part. The overlay lies
        // over it and lets a touch there through.
        pf::Stage& stage = *_runtime.stage();
        trace("  tapped " + item->name());
        tapAt(item->getBounds(&stage).center());
        return true;
    }
    if (!activePieces.empty() && board) {
        traceBoard(*board);
        if (board->currentBoosterId != 0) {
            const hd::BubblePosition& target = activePieces.front();
            tapAt(pieceCentre(static_cast<int>(target.x()), static_cast<int>(target.y())));
            return true;
        }
        for (const hd::BubblePosition& from : activePieces) {
            const int x = static_cast<int>(from.x());
            const int y = static_cast<int>(from.y());
            for (auto [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                const int nx = x + dx;
                const int ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= SIZE || ny >= SIZE) {
                    continue;
                }
                // A lit cell that the step does not let move refuses the swap, as it does a person's.
                if (!helper.canMoveTo(nx, ny)) {
                    continue;
                }
                const hd::BoardMove move(
                    from, hd::BubblePosition(static_cast<std::uint32_t>(nx), static_cast<std::uint32_t>(ny)));
                if (!move.check(*board, board->getFieldCells())) {
                    continue;
                }
                trace("  swapped as taught");
                play({x, y, nx, ny, 0});
                return true;
            }
        }
    }
    // A step that only tells something: a tap anywhere goes on.
    pf::Stage& stage = *_runtime.stage();
    tapAt({stage.stageWidth() / 2.0, stage.stageHeight() * 0.15});
    return true;
}

std::vector<AutoPlayer::Swap> AutoPlayer::validSwaps() const
{
    std::vector<Swap> valid;
    hd::BubbleField& board = *field();
    for (const hd::BoardMove& move : hd::BoardMove::allTaken(board, board.getFieldCells())) {
        const int ax = static_cast<int>(move.from().x());
        const int ay = static_cast<int>(move.from().y());
        const int bx = static_cast<int>(move.to().x());
        const int by = static_cast<int>(move.to().y());
        valid.push_back({ax, ay, bx, by, valueOf(ax, ay, bx, by)});
    }
    return valid;
}

double AutoPlayer::valueOf(int ax, int ay, int bx, int by) const
{
    hd::BubbleField& board = *field();
    const hd::CellList& cells = board.getFieldCells();
    auto pieceAt = [&cells](int x, int y) -> const hd::BallModel* {
        if (x < 0 || y < 0 || x >= SIZE || y >= SIZE) {
            return nullptr;
        }
        const hd::IBubbleCell& cell = *cells[static_cast<std::size_t>(x * SIZE + y)];
        return cell.ball() ? cell.ball().get() : nullptr;
    };
    // The kinds as they stand after the swap; 0 where nothing can line up.
    auto kindAt = [&](int x, int y) {
        if (x == ax && y == ay) {
            x = bx;
            y = by;
        } else if (x == bx && y == by) {
            x = ax;
            y = ay;
        }
        const hd::BallModel* piece = pieceAt(x, y);
        return piece && (piece->isOfBaseType() || piece->isWorm()) ? piece->type() : 0;
    };
    // The columns whose exit cells let ingredients out, where the level marks some.
    std::set<int> exitColumns;
    for (const hd::IBubbleCell* cell : cells) {
        if (cell->keyType() == hd::KeyCellType::COLLECT_PEPPERBOX) {
            exitColumns.insert(static_cast<int>(cell->x()));
        }
    }
    auto exitDistance = [&exitColumns](int column) {
        int best = SIZE;
        for (int exit : exitColumns) {
            best = std::min(best, std::abs(exit - column));
        }
        return exitColumns.empty() ? 0 : best;
    };
    std::set<int> openGoals;
    if (const auto& record = session()->gdata()) {
        for (const auto& goal : record->goalElements()) {
            if (goal.count < goal.target) {
                openGoals.insert(goal.idElement);
            }
        }
    }
    double value = 0;
    for (auto [x, y] : {std::pair{ax, ay}, std::pair{bx, by}}) {
        const int kind = kindAt(x, y);
        if (kind == 0) {
            continue;
        }
        std::vector<std::pair<int, int>> line;
        auto run = [&](int dx, int dy) {
            std::vector<std::pair<int, int>> cellsOfRun = {{x, y}};
            for (int step = 1; kindAt(x + dx * step, y + dy * step) == kind; ++step) {
                cellsOfRun.emplace_back(x + dx * step, y + dy * step);
            }
            for (int step = 1; kindAt(x - dx * step, y - dy * step) == kind; ++step) {
                cellsOfRun.emplace_back(x - dx * step, y - dy * step);
            }
            if (cellsOfRun.size() >= 3) {
                line.insert(line.end(), cellsOfRun.begin(), cellsOfRun.end());
            }
            return static_cast<int>(cellsOfRun.size());
        };
        const int across = run(1, 0);
        const int down = run(0, 1);
        // A line beside a flower bud grows it towards the bloom of the goal.
        if (openGoals.count(FLOWER_GOAL) != 0) {
            std::set<int> grown;
            for (auto [cx, cy] : line) {
                for (auto [nx, ny] :
                     {std::pair{cx + 1, cy}, std::pair{cx - 1, cy}, std::pair{cx, cy + 1}, std::pair{cx, cy - 1}}) {
                    if (nx < 0 || ny < 0 || nx >= SIZE || ny >= SIZE) {
                        continue;
                    }
                    if (cells[static_cast<std::size_t>(nx * SIZE + ny)]->isFlower() &&
                        grown.insert(nx * SIZE + ny).second) {
                        value += GROWS_FLOWER;
                    }
                }
            }
        }
        // A line beside a basket that still wants its kind drops one in, once a basket.
        if (openGoals.count(BASKET_GOAL) != 0) {
            std::set<const hd::BasketBall*> fed;
            for (auto [cx, cy] : line) {
                for (auto [nx, ny] :
                     {std::pair{cx + 1, cy}, std::pair{cx - 1, cy}, std::pair{cx, cy + 1}, std::pair{cx, cy - 1}}) {
                    const hd::BallModel* next = pieceAt(nx, ny);
                    const auto* part =
                        next && next->isBasket() ? dynamic_cast<const hd::BasketBallPart*>(next) : nullptr;
                    const std::shared_ptr<hd::BasketBall> basket = part ? part->basketBall() : nullptr;
                    if (!basket || !fed.insert(basket.get()).second) {
                        continue;
                    }
                    for (const hd::BasketListItem& want : basket->wants()) {
                        if (want.ballType == kind && want.required > 0) {
                            value += FEEDS_BASKET;
                            break;
                        }
                    }
                }
            }
        }
        // A line that opens the way beneath an ingredient in a column that lets it out brings it down.
        std::set<int> freedColumns;
        for (auto [cx, cy] : line) {
            if (exitDistance(cx) != 0 || freedColumns.count(cx) != 0) {
                continue;
            }
            for (int above = cy - 1; above >= 0; --above) {
                const int fromX = cx == ax && above == ay ? bx : (cx == bx && above == by ? ax : cx);
                const int fromY = cx == ax && above == ay ? by : (cx == bx && above == by ? ay : above);
                const hd::BallModel* over = pieceAt(fromX, fromY);
                if (over && over->isIngridient()) {
                    freedColumns.insert(cx);
                    value += INGREDIENT_DOWN;
                    break;
                }
            }
        }
        const int cleared = (across >= 3 ? across : 0) + (down >= 3 ? down - (across >= 3 ? 1 : 0) : 0);
        value += cleared;
        if (openGoals.count(kind) != 0) {
            value += GOAL_PIECE * cleared;
        }
        // Caterpillars grow into the butterflies of the goal by their own lines.
        const bool caterpillar = kind == static_cast<int>(hd::BallModel::WORM_TRANFORM_1) ||
                                 kind == static_cast<int>(hd::BallModel::WORM_TRANFORM_2);
        if (caterpillar && cleared > 0 && openGoals.count(BUTTERFLY_GOAL) != 0) {
            value += GROWS_BUTTERFLY;
        }
        if (across >= 5 || down >= 5) {
            value += MAKES_COLOUR_BOMB;
        } else if (across >= 3 && down >= 3) {
            value += MAKES_CROSS_BOMB;
        } else if (across == 4 || down == 4) {
            value += MAKES_LINE_BOMB;
        }
    }
    for (auto [from, to] :
         {std::pair{std::pair{ax, ay}, std::pair{bx, by}}, std::pair{std::pair{bx, by}, std::pair{ax, ay}}}) {
        const hd::BallModel* piece = pieceAt(from.first, from.second);
        if (!piece) {
            continue;
        }
        if (piece->isSuper()) {
            value += FIRES_SPECIAL;
        }
        if (piece->isIngridient()) {
            // Down in a column that lets it out, or sideways towards one.
            const bool towardsExit = exitDistance(to.first) < exitDistance(from.first);
            const bool down = to.second > from.second && exitDistance(from.first) == 0;
            value += towardsExit || down ? INGREDIENT_DOWN : 0;
        }
    }
    return value;
}

void AutoPlayer::traceTouchAt(int x, int y) const
{
    pf::Ref<pf::DisplayObject> hit = _runtime.stage()->hitTest(pieceCentre(x, y));
    const hd::BubbleCell& cell = field()->cellAt(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
    const bool own = cell.ball() && hit && contains(hd::BaseBall::of(cell.ball()).get(), hit.get());
    std::string line = "  at " + std::to_string(x) + "," + std::to_string(y) + " the piece " +
                       (cell.ball() ? cell.ball()->toString() : "none") + (own ? " takes the touch" : " misses it");
    for (const pf::DisplayObject* up = hit.get(); !own && up != nullptr; up = up->parent()) {
        if (const auto* other = dynamic_cast<const hd::BaseBall*>(up); other && other->model()) {
            line += ", which the picture of " + other->model()->toString() + " at " + other->model()->pos().toString() +
                    " takes";
            break;
        }
    }
    if (const std::string cover = coverOf(x, y); !cover.empty()) {
        line += "; it reaches " + cover;
    }
    trace(line);
}

std::string AutoPlayer::coverOf(int x, int y) const
{
    pf::Ref<pf::DisplayObject> hit = _runtime.stage()->hitTest(pieceCentre(x, y));
    std::string names;
    for (const pf::DisplayObject* up = hit.get(); up != nullptr; up = up->parent()) {
        if (dynamic_cast<const hd::BaseBall*>(up) != nullptr) {
            return {};
        }
        std::string name = up->name();
        // A dialog without a name is told by its class, as the start windows' queue names it.
        if (const auto* dialog = dynamic_cast<const hd::Dialog*>(up); dialog && name.empty()) {
            name = hd::StartWindowsManager::windowName(*dialog);
        }
        names += (names.empty() ? "'" : " in '") + name + "'";
    }
    return names.empty() ? "nothing" : names;
}

std::string AutoPlayer::play(const Swap& swap)
{
    trace("swap " + std::to_string(swap.ax) + "," + std::to_string(swap.ay) + " with " + std::to_string(swap.bx) + "," +
          std::to_string(swap.by) + " at frame " + std::to_string(_framesThisLevel));
    if (std::getenv("HD_AUTOPLAY_TRACE")) {
        traceTouchAt(swap.ax, swap.ay);
        traceTouchAt(swap.bx, swap.by);
    }
    std::string cover = coverOf(swap.ax, swap.ay);
    if (cover.empty()) {
        cover = coverOf(swap.bx, swap.by);
    }
    // Both places are taken before the first tap: its frames may take the second piece away (a reply that ends
    // the level, say), and a player taps where the piece was seen.
    const pf::Point first = pieceCentre(swap.ax, swap.ay);
    const pf::Point second = pieceCentre(swap.bx, swap.by);
    tapAt(first);
    tapAt(second);
    return cover;
}

PlayOutcome AutoPlayer::playOpenLevel(int level)
{
    PlayOutcome outcome;
    outcome.level = level;
    std::optional<std::pair<int, int>> report;
    auto before = hd::EndGameDialogManager::sendEndGame;
    hd::EndGameDialogManager::sendEndGame = [&report, before, this](int reported, int score, int code,
                                                                    std::function<void()> onDone) {
        report = {score, code};
        if (!_reportsToGame) {
            if (onDone) {
                onDone();
            }
        } else if (before) {
            before(reported, score, code, std::move(onDone));
        } else {
            hd::Connection::endGame(reported, score, code, std::move(onDone));
        }
    };
    struct Restore {
        decltype(before)& saved;
        ~Restore() { hd::EndGameDialogManager::sendEndGame = saved; }
    } restore{before};

    _framesThisLevel = 0;
    int tutorialTaps = 0;
    int restWait = 0;
    int leavingWait = 0;
    int coveredMoves = 0;
    std::optional<int> leftAtGoals;
    std::optional<std::array<int, 3>> targets;
    if (hd::BubbleMain* opened = session(); opened && opened->gdata()) {
        targets = opened->gdata()->scoreTargets;
    }
    _lastAction = 0;
    _dialogAnswers = 0;
    _levelEnded.reset();
    while (!report) {
        if (_dialogAnswers > DIALOG_ANSWERS) {
            outcome.fault = "a dialog stays however it is answered: " + describe();
            return outcome;
        }
        if (_framesThisLevel - _lastAction > IDLE_BUDGET_FRAMES) {
            outcome.fault =
                "nothing moved for " + std::to_string(IDLE_BUDGET_FRAMES / FRAMES_PER_SECOND) + " s: " + describe();
            return outcome;
        }
        if (_framesThisLevel > LEVEL_BUDGET_FRAMES) {
            outcome.fault = "the level did not end within " + std::to_string(LEVEL_BUDGET_FRAMES / FRAMES_PER_SECOND) +
                            " s: " + describe();
            return outcome;
        }
        hd::BubbleMain* running = session();
        if (!running || running->destroyed()) {
            if (outcome.endCode < 0) {
                outcome.fault = "the level screen went away without an end";
                return outcome;
            }
            // The level has gone for the map and the results: wait for the report.
            if (!answerDialog(true)) {
                advance();
            }
            continue;
        }
        const int code = endCodeInPlay(*running);
        if (!leftAtGoals && (code == hd::BubbleMain::END_GAME_WIN || running->megaHarvestActive())) {
            const auto& record = running->gdata();
            leftAtGoals = running->isTimeLevel() ? record->timeLeft() : record->movesLeft();
        }
        if (code >= 0) {
            if (!_levelEnded) {
                _levelEnded = _framesThisLevel;
            }
            outcome.endCode = code;
            if (code != hd::BubbleMain::END_GAME_WIN) {
                outcome.won = false;
                if (const auto& record = running->gdata()) {
                    std::string left;
                    for (const auto& goal : record->goalElements()) {
                        left += (left.empty() ? "" : ",") + std::to_string(goal.idElement) + ":" +
                                std::to_string(std::max(0, goal.target - goal.count));
                    }
                    outcome.goalsLeft = left.empty() ? "-" : left;
                }
                return outcome;
            }
        }
        if (answerDialog(code >= 0)) {
            continue;
        }
        if (followTutorial()) {
            if (++tutorialTaps > TUTORIAL_TAPS) {
                outcome.fault = "the tutorial did not end after " + std::to_string(TUTORIAL_TAPS) + " taps";
                return outcome;
            }
            continue;
        }
        if (code >= 0 || hd::HelperQX::onScreen || !running->openToMoves()) {
            advance();
            continue;
        }
        if (!settled()) {
            if (++restWait > REST_BUDGET_FRAMES) {
                outcome.fault = "the board did not come to rest within " + std::to_string(REST_BUDGET_FRAMES) +
                                " frames: " + describe();
                if (hd::BubbleField* stuck = field()) {
                    traceBoard(*stuck);
                    trace("in process: " + hd::BubbleAnimator::registryText() + "; " +
                          std::to_string(hd::BubbleAnimator::queuedPacks()) + " packs queued, " +
                          std::to_string(stuck->stepQueueSize()) + " steps queued");
                }
                return outcome;
            }
            advance();
            continue;
        }
        restWait = 0;
        hd::BubbleField& board = *field();
        if (board.isGameFinished() || !board.weCanMove()) {
            advance();
            continue;
        }
        if (const std::vector<std::string> broken = hd::test::BoardInvariants::check(board); !broken.empty()) {
            // A piece that has left the board, eaten by the worm say, may still be seen on its way out.
            const bool leaving = std::all_of(broken.begin(), broken.end(), [](const std::string& line) {
                return line.find("stands on the board without a cell") != std::string::npos;
            });
            if (!leaving || ++leavingWait > LEAVING_FRAMES) {
                outcome.fault = "after move " + std::to_string(outcome.movesMade) + ": " + broken.front();
                return outcome;
            }
            advance();
            continue;
        }
        leavingWait = 0;
        // A booster that someone chose and left aimed refuses every swap: a person ends the aim first, with the
        // accept button where it shows, or by aiming at a piece that it takes (the cat only those that a goal asks
        // for), or else puts the booster back with the back key. An accept that turns the target down leaves the
        // button up: after a second try the player aims again, and after as many pieces as AIM_TRIES without one
        // taken puts the booster back.
        if (board.currentBoosterId != 0) {
            if (pf::Ref<pf::DisplayObject> accept = hd::GamePanel::returnAcceptBoosterBtn();
                accept && seen(*accept) && ++_acceptTries <= ACCEPT_TRIES) {
                trace("accepted a booster left aimed");
                tapAt(accept->getBounds(_runtime.stage().get()).center());
            } else if (std::optional<std::pair<int, int>> piece = pieceForAim(board); piece && ++_aims <= AIM_TRIES) {
                _acceptTries = 0;
                trace("aimed a booster left chosen");
                tapAt(pieceCentre(piece->first, piece->second));
            } else {
                trace("put back a booster left chosen");
                _aims = 0;
                pressBack();
            }
            advance(FRAMES_PER_SECOND);
            continue;
        }
        _aims = 0;
        std::vector<Swap> swaps = validSwaps();
        if (swaps.empty() && _framesThisLevel - _lastAction == IDLE_BUDGET_FRAMES / 2) {
            // The board says it takes moves, yet no swap makes a line: show what its hint search finds.
            traceBoard(board);
            if (std::optional<hd::CellList> hint = board.suggest().getSuggestedComboCells()) {
                std::string cellsText = "the board's hint:";
                for (const hd::IBubbleCell* cell : *hint) {
                    cellsText += " " + std::to_string(cell->x()) + "," + std::to_string(cell->y());
                }
                trace(cellsText);
            }
        }
        if (swaps.empty()) {
            advance();
            continue;
        }
        if (running->isTimeLevel()) {
            advance(_thinkFrames);
            if (!settled() || session() != running || endCodeInPlay(*running) >= 0) {
                continue;
            }
        }
        std::uniform_real_distribution<double> tie(0, TIE_BREAK);
        for (Swap& swap : swaps) {
            swap.value += tie(_chance);
        }
        const Swap best = *std::max_element(swaps.begin(), swaps.end(),
                                            [](const Swap& a, const Swap& b) { return a.value < b.value; });
        traceBoard(board);
        // A dialog or a popup over the level is answered in its turn, once it has been read; only a board covered
        // with neither on screen counts.
        const pf::Ref<hd::Dialog> popup = shownPopup();
        if (const std::string cover = play(best);
            cover.empty() || hd::Dialog::current() || (popup && popup->onScreen())) {
            coveredMoves = 0;
        } else if (++coveredMoves > COVERED_MOVES) {
            outcome.fault = "the board does not get the player's taps: they reach " + cover + "; " + describe();
            return outcome;
        }
        ++outcome.movesMade;
    }
    outcome.won = report->second == hd::BubbleMain::END_GAME_WIN;
    outcome.endCode = report->second;
    outcome.score = report->first;
    outcome.movesLeft = leftAtGoals.value_or(0);
    if (targets) {
        outcome.stars = hd::Map::getStar(outcome.score, *targets);
    }
    return outcome;
}

} // namespace devtool
