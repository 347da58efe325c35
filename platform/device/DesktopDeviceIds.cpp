/*
 * Gives this installation an identity: a random id kept in the data folder, a salted hash of it,
 * and the network interfaces' hardware addresses. stableId() looks in memory, then in the file,
 * and only then draws a new id; appSaltedId() builds on it, so the first call of either may write
 * the file.
 */
#include "platform/device/DesktopDeviceIds.h"

#include "platform/core/Diagnostics.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataFolder.h"

#include <algorithm>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <openssl/rand.h>
#include <openssl/sha.h>
#include <random>

namespace pf {

namespace {

constexpr std::size_t ID_BYTES = 16;
constexpr std::size_t MAC_BYTES = 6;

std::string hex(const unsigned char* bytes, std::size_t count, char separator = '\0')
{
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        if (separator != '\0' && i > 0) {
            out += separator;
        }
        out += DIGITS[bytes[i] >> 4];
        out += DIGITS[bytes[i] & 0x0f];
    }
    return out;
}

// Exactly 32 lower-case hex digits, the form that hex() gives for 16 bytes.
bool isId(const std::string& text)
{
    return text.size() == 2 * ID_BYTES && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::string freshId()
{
    unsigned char bytes[ID_BYTES];
    if (RAND_bytes(bytes, static_cast<int>(ID_BYTES)) != 1) {
        std::random_device device;
        for (unsigned char& byte : bytes) {
            byte = static_cast<unsigned char>(device());
        }
    }
    return hex(bytes, ID_BYTES);
}

} // namespace

std::string DesktopDeviceIds::stableId()
{
    if (!_stableId.empty()) {
        return _stableId;
    }
    std::optional<std::filesystem::path> path = DataFolder::resolve(ID_FILE);
    DataFolder::keepPrivateInside(*path);
    if (std::optional<std::string> stored = AtomicFile::read(*path)) {
        // Only the first line counts, without its line break; a text that is not an id is replaced
        // by a fresh one below.
        std::string text = stored->substr(0, stored->find_first_of("\r\n"));
        if (isId(text)) {
            _stableId = text;
            return _stableId;
        }
    }
    _stableId = freshId();
    std::string error;
    // When the write fails the id still holds in memory, so this run keeps one answer while the
    // next start may draw another.
    if (!AtomicFile::write(*path, _stableId + "\n", {}, &error)) {
        logLine(LogLevel::Error, "The device id is for this run only: " + error);
    }
    return _stableId;
}

std::string DesktopDeviceIds::appSaltedId(const std::string& salt)
{
    // The same salt gives the same 40 digits for as long as the stored id lasts; another salt
    // gives others.
    std::string text = salt + stableId();
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    return hex(digest, SHA_DIGEST_LENGTH);
}

std::vector<NetworkInterface> DesktopDeviceIds::hardwareAddresses()
{
    std::vector<NetworkInterface> found;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) {
        return found;
    }
    for (ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        // AF_PACKET entries carry the hardware address; an interface's IP addresses come as
        // entries of their own and are passed over.
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_PACKET ||
            (entry->ifa_flags & IFF_LOOPBACK) != 0) {
            continue;
        }
        const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
        if (link->sll_halen != MAC_BYTES) {
            continue;
        }
        bool allZero = std::all_of(link->sll_addr, link->sll_addr + MAC_BYTES, [](unsigned char b) { return b == 0; });
        if (!allZero) {
            found.push_back({entry->ifa_name, hex(link->sll_addr, MAC_BYTES, ':')});
        }
    }
    ::freeifaddrs(list);
    return found;
}

} // namespace pf
