#pragma once

#include "ui/buttons/Button.h"
#include "ui/buttons/ButtonWithPrice.h"
#include "ui/buttons/DialogHeader.h"
#include "ui/dialogs/Dialog.h"
#include "utils/Dim.h"
#include "utils/LangManager.h"

#include "platform/display/TextField.h"

namespace hd::test {

/// A dialog with a layout for each orientation, a header, a close button and two buttons, as the game's dialogs
/// are made. It counts the times it was shown.
class SampleDialog : public Dialog {
public:
    int wasShown = 0;
    int playTaps = 0;

protected:
    std::string_view parseUIClass() const override
    {
        return Dim::isPortrait() ? "tests::SampleDialogPortrait" : "tests::SampleDialogLandscape";
    }

    void initDialog() override
    {
        Dialog::initDialog();
        // Listeners on the dialog itself go with each release, so they are added with the parts.
        addEventListener(WAS_SHOWN, this, [](SampleDialog& dialog) { ++dialog.wasShown; });
        getChild<DialogHeader>("header")->setLabel(LangManager::getText("level_title", 12));
        getChild<pf::TextField>("message")->setText(LangManager::getText("collect_in_moves", 18));
        getChild<Button>("play_button")->setLabel(LangManager::get("btn_play"));
        auto buy = getChild<ButtonWithPrice>("buy_button");
        buy->setLabel(LangManager::get("btn_buy"));
        buy->setPrice("25");
        getChild<Button>("play_button")->addEventListener(pf::Event::TRIGGERED, this, [](SampleDialog& dialog) {
            ++dialog.playTaps;
        });
    }
};

} // namespace hd::test
