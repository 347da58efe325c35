#pragma once

#include "platform/display/Sprite.h"

namespace hd {

/// The scrolling map of locations and levels.
// TODO: the map itself (locations, level buttons, avatars, clouds, scrolling) comes with the map screen; this is the
// least that the screen switcher, the controller and the debug keys call on it.
class Map : public pf::Sprite {
public:
    /// A level's info is being opened.
    static inline bool IS_LEVEL_INFO_SHOWN = false;

    static const pf::Ref<Map>& getInstance();
    static bool exists();

    bool isInited() const { return _inited; }
    void init() { _inited = true; }
    void onResize(bool) {}
    void redrawTextures() {}
    void startFromMenu() {}
    void unloadData() {}
    void freezeMap() { setTouchable(false); }
    void unfreezeMap() { setTouchable(true); }
    void updateMap(bool = false) {}
    void mapOpen(bool = false) {}
    void setNewStatusLevels(bool = false) {}
    void updateMapElements() {}
    void onFriendsLoaded() {}
    void loadMe(bool) {}
    /// Scrolls to a point of the map, at once when immediately.
    void mapGo(int, int, bool) {}
    void updateMapBounds() {}

    bool cloudsVisible() const { return _cloudsVisible; }
    void setCloudsVisible(bool visible) { _cloudsVisible = visible; }

    /// Drops the instance; for tests.
    static void resetForTests();

private:
    bool _inited = false;
    bool _cloudsVisible = true;
};

} // namespace hd
