/*
 * Turns a batch of leftover moves into bombs, one per timer tick, and then fires one of them.
 * act() sets the static BubbleMain::megaHarvester flag, locks the field and starts the timer;
 * placeBomb() spends one move per tick until _toPlace reaches zero. The pass then ends in
 * explodeBombsOnField(), or in checkEndGame() when that returns false.
 */
#include "games/bubble/mechanics/MegaHarvest.h"

#include "data/Game.h"
#include "data/User.h"
#include "games/bubble/BubbleField.h"
#include "games/bubble/BubbleMain.h"
#include "games/bubble/balls/BaseBall.h"
#include "platform/core/Bind.h"
#include "platform/core/Event.h"
#include "platform/core/Random.h"
#include "platform/core/Timer.h"
#include "utils/MSound.h"
#include "utils/SoundManager.h"

#include <algorithm>
#include <vector>

namespace hd {

namespace {

pf::Ref<MegaHarvest>& single()
{
    static pf::Ref<MegaHarvest> instance;
    return instance;
}

} // namespace

MegaHarvest& MegaHarvest::getInstance()
{
    if (!single()) {
        single() = pf::make<MegaHarvest>();
    }
    return *single();
}

void MegaHarvest::resetForTests()
{
    if (single() && single()->_timer) {
        single()->_timer->stop();
    }
    single().reset();
}

bool MegaHarvest::isActive() const
{
    return BubbleMain::megaHarvester;
}

bool MegaHarvest::isAllowed() const
{
    BubbleMain* session = BubbleMain::getInstance();
    if (!session) {
        return false;
    }
    const std::string& group = User::player().ab_test;
    const bool early = group == "c" || group == "d" || group == "C" || group == "D";
    return session->level() > (early ? 0 : 1);
}

void MegaHarvest::act()
{
    BubbleMain* session = BubbleMain::getInstance();
    if (!session || !session->field() || !isAllowed()) {
        return;
    }
    // The music and the flag belong to the first pass; a later call finds the flag set and goes
    // straight to the lock.
    if (!BubbleMain::megaHarvester) {
        SoundManager::playMusic(MSound::MUSIC_MAGAHARVESTER, true);
        BubbleMain::megaHarvester = true;
    }
    session->field()->lockField();
    // With 3 moves left the timer gets 3 ticks and the last bomb comes at 600 ms; with 8 it gets
    // 5, and 3 moves wait for another act().
    _toPlace = std::min(BOMBS_PER_PASS, session->gdata()->movesLeft());
    if (_toPlace <= 0) {
        session->checkEndGame();
        return;
    }
    _timer = pf::make<pf::Timer>(BOMB_INTERVAL_MS, _toPlace);
    _timer->addEventListener(pf::Event::TIMER, this, &MegaHarvest::placeBomb);
    _timer->start();
}

void MegaHarvest::placeBomb()
{
    BubbleMain* session = BubbleMain::getInstance();
    BubbleField* field = session ? session->field() : nullptr;
    // The level may go or finish between two ticks; the rest of the pass is then dropped and no
    // bomb is fired.
    if (!field || field->isGameFinished()) {
        _timer->stop();
        return;
    }
    std::vector<IBubbleCell*> plain;
    for (IBubbleCell* cell : field->getFieldCells()) {
        if (cell->ball() && cell->ball()->isOfPrimeType() && !cell->isFrozen() && !cell->ball()->isCherryBomb()) {
            plain.push_back(cell);
        }
    }
    if (!plain.empty()) {
        const auto at = static_cast<std::size_t>(pf::Random::rules().next() * double(plain.size()));
        IBubbleCell* cell = plain[std::min(at, plain.size() - 1)];
        if (pf::Ref<BaseBall> piece = BaseBall::of(cell->ball())) {
            piece->doTransform(pf::Random::rules().next() < 0.5 ? BallModel::L_BOMB : BallModel::T_BOMB, false);
        }
    }
    // The move is spent even when no plain piece was found, so the pass still runs to its end.
    session->convertMoveToScore();
    if (--_toPlace > 0) {
        return;
    }
    // The explosion waits for a zero timer instead of running inside this tick, and looks the
    // session up again, since it may be gone by then.
    pf::Timer::after(0, pf::weak(this, [](MegaHarvest&) {
                         BubbleMain* current = BubbleMain::getInstance();
                         if (!current || !current->field()) {
                             return;
                         }
                         if (!current->field()->explodeBombsOnField(1)) {
                             current->checkEndGame();
                         }
                     }));
}

} // namespace hd
