/*
 * Sends child operations on the display root to one inner container, which gameContainer() makes
 * when first needed. The constructor registers the root in current(), where instance() and
 * exists() find it.
 */
#include "modules/Root3d.h"

#include <stdexcept>

namespace hd {

namespace {

constexpr const char* GAME_CONTAINER_NAME = "gameContainer";

// A plain pointer that owns nothing; the root's lifetime is decided elsewhere.
Root3d*& current()
{
    static Root3d* root = nullptr;
    return root;
}

} // namespace

Root3d::Root3d()
{
    setName("Root3d");
    current() = this;
}

Root3d::~Root3d()
{
    // An older root destroyed after a newer one was made must not clear the newer one's
    // registration.
    if (current() == this) {
        current() = nullptr;
    }
}

Root3d& Root3d::instance()
{
    if (current() == nullptr) {
        throw std::logic_error("the display root is not made yet");
    }
    return *current();
}

bool Root3d::exists()
{
    return current() != nullptr;
}

const pf::Ref<pf::Sprite>& Root3d::gameContainer()
{
    if (!_gameContainer) {
        _gameContainer = pf::make<pf::Sprite>();
        _gameContainer->setName(GAME_CONTAINER_NAME);
        // The base call is needed because the override would add the container to itself. The
        // field is already set, so a nested gameContainer() call returns it instead of making
        // another.
        pf::Sprite::addChild(_gameContainer);
    }
    return _gameContainer;
}

pf::Ref<pf::DisplayObject> Root3d::addChild(pf::Ref<pf::DisplayObject> child)
{
    return gameContainer()->addChild(std::move(child));
}

pf::Ref<pf::DisplayObject> Root3d::addChildAt(pf::Ref<pf::DisplayObject> child, int index)
{
    if (child == gameContainer()) {
        return pf::Sprite::addChildAt(std::move(child), index);
    }
    return gameContainer()->addChildAt(std::move(child), index);
}

pf::Ref<pf::DisplayObject> Root3d::removeChild(const pf::Ref<pf::DisplayObject>& child, bool dispose)
{
    return gameContainer()->removeChild(child, dispose);
}

pf::Ref<pf::DisplayObject> Root3d::removeChildAt(int index, bool dispose)
{
    return gameContainer()->removeChildAt(index, dispose);
}

void Root3d::removeChildren(int begin, int end, bool dispose)
{
    gameContainer()->removeChildren(begin, end, dispose);
}

int Root3d::numChildren()
{
    // Counts the scene's objects, not the root's own child.
    return gameContainer()->numChildren();
}

bool Root3d::contains(const pf::DisplayObject* object)
{
    return gameContainer()->contains(object);
}

} // namespace hd
