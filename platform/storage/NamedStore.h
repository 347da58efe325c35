#pragma once

#include "platform/core/Object.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace pf {

/// A key/value document kept on the device under a name ("as/uinfo", "Mossgrange/cookies"): the saves, the settings
/// and the flags of the game. It lives as NAME.json in the data folder.
///
/// Changes stay in memory until flush(), which writes only when the content differs from what the file holds: to a
/// temporary file, synced and renamed, with the previous good file kept as NAME.json.bak. A main file that cannot be
/// read is replaced by that copy when the store opens. A store that cannot be written logs why, keeps its content in
/// memory and leaves its last good file alone.
///
/// open() gives the same store for the same name within a run, so that content() is live: what one caller changes
/// reaches the disk with anyone's next flush().
class NamedStore : public Object {
public:
    NamedStore(std::string name, std::filesystem::path path);
    ~NamedStore() override;

    /// The store of that name in the current data folder, or null when the name could lead out of it.
    static Ref<NamedStore> open(std::string_view name);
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

    /// Writes the content when it changed. True when the file now holds it.
    bool flush();

    /// Told of every write of a store's file: with the text about to be written, then once more, written set, when
    /// the file holds it. The developer's tools use it to check what a game killed at any moment keeps.
    using WriteWatcher = std::function<void(const NamedStore& store, const std::string& text, bool written)>;
    static void watchWrites(WriteWatcher watcher);

private:
    void load();

    struct State;
    std::string _name;
    std::filesystem::path _path;
    std::unique_ptr<State> _state;
};

} // namespace pf
