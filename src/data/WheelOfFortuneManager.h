#pragma once

#include "utils/JsonRead.h"

#include <string>
#include <vector>

namespace hd {

/// The wheel of fortune as the server last described it: its eight prizes, the game the wheel plays now with the
/// counts it shows on each sector, the price of a spin and the free spins left.
class WheelOfFortuneManager {
public:
    /// One sector of the wheel: its picture, the text key of its tooltip, the count it shows, the text key of its
    /// name and its kind.
    struct Prize {
        std::string image;
        std::string hint;
        std::string text;
        std::string name;
        std::string type;
    };

    static constexpr int SECTORS = 8;
    static constexpr const char* PROMO_STORE = "wheelOfFortune";
    static constexpr const char* PROMO_FLAG = "_wasShowedPromo";

    static WheelOfFortuneManager& instance();

    /// The wheel is offered above the level that opens it.
    static bool canShow();
    /// Takes what the server sent: each part only when it is set, the free spins also when 0.
    void setData(const Json& data);

    const std::vector<Prize>& getPrizes() const { return _prizes; }
    const std::string& getGameType() const { return _gameType; }
    /// By sector, the count shown on it in the current game.
    const std::vector<int>& getData() const { return _gameData; }
    int getPrice() const { return _price; }
    int getTries() const { return _freeTries; }
    void afterRoll();
    bool canPlay() const { return _freeTries > 0; }
    /// True the first time it is asked on the device.
    bool needPromo();

    void clear();

private:
    static std::vector<Prize> _prizes;
    std::string _gameType;
    std::vector<int> _gameData;
    int _price = 0;
    int _freeTries = 0;
};

} // namespace hd
