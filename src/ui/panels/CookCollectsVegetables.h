#pragma once

namespace hd {

/// The cook's closing run over the board of a won level; at its end the level's win goes to the end-of-level chain.
// TODO: the run itself (the cook, the vegetables he gathers) comes with the closing run; until then the win goes on
// at once.
class CookCollectsVegetables {
public:
    static CookCollectsVegetables& getInstance();
    static inline bool onScreen = false;

    void show();
};

} // namespace hd
