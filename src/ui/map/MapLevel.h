#pragma once

#include "platform/display/Sprite.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace pf {
class Event;
class Image;
class MovieClip;
class TextField;
class Timer;
class Texture;
} // namespace pf

namespace hd {

class Container;
class SocApiUser;

/// The map's button of one level: a plate that it draws itself, and an icon by the level's kind and state, the
/// level's number, up to three stars and a holder for the map's shine, which it puts into the map's shared layers so
/// that all plates, all icons and so on are drawn together. It sends TRIGGERED when an enabled button is tapped.
///
/// The map makes one for every level and keeps it for the run; update() draws it and clean() releases its drawings.
class MapLevel : public pf::Sprite {
public:
    /// The hard levels' ids and the regular level that opens each; only the switched-off hard levels read it.
    static const std::map<std::string, int, std::less<>>& LEVEL_ID();
    /// The scale of every button: 1 until the first one is made, then 0.5.
    static inline double mobileScale = 1;
    static constexpr double BUTTON_SCALE = 0.5;
    static constexpr double DISABLED_ALPHA = 0.6;
    static constexpr double NUMBER_SIZE = 16;
    static constexpr double SHINE_DX = -8;
    static constexpr double SHINE_DY = -130;

    explicit MapLevel(std::string id, bool hardcore = false);

    /// Draws or redraws the button; without instant the stars it did not show before pop in.
    void update(bool instant = false);
    /// Releases every drawing and takes the button out of the map.
    void clean();
    /// Has no effect.
    void blink() {}
    const pf::Ref<pf::TextField>& getTextField() const { return _tf; }
    void updateTextures();

    bool enabled() const { return _enabled; }
    void setEnabled(bool value) { _enabled = value; }
    const std::string& id() const { return _id; }
    int numberLevel() const { return _number; }
    const std::string& typeLevel() const { return _typeLevel; }
    bool hardcore() const { return _hardcore; }
    bool unlocker() const { return _unlocker; }
    bool cleaned() const { return _cleaned; }
    bool updated() const { return _updated; }
    int vantle() const { return _vantle; }

    /// The drawn size: the plate's times mobileScale.
    double drawnWidth() const;
    double drawnHeight() const;

    const pf::Ref<pf::Image>& icon() const { return _icon; }
    const pf::Ref<pf::Sprite>& shine() const { return _shine; }
    const pf::Ref<pf::Sprite>& stars() const { return _stars; }
    const pf::Ref<pf::Image>& plate() const { return _plate; }
    /// The icon's texture name that the rule gives now.
    std::string iconName() const;
    /// The star count that the player's best score gives.
    int starCount() const;

    // Features that nothing starts: the winner's gold plate with its sparkles, and a closed hard level's hint to
    // open, which brings the level that opens it into view and makes this button blink.
    void setLevelGolg();
    void addHintToOpen();
    void afterMapGoToTargelLevel();
    /// A hard level opens once the player reaches the level that LEVEL_ID gives for it; nothing asks.
    void checkOpenLevel();
    bool isOpenLevel() const { return openLevel; }
    /// The tournament winner of this level and the winner's result; a button that wears the gold plate spreads it
    /// over the levels before the map's last one.
    void setWinnerUser(pf::Ref<SocApiUser> user, int score);
    /// The laurels' tip: the player won, the winner's name and score, open with no winner yet, or closed until the
    /// opening level.
    std::string tournamentHint() const;
    /// Would build the winner's laurels; the tournament never came, so it builds none.
    void createLaurels() {}
    /// A burst of the moves-to-score sparks at a random point of the button, in the star layer.
    void showParticles();
    bool winner() const { return _winner; }
    /// A hard level the player may play.
    bool isOpen() const { return openLevel; }
    const pf::Ref<Container>& containerAvatar() const { return _containerAvatar; }
    const pf::Ref<pf::MovieClip>& ownShine() const { return _currentShine; }
    /// The regular level whose reaching opens this hard level; 0 for any other button.
    int openingLevel() const;
    const pf::Ref<pf::Sprite>& containerBlink() const { return _containerBlink; }
    const pf::Ref<pf::Image>& addTexture() const { return _addTexture; }

    void dispose() override;

protected:
    void construct() override;

private:
    void onTouch(pf::Event& event);
    void drawNumber();
    void removeSparkles();
    void removeBlinkOverlay();
    void drawBarricade();
    void removeBarricade();
    void drawOwnShine();
    void removeOwnShine();
    void removeLaurels();
    void drawStars(bool instant);
    pf::Ref<pf::Texture> mapTexture(std::string_view name) const;

    std::string _id;
    std::string _typeLevel;
    int _vantle = 0;
    int _number = 0;
    bool _cleaned = false;
    bool _updated = false;
    bool _unlocker = false;
    bool _hardcore = false;
    bool _winner = false;
    bool openLevel = false;
    bool _enabled = true;
    bool _pressed = false;
    bool _pressHandler = false;
    pf::Ref<pf::Image> _plate;
    pf::Ref<pf::Image> _icon;
    pf::Ref<pf::Sprite> _shine;
    pf::Ref<pf::Sprite> _stars;
    pf::Ref<pf::TextField> _tf;
    pf::Ref<pf::Sprite> _containerBlink;
    pf::Ref<pf::MovieClip> dust;
    pf::Ref<pf::MovieClip> dust2;
    static constexpr double _scaleStar = 27.0 / 46.0;
    /// An unlocker's barricade, in the icon layer.
    pf::Ref<Container> _containerAvatar;
    pf::Ref<Container> _laurelsWimmer;
    pf::Ref<Container> _counterStars;
    /// The first level that a winner turns gold.
    int _minLevelOnLoc = 1;
    pf::Ref<SocApiUser> _winnerUser;
    std::optional<int> _scoreDataUser;
    pf::Ref<pf::MovieClip> _currentShine;
    pf::Ref<pf::Image> _addTexture;
    pf::Ref<pf::Timer> _hintTimer;
    int _maxLevelOnLoc = 0;
};

} // namespace hd
