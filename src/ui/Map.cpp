#include "ui/Map.h"

namespace hd {

namespace {

pf::Ref<Map>& current()
{
    static pf::Ref<Map> map;
    return map;
}

} // namespace

const pf::Ref<Map>& Map::getInstance()
{
    if (!current()) {
        current() = pf::make<Map>();
        current()->setName("Map");
    }
    return current();
}

bool Map::exists()
{
    return current() != nullptr;
}

void Map::resetForTests()
{
    current().reset();
    IS_LEVEL_INFO_SHOWN = false;
}

} // namespace hd
