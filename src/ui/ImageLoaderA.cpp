/*
 * Shows a picture from an address in a display holder, with a box and spinner standing in until it
 * arrives. loadAva drives it: a stub address or a cached texture is shown at once, while other
 * addresses pass a network check and then wait in the shared queue. A picture that comes is cut to
 * an opaque square, made into a texture, cached under its address and handed to showIn, which
 * fades it in and then empties the holder around it. The queue and the cache are function-level
 * statics, so they are shared by all callers and outlive the holders, which pending loads refer to
 * weakly.
 */
#include "ui/ImageLoaderA.h"

#include "modules/Root3dAsset.h"
#include "net/mobile/NetworkChecker.h"
#include "ui/MobileAvaLoader.h"
#include "ui/ToolkitHooks.h"
#include "ui/UIParser.h"
#include "utils/Log.h"

#include "platform/display/Image.h"
#include "platform/display/Juggler.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "platform/display/Tween.h"

#include <algorithm>
#include <cstring>
#include <numbers>

namespace hd {

namespace {

// Part of the box's width that the spinner takes: in a box 90 wide it is 30 wide and 30 high.
constexpr double SPINNER_SHARE = 1.0 / 3;

// A set hook answers in place of the NetworkChecker singleton; loadAva goes through here, so it
// need not know which one replied.
void checkNetwork(std::function<void(bool)> answer)
{
    if (ToolkitHooks::checkNetwork) {
        ToolkitHooks::checkNetwork(std::move(answer));
    } else {
        NetworkChecker::getInstance().checkNetwork(std::move(answer));
    }
}

pf::Ref<pf::Texture> textureOf(const pf::Bitmap& square)
{
    return pf::Texture::fromBitmap(square);
}

/// The grey box with the turning spinner, of the size of the holder's first child.
pf::Ref<pf::Sprite> placeholderFor(pf::DisplayObjectContainer& holder)
{
    // A holder without children gives a zero rectangle; the quad then has no size and the width
    // test below leaves the spinner out.
    pf::Rectangle box = holder.numChildren() > 0 ? holder.getChildAt(0)->bounds() : pf::Rectangle{};
    auto placeholder = pf::make<pf::Sprite>();
    placeholder->addChild(pf::make<pf::Quad>(box.width, box.height, ImageLoaderA::PLACEHOLDER_COLOUR));
    placeholder->setPosition(box.x, box.y);
    pf::Ref<pf::TextureAtlas> icons = Root3dAsset::getAtlas(Root3dAsset::ATLAS_ICONS);
    pf::Ref<pf::Texture> turner = icons ? icons->getTexture(ImageLoaderA::SPINNER_TEXTURE) : nullptr;
    if (turner && box.width > 0) {
        auto spinner = pf::make<pf::Image>(turner);
        const double side = box.width * SPINNER_SHARE;
        // The pivot is taken before the size is set, while width and height still are those of the
        // unscaled texture.
        spinner->setPivotX(spinner->width() / 2);
        spinner->setPivotY(spinner->height() / 2);
        spinner->setWidth(side);
        spinner->setHeight(side);
        spinner->setPosition(box.width / 2, box.height / 2);
        placeholder->addChild(spinner);
        // 18 turns in 10 seconds is 1.8 turns a second. The total is a whole number of turns, so
        // each repeat starts at the angle where the last one ended.
        pf::Ref<pf::Tween> turn = pf::Juggler::main().tween(
            spinner, ImageLoaderA::SPINNER_SECONDS, {{"rotation", ImageLoaderA::SPINNER_TURNS * 2 * std::numbers::pi}});
        turn->setRepeatCount(0);
        // The endless turn holds the spinner; it ends once the spinner leaves the screen with its holder.
        spinner->addEventListener(pf::Event::REMOVED_FROM_STAGE, spinner.get(),
                                  [](pf::Image& self) { pf::Juggler::main().removeTweens(&self); });
    }
    return placeholder;
}

// Walks the whole tree under the object, because the tween belongs to the spinner inside the
// placeholder and not to the placeholder itself.
void stopSpinners(pf::DisplayObject& object)
{
    pf::Juggler::main().removeTweens(&object);
    if (auto* container = dynamic_cast<pf::DisplayObjectContainer*>(&object)) {
        for (const pf::Ref<pf::DisplayObject>& child : container->children()) {
            stopSpinners(*child);
        }
    }
}

/// Fits the picture into the holder and fades it in; the placeholder then goes.
void showIn(const pf::Ref<pf::Texture>& texture, const pf::Ref<pf::DisplayObjectContainer>& holder)
{
    if (!holder || !texture || texture->width() <= 0 || texture->height() <= 0) {
        return;
    }
    auto picture = pf::make<pf::Image>(texture);
    picture->setSmoothing(pf::TextureSmoothing::Bilinear);
    // Read before fitIn runs, so that it tells whether something, such as the placeholder, was
    // there ahead of the picture.
    const bool hadOthers = holder->numChildren() > 0;
    UIParser::fitIn(picture, *holder);
    picture->setAlpha(0);
    pf::Juggler::main().tween(picture, ImageLoaderA::FADE_IN_TIME, {{"alpha", 1}}, pf::Transitions::LINEAR, 0,
                              pf::weak(holder, [picture, hadOthers](pf::DisplayObjectContainer& box) {
                                  if (!hadOthers) {
                                      return;
                                  }
                                  // The holder may have been emptied or refilled during the fade;
                                  // its present children are then left alone.
                                  if (!box.contains(picture.get())) {
                                      Log::i("not container from avatar");
                                      return;
                                  }
                                  for (const pf::Ref<pf::DisplayObject>& child : box.children()) {
                                      if (child != picture) {
                                          stopSpinners(*child);
                                      }
                                  }
                                  // The picture is taken out first so that clearing the holder
                                  // does not remove it too; afterwards it is the holder's one
                                  // child.
                                  box.removeChild(picture);
                                  box.removeChildren(0, -1, true);
                                  box.addChild(picture);
                              }));
}

} // namespace

// Built on the first call with its retry delay and failure log; later calls return the same queue.
ImageLoader::Queue& ImageLoaderA::queue()
{
    static ImageLoader::Queue loads = [] {
        ImageLoader::Queue made(RETRY_MS, false);
        made.onCallbackFailure = [](const std::string& url) { Log::add("ошибка загрузки - " + url); };
        return made;
    }();
    return loads;
}

// The map holds strong references, so a texture outlives the holders that showed it.
std::map<std::string, pf::Ref<pf::Texture>, std::less<>>& ImageLoaderA::avaCache()
{
    static std::map<std::string, pf::Ref<pf::Texture>, std::less<>> cache;
    return cache;
}

// An empty address is dropped without a word, and its callback is not called.
void ImageLoaderA::addLoading(const std::string& url, ImageLoader::Callback callback)
{
    if (url.empty()) {
        return;
    }
    queue().add(pf::make<ImageLoader>(url, std::move(callback)));
}

// The shorter side sets the square and the surplus is split between both ends. A picture of 100 by
// 60 gives side 60, left 20 and top 0, so each row copies 240 bytes from byte 80 on. With an odd
// surplus the extra column or row is lost at the right or bottom.
pf::Bitmap ImageLoaderA::cropSquare(const pf::Bitmap& picture)
{
    const int side = std::min(picture.width(), picture.height());
    pf::Bitmap square(side, side);
    if (side <= 0) {
        return square;
    }
    const int left = (picture.width() - side) / 2;
    const int top = (picture.height() - side) / 2;
    for (int y = 0; y < side; ++y) {
        std::memcpy(square.row(y), picture.row(y + top) + static_cast<std::size_t>(left) * 4,
                    static_cast<std::size_t>(side) * 4);
        // Premultiplied colour on a black ground: the colour stays and the pixel turns opaque.
        for (int x = 0; x < side; ++x) {
            square.row(y)[x * 4 + 3] = 0xff;
        }
    }
    return square;
}

void ImageLoaderA::loadAva(const std::string& url, Done onDone, const pf::Ref<pf::DisplayObjectContainer>& holder)
{
    Log::add("ImageLoaderA:: url:: " + url);
    if (ImageLoader::isStub(url)) {
        pf::Ref<pf::Texture> builtIn = textureOf(MobileAvaLoader::defaultAvatarFriend());
        showIn(builtIn, holder);
        if (onDone) {
            onDone(builtIn);
        }
        return;
    }
    // Added ahead of the cache lookup too, so a cached picture fades in over the box and showIn
    // then clears it away.
    if (holder) {
        holder->addChild(placeholderFor(*holder));
    }
    if (auto cached = avaCache().find(url); cached != avaCache().end()) {
        showIn(cached->second, holder);
        if (onDone) {
            onDone(cached->second);
        }
        return;
    }
    // The load may end after the holder is gone; the texture is then still cached, and showIn
    // returns on the null holder.
    pf::WeakRef<pf::DisplayObjectContainer> weakHolder = holder;
    checkNetwork([url, onDone, weakHolder](bool online) {
        if (online) {
            addLoading(url, [weakHolder](const pf::Bitmap& picture, const std::string& address) {
                pf::Bitmap square = cropSquare(picture);
                if (square.empty()) {
                    return;
                }
                pf::Ref<pf::Texture> texture = textureOf(square);
                // The texture keeps its restore action, so a strong reference inside that action
                // would keep the texture alive for ever.
                std::weak_ptr<pf::Texture> weakTexture = texture;
                texture->setRestoreAction(
                    [address, weakTexture](pf::Texture&) {
                        addLoading(address, [weakTexture](const pf::Bitmap& again, const std::string&) {
                            if (pf::Ref<pf::Texture> target = weakTexture.lock()) {
                                target->uploadBitmap(cropSquare(again));
                            }
                        });
                    },
                    true);
                avaCache()[address] = texture;
                showIn(texture, weakHolder.lock());
            });
        }
        // Reached online and offline alike, without waiting for the queued picture; null here does
        // not mean that the load failed.
        if (onDone) {
            onDone(nullptr);
        }
    });
}

void ImageLoaderA::resetForTests()
{
    queue().clear();
    avaCache().clear();
}

} // namespace hd
