/*
 * Carries the board's calls to the level session, the game panel and the tutorial overlay, and
 * fills the static hooks through which the board reaches the boosters, the boss and the cherry
 * blast. The member methods forward at once and hold nothing but a reference to the session, so
 * the session must outlive this object. installBoardMechanics() needs no instance: its hooks
 * capture nothing and look up what they need when they are called.
 */
#include "games/bubble/SessionBoardLink.h"

#include "games/bubble/BoardMechanics.h"
#include "games/bubble/BubbleField.h"
#include "games/bubble/BubbleMain.h"
#include "games/bubble/EndGameDialogManager.h"
#include "games/bubble/animations/TBombAnimation.h"
#include "games/bubble/balls/BallImage.h"
#include "games/bubble/balls/BaseBall.h"
#include "games/bubble/balls/cherryBomb/CherryBombBall.h"
#include "games/bubble/boosters/BoosterCat.h"
#include "games/bubble/boosters/BoosterLocust.h"
#include "games/bubble/boosters/BoosterWand.h"
#include "games/bubble/boosters/ManualBooster.h"
#include "games/bubble/cells/BubbleCell.h"
#include "games/bubble/mechanics/BossHitManager.h"
#include "ui/panels/FloatingWordsLayer.h"
#include "ui/panels/GamePanel.h"
#include "ui/tutorial/HelperQX.h"

namespace hd {

namespace {

/// A manual booster's animation as the board drives it.
class ManualBoosterEffect final : public IBoardBooster {
public:
    explicit ManualBoosterEffect(pf::Ref<ManualBooster> booster) : _booster(std::move(booster)) {}

    void applyToCell(BubbleCell& cell) override { _booster->applyToCell(cell); }
    // The booster itself is the dispatcher, so the board's listeners sit on the booster and not on
    // this wrapper.
    pf::EventDispatcher& completion() override { return *_booster; }

private:
    pf::Ref<ManualBooster> _booster;
};

} // namespace

pf::Ref<pf::EventDispatcher> SessionBoardLink::sessionDispatcher() const
{
    return _session.dispatcher();
}

void SessionBoardLink::checkEndGame(int code)
{
    _session.checkEndGame(code);
}

void SessionBoardLink::endGame(int code)
{
    _session.endGame(code);
}

bool SessionBoardLink::isCherryBoomTime() const
{
    return _session.isCherryBoomTime;
}

void SessionBoardLink::setCherryBoomTime(bool value)
{
    _session.isCherryBoomTime = value;
}

bool SessionBoardLink::isStopped() const
{
    return GamePanel::stopGame;
}

void SessionBoardLink::useBoosterComplete()
{
    GamePanel::useBoosterComplete();
}

void SessionBoardLink::addButterfly(const BubbleCombination& combination)
{
    FloatingWordsLayer::addButterfly(combination);
}

void SessionBoardLink::showRetryDialog()
{
    EndGameDialogManager::showRetryDialog();
}

double SessionBoardLink::backdropWidth() const
{
    // The backdrop's own width times the session's scale: 600 at scale 0.5 gives 300.
    return _session.fieldBackdropWidth() * _session.scaleX();
}

bool SessionBoardLink::tutorialOnScreen() const
{
    return HelperQX::onScreen;
}

// A null piece or an absent overlay answers false. The order of the tests matters: getInstance()
// is reached only after exists() has said yes.
bool SessionBoardLink::tutorialHighlights(const BaseBall* piece) const
{
    // The overlay lights a piece's current picture.
    return piece != nullptr && HelperQX::exists() &&
           HelperQX::getInstance().inHotItems(std::static_pointer_cast<pf::DisplayObject>(piece->currentImage()).get());
}

void SessionBoardLink::hideTutorial()
{
    // A booster used in its lesson ends the lesson's step.
    if (HelperQX::exists() && HelperQX::onScreen) {
        HelperQX::getInstance().animateHide();
    }
}

void SessionBoardLink::installBoardMechanics()
{
    // Each call makes a new booster and hands it to its wrapper. An id outside the three cases
    // gives null, which the caller has to check for.
    BoardMechanics::makeBooster = [](int boosterId) -> std::shared_ptr<IBoardBooster> {
        pf::Ref<ManualBooster> booster;
        switch (boosterId) {
        case BubbleField::BOOST_PICK:
            booster = pf::make<BoosterWand>();
            break;
        case BubbleField::BOOST_LOCUST:
            booster = pf::make<BoosterLocust>();
            break;
        case BubbleField::BOOST_CAT:
            booster = pf::make<BoosterCat>();
            break;
        default:
            return nullptr;
        }
        return std::make_shared<ManualBoosterEffect>(std::move(booster));
    };
    BoardMechanics::isBossMode = [] { return BossHitManager::isBossMode(); };
    BoardMechanics::doBossActions = [] { return BossHitManager::doBossActions(); };
    CherryBombBall::playBlast = [](CherryBombBall& bomb, std::function<void()> done) {
        // Looked up at the time of the blast, since the hook is static and can outlive the board
        // that was running when it was set.
        BubbleField* board = BubbleField::getInstance();
        IBubbleCell* cell = board != nullptr ? board->cellOf(bomb) : nullptr;
        // With no cell there is nothing to animate, but done must still be called, or whoever
        // waits for the blast would wait on. Past this test board cannot be null either, as the
        // cell came from it.
        if (cell == nullptr) {
            done();
            return;
        }
        CherryBoomAnimation::explode(board->effectBoard(), *cell, std::move(done));
    };
}

} // namespace hd
