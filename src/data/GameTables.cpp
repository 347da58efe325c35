// The level files as tables of level records: read from the shipped data once, on the first ask.
#include "data/Game.h"

#include "Res.h"
#include "utils/JsonRead.h"
#include "utils/Log.h"

#include <nlohmann/json.hpp>

namespace hd {

namespace {

std::shared_ptr<Json>& levelTable()
{
    static std::shared_ptr<Json> table;
    return table;
}

std::shared_ptr<Json>& hardcoreTable()
{
    static std::shared_ptr<Json> table;
    return table;
}

/// The member of that number, with "id" written into it, as a reference that keeps the table alive.
std::shared_ptr<Json> levelOf(const std::shared_ptr<Json>& table, int id)
{
    if (!table || !table->is_object()) {
        return nullptr;
    }
    auto found = table->find(std::to_string(id));
    if (found == table->end() || !found->is_object()) {
        return nullptr;
    }
    (*found)["id"] = id;
    return std::shared_ptr<Json>(table, &*found);
}

std::shared_ptr<Json> parsedOrEmpty(const std::function<Json()>& parse, std::string_view what)
{
    try {
        return std::make_shared<Json>(parse());
    } catch (const std::exception& error) {
        Log::add("E", what, "unreadable:", error.what());
        return std::make_shared<Json>(Json::object());
    }
}

} // namespace

std::shared_ptr<Game::Json> Game::getLevelById(int id)
{
    if (!levelTable()) {
        levelTable() = parsedOrEmpty([] { return Res::getLevels(); }, "levels file");
    }
    return levelOf(levelTable(), id);
}

std::shared_ptr<Game::Json> Game::getHardcoreLevelById(int id)
{
    if (!hardcoreTable()) {
        hardcoreTable() = parsedOrEmpty([] { return Res::getHardcoreLevels(); }, "hard levels");
    }
    return levelOf(hardcoreTable(), id);
}

void Game::resetTables()
{
    levelTable().reset();
    hardcoreTable().reset();
}

} // namespace hd
