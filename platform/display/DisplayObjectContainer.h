#pragma once

#include "platform/display/DisplayObject.h"

#include <functional>
#include <vector>

namespace pf {

/// A display object that holds others and draws them in order, the last on top. It owns its children. The child
/// operations are virtual so that a root can hand its children to a container of its own.
///
/// Children may be added and removed while events are sent and while a child runs its own frame listener: the
/// container keeps no iterator across a listener call, and an object stays alive until the call that drops it ends.
class DisplayObjectContainer : public DisplayObject {
public:
    ~DisplayObjectContainer() override;

    /// Adds on top; a child of another parent leaves it first. Returns the child.
    virtual Ref<DisplayObject> addChild(Ref<DisplayObject> child);
    /// Adds at an index from 0 to numChildren(); a child already here moves to that index.
    virtual Ref<DisplayObject> addChildAt(Ref<DisplayObject> child, int index);
    /// Removes a child of this container (others are ignored) and returns it.
    virtual Ref<DisplayObject> removeChild(const Ref<DisplayObject>& child, bool dispose = false);
    virtual Ref<DisplayObject> removeChildAt(int index, bool dispose = false);
    /// Removes the children from begin to end, inclusive; end -1 means the last.
    virtual void removeChildren(int begin = 0, int end = -1, bool dispose = false);

    /// Null outside 0..numChildren()-1; a negative index counts from the end.
    Ref<DisplayObject> getChildAt(int index) const;
    Ref<DisplayObject> getChildByName(std::string_view name) const;
    /// -1 when the object is no child of this container.
    int getChildIndex(const DisplayObject* child) const;
    void setChildIndex(const Ref<DisplayObject>& child, int index);
    void swapChildren(const Ref<DisplayObject>& a, const Ref<DisplayObject>& b);
    void swapChildrenAt(int a, int b);
    /// True for the container itself and every object below it.
    bool contains(const DisplayObject* object) const;
    int numChildren() const { return static_cast<int>(_children.size()); }
    const std::vector<Ref<DisplayObject>>& children() const { return _children; }
    /// Reorders the children by a stable sort.
    void sortChildren(const std::function<bool(const DisplayObject&, const DisplayObject&)>& less);

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    Ref<DisplayObject> hitTest(Point local) override;
    void render(Renderer& renderer) override;
    /// Disposes the children too; they stay in the container.
    void dispose() override;

protected:
    /// Draws one child with its own matrix, alpha, blend mode, filter and mask.
    static void renderChild(Renderer& renderer, DisplayObject& child);

private:
    void sendAdded(DisplayObject& child);
    void sendRemoved(DisplayObject& child);

    std::vector<Ref<DisplayObject>> _children;
};

} // namespace pf
