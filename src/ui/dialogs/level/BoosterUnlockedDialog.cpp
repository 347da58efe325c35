/*
 * Fills the unlock dialog for one item and guides the player out of it, by a plain close or by a
 * wall post. shares() decides on the button's label, the connect button and what a tap does, so
 * the three agree. _leaving is the shared lock: the first way out taken wins over later taps. Once
 * hidden, the dialog frees its slot and destructs, and then the map may open the level info.
 */
#include "ui/dialogs/level/BoosterUnlockedDialog.h"

#include "Display.h"
#include "data/Booster.h"
#include "data/User.h"
#include "net/socialapi/Networks/WallPostImageType.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "statistics/ZelStatistics.h"
#include "ui/Map.h"
#include "ui/UIParser.h"
#include "ui/buttons/Button.h"
#include "ui/buttons/DialogHeader.h"
#include "ui/dialogs/level/WallShare.h"
#include "ui/dialogs/shop/ShopItem.h"
#include "utils/LangManager.h"
#include "utils/MSound.h"
#include "utils/SoundManager.h"

#include <utility>

namespace hd {

namespace {

// Handed out by reference so that getInstance() and onHideCompleteHandler() change the same slot;
// it is created at the first call.
pf::Ref<BoosterUnlockedDialog>& instanceSlot()
{
    static pf::Ref<BoosterUnlockedDialog> instance;
    return instance;
}

// Pairs an item's name with its post picture. Rows hold addresses, not copies, so building the
// table doesn't read the picture objects, whatever order the statics are set up in.
const std::pair<std::string_view, const WallPostImageType*> POST_PICTURES[] = {
    {"plus5", &WallPostImageType::OPEN_BOOSTER_PLUS_5},
    {"pick", &WallPostImageType::OPEN_BOOSTER_PICK},
    {"locust", &WallPostImageType::OPEN_BOOSTER_LOCUST},
    {"plus1", &WallPostImageType::OPEN_BOOSTER_PLUS_1},
    {"cat", &WallPostImageType::OPEN_BOOSTER_CAT},
    {"amuletOfLife", &WallPostImageType::OPEN_AMULET_OF_LIFE},
    {"amuletOfTime", &WallPostImageType::OPEN_AMULET_OF_TIME},
    {"amuletOfDestruction", &WallPostImageType::OPEN_AMULET_OF_DESTRUCTION},
    {"amuletOfMovement", &WallPostImageType::OPEN_AMULET_OF_MOVEMENT},
    {"amuletOfSaintPumpkin", &WallPostImageType::OPEN_AMULET_OF_SAINT_PUMPKIN},
    {"amuletFrozenHeart", &WallPostImageType::OPEN_AMULET_OF_FROZEN_HEART},
};

// Chooses between amulet and booster wording in the header and in the post.
bool isAmulet(const Booster& item)
{
    return item.type == Booster::TYPE_AMULET;
}

} // namespace

pf::Ref<BoosterUnlockedDialog> BoosterUnlockedDialog::getInstance()
{
    pf::Ref<BoosterUnlockedDialog>& instance = instanceSlot();
    if (!instance || !Dialog::isCreated(*instance)) {
        instance = pf::make<BoosterUnlockedDialogMobile>();
    }
    return instance;
}

BoosterUnlockedDialogMobile::BoosterUnlockedDialogMobile()
{
    setName("BoosterUnlockedDialog");
}

// Names must match exactly. The result refers to a static picture, which is why onShare() can keep
// its address in wallPost.
const WallPostImageType& BoosterUnlockedDialog::wallPostFor(std::string_view itemName)
{
    for (const auto& [name, picture] : POST_PICTURES) {
        if (name == itemName) {
            return *picture;
        }
    }
    return WallPostImageType::OPEN_BOOSTER_CAT;
}

bool BoosterUnlockedDialog::shares()
{
    // The limit itself doesn't share: level 10 gives a plain continue, level 11 a post.
    return User::player().level() > SHARE_ABOVE_LEVEL;
}

void BoosterUnlockedDialog::showBooster(const pf::Ref<Booster>& item)
{
    // The item is set before fill(), which returns at once without one. initDialog() fills too, so
    // the texts arrive whether the layout is built before or after this call.
    _booster = item;
    fill();
    show();
}

void BoosterUnlockedDialog::initDialog()
{
    Dialog::initDialog();
    addMagicRays();
    // Attached here and not in fill(), which can run several times and would add up listeners.
    if (auto ok = child<Button>("ok_button")) {
        ok->addEventListener(pf::Event::TRIGGERED, this, &BoosterUnlockedDialog::onOk);
    }
    fill();
}

void BoosterUnlockedDialog::fill()
{
    if (!_booster) {
        return;
    }
    if (auto header = child<DialogHeader>("header")) {
        header->setLabel(LangManager::get(isAmulet(*_booster) ? "amulet_open" : "booster_open"));
    }
    if (auto name = child<pf::TextField>("booster_name_text")) {
        name->setText(LangManager::get(_booster->nameKey()));
    }
    if (auto description = child<pf::TextField>("booster_description_text")) {
        description->setText(LangManager::get(_booster->descriptionKey()));
    }
    if (auto ok = child<Button>("ok_button")) {
        ok->setLabel(LangManager::get(shares() ? "button_say" : "button_continue_2"));
    }
    auto holder = child<pf::DisplayObjectContainer>("booster_image");
    // Removes the picture of an earlier fill, even when the new item turns out to have no texture.
    if (_boosterImage) {
        _boosterImage->removeFromParent();
        _boosterImage = nullptr;
    }
    if (pf::Ref<pf::Texture> texture = ShopItem::iconTexture(*_booster); texture && holder) {
        _boosterImage = pf::make<pf::Image>(texture);
        UIParser::fitIn(_boosterImage, *holder);
    }
}

void BoosterUnlockedDialogMobile::beforeShow()
{
    BoosterUnlockedDialog::beforeShow();
    // Below the sharing levels the button only closes the dialog, so no network is needed and
    // nothing covers it.
    if (shares()) {
        WallShare::coverWithConnectButton(*this, "ok_button");
    }
}

void BoosterUnlockedDialog::onShowCompleteHandler()
{
    Dialog::onShowCompleteHandler();
    SoundManager::playSound(MSound::GET_BOOST);
}

// Returns true to one caller only. Taps before the dialog is on screen or while it hides are
// refused without using up the chance.
bool BoosterUnlockedDialog::takeWayOut()
{
    if (_leaving || !onScreen() || hiding()) {
        return false;
    }
    _leaving = true;
    return true;
}

void BoosterUnlockedDialog::onOk()
{
    if (!shares()) {
        if (takeWayOut()) {
            hide();
        }
        return;
    }
    if (_leaving || !onScreen() || hiding()) {
        return;
    }
    // Further taps wait for the answer: the first one decides.
    _leaving = true;
    // The answer can come later, so the dialog is handed to the callback as an argument and not
    // captured by it.
    WallShare::whenChecked<BoosterUnlockedDialog>(
        *this, [](BoosterUnlockedDialog& self, bool online) { self.onShare(online); });
}

void BoosterUnlockedDialog::onShare(bool online)
{
    // Without a connection the post is skipped, yet the dialog still closes; otherwise _leaving
    // would block every further tap and the player would be stuck.
    if (online && _booster) {
        const WallPostImageType& picture = wallPostFor(_booster->name);
        wallPost = &picture;
        const std::string message =
            WallShare::bySex("posting_i_open_man", "posting_i_open_woman") + " " +
            LangManager::get(isAmulet(*_booster) ? "posting_amulet_explore" : "posting_common_explore");
        // The callback owns this copy of the name and holds nothing of the dialog, which may be
        // gone when the network answers.
        const std::string name(picture.name);
        WallShare::post(message, picture, [name] { onPostSuccess(name); });
    }
    // Online or not, the news has been told.
    hide();
}

void BoosterUnlockedDialog::onPostSuccess(const std::string& picture)
{
    ZelStatistics::trackPost(picture);
}

void BoosterUnlockedDialogMobile::onCloseTriggeredHandler()
{
    // Shares the lock with the button: while a share waits for its check, closing does nothing.
    if (!takeWayOut()) {
        return;
    }
    if (Map::exists() && Map::getInstance()->isInited()) {
        Map::getInstance()->updateMap();
    }
    BoosterUnlockedDialog::onCloseTriggeredHandler();
}

void BoosterUnlockedDialog::onHideCompleteHandler()
{
    // Holds the dialog until the end of this method, since clearing the slot may drop the last
    // other reference.
    pf::Ref<BoosterUnlockedDialog> me = self<BoosterUnlockedDialog>();
    Dialog::onHideCompleteHandler();
    // A slot that already holds a newer dialog is left as it is.
    if (instanceSlot() == me) {
        instanceSlot() = nullptr;
    }
    _boosterImage = nullptr;
    destruct();
    // Comes last, when the slot is free and the dialog destructed, and uses only outside state.
    // The level info opens only on the map screen, with none shown yet and the player's picture at
    // rest.
    if (Display::getInstance().screen() == Display::MAP_SCREEN && !Map::IS_LEVEL_INFO_SHOWN &&
        !Map::playerAvaIsMoving && Map::exists()) {
        Map::getInstance()->showLevelInfo(std::to_string(User::player().level()));
    }
}

} // namespace hd
