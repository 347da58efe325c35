// The after-move chain: the level's mechanics in their fixed order after every valid move, and the candidate
// searches that the board offers the effects and mechanics.
#include "games/bubble/BubbleField.h"

#include "data/Game.h"
#include "games/bubble/BoardMechanics.h"
#include "games/bubble/BoardSounds.h"
#include "games/bubble/BubbleMain.h"
#include "games/bubble/IBoardSession.h"
#include "games/bubble/SoloSession.h"
#include "games/bubble/cells/BubbleCell.h"
#include "games/bubble/mechanics/AfterMoveMechanicEvent.h"
#include "games/bubble/mechanics/megaHarvest/MegaHarvest.h"
#include "platform/core/Bind.h"
#include "platform/core/Event.h"
#include "platform/core/EventDispatcher.h"

#include <array>

namespace hd {

namespace {

using Chain = AfterMoveMechanicEvent;

constexpr std::array<std::string_view, 8> CHAIN_EVENTS = {
    Chain::START,
    Chain::SNOWBALL_COMPLETE,
    Chain::SWAMP_COMPLETE,
    Chain::SAND_WORM_COMPLETE,
    Chain::EXTRA_HERBAL_COMPLETE,
    Chain::MEGA_HARVEST_COMPLETE,
    Chain::CHERRYBOMBS_UPDATE_COMPLETE,
    Chain::ALL_COMPLETE,
};
/// The chain listens to every event above but the last, which nothing sends.
constexpr std::size_t CHAIN_SUBSCRIBED = CHAIN_EVENTS.size() - 1;

void send(pf::EventDispatcher& dispatcher, std::string_view type)
{
    dispatcher.dispatchEventWith(std::string(type));
}

} // namespace

void BubbleField::setSession(const std::shared_ptr<IBoardSession>& session)
{
    _sessionLink = session;
    _hasSession = static_cast<bool>(session);
    if (session) {
        listenToSession(session->sessionDispatcher());
    }
}

IBoardSession& BubbleField::session()
{
    if (_hasSession) {
        if (std::shared_ptr<IBoardSession> link = _sessionLink.lock()) {
            return *link;
        }
    }
    return *_solo;
}

pf::Ref<pf::EventDispatcher> BubbleField::sessionDispatcher()
{
    return session().sessionDispatcher();
}

void BubbleField::executeAftermoveMechanics()
{
    if (!lastSwapSuccessful) {
        checkForPossibleMoves();
        return;
    }
    lastSwapSuccessful = false;
    lockField();
    unsubscribeChain();
    _chainDispatcher = sessionDispatcher();
    _chainRunning = true;
    for (std::size_t i = 0; i < CHAIN_SUBSCRIBED; ++i) {
        _chainDispatcher->addEventListener(CHAIN_EVENTS[i], this, &BubbleField::onAfterMoveEvent);
    }
    // The chain may run through to its end inside this call; it keeps the board alive meanwhile.
    auto keepAlive = self<BubbleField>();
    send(*_chainDispatcher, Chain::START);
}

void BubbleField::unsubscribeChain()
{
    if (_chainDispatcher) {
        for (std::string_view type : CHAIN_EVENTS) {
            _chainDispatcher->removeEventListener(type, this, &BubbleField::onAfterMoveEvent);
        }
    }
}

void BubbleField::onAfterMoveEvent(pf::Event& event)
{
    if (_destroyed || !_chainDispatcher) {
        return;
    }
    const std::string type = event.type();
    // Each step runs once per chain.
    _chainDispatcher->removeEventListener(type, this, &BubbleField::onAfterMoveEvent);
    pf::Ref<pf::EventDispatcher> chain = _chainDispatcher;
    if (type == Chain::START) {
        if (const auto& machine = _gameData->getSnowballMachine()) {
            machine->act(pf::weak(this, [chain](BubbleField&) { send(*chain, Chain::SNOWBALL_COMPLETE); }));
        } else {
            send(*chain, Chain::SNOWBALL_COMPLETE);
        }
    } else if (type == Chain::SNOWBALL_COMPLETE) {
        startSwampExpansion();
        send(*chain, Chain::SWAMP_COMPLETE);
    } else if (type == Chain::SWAMP_COMPLETE) {
        startSandWormPhase();
    } else if (type == Chain::SAND_WORM_COMPLETE) {
        addExtraValueHerbalField();
        send(*chain, Chain::EXTRA_HERBAL_COMPLETE);
    } else if (type == Chain::EXTRA_HERBAL_COMPLETE) {
        // Only the extra-value mode of the end-of-level bonus, which the game never selects, acts here; the bombs
        // of the mode in use need no chain, and the session opens none while they run.
        MegaHarvest& bonus = MegaHarvest::getInstance();
        if (bonus.harvestMode() == MegaHarvest::MODE_ADD_EXTRABONUSES && MegaHarvest::isActive()) {
            bonus.addExtraBonuses();
        }
        send(*chain, Chain::MEGA_HARVEST_COMPLETE);
    } else if (type == Chain::MEGA_HARVEST_COMPLETE) {
        updateCherryBombs();
    } else if (type == Chain::CHERRYBOMBS_UPDATE_COMPLETE || type == Chain::ALL_COMPLETE) {
        endAfterMoveChain();
    }
}

void BubbleField::endAfterMoveChain()
{
    unsubscribeChain();
    _chainDispatcher.reset();
    _chainRunning = false;
    const bool boom = session().isCherryBoomTime();
    if (boom) {
        session().endGame(BubbleMain::END_GAME_CHERRY_BOOM);
    }
    const auto& worm = _gameData->getSandWorm();
    const auto& machine = _gameData->getSnowballMachine();
    if ((worm && worm->anyHoleClosed()) || (machine && machine->anySnowdriftMeltdown())) {
        // The freed cells fill; at rest the end test comes again and, with no new swap, checks for a move.
        fullDown();
        return;
    }
    if (boom) {
        // The board stays locked: the session's end-of-level flow takes over.
        return;
    }
    const bool boss = BoardMechanics::isBossMode && BoardMechanics::isBossMode();
    if (boss && BoardMechanics::doBossActions && BoardMechanics::doBossActions()) {
        // The shots run on a locked board and end in their own refill, whose rest checks for a move once.
        return;
    }
    checkForPossibleMoves();
}

void BubbleField::startSwampExpansion()
{
    if (!_swampExpansionAllowed || _finished) {
        return;
    }
    _swampExpansionAllowed = false;
    IBubbleCell* target = CellModel::swampSpreadTarget(_list);
    if (!target) {
        return;
    }
    _cells[target->gridIdx()]->changeType(IBubbleCell::BLOCKED_SWAMP);
    BoardSounds::play("swampExpansion");
}

void BubbleField::startSandWormPhase()
{
    if (const auto& worm = _gameData->getSandWorm()) {
        worm->act();
        return;
    }
    send(*sessionDispatcher(), Chain::SAND_WORM_COMPLETE);
}

std::vector<BubbleCell*> BubbleField::cellsPassing(CandidateCheck test) const
{
    _isCandidateCheck = test;
    std::vector<BubbleCell*> passing;
    for (const auto& cell : _cells) {
        if (_isCandidateCheck(*cell)) {
            passing.push_back(cell.get());
        }
    }
    _isCandidateCheck = nullptr;
    return passing;
}

std::vector<BubbleCell*> BubbleField::getMushroomCandidates() const
{
    return cellsPassing(&BubbleCell::isVulnerableToMushroom);
}

std::vector<BubbleCell*> BubbleField::getSuperPepperTargetCandidates() const
{
    return cellsPassing(&BubbleCell::isVulnerableToSuperPepper);
}

std::vector<BubbleCell*> BubbleField::getSnowballTargetCandidates() const
{
    return cellsPassing(&BubbleCell::isVulnerableToSnowball);
}

} // namespace hd
