#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace pf {

/// Where the game keeps login tokens: the desktop's keyring (the Secret Service) when one is running, otherwise a file
/// of the data folder that only its owner may read or write (mode 0600). The keyring is asked with a short limit, so
/// a missing or locked one never hangs the game; when it fails, the file serves for the rest of the run.
///
/// Tokens are secrets: nothing here writes a token, or the key it is kept under, to the log.
class TokenStore {
public:
    enum class Backend { Automatic, Keyring, File };

    static constexpr int KEYRING_TIMEOUT_MS = 1500;
    static constexpr std::string_view DEFAULT_FILE = "tokens.json";

    explicit TokenStore(Backend backend = Backend::Automatic, std::string fileName = std::string(DEFAULT_FILE));
    ~TokenStore();
    TokenStore(const TokenStore&) = delete;
    TokenStore& operator=(const TokenStore&) = delete;

    /// The game's store, made on first use in the current data folder.
    static TokenStore& instance();

    /// The backend in use: never Automatic.
    Backend backend() const { return _backend; }

    std::optional<std::string> get(std::string_view key);
    [[nodiscard]] bool set(std::string_view key, std::string_view token);
    [[nodiscard]] bool remove(std::string_view key);

private:
    std::optional<std::string> getFromFile(std::string_view key);
    bool setInFile(std::string_view key, std::optional<std::string_view> token);
    void fallBackToFile(const std::string& problem);

    Backend _backend;
    std::string _fileName;
};

} // namespace pf
