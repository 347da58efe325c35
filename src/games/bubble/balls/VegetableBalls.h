#pragma once

#include "games/bubble/balls/BallModel.h"

namespace hd {

// The six vegetable classes and the caterpillar differ only in a colour and a base score, which no rule reads: a
// piece's type and subtype alone decide its picture and its behaviour.

class BlueBall : public BallModel {
public:
    BlueBall() : BallModel(0x0000FF) { score = 10; }
};

class GreenBall : public BallModel {
public:
    GreenBall() : BallModel(0x00FF00) { score = 10; }
};

class OrangeBall : public BallModel {
public:
    OrangeBall() : BallModel(0xFCD116) { score = 10; }
};

class RedBall : public BallModel {
public:
    RedBall() : BallModel(0xFF0000) { score = 5; }
};

class VioletBall : public BallModel {
public:
    VioletBall() : BallModel(0xFFFFFF) { score = 10; }
};

class YellowBall : public BallModel {
public:
    YellowBall() : BallModel(0x575757) { score = 10; }
};

/// The caterpillar that grows into a butterfly when matched.
class ButterflyBall : public BallModel {
public:
    ButterflyBall() : BallModel(TRANFORM_BUTTERFLY_1_COLOR) { score = 10; }
};

} // namespace hd
