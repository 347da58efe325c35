/*
 * Builds an 8 by 8 board from eight text rows, shows its pieces on a stage and lets time pass only
 * when a test calls for frames. The constructor fills the cells, lays the pieces out, adds the
 * listeners and then starts the animator. Watched events from the animator's dispatcher and from
 * the cells' own one end in onEvent, which keeps the counters that framesUntilNextStep polls. The
 * animator, timers, juggler and frame queue are static, so the destructor empties them, and
 * destroying one board also stops the animation of another that is still alive.
 */
#include "ShownBoard.h"

#include "games/bubble/BubbleEvent.h"
#include "games/bubble/balls/BallCreator.h"
#include "games/bubble/balls/BaseBall.h"
#include "modules/Root3dAsset.h"
#include "platform/core/Timer.h"
#include "platform/display/Juggler.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/storage/Files.h"
#include "utils/Dim.h"
#include "utils/TimeoutUtil.h"

#include <sstream>
#include <stdexcept>

namespace hd::test {

namespace {

// In milliseconds, about 33.3; the juggler and the stage count in seconds, so frame divides by
// 1000 for them.
constexpr double FRAME_MS = 1000.0 / 30;

// Each name is registered on both dispatchers; an event of another name never reaches the events
// list.
const char* const WATCHED[] = {"next_step",       "ADD_SCORE",  "ADD_BONUS_TIME", "INGRIDIENT_FALL_COMPLETE",
                               "SWAMP_DESTROYED", "redraw_cell"};

} // namespace

void useBuiltArt()
{
    pf::Files::setAssetsRoot(HD_TEST_INSTALL_FOLDER);
    Root3dAsset::postfixDir = "HD";
    Dim::HD = true;
}

ShownBoard::ShownBoard(const std::vector<std::string>& rows)
{
    if (rows.size() != 8) {
        throw std::invalid_argument("a board has 8 rows");
    }
    _stage = pf::make<pf::Stage>(800, 800);
    _layer = pf::make<pf::Sprite>();
    _stage->addChild(_layer);
    _dispatcher = pf::make<pf::EventDispatcher>();
    // Column by column, so cell (x, y) sits at index x * 8 + y, for example (2, 3) at 19. cell and
    // render count on this order.
    for (std::uint32_t x = 0; x < 8; ++x) {
        for (std::uint32_t y = 0; y < 8; ++y) {
            auto made = pf::make<BubbleCell>();
            made->setPos(x, y);
            made->setDispatcher(_dispatcher);
            _cells.push_back(made);
            _list.push_back(made.get());
        }
    }
    // Needs a loop of its own, since linkExchange takes the list with all 64 cells in it.
    for (auto& made : _cells) {
        made->linkExchange(_list);
    }
    for (int y = 0; y < 8; ++y) {
        std::istringstream line(rows[static_cast<std::size_t>(y)]);
        std::string token;
        // A row with fewer than eight tokens leaves its remaining cells as they were made, and
        // tokens past the eighth are not read.
        for (int x = 0; x < 8 && line >> token; ++x) {
            BubbleCell& target = cell(x, y);
            if (token == "#") {
                target.changeType(IBubbleCell::CLOSE);
                continue;
            }
            // For "3/51*" the mark is at 1 and the piece is "3". The loop below then reads "51" as
            // the cell type up to the mark at 4, and the "*" there adds snow.
            std::size_t mark = token.find_first_of("/*");
            const std::string piece = token.substr(0, mark);
            if (piece != ".") {
                target.setBall(BallCreator::createBall(std::stoi(piece)));
            }
            while (mark != std::string::npos) {
                std::size_t next = token.find_first_of("/*", mark + 1);
                const std::string value = token.substr(mark + 1, next == std::string::npos ? next : next - mark - 1);
                if (token[mark] == '/') {
                    target.changeType(static_cast<std::uint32_t>(std::stoi(value)));
                } else {
                    target.setSnow(3);
                }
                mark = next;
            }
        }
    }
    for (auto& made : _cells) {
        if (made->ball()) {
            setBallToField(made->ball(), made->x(), made->y());
            made->setBall(made->ball());
        }
    }
    // Serves as the owner of the listeners, by which the destructor finds them again on the
    // animator's dispatcher.
    _listener = pf::make<pf::Object>();
    ShownBoard* board = this;
    auto record = [board](pf::Object&, pf::Event& event) { board->onEvent(event.type(), event.data()); };
    for (const char* type : WATCHED) {
        BubbleAnimator::dispatcher().addEventListener(type, _listener.get(), record);
        _dispatcher->addEventListener(type, _listener.get(), record);
    }
    BubbleAnimator::clear();
    BubbleAnimator::start(*this);
}

ShownBoard::~ShownBoard()
{
    // The recorded callbacks hold a raw pointer to this board. Left on the static dispatcher, they
    // would be called after the board is gone.
    BubbleAnimator::stop();
    BubbleAnimator::clear();
    BubbleAnimator::dispatcher().removeListenersOf(_listener.get());
    TimeoutUtil::clearQueue();
    pf::Juggler::main().purge();
    pf::Timer::stopAll();
    _layer->removeChildren(0, -1, true);
}

void ShownBoard::onEvent(const std::string& type, const std::any& data)
{
    events.push_back(type);
    if (type == "next_step") {
        ++nextSteps;
    }
    if (type == "ADD_SCORE") {
        // The pointer form of any_cast gives null for another type instead of throwing, so such an
        // event is recorded but adds no score.
        if (const int* value = std::any_cast<int>(&data)) {
            scoreAnnounced += *value;
        }
    }
}

BubbleCell* ShownBoard::getCellByPosition(const BubblePosition& position)
{
    return position.gridIdx() < 64 ? _cells[position.gridIdx()].get() : nullptr;
}

void ShownBoard::bindBallToCell(std::uint32_t gridIdx, const BallRef& piece)
{
    if (gridIdx < 64) {
        _cells[gridIdx]->setBall(piece);
    }
}

void ShownBoard::setBallToField(const BallRef& piece, std::uint32_t column, std::uint32_t row)
{
    // Cells are 71 units apart, which puts column 2, row 3 at (142, 213). A piece already on the
    // layer is only moved, not added again.
    pf::Ref<BaseBall> view = BaseBall::of(piece);
    view->setPosition(column * 71.0, row * 71.0);
    if (view->parent() != _layer.get()) {
        _layer->addChild(view);
    }
}

int ShownBoard::getRandBallType(const IBubbleCell&)
{
    // Codes queued by a test are dealt first in, first out, whichever cell asks; once they run
    // out, every refill is a 7.
    if (refillCodes.empty()) {
        return 7;
    }
    const int code = refillCodes.front();
    refillCodes.pop_front();
    return code;
}

BallRef ShownBoard::createBall(int code, int)
{
    BallRef made = BallCreator::createBall(code);
    BaseBall::of(made);
    return made;
}

void ShownBoard::frame(int count)
{
    for (int i = 0; i < count; ++i) {
        TimeoutUtil::pass();
        pf::Timer::advanceAll(FRAME_MS);
        pf::Juggler::main().advanceTime(FRAME_MS / 1000);
        _stage->advanceTime(FRAME_MS / 1000);
    }
}

int ShownBoard::framesUntilNextStep(int limit)
{
    // Steps counted before the call do not matter. If the next one comes during the third frame,
    // the answer is 3.
    const int before = nextSteps;
    for (int i = 1; i <= limit; ++i) {
        frame();
        if (nextSteps > before) {
            return i;
        }
    }
    return -1;
}

std::vector<std::string> ShownBoard::render() const
{
    std::vector<std::string> rows;
    for (int y = 0; y < 8; ++y) {
        std::string line;
        for (int x = 0; x < 8; ++x) {
            // Closed is tested before the piece. Snow and cell types leave no trace in the text,
            // so "3/51*" comes back as "3".
            const BubbleCell& c = *_cells[static_cast<std::size_t>(x * 8 + y)];
            line += (x ? " " : "") + (c.isClosed() ? std::string("#")
                                      : c.ball()   ? std::to_string(c.ball()->type())
                                                   : std::string("."));
        }
        rows.push_back(line);
    }
    return rows;
}

TestServices::TestServices() : hud(pf::make<pf::Sprite>())
{
    BoardServices::install(this);
}

TestServices::~TestServices()
{
    // Taken back so that no pointer to the destroyed object stays installed for the next test.
    BoardServices::install(nullptr);
}

bool TestServices::checkTypeRequiredForQuest(int type) const
{
    for (int goal : goals) {
        if (goal == type) {
            return true;
        }
    }
    return false;
}

} // namespace hd::test
