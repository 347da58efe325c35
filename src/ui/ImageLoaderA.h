#pragma once

#include "net/ImageLoader.h"

#include <functional>
#include <map>
#include <string>

namespace pf {
class DisplayObjectContainer;
class Texture;
} // namespace pf

namespace hd {

/// Puts a friend's picture into a holder of a layout: a grey box with a turning spinner first, then, once the
/// connection is checked and the picture has come, the picture cut to a centred square, faded in over the box. Each
/// address is fetched once a run: its square texture is kept and serves every later holder, and it is fetched again
/// after the display context was lost. Without a connection the spinner stays. Loads wait in a queue of their own,
/// one at a time, and a failed one is tried again after RETRY_MS, a few times at most.
class ImageLoaderA {
public:
    static constexpr double RETRY_MS = 1000;
    static constexpr std::uint32_t PLACEHOLDER_COLOUR = 0x787173;
    static constexpr double FADE_IN_TIME = 0.2;
    static constexpr double SPINNER_SECONDS = 10;
    static constexpr double SPINNER_TURNS = 18;
    static constexpr std::string_view SPINNER_TEXTURE = "loaderIcon";

    using Done = std::function<void(const pf::Ref<pf::Texture>& picture)>;

    /// Shows the picture of url in the holder; onDone gets the picture when it is known at once, else null once the
    /// connection is checked.
    static void loadAva(const std::string& url, Done onDone, const pf::Ref<pf::DisplayObjectContainer>& holder);
    /// Queues a load of url.
    static void addLoading(const std::string& url, ImageLoader::Callback callback);

    static ImageLoader::Queue& queue();
    /// Address -> the square texture of its picture.
    static std::map<std::string, pf::Ref<pf::Texture>, std::less<>>& avaCache();

    /// The picture cut to a centred square on an opaque ground.
    static pf::Bitmap cropSquare(const pf::Bitmap& picture);

    /// Forgets the queue and the textures; for tests.
    static void resetForTests();
};

} // namespace hd
