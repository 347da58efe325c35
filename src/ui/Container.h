#pragma once

#include "platform/display/Sprite.h"
#include "ui/UIParser.h"

#include <any>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pf {
class Image;
}

namespace hd {

/// What a container is built from: a record of the parser, the name of a record the parser has cached (no reference
/// is taken for it, so the caller holds one), or nothing, when the container parses the layout class it names.
struct LayoutConfig {
    LayoutRecordRef record;
    std::string cachedName;

    LayoutConfig() = default;
    LayoutConfig(LayoutRecordRef parsed) : record(std::move(parsed)) {}
    LayoutConfig(std::string name) : cachedName(std::move(name)) {}
    LayoutConfig(const char* name) : cachedName(name) {}

    bool empty() const { return !record && cachedName.empty(); }
};

/// What getChild raises for a part that the layout lacks.
class MissingChildError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The base of every screen, panel, dialog, button and list item built from a layout. A subclass names its layout
/// class; when made, the container has the layout rasterised, shows its background as an image and builds its named
/// parts, which it keeps by instance name; when released it gives its references to the rasteriser back.
///
/// Its place is always on whole layout units: x and y are cut toward zero, also when a tween moves them.
class Container : public pf::Sprite {
public:
    /// A press on a button or list item is cancelled once the touch has moved this many stage pixels.
    static constexpr int SCROLL_THRESHOLD = 70;

    explicit Container(LayoutConfig config = {});
    ~Container() override;

    /// Gives the layout's references back and drops listeners; the owner takes the container off its parent. A
    /// released container may be built again with parse().
    virtual void destruct();

    /// Shows the strip's region of that name; a name without one leaves the picture as it was.
    void setFrame(const std::string& name);
    const std::string& frame() const { return _frame; }
    /// Whether the strip has a region of that name.
    bool hasFrame(std::string_view name) const;

    /// Whether the parts hold the name, also when its part was taken out.
    bool hasChild(std::string_view name) const;
    /// The part, or MissingChildError "Child "NAME" not found".
    pf::Ref<pf::DisplayObject> getChild(std::string_view name) const;
    template <class T>
    pf::Ref<T> getChild(std::string_view name) const
    {
        auto typed = std::dynamic_pointer_cast<T>(getChild(name));
        if (!typed) {
            throw MissingChildError("Child \"" + std::string(name) + "\" is not of the kind asked for");
        }
        return typed;
    }
    /// The part or null.
    pf::Ref<pf::DisplayObject> child(std::string_view name) const;
    template <class T>
    pf::Ref<T> child(std::string_view name) const
    {
        return std::dynamic_pointer_cast<T>(child(name));
    }

    /// The built parts by instance name.
    PartMap& namedChildren() { return _children; }
    const PartMap& namedChildren() const { return _children; }
    const pf::Ref<pf::Image>& bg() const { return _bg; }
    /// The sprite that holds background and parts.
    pf::DisplayObjectContainer& container() const { return *_container; }
    const LayoutRecordRef& config() const { return _cfg; }
    bool isParsed() const { return _isParsed; }

    /// Containers that live across screen changes answer true.
    virtual bool isStatic() const { return false; }

    void setX(double value) override;
    void setY(double value) override;

    /// Grows the background about its centre by factor in 0.3 s, or sets it back at once.
    static void zoom(Container& target, bool zoomIn = true, double factor = 1.1);

    /// The record a list item or panel shows.
    std::any data;
    /// Whether touches animate the object.
    bool animated = false;
    /// A tip text that screens keep on their parts.
    std::string hint;
    /// A list item whose pivot sits at its centre.
    bool pivotIsInCenter = false;

    /// For the log: the class and the layout.
    virtual std::string toString() const;

protected:
    /// A container that builds itself in its own way and parses nothing when made.
    struct Unbuilt {};
    explicit Container(Unbuilt);

    void construct() override;

    /// Builds background and parts; subclasses call it again to rebuild.
    virtual void parse(LayoutConfig config = {});
    /// The sprite that receives background and parts; the container itself by default.
    virtual pf::Ref<pf::DisplayObjectContainer> parseContainer();
    /// The layout class parsed when the container is built without a configuration; subclasses name theirs.
    virtual std::string_view parseUIClass() const { return {}; }

    LayoutRecordRef _cfg;
    pf::Ref<pf::Image> _bg;
    PartMap _children;
    pf::Ref<pf::DisplayObjectContainer> _containerRef;
    pf::DisplayObjectContainer* _container = this;
    std::string _frame;
    bool _isParsed = false;

private:
    LayoutConfig _initial;
    bool _buildsWhenMade = true;
};

} // namespace hd
