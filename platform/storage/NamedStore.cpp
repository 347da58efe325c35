#include "platform/storage/NamedStore.h"

#include "platform/core/Diagnostics.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataFolder.h"

#include <map>
#include <nlohmann/json.hpp>
#include <optional>

namespace pf {

struct NamedStore::State {
    nlohmann::ordered_json content = nlohmann::ordered_json::object();
    /// The text that the main file is known to hold; nothing when it is unknown or damaged.
    std::optional<std::string> written;
    std::filesystem::path backup;
    bool failing = false;
};

namespace {

constexpr std::string_view EXTENSION = ".json";

std::map<std::filesystem::path, Ref<NamedStore>>& openStores()
{
    static std::map<std::filesystem::path, Ref<NamedStore>> stores;
    return stores;
}

NamedStore::WriteWatcher& writeWatcher()
{
    static NamedStore::WriteWatcher watcher;
    return watcher;
}

std::filesystem::path withSuffix(const std::filesystem::path& base, std::string_view suffix)
{
    std::filesystem::path path = base;
    path += std::string(suffix);
    return path;
}

/// "as/uinfo.json" keeps its previous copy as "as/uinfo.json.bak".
std::filesystem::path backupOf(const std::filesystem::path& path)
{
    return withSuffix(path, ".bak");
}

std::optional<nlohmann::ordered_json> parseObject(const std::string& text)
{
    nlohmann::ordered_json value = nlohmann::ordered_json::parse(text, nullptr, false);
    if (value.is_discarded() || !value.is_object()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

NamedStore::NamedStore(std::string name, std::filesystem::path path)
    : _name(std::move(name)), _path(std::move(path)), _state(std::make_unique<State>())
{
    _state->backup = backupOf(_path);
    load();
}

NamedStore::~NamedStore() = default;

Ref<NamedStore> NamedStore::open(std::string_view name)
{
    std::optional<std::filesystem::path> base = DataFolder::resolve(name);
    if (!base) {
        logLine(LogLevel::Error, "Store name refused: it could lead out of the data folder");
        return nullptr;
    }
    std::filesystem::path path = withSuffix(*base, EXTENSION);
    Ref<NamedStore>& slot = openStores()[path];
    if (!slot) {
        slot = make<NamedStore>(std::string(name), path);
    }
    return slot;
}

void NamedStore::watchWrites(WriteWatcher watcher)
{
    writeWatcher() = std::move(watcher);
}

void NamedStore::closeAll()
{
    openStores().clear();
}

void NamedStore::load()
{
    std::string error;
    std::optional<std::string> text = AtomicFile::read(_path, &error);
    if (text) {
        if (std::optional<nlohmann::ordered_json> value = parseObject(*text)) {
            _state->content = std::move(*value);
            _state->written = std::move(*text);
            return;
        }
    }
    bool mainExisted = text.has_value() || std::filesystem::exists(_path);
    if (std::optional<std::string> saved = AtomicFile::read(_state->backup)) {
        if (std::optional<nlohmann::ordered_json> value = parseObject(*saved)) {
            _state->content = std::move(*value);
            logLine(LogLevel::Warning, "Store " + _name + " was unreadable; its previous copy is used");
            return;
        }
    }
    if (mainExisted) {
        logLine(LogLevel::Error, "Store " + _name + " and its previous copy are unreadable; it starts empty");
    }
}

nlohmann::ordered_json NamedStore::get(std::string_view key) const
{
    auto found = _state->content.find(key);
    if (found == _state->content.end()) {
        return nullptr;
    }
    return *found;
}

bool NamedStore::has(std::string_view key) const
{
    return _state->content.contains(key);
}

void NamedStore::set(std::string_view key, nlohmann::ordered_json value)
{
    _state->content[std::string(key)] = std::move(value);
}

void NamedStore::remove(std::string_view key)
{
    _state->content.erase(std::string(key));
}

void NamedStore::clear()
{
    _state->content = nlohmann::ordered_json::object();
}

nlohmann::ordered_json& NamedStore::content()
{
    if (!_state->content.is_object()) {
        _state->content = nlohmann::ordered_json::object();
    }
    return _state->content;
}

bool NamedStore::flush()
{
    std::string text = content().dump();
    if (_state->written && *_state->written == text) {
        return true;
    }
    AtomicFile::WriteOptions options;
    // Only a main file known to be good may become the previous copy; a damaged one must not replace it.
    if (_state->written) {
        options.previous = _state->backup;
    }
    const WriteWatcher& watcher = writeWatcher();
    if (watcher) {
        watcher(*this, text, false);
    }
    std::string error;
    if (!AtomicFile::write(_path, text, options, &error)) {
        if (!_state->failing) {
            logLine(LogLevel::Error, "Store " + _name + " cannot be written, its last good file stays: " + error);
        }
        _state->failing = true;
        return false;
    }
    if (_state->failing) {
        logLine(LogLevel::Info, "Store " + _name + " is written again");
    }
    _state->failing = false;
    _state->written = std::move(text);
    if (watcher) {
        watcher(*this, *_state->written, true);
    }
    return true;
}

} // namespace pf
