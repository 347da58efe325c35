// `devtool board LEVEL`: one level's board alone in the game's window, played by mouse, with no session around it:
// for looking at the board and its moves by hand.
#include "DevCommand.h"

#include "Res.h"
#include "data/Game.h"
#include "games/bubble/BubbleField.h"
#include "modules/Root3dAsset.h"
#include "platform/desktop/DesktopMain.h"
#include "platform/desktop/Runtime.h"
#include "platform/display/Stage.h"
#include "utils/Dim.h"
#include "utils/TimeoutUtil.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace devtool {

namespace {

constexpr double BOARD_SIZE = 8.0 * 71;
constexpr double MARGIN = 24;

/// Holds the frame queue's hook on the stage beside the board, so that both go with the stage, before the run ends.
class BoardHolder : public pf::Sprite {
public:
    pf::Ref<hd::TimeoutUtil> frames;
};

int playBoard(const std::vector<std::string>& arguments)
{
    const int level = arguments.empty() ? 1 : std::atoi(arguments[0].c_str());
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe");
    std::vector<std::string> line = {program.string()};
    line.insert(line.end(), arguments.begin() + (arguments.empty() ? 0 : 1), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : line) {
        argv.push_back(word.data());
    }
    return pf::runDesktopMain(static_cast<int>(argv.size()), argv.data(), [level](pf::Runtime& runtime) {
        auto holder = pf::make<BoardHolder>();
        runtime.stage()->addChild(holder);
        holder->frames = pf::make<hd::TimeoutUtil>();
        holder->frames->init(runtime);
        hd::Dim::HD = true;
        hd::Root3dAsset::postfixDir = "HD";
        std::ifstream file(std::filesystem::path(runtime.installFolder()) / "data" / "levels.json");
        std::stringstream text;
        text << file.rdbuf();
        hd::Res::setLevels(text.str());
        std::shared_ptr<hd::Game::Json> record = hd::Game::getLevelById(level);
        if (!record) {
            std::fprintf(stderr, "board: no level %d in the levels file\n", level);
            runtime.exit(1);
            return;
        }
        auto game = std::make_shared<hd::Game>(hd::Game::Params{record, {}});
        game->initSnowballMachine();
        game->initSandWorm();
        pf::Ref<hd::BubbleField> field = pf::make<hd::BubbleField>(game);
        const double width = runtime.stageWidth();
        const double height = runtime.stageHeight();
        const double scale = std::min(width, height) / (BOARD_SIZE + 2 * MARGIN);
        field->setScale(scale);
        field->setPosition((width - BOARD_SIZE * scale) / 2, (height - BOARD_SIZE * scale) / 2);
        holder->addChild(field);
        field->checkForPossibleMoves();
    });
}

const bool REGISTERED = [] {
    registerCommand({"board", "[LEVEL] [--size WxH]",
                     "plays one level's board alone in the game's window, by mouse, without its session", playBoard});
    return true;
}();

} // namespace

} // namespace devtool
