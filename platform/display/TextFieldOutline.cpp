#include "platform/display/TextField.h"

#include "platform/core/Workers.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Image.h"
#include "platform/display/Texture.h"

#include <utility>
#include <vector>

namespace pf {

/// An outline text's picture, drawn from a copy of what the field held when it was handed over.
struct TextField::Ahead {
    std::string text;
    TextStyle look;
    double width = 0;
    double height = 0;
    bool wide = false;
    bool tall = false;
    double scale = 1;
    std::shared_ptr<Workers::Job> job;
    // Made by the job.
    double autoWidth = 0;
    double autoHeight = 0;
    RasterizedText drawn;

    /// What the field holds now, drawn at scale.
    static std::shared_ptr<Ahead> of(const TextField& field, double scale)
    {
        auto ahead = std::make_shared<Ahead>();
        ahead->text = field._text;
        ahead->look = field.style();
        ahead->width = field._width;
        ahead->height = field._height;
        ahead->wide = field.growsWide();
        ahead->tall = field.growsTall();
        ahead->scale = scale;
        return ahead;
    }

    bool drawsAs(const Ahead& other) const
    {
        return text == other.text && look == other.look && width == other.width && height == other.height &&
               wide == other.wide && tall == other.tall && scale == other.scale;
    }

    /// The box grown to the text where the field grows, and the text drawn into it.
    void draw()
    {
        autoWidth = width;
        autoHeight = height;
        if (wide || tall) {
            Rectangle measured = measureText(text, look, wide ? 0 : width);
            if (wide) {
                autoWidth = std::max(width, measured.right());
            }
            if (tall) {
                autoHeight = std::max(height, measured.bottom());
            }
        }
        drawn = rasterizeText(text, look, autoWidth, autoHeight, scale);
    }
};

namespace {

void collectChanged(DisplayObject& object, std::vector<TextField*>& found)
{
    if (!object.visible()) {
        return;
    }
    if (auto* text = dynamic_cast<TextField*>(&object)) {
        found.push_back(text);
    } else if (auto* container = dynamic_cast<DisplayObjectContainer*>(&object)) {
        for (const auto& child : container->children()) {
            collectChanged(*child, found);
        }
    }
}

} // namespace

void TextField::drawAhead(DisplayObject& root, double scale)
{
    std::vector<TextField*> fields;
    collectChanged(root, fields);
    std::vector<TextField*> changed;
    for (TextField* field : fields) {
        const bool stale = !field->_valid || (field->_picture != nullptr && field->_builtScale != scale);
        if (stale && !field->_ahead && !getBitmapFont(field->_fontName)) {
            changed.push_back(field);
        }
    }
    // One text is drawn where it is needed: handing it over would gain nothing.
    if (changed.size() < 2) {
        return;
    }
    for (TextField* field : changed) {
        std::shared_ptr<Ahead> ahead = Ahead::of(*field, scale);
        ahead->job = Workers::submit([ahead] { ahead->draw(); });
        field->_ahead = std::move(ahead);
    }
}

void TextField::rebuildOutline(double scale) const
{
    if (_picture && _picture->texture()) {
        _picture->texture()->dispose();
    }
    _picture.reset();
    std::shared_ptr<Ahead> wanted = Ahead::of(*this, scale);
    std::shared_ptr<Ahead> ahead = std::exchange(_ahead, nullptr);
    if (ahead && ahead->drawsAs(*wanted)) {
        ahead->job->wait();
    } else {
        // A field changed since it was handed over draws what it holds now.
        if (ahead) {
            ahead->job->cancel();
        }
        ahead = wanted;
        ahead->draw();
    }
    const TextStyle& look = ahead->look;
    _autoWidth = ahead->autoWidth;
    _autoHeight = ahead->autoHeight;
    double width = _autoWidth;
    double height = _autoHeight;
    RasterizedText drawn = std::move(ahead->drawn);
    _textBounds = drawn.textBounds;
    if (drawn.bitmap.empty()) {
        return;
    }
    Ref<Texture> texture = Texture::fromBitmap(drawn.bitmap, drawn.scale);
    // After a lost context the same text is drawn again from what it was made of.
    texture->setRestoreAction([text = _text, look, width, height, scale](Texture& target) {
        target.uploadBitmap(rasterizeText(text, look, width, height, scale).bitmap);
    });
    _picture = make<Image>(texture);
    _picture->setPosition(drawn.origin.x, drawn.origin.y);
}

} // namespace pf
