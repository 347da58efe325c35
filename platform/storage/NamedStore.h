#pragma once

#include "platform/core/Object.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace pf {

/// A key/value document kept on the device under a name ("as/uinfo", "Mossgrange/cookies"): the saves, the settings
/// and the flags of the game. It lives as NAME.json in the data folder.
///
/// Changes stay in memory until flush(), which writes only when the content differs from what the file holds: to a
/// temporary file, synced and renamed, with the previous good file kept as NAME.json.bak. A store that cannot be
/// written logs why, keeps its content in memory and leaves its last good file alone.
///
/// Every read passes one gate: a regular file of at most MAX_BYTES, JSON nested no deeper than JsonLimits::MAX_DEPTH,
/// an object, and whatever the check installed for its name demands. A main file that fails it is damaged: it is
/// moved aside as NAME.json.damaged, one line says so, and the previous copy is used when that passes the gate. The
/// previous copy is replaced only by a main file that passed, so a damaged file never becomes the backup.
///
/// open() gives the same store for the same name within a run, so that content() is live: what one caller changes
/// reaches the disk with anyone's next flush().
class NamedStore : public Object {
public:
    /// The most a store's file may hold; a larger one is damaged, and content that would be larger is not written.
    static constexpr std::size_t MAX_BYTES = 8 * 1024 * 1024;
    /// Added to the file's name of a main file that failed the gate.
    static constexpr std::string_view DAMAGED_SUFFIX = ".damaged";

    NamedStore(std::string name, std::filesystem::path path);
    ~NamedStore() override;

    /// The store of that name in the current data folder, or null when the name could lead out of it.
    [[nodiscard]] static Ref<NamedStore> open(std::string_view name);
    /// Forgets every open store, unwritten changes included; for tests and a change of data folder.
    static void closeAll();

    const std::string& name() const { return _name; }
    const std::filesystem::path& path() const { return _path; }

    /// The value under key; null when there is none.
    nlohmann::ordered_json get(std::string_view key) const;
    bool has(std::string_view key) const;
    void set(std::string_view key, nlohmann::ordered_json value);
    void remove(std::string_view key);
    void clear();

    /// The whole document, always an object; changes to it are the store's changes.
    nlohmann::ordered_json& content();

    /// Writes the content when it changed. True when the file now holds it; on false the store has logged why and
    /// keeps the content in memory, so a caller with nothing more to do says so with static_cast<void>.
    [[nodiscard]] bool flush();

    /// What a store's reader demands of its content beyond being an object: empty when it is good, else why not.
    using Check = std::function<std::string(const nlohmann::ordered_json& content)>;
    /// Installs the check of the store of that name, for every later open; the records that own a store install
    /// theirs before the store is first read.
    static void checkContent(std::string name, Check check);

    /// Told of each store that starts failing to be written (once, until a write of it goes through again), with
    /// the reason. The game tells the player that progress is not being kept.
    using FailureWatcher = std::function<void(const NamedStore& store, const std::string& error)>;
    static void watchFailures(FailureWatcher watcher);

    /// Told of every write of a store's file: with the text about to be written, then once more, written set, when
    /// the file holds it. The developer's tools use it to check what a game killed at any moment keeps.
    using WriteWatcher = std::function<void(const NamedStore& store, const std::string& text, bool written)>;
    static void watchWrites(WriteWatcher watcher);

private:
    void load();
    /// Whether text passes the gate; value is its content whenever it is a JSON object, why what failed.
    bool judge(const std::string& text, nlohmann::ordered_json& value, std::string& why) const;
    void setFailing(const std::string& error);

    struct State;
    std::string _name;
    std::filesystem::path _path;
    std::unique_ptr<State> _state;
};

} // namespace pf
