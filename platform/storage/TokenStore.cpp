/*
 * Keeps login tokens in the desktop keyring or in a JSON file, behind one get, set and remove. The
 * constructor settles an automatic choice by asking the session bus once. Each operation then
 * tries the keyring if that is the backend; an answer ends the operation, while an error or a
 * timeout switches the store to the file and repeats the same operation there. The keyring
 * functions share keyringCall, which turns a libsecret call into a blocking one with a time limit.
 */
#include "platform/storage/TokenStore.h"

#include "platform/core/Diagnostics.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/GioWait.h"
#include "platform/storage/SessionBus.h"

#include <libsecret/secret.h>
#include <nlohmann/json.hpp>

namespace pf {

namespace {

constexpr const char* SECRET_SERVICE_NAME = "org.freedesktop.secrets";
constexpr const char* KEY_ATTRIBUTE = "key";

// The schema name takes part in matching because the flags are SECRET_SCHEMA_NONE, so changing it
// or the attribute name would leave tokens stored earlier unfound. The entry with a null name ends
// the attribute list.
const SecretSchema* tokenSchema()
{
    static const SecretSchema schema = {"org.harrowdell.LoginToken",
                                        SECRET_SCHEMA_NONE,
                                        {{KEY_ATTRIBUTE, SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, {}}},
                                        0,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr};
    return &schema;
}

// The table borrows both strings and has no free functions, so the key must outlive it. It does:
// the callers of keyringCall hold the key until the answer is in.
GHashTable* attributesFor(const std::string& key)
{
    GHashTable* attributes = g_hash_table_new(g_str_hash, g_str_equal);
    g_hash_table_insert(attributes, const_cast<char*>(KEY_ATTRIBUTE), const_cast<char*>(key.c_str()));
    return attributes;
}

/// The outcome of one keyring call: whether the keyring answered, and what it said.
struct KeyringAnswer {
    // True with an empty secret means that the keyring works but holds no token for the key, which
    // is not a reason to fall back.
    bool answered = false;
    std::optional<std::string> secret;
    /// Why it did not answer, for the log; never a secret.
    std::string problem;
};

// Takes ownership of the error and frees it once the message has been copied. A timeout comes with
// no error to free.
std::string takeProblem(GError* error, bool timedOut)
{
    if (timedOut) {
        return "no answer in time";
    }
    std::string problem = error != nullptr ? error->message : "unknown failure";
    if (error != nullptr) {
        g_error_free(error);
    }
    return problem;
}

/// One call to the keyring: start(attributes, cancellable, callback, data) begins it, finish(result, answer, error)
/// reads its result. The wait gives up after the keyring's time limit.
template <class Start, class Finish>
KeyringAnswer keyringCall(const std::string& key, Start start, Finish finish)
{
    // The wait comes first because its constructor makes its context the thread's default; a call
    // started earlier would deliver its callback elsewhere and run() would not see it.
    GioWait wait(TokenStore::KEYRING_TIMEOUT_MS);
    GHashTable* attributes = attributesFor(key);
    start(attributes, wait.cancellable(), &GioWait::finished, &wait);
    g_hash_table_unref(attributes);
    KeyringAnswer answer;
    GAsyncResult* result = wait.run();
    if (result == nullptr) {
        answer.problem = takeProblem(nullptr, true);
        return answer;
    }
    GError* error = nullptr;
    finish(result, answer, &error);
    // Success is judged by the error alone, not by what the finish function returns: a lookup that
    // finds nothing returns null and sets no error.
    answer.answered = error == nullptr;
    if (error != nullptr) {
        answer.problem = takeProblem(error, false);
    }
    return answer;
}

KeyringAnswer keyringLookup(const std::string& key)
{
    return keyringCall(
        key,
        [](GHashTable* attributes, GCancellable* cancellable, GAsyncReadyCallback done, gpointer data) {
            secret_password_lookupv(tokenSchema(), attributes, cancellable, done, data);
        },
        [](GAsyncResult* result, KeyringAnswer& answer, GError** error) {
            gchar* secret = secret_password_lookup_finish(result, error);
            if (secret != nullptr) {
                answer.secret = secret;
                secret_password_free(secret);
            }
        });
}

KeyringAnswer keyringStore(const std::string& key, const std::string& token)
{
    // The token is captured by reference, which holds because start runs inside keyringCall, while
    // the caller's string still exists. Storing under attributes already in use replaces the old
    // token.
    return keyringCall(
        key,
        [&token](GHashTable* attributes, GCancellable* cancellable, GAsyncReadyCallback done, gpointer data) {
            secret_password_storev(tokenSchema(), attributes, SECRET_COLLECTION_DEFAULT, "Harrowdell login token",
                                   token.c_str(), cancellable, done, data);
        },
        [](GAsyncResult* result, KeyringAnswer&, GError** error) { secret_password_store_finish(result, error); });
}

// Clearing a key that has no token sets no error, so it counts as answered and remove() reports
// success.
KeyringAnswer keyringClear(const std::string& key)
{
    return keyringCall(
        key,
        [](GHashTable* attributes, GCancellable* cancellable, GAsyncReadyCallback done, gpointer data) {
            secret_password_clearv(tokenSchema(), attributes, cancellable, done, data);
        },
        [](GAsyncResult* result, KeyringAnswer&, GError** error) { secret_password_clear_finish(result, error); });
}

// A missing file, malformed JSON and JSON that is not an object all give an empty object, so
// callers can search or fill the result without checking. The false argument makes the parser
// return a discarded value instead of throwing.
nlohmann::ordered_json readTokenFile(const std::filesystem::path& path)
{
    std::optional<std::string> text = AtomicFile::read(path);
    if (!text) {
        return nlohmann::ordered_json::object();
    }
    nlohmann::ordered_json content = nlohmann::ordered_json::parse(*text, nullptr, false);
    if (content.is_discarded() || !content.is_object()) {
        return nlohmann::ordered_json::object();
    }
    return content;
}

} // namespace

TokenStore::TokenStore(Backend backend, std::string fileName) : _backend(backend), _fileName(std::move(fileName))
{
    // Only Automatic asks the bus. A backend named by the caller is taken as it is, and a keyring
    // that turns out not to answer is found out by the first operation.
    if (_backend == Backend::Automatic) {
        bool running = SessionBus::hasOwner(SECRET_SERVICE_NAME, KEYRING_TIMEOUT_MS);
        _backend = running ? Backend::Keyring : Backend::File;
        logLine(LogLevel::Info, running ? "Login tokens go to the desktop keyring"
                                        : "No desktop keyring: login tokens go to an owner-only file");
    }
}

TokenStore::~TokenStore() = default;

TokenStore& TokenStore::instance()
{
    // Built on the first call, which may therefore block while the bus is asked.
    static TokenStore store;
    return store;
}

// Nothing switches the backend back, so later operations on this store go straight to the file.
// Tokens already in the keyring are not copied over.
void TokenStore::fallBackToFile(const std::string& problem)
{
    logLine(LogLevel::Warning,
            "The desktop keyring does not answer (" + problem + "): login tokens go to an owner-only file");
    _backend = Backend::File;
}

std::optional<std::string> TokenStore::get(std::string_view key)
{
    if (_backend == Backend::Keyring) {
        KeyringAnswer answer = keyringLookup(std::string(key));
        // An answer without a secret is final too: the file is not searched while the keyring
        // works.
        if (answer.answered) {
            return answer.secret;
        }
        fallBackToFile(answer.problem);
    }
    return getFromFile(key);
}

bool TokenStore::set(std::string_view key, std::string_view token)
{
    if (_backend == Backend::Keyring) {
        KeyringAnswer answer = keyringStore(std::string(key), std::string(token));
        if (answer.answered) {
            return true;
        }
        fallBackToFile(answer.problem);
    }
    return setInFile(key, token);
}

bool TokenStore::remove(std::string_view key)
{
    if (_backend == Backend::Keyring) {
        KeyringAnswer answer = keyringClear(std::string(key));
        if (answer.answered) {
            return true;
        }
        fallBackToFile(answer.problem);
    }
    return setInFile(key, std::nullopt);
}

std::optional<std::string> TokenStore::getFromFile(std::string_view key)
{
    std::optional<std::filesystem::path> path = DataFolder::resolve(_fileName);
    if (!path) {
        return std::nullopt;
    }
    nlohmann::ordered_json content = readTokenFile(*path);
    auto found = content.find(key);
    // An entry that is not a string counts as missing, since get<std::string>() would throw on it.
    if (found == content.end() || !found->is_string()) {
        return std::nullopt;
    }
    return found->get<std::string>();
}

// Rewrites the whole file from its present content, so the other keys survive. No token means
// erase, and erasing an absent key still writes the file and succeeds.
bool TokenStore::setInFile(std::string_view key, std::optional<std::string_view> token)
{
    std::optional<std::filesystem::path> path = DataFolder::resolve(_fileName);
    if (!path) {
        return false;
    }
    nlohmann::ordered_json content = readTokenFile(*path);
    if (token) {
        content[std::string(key)] = std::string(*token);
    } else {
        content.erase(std::string(key));
    }
    AtomicFile::WriteOptions options;
    // The mode has to go along with the write, as the tokens are stored as plain text.
    options.mode = AtomicFile::OWNER_ONLY;
    std::string error;
    if (!AtomicFile::write(*path, content.dump(), options, &error)) {
        // The error names the file and the reason, never the token.
        logLine(LogLevel::Error, "Login token file cannot be written: " + error);
        return false;
    }
    return true;
}

} // namespace pf
