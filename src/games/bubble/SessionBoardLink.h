#pragma once

#include "games/bubble/IBoardSession.h"

namespace hd {

class BubbleMain;

/// The level session as the board sees it: the board's questions go to the session, its panels and its dialogs.
/// The session makes one for its board and hands it over with BubbleField::setSession().
class SessionBoardLink final : public IBoardSession {
public:
    explicit SessionBoardLink(BubbleMain& session) : _session(session) {}

    pf::Ref<pf::EventDispatcher> sessionDispatcher() const override;
    void checkEndGame(int code = 0) override;
    void endGame(int code) override;
    bool isCherryBoomTime() const override;
    void setCherryBoomTime(bool value) override;
    bool isStopped() const override;
    void useBoosterComplete() override;
    void addButterfly(const BubbleCombination& combination) override;
    void showRetryDialog() override;
    double backdropWidth() const override;
    bool tutorialOnScreen() const override;
    bool tutorialHighlights(const BaseBall* piece) const override;
    void hideTutorial() override;

    /// The board's entry points into the boosters' animations, the boss's counter-moves and the cherry blast.
    static void installBoardMechanics();

private:
    BubbleMain& _session;
};

} // namespace hd
