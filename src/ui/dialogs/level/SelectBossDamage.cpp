#include "ui/dialogs/level/SelectBossDamage.h"

#include "data/User.h"
#include "ui/dialogs/level/LevelInfoDialog.h"
#include "ui/dialogs/level/NoMoreLivesDialog.h"

#include <nlohmann/json.hpp>
#include <string>

namespace hd {

const pf::Ref<SelectBossDamage>& SelectBossDamage::instance()
{
    static pf::Ref<SelectBossDamage> choice = pf::make<SelectBossDamage>();
    return choice;
}

void SelectBossDamage::show()
{
    if (User::player().life() <= 0) {
        NoMoreLivesDialog::getInstance()->showAndStart(std::to_string(level));
        return;
    }
    LevelInfoDialog::createAndShow(true, Json{{"id", level}});
}

} // namespace hd
