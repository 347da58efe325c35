#pragma once

#include "platform/display/Sprite.h"

namespace hd {

/// The root of everything the game draws. Every screen, panel, dialog layer and effect lives in its one game
/// container, so that an effect can shake or zoom the whole scene at once; its scale turns root units into pixels.
/// The child operations below act on the game container; only the container itself sits in the root proper.
///
/// Setting touchable to false stops every touch on the scene; true gives them back.
class Root3d : public pf::Sprite {
public:
    Root3d();
    ~Root3d() override;

    static Root3d& instance();
    static bool exists();

    /// The layer that holds the scene, made on first use.
    const pf::Ref<pf::Sprite>& gameContainer();

    pf::Ref<pf::DisplayObject> addChild(pf::Ref<pf::DisplayObject> child) override;
    /// With the game container itself, puts it into the root proper.
    pf::Ref<pf::DisplayObject> addChildAt(pf::Ref<pf::DisplayObject> child, int index) override;
    pf::Ref<pf::DisplayObject> removeChild(const pf::Ref<pf::DisplayObject>& child, bool dispose = false) override;
    pf::Ref<pf::DisplayObject> removeChildAt(int index, bool dispose = false) override;
    void removeChildren(int begin = 0, int end = -1, bool dispose = false) override;
    int numChildren();
    bool contains(const pf::DisplayObject* object);

    /// Always true; setting it changes nothing.
    bool canTouch() const { return true; }
    void setCanTouch(bool) {}

private:
    pf::Ref<pf::Sprite> _gameContainer;
};

} // namespace hd
