#include "ui/MobileAvaLoader.h"

#include "Res.h"
#include "ui/UIParser.h"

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
    static const pf::Bitmap picture = drawn(DEFAULT_AVATAR);
    return picture;
}

const pf::Bitmap& MobileAvaLoader::defaultAvatarFriend()
{
    static const pf::Bitmap picture = drawn(DEFAULT_AVATAR_FRIEND);
    return picture;
}

} // namespace hd
