/*
 * Holds the registered texts and the class lookup in one static record that the static methods of
 * Res read and replace. The plain texts go in and out unchanged, while the hard levels stay
 * scrambled in the record and are unscrambled and parsed on each request.
 */
#include "Res.h"

#include "utils/Base64.h"
#include "utils/Log.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace hd {

namespace {

/// The scrambled hard-levels text is the Base64 of the JSON with this run put in at FILLER_AT, the whole reversed.
constexpr std::string_view FILLER = "Hd7qWx0Lp";
constexpr std::size_t FILLER_AT = 12;

struct Registered {
    std::optional<std::string> levels;
    std::optional<std::string> locations;
    std::optional<std::string> boosters;
    std::optional<std::string> seedPacks;
    std::optional<std::string> mobUrls;
    std::optional<std::string> hardcoreLevels;
    std::map<std::string, std::string> langData;
    Res::ClassLibrary library;
};

// Built on the first call, so it is ready whatever the order in which other statics are set up.
Registered& registered()
{
    static Registered data;
    return data;
}

} // namespace

// The reference points into the live record: a later setLevels() or reset() changes what the
// holder sees. The other text getters work alike.
const std::optional<std::string>& Res::levels()
{
    return registered().levels;
}

void Res::setLevels(std::optional<std::string> text)
{
    registered().levels = std::move(text);
}

const std::optional<std::string>& Res::locations()
{
    return registered().locations;
}

void Res::setLocations(std::optional<std::string> text)
{
    registered().locations = std::move(text);
}

const std::optional<std::string>& Res::boosters()
{
    return registered().boosters;
}

void Res::setBoosters(std::optional<std::string> text)
{
    registered().boosters = std::move(text);
}

const std::optional<std::string>& Res::seed_packs()
{
    return registered().seedPacks;
}

void Res::setSeed_packs(std::optional<std::string> text)
{
    registered().seedPacks = std::move(text);
}

const std::optional<std::string>& Res::mob_urls()
{
    return registered().mobUrls;
}

void Res::setMob_urls(std::optional<std::string> text)
{
    registered().mobUrls = std::move(text);
}

const std::map<std::string, std::string>& Res::langData()
{
    return registered().langData;
}

// Replaces the whole map; languages registered earlier are not merged in.
void Res::setLangData(std::map<std::string, std::string> texts)
{
    registered().langData = std::move(texts);
}

nlohmann::ordered_json Res::getLevels()
{
    // An absent text is parsed as an empty one and so throws, whereas getHardcoreLevels() answers
    // an absent text with an empty object.
    return nlohmann::ordered_json::parse(levels().value_or(""));
}

const std::optional<std::string>& Res::hardcoreLevels()
{
    return registered().hardcoreLevels;
}

void Res::setHardcoreLevels(std::optional<std::string> text)
{
    registered().hardcoreLevels = std::move(text);
}

nlohmann::ordered_json Res::getHardcoreLevels()
{
    if (!hardcoreLevels()) {
        return nlohmann::ordered_json::object();
    }
    // The reversal is undone first, since FILLER_AT counts from the front of the Base64 text.
    std::string text(hardcoreLevels()->rbegin(), hardcoreLevels()->rend());
    // compare() throws for a start beyond the end, hence the clamp. A text without the filler at
    // that place is decoded as it is.
    if (text.compare(std::min(FILLER_AT, text.size()), FILLER.size(), FILLER) == 0) {
        text.erase(std::min(FILLER_AT, text.size()), FILLER.size());
    }
    return nlohmann::ordered_json::parse(Base64::Decode(text));
}

// Thirty bytes of JSON give 40 Base64 characters and 49 with the filler, which sits at 12 to 20
// and, after the reversal, at 28 to 36.
std::string Res::scrambleHardcoreLevels(std::string_view jsonText)
{
    std::string text = Base64::Encode(jsonText);
    text.insert(std::min(FILLER_AT, text.size()), FILLER);
    std::reverse(text.begin(), text.end());
    return text;
}

AssetClass Res::get(std::string_view name)
{
    // Calling an empty std::function would throw std::bad_function_call; with this test a missing
    // library ends in the same ResError as an unknown name.
    if (registered().library) {
        if (std::optional<AssetClass> found = registered().library(name)) {
            return *found;
        }
    }
    const std::string message = "RES: " + std::string(name) + " not found";
    Log::add(message);
    throw ResError(message);
}

void Res::setClassLibrary(ClassLibrary library)
{
    registered().library = std::move(library);
}

void Res::reset()
{
    registered() = {};
}

} // namespace hd
