/*
 * Builds a display container from a layout record and takes it apart again. construct() calls
 * parse(), which picks the record, creates the background image and the named children, and marks
 * the container as parsed; destruct() undoes this once. Child lookups read the map that parse()
 * fills, and frame changes swap the background's texture from the layout's atlas. Before parse()
 * has run, lookups find nothing and frame changes are only remembered.
 */
#include "ui/Container.h"

#include "utils/Log.h"

#include "platform/display/Image.h"
#include "platform/display/Juggler.h"
#include "platform/display/TextureAtlas.h"
#include "platform/display/Transitions.h"

#include <cmath>
#include <exception>

namespace hd {

namespace {

/// The error for a part that the layout lacks; the part's name goes where NAME stands.
constexpr std::string_view MISSING_CHILD = "Child \"NAME\" not found";
// Must occur in MISSING_CHILD: getChild() replaces it at the position find() returns, and
// replace() throws if that is npos.
constexpr std::string_view NAME_SLOT = "NAME";

constexpr double ZOOM_TIME = 0.3;

} // namespace

Container::Container(LayoutConfig config) : _initial(std::move(config)) {}

// Makes construct() skip parsing, so the container stays empty until parse() is called.
Container::Container(Unbuilt) : _buildsWhenMade(false) {}

Container::~Container() = default;

void Container::construct()
{
    pf::Sprite::construct();
    if (_buildsWhenMade) {
        parse(std::move(_initial));
    }
    // Drops the stored layout in both cases, so the container does not hold on to a record it no
    // longer needs.
    _initial = {};
}

pf::Ref<pf::DisplayObjectContainer> Container::parseContainer()
{
    return self<pf::DisplayObjectContainer>();
}

void Container::parse(LayoutConfig config)
{
    const UIParser::Building building;
    // A record given directly wins over a cached name, and only without both is the class parsed.
    // An unknown cached name leaves no layout, which gives an empty container rather than an
    // error.
    if (config.record) {
        _cfg = config.record;
    } else if (!config.cachedName.empty()) {
        auto found = UIParser::objects().find(config.cachedName);
        _cfg = found != UIParser::objects().end() ? found->second : nullptr;
    } else {
        _cfg = UIParser::parse(parseUIClass());
    }
    pf::Ref<pf::DisplayObjectContainer> target = parseContainer();
    // The container itself is not held by itself.
    _containerRef = target.get() == this ? nullptr : target;
    _container = target.get();
    _children.clear();
    _bg = nullptr;
    if (!_cfg) {
        // Marked as parsed even without a layout, because destruct() does nothing otherwise.
        _isParsed = true;
        return;
    }
    if (_cfg->texture) {
        _bg = pf::make<pf::Image>(_cfg->texture);
        if (!_cfg->labels.empty()) {
            setFrame(_cfg->labels.front());
        }
        _container->addChild(_bg);
        _bg->setPosition(_cfg->position.x, _cfg->position.y);
    }
    if (!_cfg->children.empty()) {
        _children = UIParser::constructChildren(*_container, _cfg->children);
    }
    _isParsed = true;
}

void Container::destruct()
{
    if (!_isParsed) {
        return;
    }
    // Cleared before the work starts, so a second or nested call returns at once.
    _isParsed = false;
    Log::i("destruct start", toString());
    try {
        if (_containerRef) {
            _containerRef->removeChildren(0, -1, true);
        }
        removeChildren(0, -1, true);
        if (_cfg) {
            UIParser::destructChildren(_cfg->children);
            UIParser::del(_cfg->cls);
        }
    } catch (const std::exception& error) {
        // An exception is logged and goes no further, so dispose() below still runs.
        Log::add("error delete" + toString(), error.what());
    }
    dispose();
    Log::add("destruct end" + toString());
}

void Container::setFrame(const std::string& name)
{
    // The name is kept even if it cannot be shown. Without a background or atlas nothing else
    // happens, and an unknown name leaves the current picture.
    _frame = name;
    if (!_bg || !_cfg || !_cfg->atlas) {
        return;
    }
    if (pf::Ref<pf::Texture> region = _cfg->atlas->getTexture(name)) {
        _bg->setTexture(region);
        _bg->readjustSize();
    }
}

bool Container::hasFrame(std::string_view name) const
{
    return _cfg && _cfg->atlas && _cfg->atlas->getTexture(name);
}

bool Container::hasChild(std::string_view name) const
{
    return _children.find(name) != _children.end();
}

// For parts that must exist: throws where child() returns null. A missing "ok" gives the message:
// Child "ok" not found.
pf::Ref<pf::DisplayObject> Container::getChild(std::string_view name) const
{
    pf::Ref<pf::DisplayObject> found = child(name);
    if (!found) {
        std::string message(MISSING_CHILD);
        message.replace(message.find(NAME_SLOT), NAME_SLOT.size(), name);
        throw MissingChildError(message);
    }
    return found;
}

pf::Ref<pf::DisplayObject> Container::child(std::string_view name) const
{
    auto found = _children.find(name);
    return found == _children.end() ? nullptr : found->second;
}

void Container::setX(double value)
{
    // Cuts towards zero to keep whole coordinates: 3.7 becomes 3 and -3.7 becomes -3.
    pf::Sprite::setX(std::trunc(value));
}

void Container::setY(double value)
{
    pf::Sprite::setY(std::trunc(value));
}

void Container::zoom(Container& target, bool zoomIn, double factor)
{
    const pf::Ref<pf::Image>& picture = target._bg;
    if (!picture) {
        return;
    }
    pf::Juggler& juggler = pf::Juggler::main();
    if (!zoomIn) {
        picture->setScale(1);
        picture->setPosition(0, 0);
        return;
    }
    // Ends earlier tweens of this picture, which would otherwise compete for the same properties.
    juggler.removeTweens(picture.get());
    // The texture's size does not change with the picture's scale, so zooming again starts from
    // the same numbers.
    double w = picture->texture() ? picture->texture()->width() : picture->width();
    double h = picture->texture() ? picture->texture()->height() : picture->height();
    // Moving back by half the growth keeps the centre in place: a width of 200 at factor 1.5 grows
    // by 100, so x goes to -50. This assumes a resting position of 0, 0.
    juggler.tween(picture, ZOOM_TIME,
                  {{"scaleX", factor}, {"scaleY", factor}, {"x", -w / 2 * (factor - 1)}, {"y", -h / 2 * (factor - 1)}},
                  pf::Transitions::EASE_OUT);
}

std::string Container::toString() const
{
    return "[Container " + (_cfg ? _cfg->cls : std::string("-")) + "]";
}

} // namespace hd
