#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pf {
class SvgDocument;
}

namespace hd {

/// A class of the app's asset library, a layout or a clip: the document that defines it and its name there.
struct AssetClass {
    std::shared_ptr<const pf::SvgDocument> document;
    std::string name;
};

/// What Res::get raises for a class that the asset library lacks.
class ResError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The data files shipped inside the app, held as texts from the moment the launcher registers them until the end of
/// the run, and the classes of the app's asset library by name.
///
/// Before registration the five texts are absent and langData is empty; nothing changes them afterwards.
class Res {
public:
    using ClassLibrary = std::function<std::optional<AssetClass>(std::string_view name)>;

    /// Level records by level number as text ("1", "2", ...).
    static const std::optional<std::string>& levels();
    static void setLevels(std::optional<std::string> text);
    /// Locations, each with "id", "from", "to" and "lock".
    static const std::optional<std::string>& locations();
    static void setLocations(std::optional<std::string> text);
    /// The item catalogue.
    static const std::optional<std::string>& boosters();
    static void setBoosters(std::optional<std::string> text);
    /// The gold packs.
    static const std::optional<std::string>& seed_packs();
    static void setSeed_packs(std::optional<std::string> text);
    /// The server addresses, used when no remote configuration is given.
    static const std::optional<std::string>& mob_urls();
    static void setMob_urls(std::optional<std::string> text);
    /// The texts file of each language by its code: "en" and "ru".
    static const std::map<std::string, std::string>& langData();
    static void setLangData(std::map<std::string, std::string> texts);

    /// The levels text parsed, afresh on every call. A text that is not JSON throws.
    static nlohmann::ordered_json getLevels();

    /// The hard levels (ids above 10000) by level id, kept in scrambled form; an empty object while none are given.
    static const std::optional<std::string>& hardcoreLevels();
    static void setHardcoreLevels(std::optional<std::string> text);
    static nlohmann::ordered_json getHardcoreLevels();
    /// The scrambled form of a hard-levels JSON text, as the content tools write it. The text must be ASCII: the
    /// codec keeps one byte per character.
    static std::string scrambleHardcoreLevels(std::string_view jsonText);

    /// The asset library's class of that name. One that is missing is logged as "RES: <name> not found" and raised
    /// as a ResError of the same text.
    static AssetClass get(std::string_view name);
    /// The asset library that get() searches; the layout loader installs it at start.
    static void setClassLibrary(ClassLibrary library);

    /// Forgets every registered text and the class library; for tests.
    static void reset();
};

} // namespace hd
