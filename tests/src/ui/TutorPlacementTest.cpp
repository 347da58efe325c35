// Every lesson of the levels file, on the real level screen at a phone's and a desktop's sizes in both orientations:
// the tutor and her bubble stand wholly on the screen and leave every part that the step uncovers in sight.

#include "Display.h"
#include "Main.h"
#include "data/Game.h"
#include "data/UserBoosters.h"
#include "games/bubble/BubbleField.h"
#include "games/bubble/BubbleMain.h"
#include "games/bubble/balls/BaseBall.h"
#include "games/bubble/cells/BubbleCell.h"
#include "platform/display/Stage.h"
#include "tests/src/ui/GameFixture.h"
#include "ui/Container.h"
#include "ui/tutorial/HelperQX.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace hd {
namespace {

struct WindowSize {
    int width;
    int height;
};

/// The window sizes that the game is checked at: two phones and two desktops.
constexpr WindowSize SIZES[] = {{540, 960}, {1080, 2400}, {1024, 768}, {1920, 1080}};
/// A piece's picture may pulse over its cell's edge with the board's hint; a sliver of overlap is no cover.
constexpr double SLACK = 4;
// The bubble's picture is stretched to its height; the inside of its body runs from 11 to 193 of its 220 rows.
constexpr double BODY_TOP = 11.0 / 220;
constexpr double BODY_BOTTOM = 193.0 / 220;
// How much the clear space above the words may differ from that below them, in window pixels.
constexpr double MARGIN_SLACK = 3;
constexpr int STEP_FRAMES = 400;
/// The fade-in of a step, and the frames in which the big arrow and the redraws settle.
constexpr int SETTLE_FRAMES = 20;

struct Swap {
    int x1, y1, x2, y2;
};

/// The swap that a step acts out: its first two cells that may move (codes 2 and 4), row by row.
std::optional<Swap> taughtSwap(const Game::Json& level, int step)
{
    const std::string key = "suggestCord_step" + std::to_string(step);
    if (!level.contains(key) || !level[key].is_array()) {
        return std::nullopt;
    }
    std::vector<std::pair<int, int>> cells;
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            const int code = level[key][row][column].get<int>();
            if (code == 2 || code == 4) {
                cells.emplace_back(column, row);
            }
        }
    }
    if (cells.size() < 2) {
        return std::nullopt;
    }
    return Swap{cells[0].first, cells[0].second, cells[1].first, cells[1].second};
}

std::vector<int> lessonLevels()
{
    std::vector<int> levels;
    for (int id = 1; id <= 90; ++id) {
        const std::shared_ptr<Game::Json> level = Game::getLevelById(id);
        if (level && level->contains("suggestCord_step1")) {
            levels.push_back(id);
        }
    }
    return levels;
}

pf::Rectangle shrunk(pf::Rectangle box, double by)
{
    return {box.x + by, box.y + by, std::max(0.0, box.width - 2 * by), std::max(0.0, box.height - 2 * by)};
}

bool overlaps(const pf::Rectangle& a, const pf::Rectangle& b)
{
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

std::string describe(const pf::Rectangle& box)
{
    std::ostringstream out;
    out << "(" << static_cast<int>(box.x) << "," << static_cast<int>(box.y) << " " << static_cast<int>(box.width) << "x"
        << static_cast<int>(box.height) << ")";
    return out.str();
}

class TutorPlacement : public test::GameTest, public testing::WithParamInterface<WindowSize> {
protected:
    void TearDown() override
    {
        GameTest::TearDown();
        UserBoosters::clear();
    }

    /// What of the tutor hides what lies behind her: her pose's frame and her bubble, in the window's pixels.
    std::vector<std::pair<std::string, pf::Rectangle>> tutorParts() const
    {
        std::vector<std::pair<std::string, pf::Rectangle>> parts;
        const HelperQX& overlay = HelperQX::getInstance();
        pf::Ref<Container> tutor = overlay.layout() ? overlay.layout()->child<Container>("helper") : nullptr;
        if (!tutor || !tutor->visible() || tutor->alpha() <= 0) {
            return parts;
        }
        for (int pose = 1; pose <= 4; ++pose) {
            pf::Ref<pf::DisplayObject> frame = tutor->child("frame" + std::to_string(pose));
            if (frame && frame->visible()) {
                parts.emplace_back("the tutor", frame->getBounds(&driver->stage()));
            }
        }
        if (pf::Ref<pf::DisplayObject> bubble = tutor->child("helper_bg")) {
            parts.emplace_back("the bubble", bubble->getBounds(&driver->stage()));
        }
        return parts;
    }

    /// The words, and the continue button under them, lie within the bubble's body, as far from its top as from its
    /// bottom.
    void checkWordsInBubble(const std::string& where, std::vector<std::string>& failures) const
    {
        const HelperQX& overlay = HelperQX::getInstance();
        pf::Ref<Container> tutor = overlay.layout() ? overlay.layout()->child<Container>("helper") : nullptr;
        pf::Ref<pf::DisplayObject> bubble = tutor ? tutor->child("helper_bg") : nullptr;
        pf::Ref<Container> holder = tutor ? tutor->child<Container>("mc_text") : nullptr;
        pf::Ref<pf::DisplayObject> words = holder ? holder->child("text_helper") : nullptr;
        if (!bubble || !words) {
            return;
        }
        const pf::Rectangle back = bubble->getBounds(&driver->stage());
        const double bodyTop = back.y + back.height * BODY_TOP;
        const double bodyBottom = back.y + back.height * BODY_BOTTOM;
        pf::Rectangle content = words->getBounds(&driver->stage());
        if (pf::Ref<pf::DisplayObject> button = tutor->child("continueBtn"); button && button->visible()) {
            content = content.united(button->getBounds(&driver->stage()));
        }
        const double above = content.y - bodyTop;
        const double below = bodyBottom - content.bottom();
        if (above < 0 || below < 0 || std::abs(above - below) > MARGIN_SLACK) {
            failures.push_back(where + "the words " + describe(content) + " are " + std::to_string(int(above)) +
                               " px below the bubble's top and " + std::to_string(int(below)) +
                               " px above its bottom " + describe(back));
        }
    }

    /// Checks the step on screen, adding a line to the failures for each fault found.
    void checkStep(int level, int step, std::vector<std::string>& failures)
    {
        const WindowSize size = GetParam();
        const pf::Rectangle screen{0, 0, static_cast<double>(size.width), static_cast<double>(size.height)};
        const std::string where = "level " + std::to_string(level) + " step " + std::to_string(step) + ": ";
        const auto parts = tutorParts();
        if (parts.empty()) {
            failures.push_back(where + "the tutor is not shown");
            return;
        }
        checkWordsInBubble(where, failures);
        const HelperQX& overlay = HelperQX::getInstance();
        for (const auto& [name, box] : parts) {
            if (box.x < -SLACK || box.y < -SLACK || box.right() > screen.right() + SLACK ||
                box.bottom() > screen.bottom() + SLACK) {
                failures.push_back(where + name + " " + describe(box) + " runs off the screen");
            }
            for (std::size_t index = 0; index < overlay.hotItems().size(); ++index) {
                const pf::Ref<pf::DisplayObject>& item = overlay.hotItems()[index];
                if (!item || !item->stage()) {
                    continue;
                }
                const pf::Rectangle itemBox = item->getBounds(&driver->stage());
                if (overlaps(shrunk(itemBox, SLACK), box)) {
                    failures.push_back(where + name + " " + describe(box) + " covers uncovered item " +
                                       std::to_string(index) + " '" + item->name() + "' " + describe(itemBox));
                }
            }
        }
    }

    void play(const Swap& swap)
    {
        BubbleField* field = BubbleField::getInstance();
        ASSERT_NE(field, nullptr);
        for (auto [x, y] : {std::pair{swap.x1, swap.y1}, std::pair{swap.x2, swap.y2}}) {
            const auto& ball = field->cellAt(x, y).ball();
            ASSERT_TRUE(ball);
            ++field->downCounter;
            field->click(*BaseBall::of(ball));
        }
    }
};

TEST_P(TutorPlacement, NoLessonStepHidesWhatItUncovers)
{
    const WindowSize size = GetParam();
    startTitle(size.width, size.height);
    awaitLaunchEnd();
    openAllLevels();
    // A booster's lesson is shown only to a player who holds one.
    std::vector<UserBooster> stock;
    for (const char* id : {"2", "3", "4", "5"}) {
        stock.push_back({id, "", 3, -1});
    }
    const std::vector<int> levels = lessonLevels();
    ASSERT_GE(levels.size(), 10u);
    std::vector<std::string> failures;
    for (int level : levels) {
        SCOPED_TRACE(level);
        enterMap(level);
        // Level 1's map lesson ends with the tap that opens the level.
        if (HelperQX::exists()) {
            HelperQX::getInstance().destroyHelper(true);
        }
        Display::switchScreen(Display::GAME_SCREEN, Display::Params{60, level, {}});
        // The level's start is answered from the local save, which holds none; the lesson asks once the board is in.
        ASSERT_TRUE(driver->advanceUntil([] { return static_cast<bool>(Display::getInstance().game()); }, STEP_FRAMES));
        UserBoosters::setList(stock);
        ASSERT_TRUE(driver->advanceUntil([] { return HelperQX::onScreen && HelperQX::exists(); }, STEP_FRAMES))
            << "level " << level << " shows no lesson";
        const int steps = HelperQX::getInstance().numSteps();
        for (int step = 1; step <= steps; ++step) {
            driver->advance(SETTLE_FRAMES);
            ASSERT_TRUE(HelperQX::exists());
            ASSERT_EQ(HelperQX::getInstance().currentStep(), step);
            checkStep(level, step, failures);
            if (step == steps) {
                break;
            }
            const std::optional<Swap> swap = taughtSwap(*Game::getLevelById(level), step);
            ASSERT_TRUE(swap) << "step " << step << " of level " << level << " acts out no swap";
            // The step's listener of moves is armed half a second after its start.
            driver->advance(15);
            play(*swap);
            ASSERT_TRUE(driver->advanceUntil(
                [step] {
                    return HelperQX::exists() && HelperQX::onScreen && HelperQX::getInstance().currentStep() > step;
                },
                STEP_FRAMES))
                << "step " << step + 1 << " of level " << level << " never comes";
        }
        HelperQX::getInstance().destroyHelper(true);
    }
    std::string all;
    for (const std::string& failure : failures) {
        all += "\n  " + failure;
    }
    EXPECT_TRUE(failures.empty()) << size.width << "x" << size.height << ":" << all;
}

INSTANTIATE_TEST_SUITE_P(Sizes, TutorPlacement, testing::ValuesIn(SIZES),
                         [](const testing::TestParamInfo<WindowSize>& size) {
                             return std::to_string(size.param.width) + "x" + std::to_string(size.param.height);
                         });

} // namespace
} // namespace hd
