#include "ui/dialogs/level/NoMoreLivesDialog.h"

#include "utils/Log.h"

namespace hd {

namespace {

pf::Ref<NoMoreLivesDialog>& current()
{
    static pf::Ref<NoMoreLivesDialog> dialog;
    return dialog;
}

} // namespace

const pf::Ref<NoMoreLivesDialog>& NoMoreLivesDialog::getInstance()
{
    if (!current()) {
        current() = pf::make<NoMoreLivesDialog>();
    }
    return current();
}

void NoMoreLivesDialog::showAndStart(const std::string& level)
{
    Log::add("NoMoreLivesDialog::showAndStart " + level);
    levelId = level;
    show();
}

void NoMoreLivesDialog::resetForTests()
{
    current().reset();
}

} // namespace hd
