#include "../GameGalleryScenes.h"

#include "ui/ImageLoaderA.h"
#include "ui/UIParser.h"

#include "platform/display/Texture.h"
#include "platform/vector/SvgDocument.h"
#include "platform/vector/VectorSymbol.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <utility>

namespace devtool::scenes {

namespace {

/// The drawn photos; a friend's id picks one, so that friends with ids in a row have different faces.
constexpr std::array<std::string_view, 6> PHOTOS = {"FriendPhotoTomato",     "FriendPhotoPepper", "FriendPhotoPumpkin",
                                                    "FriendPhotoWatermelon", "FriendPhotoMelon",  "FriendPhotoCook"};
/// The photos that suit a girl and their counterparts for a boy: the bow and the cap, the daisy and the moustache.
constexpr std::array<std::pair<std::string_view, std::string_view>, 2> GIRL_AND_BOY = {
    {{"FriendPhotoTomato", "FriendPhotoPepper"}, {"FriendPhotoMelon", "FriendPhotoCook"}}};
/// The boys' names among the sample friends; every other is a girl's.
constexpr std::array<std::string_view, 18> BOYS = {"Петя",    "Дима",    "Коля",   "Михаил", "Фёдор", "Пётр",
                                                   "Тимофей", "Гоша",    "Стёпа",  "Родион", "Семён", "Макар",
                                                   "Глеб",    "Ярослав", "Кирилл", "Матвей", "Лев",   "Саша"};

const std::shared_ptr<const pf::SvgDocument>& photoDocument()
{
    static const std::shared_ptr<const pf::SvgDocument> document =
        pf::SvgDocument::load(std::string(HD_SOURCE_ASSETS) + "/../tools/devtool/gallery/FriendPhotos.svg");
    return document;
}

} // namespace

std::string samplePhoto(const std::string& friendId, std::string_view firstName)
{
    std::size_t index = 0;
    for (const char c : friendId) {
        index = index * 10 + static_cast<unsigned char>(c);
    }
    std::string_view name = PHOTOS.at(index % PHOTOS.size());
    const bool boy = std::find(BOYS.begin(), BOYS.end(), firstName) != BOYS.end();
    for (const auto& [girls, boys] : GIRL_AND_BOY) {
        if (boy && name == girls) {
            name = boys;
        } else if (!boy && name == boys) {
            name = girls;
        }
    }
    std::string address = "https://photos.invalid/" + std::string(name) + ".png";
    // As if the network had already delivered it: the picture stands in the loader's store under its address, which
    // is made again for every runtime, whose display context the textures belong to.
    const std::shared_ptr<const pf::SvgDocument>& document = photoDocument();
    auto symbol = std::make_shared<pf::VectorSymbol>(document, document->findClass(name));
    hd::ImageLoaderA::avaCache()[address] =
        pf::Texture::fromBitmap(hd::ImageLoaderA::cropSquare(hd::UIParser::restoreBitmap(symbol, true)));
    return address;
}

} // namespace devtool::scenes
