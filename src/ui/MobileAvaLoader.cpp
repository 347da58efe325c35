/*
 * Picks the player's picture from three sources, each falling back on the next: the profile's
 * photo, the copy kept on the device and a built-in drawing. loadAva makes the choice after a
 * network check and hands the callback on. The stored and built-in pictures are delivered within
 * the call, while the network photo comes later through _imgLoader, the one loader shared by all
 * calls.
 */
#include "ui/MobileAvaLoader.h"

#include "Res.h"
#include "net/ImageLoader.h"
#include "net/IpManager.h"
#include "net/PhotoSO.h"
#include "net/mobile/MobileNetworkingManager.h"
#include "net/mobile/NetworkChecker.h"
#include "net/mobile/SignType.h"
#include "net/socialapi/SocApiUser.h"
#include "net/socialapi/ZelSocApi.h"
#include "ui/UIParser.h"
#include "utils/Log.h"

#include "platform/vector/SvgDocument.h"
#include "platform/vector/VectorSymbol.h"

namespace hd {

namespace {

pf::Bitmap drawn(std::string_view layout)
{
    AssetClass found = Res::get(layout);
    auto symbol = std::make_shared<pf::VectorSymbol>(found.document, found.document->findClass(found.name));
    return UIParser::restoreBitmap(symbol, true);
}

} // namespace

const pf::Bitmap& MobileAvaLoader::defaultAvatar()
{
    // Drawn on the first call only, so the returned reference stays valid for later callers.
    static const pf::Bitmap picture = drawn(DEFAULT_AVATAR);
    return picture;
}

const pf::Bitmap& MobileAvaLoader::defaultAvatarFriend()
{
    static const pf::Bitmap picture = drawn(DEFAULT_AVATAR_FRIEND);
    return picture;
}

void MobileAvaLoader::loadAva(Callback callback)
{
    NetworkChecker::getInstance().checkNetwork(
        [callback = std::move(callback)](bool online) {
            // Tested before the connection: below SignType::UID the built-in picture is used even
            // when online.
            if (MobileNetworkingManager::currLocSaveSign < SignType::UID) {
                loadFromEmbeded(callback);
            } else if (online) {
                loadFromNet(callback);
            } else {
                loadFromSO(callback);
            }
        },
        false);
}

void MobileAvaLoader::loadFromSO(const Callback& callback)
{
    std::optional<pf::Bitmap> copy = PhotoSO::getPhoto();
    if (!copy) {
        loadFromEmbeded(callback);
        return;
    }
    Log::add("MobileAvaLoader:: load photo from shared object");
    callback(*copy);
}

void MobileAvaLoader::loadFromNet(Callback callback)
{
    const pf::Ref<SocApiUser>& profile = ZelSocApi::socApiUser();
    const std::string address = profile ? profile->photo() : std::string();
    if (address.empty()) {
        loadFromSO(callback);
        return;
    }
    // Done before the stub test, so a stub address also cancels a load still under way.
    if (_imgLoader) {
        _imgLoader->dispose();
        _imgLoader.reset();
    }
    if (ImageLoader::isStub(address)) {
        loadFromEmbeded(callback);
        return;
    }
    Log::add("MobileAvaLoader:: load photo from net");
    // Held in the static member because the load outlives this call.
    _imgLoader = pf::make<ImageLoader>(
        IpManager::imgProxy(address),
        [callback = std::move(callback)](const pf::Bitmap& picture, const std::string&) { callback(picture); });
    _imgLoader->load();
}

void MobileAvaLoader::loadFromEmbeded(const Callback& callback)
{
    Log::add("MobileAvaLoader:: load embeded photo");
    callback(defaultAvatar());
}

void MobileAvaLoader::loadFromEmbededFriend(const Callback& callback)
{
    Log::add("MobileAvaLoader:: load embeded photo");
    callback(defaultAvatarFriend());
}

void MobileAvaLoader::reset()
{
    if (_imgLoader) {
        _imgLoader->dispose();
        _imgLoader.reset();
    }
}

} // namespace hd
