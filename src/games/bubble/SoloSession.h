#pragma once

#include "games/bubble/IBoardSession.h"

#include <vector>

namespace hd {

class BubbleField;

/// The session of a board that plays on its own (the tests, the gallery, the autoplay): its end test goes straight
/// on to the after-move chain, an end code stops the board and is kept, a used booster is simply dropped.
class SoloSession : public IBoardSession {
public:
    explicit SoloSession(BubbleField& field);

    pf::Ref<pf::EventDispatcher> sessionDispatcher() const override { return _dispatcher; }
    void checkEndGame(int code = 0) override;
    void endGame(int code) override;
    bool isCherryBoomTime() const override { return _cherryBoomTime; }
    void setCherryBoomTime(bool value) override { _cherryBoomTime = value; }
    bool isStopped() const override { return false; }
    void useBoosterComplete() override;
    void addButterfly(const BubbleCombination&) override { ++butterflies; }
    void showRetryDialog() override { ++retryDialogs; }
    /// The board's right edge on the screen.
    double backdropWidth() const override;

    /// The end codes given, in order.
    std::vector<int> endCodes;
    int butterflies = 0;
    int retryDialogs = 0;

private:
    BubbleField& _field;
    pf::Ref<pf::EventDispatcher> _dispatcher;
    bool _cherryBoomTime = false;
};

} // namespace hd
