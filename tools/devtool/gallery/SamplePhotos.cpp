#include "../GameGalleryScenes.h"

#include "ui/ImageLoaderA.h"
#include "ui/UIParser.h"

#include "platform/display/Texture.h"
#include "platform/vector/SvgDocument.h"
#include "platform/vector/VectorSymbol.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace devtool::scenes {

namespace {

/// The drawn photos; a friend's id picks one, so that friends with ids in a row have different faces. Every name
/// suits ten of them, enough for the widest row of friends on one screen.
constexpr std::array<std::string_view, 12> PHOTOS = {
    "FriendPhotoTomato",   "FriendPhotoPepper", "FriendPhotoPumpkin", "FriendPhotoWatermelon",
    "FriendPhotoMelon",    "FriendPhotoCook",   "FriendPhotoCabbage", "FriendPhotoCarrot",
    "FriendPhotoMushroom", "FriendPhotoRadish", "FriendPhotoCorn",    "FriendPhotoPotato"};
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

constexpr std::string_view PHOTO_HOST = "https://photos.invalid/";

/// The face at the index turned into its counterpart where that suits the name better.
std::string_view suitingFace(std::size_t index, bool boy)
{
    std::string_view name = PHOTOS.at(index % PHOTOS.size());
    for (const auto& [girls, boys] : GIRL_AND_BOY) {
        if (boy && name == girls) {
            return boys;
        }
        if (!boy && name == boys) {
            return girls;
        }
    }
    return name;
}

/// The processor time of this thread spent making photos so far.
double photoMs = 0;

double threadProcessorMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

/// The faces given out on this screen, in the order they were given.
std::vector<std::string_view>& givenFaces()
{
    static std::vector<std::string_view> faces;
    return faces;
}

/// How long ago the face was last given out: the number of faces given since, or the whole count plus one for a
/// face nobody wears yet.
std::size_t ageOf(std::string_view face)
{
    const std::vector<std::string_view>& given = givenFaces();
    const auto last = std::find(given.rbegin(), given.rend(), face);
    return last == given.rend() ? given.size() + 1 : static_cast<std::size_t>(last - given.rbegin());
}

} // namespace

double samplePhotoMs()
{
    return photoMs;
}

void forgetSamplePhotos()
{
    auto& cache = hd::ImageLoaderA::avaCache();
    std::erase_if(cache, [](const auto& entry) { return entry.first.starts_with(PHOTO_HOST); });
    givenFaces().clear();
}

std::string samplePhoto(const std::string& friendId, std::string_view firstName)
{
    const std::string prefix = std::string(PHOTO_HOST) + friendId + "/";
    auto& cache = hd::ImageLoaderA::avaCache();
    // A friend asked for again keeps the face it has.
    if (auto known = cache.lower_bound(prefix); known != cache.end() && known->first.starts_with(prefix)) {
        return known->first;
    }
    std::size_t index = 0;
    for (const char c : friendId) {
        index = index * 10 + static_cast<unsigned char>(c);
    }
    const bool boy = std::find(BOYS.begin(), BOYS.end(), firstName) != BOYS.end();
    // The face the id picks, or where another friend on this screen already has it, the next one that suits the
    // name and nobody wears yet; once every face is worn, the one given out longest ago. So a list shows each
    // friend with a face of their own while faces last, and friends next to each other differ after that too.
    std::string_view name = suitingFace(index, boy);
    for (std::size_t step = 1; step < PHOTOS.size(); ++step) {
        if (const std::string_view face = suitingFace(index + step, boy); ageOf(face) > ageOf(name)) {
            name = face;
        }
    }
    givenFaces().push_back(name);
    std::string address = prefix + std::string(name) + ".png";
    const double started = threadProcessorMs();
    // As if the network had already delivered it: the picture stands in the loader's store under its address.
    const std::shared_ptr<const pf::SvgDocument>& document = photoDocument();
    auto symbol = std::make_shared<pf::VectorSymbol>(document, document->findClass(name));
    cache[address] = pf::Texture::fromBitmap(hd::ImageLoaderA::cropSquare(hd::UIParser::restoreBitmap(symbol, true)));
    photoMs += threadProcessorMs() - started;
    return address;
}

} // namespace devtool::scenes
