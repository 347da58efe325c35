/*
 * Holds JSON documents in memory and moves them to and from disk so that a good copy survives a
 * damaged file or a failed write. open() resolves the name and hands out one shared store per
 * path, whose constructor loads it at once. load() judges the main file, then the backup. flush()
 * compares the serialised content with the text the main file is known to hold, and that same
 * record decides whether the file may become the backup. Checks and watchers are process-wide and
 * are looked up at the moment of use, so a check has to be installed before its store is opened.
 */
#include "platform/storage/NamedStore.h"

#include "platform/core/Diagnostics.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/JsonLimits.h"

#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

namespace pf {

struct NamedStore::State {
    nlohmann::ordered_json content = nlohmann::ordered_json::object();
    /// The text that the main file is known to hold; nothing when it is unknown or damaged.
    std::optional<std::string> written;
    std::filesystem::path backup;
    // Set from the first failed flush until one writes again, so that a lasting fault is logged
    // and reported once and not at every attempt.
    bool failing = false;
};

namespace {

constexpr std::string_view EXTENSION = ".json";

std::map<std::filesystem::path, Ref<NamedStore>>& openStores()
{
    static std::map<std::filesystem::path, Ref<NamedStore>> stores;
    return stores;
}

std::map<std::string, NamedStore::Check, std::less<>>& checks()
{
    static std::map<std::string, NamedStore::Check, std::less<>> installed;
    return installed;
}

NamedStore::FailureWatcher& failureWatcher()
{
    static NamedStore::FailureWatcher watcher;
    return watcher;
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

} // namespace

// Permissions are narrowed before the files are read. Loading happens here, so a new store already
// has its content, or an empty object, when open() returns it.
NamedStore::NamedStore(std::string name, std::filesystem::path path)
    : _name(std::move(name)), _path(std::move(path)), _state(std::make_unique<State>())
{
    _state->backup = backupOf(_path);
    // Files that an older build left readable to others become the user's alone.
    DataFolder::keepPrivateInside(_path);
    DataFolder::keepPrivate(_state->backup);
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
    // The key is the full path and not the name, so after a change of data folder the same name
    // opens another store instead of the one from the old folder.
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

// Dropping the entries makes the next open() of a name read its file anew, so changes that should
// last need a flush() first.
void NamedStore::closeAll()
{
    openStores().clear();
}

void NamedStore::checkContent(std::string name, Check check)
{
    checks()[std::move(name)] = std::move(check);
}

void NamedStore::watchFailures(FailureWatcher watcher)
{
    failureWatcher() = std::move(watcher);
}

// The caller passes why empty: when no check is installed nothing assigns it after a good parse,
// and the result is simply whether it is still empty. value is filled before the check runs, which
// lets load() fall back on an object that its check refused.
bool NamedStore::judge(const std::string& text, nlohmann::ordered_json& value, std::string& why) const
{
    std::optional<nlohmann::ordered_json> parsed = JsonLimits::parseObject(text, &why);
    if (!parsed) {
        return false;
    }
    value = std::move(*parsed);
    auto check = checks().find(_name);
    if (check != checks().end() && check->second) {
        why = check->second(value);
    }
    return why.empty();
}

void NamedStore::load()
{
    using AtomicFile::ReadStatus;
    std::string text;
    std::string error;
    // Why the main file is damaged; empty when it is good, missing or could not be read at all.
    std::string damage;
    bool unreadable = false;
    std::optional<nlohmann::ordered_json> readable;
    // Only a main file that passes returns from here, and only then is written set. Every other
    // outcome goes on to the backup with written unset, so the next flush() writes even if the
    // content has not changed, and leaves the backup alone.
    switch (AtomicFile::readBounded(_path, MAX_BYTES, text, &error)) {
    case ReadStatus::Read: {
        nlohmann::ordered_json value;
        if (judge(text, value, damage)) {
            _state->content = std::move(value);
            _state->written = std::move(text);
            return;
        }
        // An object that its record refuses is still the best there is when no good copy is left.
        if (value.is_object()) {
            readable = std::move(value);
        }
        break;
    }
    case ReadStatus::Missing:
        break;
    case ReadStatus::NotAFile:
        damage = "it is not a regular file";
        break;
    case ReadStatus::TooLarge:
        damage = "it is larger than " + std::to_string(MAX_BYTES) + " bytes";
        break;
    case ReadStatus::Failed:
        // damage stays empty in this case, so the file is not moved aside: failing to read it says
        // nothing about what it holds.
        unreadable = true;
        break;
    }
    text.clear();

    std::optional<nlohmann::ordered_json> previous;
    std::string saved;
    const ReadStatus backupStatus = AtomicFile::readBounded(_state->backup, MAX_BYTES, saved);
    if (backupStatus == ReadStatus::Read) {
        nlohmann::ordered_json value;
        std::string why;
        if (judge(saved, value, why)) {
            previous = std::move(value);
        }
    }

    std::string kept;
    if (!damage.empty()) {
        // Kept for a report; the next write then makes a new main file and leaves the previous copy as it is.
        const std::filesystem::path aside = withSuffix(_path, DAMAGED_SUFFIX);
        // The rename replaces an earlier damaged file, so only the latest one is kept.
        kept = ::rename(_path.c_str(), aside.c_str()) == 0
                   ? "; the damaged file is kept as " + aside.filename().string()
                   : "; the damaged file could not be moved aside";
    }
    const std::string what = damage.empty() ? "Store " + _name + " is unreadable (" + error + ")"
                                            : "Store " + _name + " is damaged (" + damage + ")";
    // The order is one of trust: a backup that passed the gate, then a main file that is an object
    // but failed its check, then nothing. When both files are missing no branch applies, and a new
    // store starts empty without a log line.
    if (previous) {
        _state->content = std::move(*previous);
        logLine(LogLevel::Warning, what + "; its previous copy is used" + kept);
    } else if (readable) {
        _state->content = std::move(*readable);
        logLine(LogLevel::Error,
                what + " and has no good previous copy; what it holds is read as far as it goes" + kept);
    } else if (!damage.empty() || unreadable) {
        logLine(LogLevel::Error, what + " and has no good previous copy; it starts empty" + kept);
    } else if (backupStatus != ReadStatus::Missing) {
        logLine(LogLevel::Error, "Store " + _name + " has no file and its previous copy is damaged; it starts empty");
    }
}

nlohmann::ordered_json NamedStore::get(std::string_view key) const
{
    auto found = _state->content.find(key);
    if (found == _state->content.end()) {
        // A key that holds null gives the same answer as a missing one; has() tells the two apart.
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
    // Callers get a live reference and may have assigned another kind of value through it. Such a
    // value is dropped here for an empty object, also at the start of each flush().
    if (!_state->content.is_object()) {
        _state->content = nlohmann::ordered_json::object();
    }
    return _state->content;
}

void NamedStore::setFailing(const std::string& error)
{
    if (!_state->failing) {
        _state->failing = true;
        logLine(LogLevel::Error, "Store " + _name + " cannot be written, its last good file stays: " + error);
        if (const FailureWatcher& watcher = failureWatcher()) {
            watcher(*this, error);
        }
    }
}

bool NamedStore::flush()
{
    // The comparison is by exact text. A file that was laid out with other spacing differs from
    // the compact dump and is rewritten once, and since the document keeps its key order, a
    // changed order counts as a change too.
    std::string text = content().dump();
    if (_state->written && *_state->written == text) {
        return true;
    }
    // The same limit holds for reading, so a larger file would be taken for damaged at the next
    // start. Exactly 8388608 bytes still pass; one more is refused, and the file on disk stays.
    if (text.size() > MAX_BYTES) {
        setFailing("it would hold " + std::to_string(text.size()) + " bytes, more than the " +
                   std::to_string(MAX_BYTES) + " a store may");
        return false;
    }
    AtomicFile::WriteOptions options;
    // Only a main file known to be good may become the previous copy; a damaged one must not replace it.
    if (_state->written) {
        options.previous = _state->backup;
    }
    const WriteWatcher& watcher = writeWatcher();
    if (watcher) {
        // Called before the disk is touched. If the write then fails, the second call with written
        // set does not come.
        watcher(*this, text, false);
    }
    std::string error;
    if (!AtomicFile::write(_path, text, options, &error)) {
        setFailing(error);
        return false;
    }
    if (_state->failing) {
        logLine(LogLevel::Info, "Store " + _name + " is written again");
    }
    _state->failing = false;
    // Recorded only after the write succeeded. Set any earlier, a failed write would look done,
    // and the next flush() would return true without trying again.
    _state->written = std::move(text);
    if (watcher) {
        watcher(*this, *_state->written, true);
    }
    return true;
}

} // namespace pf
