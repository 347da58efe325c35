#pragma once

#include "platform/core/Object.h"

#include <string>

namespace hd {

/// The dialog that tells the player the lives are spent, and offers to buy one, to ask friends or to buy the amulet
/// of life; bought there, it opens the remembered level's info (Map::startLevelInfo).
// TODO: the dialog itself comes with the level dialogs. Until then it only remembers what it was asked to show, and
// shows nothing: the map's tap with no life left asks for it and sends nothing.
class NoMoreLivesDialog : public pf::Object {
public:
    static const pf::Ref<NoMoreLivesDialog>& getInstance();

    void show() { ++shown; }
    void hide() {}
    /// Shows the dialog and remembers the level to open once a life was bought.
    void showAndStart(const std::string& levelId);

    bool onScreen = false;
    /// How often it was asked to show, and the level it remembers.
    int shown = 0;
    std::string levelId;

    /// Drops the instance; for tests.
    static void resetForTests();
};

} // namespace hd
